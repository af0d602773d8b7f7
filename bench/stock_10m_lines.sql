-- Benchmark data: makes stock_1m_lines.sql, run next in the same session, generate a book of
-- 10,000,000 audited stock lines (25,000 receipts and 25,000 issues of 200 lines) to measure how
-- the reports, the costing and the saves scale:
--     psql -f bench/stock_10m_lines.sql -f bench/stock_1m_lines.sql [-f bench/costing_moving_average.sql]
-- or CBenchStockBook({"stock_10m_lines.sql", "stock_1m_lines.sql", ...}); ten times the 1,000,000-line
-- book's time and disk.

select set_config('qv.bench_documents', '25000', false);
