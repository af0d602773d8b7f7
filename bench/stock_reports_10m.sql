-- The stock reports' book of 10,000,000 lines: ten years of the 1,000,000 lines a year that
-- stock_reports_1m.sql, run after this, generates (2016 to 2025).
select set_config('qvbench.years', '10', false);
