-- What the stock ledger and the reports of a date range read, held in indexes so that neither
-- visits the tables: the headers of a date range come from their date index with what a movement
-- shows of its document, and the lines of one material on those documents from an index on the
-- material and the serial with what a movement shows of its line (the issue side's amounts aside,
-- below). A ledger so reads the material's lines of its range, never every header of a table nor
-- every line of the documents it touches.
-- The plain date indexes go: the covering ones lead with the date and serve what they served.
drop index kcrkd1_ywrq_idx, kcckd1_ywrq_idx, kcykd1_ywrq_idx, kcyxd1_ywrq_idx;
create index kcrkd1_ywrq_idx on kcrkd1 (kcrkd1_ywrq)
    include (kcrkd1_lsbh, kcrkd1_shbz, kcrkd1_qcbz, kcrkd1_pjlx, kcrkd1_sjdh, kcrkd1_rkcbh, kcrkd1_dwbh,
             kcrkd1_bmbh, kcrkd1_zy);
create index kcckd1_ywrq_idx on kcckd1 (kcckd1_ywrq)
    include (kcckd1_lsbh, kcckd1_shbz, kcckd1_qcbz, kcckd1_pjlx, kcckd1_sjdh, kcckd1_ckcbh, kcckd1_dwbh,
             kcckd1_bmbh, kcckd1_zy);
create index kcykd1_ywrq_idx on kcykd1 (kcykd1_ywrq)
    include (kcykd1_lsbh, kcykd1_shbz, kcykd1_pjlx, kcykd1_sjdh, kcykd1_ckcbh, kcykd1_rkcbh, kcykd1_dwbh,
             kcykd1_bmbh, kcykd1_zy);
create index kcyxd1_ywrq_idx on kcyxd1 (kcyxd1_ywrq)
    include (kcyxd1_lsbh, kcyxd1_shbz, kcyxd1_pjlx, kcyxd1_sjdh, kcyxd1_ckcbh, kcyxd1_rkcbh, kcyxd1_dwbh,
             kcyxd1_bmbh, kcyxd1_zy);

-- The issue-side line tables (issues, transfers, conversions) keep half of each page free so that a
-- costing run's new price and amount land beside the old row and touch no index (070): their ledger
-- indexes hold no amount, which the ledger reads from the line itself. An index holding the amount
-- would make every rewritten line a new entry in every index of its table.
create index kcrkd2_ledger_idx on kcrkd2 (kcrkd2_wlbh, kcrkd2_lsbh)
    include (kcrkd2_mbbh, kcrkd2_pch, kcrkd2_flh, kcrkd2_id, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_je);
create index kcckd2_ledger_idx on kcckd2 (kcckd2_wlbh, kcckd2_lsbh)
    include (kcckd2_mbbh, kcckd2_pch, kcckd2_flh, kcckd2_id, kcckd2_sfsl, kcckd2_fsfsl);
create index kcykd2_ledger_idx on kcykd2 (kcykd2_wlbh, kcykd2_lsbh)
    include (kcykd2_mbbh, kcykd2_pch, kcykd2_flh, kcykd2_id, kcykd2_sl, kcykd2_fsl);
create index kcyxd2_ledger_idx on kcyxd2 (kcyxd2_wlbh, kcyxd2_lsbh)
    include (kcyxd2_mbbh, kcyxd2_pch, kcyxd2_flh, kcyxd2_id, kcyxd2_sl, kcyxd2_fsl, kcyxd2_flzt);
