-- What keeps reading one material's movements from V_BALL quick on a book with a million stock
-- lines (the stock of a material per warehouse; the guard itself reads the balance of 077).
--
-- Looked up through the materials' codes, the lines come from the covering indexes on the material
-- and the serial that come with the stock ledger (214), read without visiting the table: they
-- carry the feature item, the batch, the serial and the quantities. No index of their own here:
-- every index of a line table is one more write for each line a document saves. The plain
-- material indexes go.
drop index kcrkd2_wlbh_idx, kcckd2_wlbh_idx, kcykd2_wlbh_idx, kcyxd2_wlbh_idx;

-- V_BALL filters on the normalised audit flag; without statistics of that expression the planner
-- takes almost no header to be audited and reads every line of the book instead.
create statistics kcrkd1_audited_stat on ((kcrkd1_shbz <> 0)::int) from kcrkd1;
create statistics kcckd1_audited_stat on ((kcckd1_shbz <> 0)::int) from kcckd1;
create statistics kcykd1_audited_stat on ((kcykd1_shbz <> 0)::int) from kcykd1;
create statistics kcyxd1_audited_stat on ((kcyxd1_shbz <> 0)::int) from kcyxd1;
