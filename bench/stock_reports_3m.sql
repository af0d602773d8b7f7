-- The stock reports' book of 3,000,000 lines: three years of the 1,000,000 lines a year that
-- stock_reports_1m.sql, run after this, generates (2023 to 2025).
select set_config('qvbench.years', '3', false);
