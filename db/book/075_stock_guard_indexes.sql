-- What keeps reading one material's movements from V_BALL quick on a book with a million stock
-- lines (the stock of a material per warehouse; the guard itself reads the balance of 077).
--
-- Looked up through the materials' codes, the lines come from one index each, read without
-- visiting the table (the index carries the group, the serial and the quantities), and the audited
-- headers are hashed once. These indexes lead with the material code, so they also serve what the
-- plain ones served.
drop index kcrkd2_wlbh_idx, kcckd2_wlbh_idx, kcykd2_wlbh_idx, kcyxd2_wlbh_idx;
create index kcrkd2_stock_idx on kcrkd2 (kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch)
    include (kcrkd2_lsbh, kcrkd2_sssl, kcrkd2_fsssl);
create index kcckd2_stock_idx on kcckd2 (kcckd2_wlbh, kcckd2_mbbh, kcckd2_pch)
    include (kcckd2_lsbh, kcckd2_sfsl, kcckd2_fsfsl);
create index kcykd2_stock_idx on kcykd2 (kcykd2_wlbh, kcykd2_mbbh, kcykd2_pch)
    include (kcykd2_lsbh, kcykd2_sl, kcykd2_fsl);
create index kcyxd2_stock_idx on kcyxd2 (kcyxd2_wlbh, kcyxd2_mbbh, kcyxd2_pch)
    include (kcyxd2_lsbh, kcyxd2_sl, kcyxd2_fsl, kcyxd2_flzt);

-- V_BALL filters on the normalised audit flag; without statistics of that expression the planner
-- takes almost no header to be audited and reads every line of the book instead.
create statistics kcrkd1_audited_stat on ((kcrkd1_shbz <> 0)::int) from kcrkd1;
create statistics kcckd1_audited_stat on ((kcckd1_shbz <> 0)::int) from kcckd1;
create statistics kcykd1_audited_stat on ((kcykd1_shbz <> 0)::int) from kcykd1;
create statistics kcyxd1_audited_stat on ((kcyxd1_shbz <> 0)::int) from kcyxd1;
