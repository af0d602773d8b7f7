-- The stock reports' book of 44,800 lines: 112 receipts and 112 issues of 200 lines in 2025, from
-- stock_reports_1m.sql, run after this.
select set_config('qvbench.docs', '112', false);
