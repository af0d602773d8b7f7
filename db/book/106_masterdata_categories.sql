-- Category tables of materials, partners and code tables. A category code nests two characters
-- per level and holds only ASCII letters, digits and '-'; a name is set and names one category.

alter table lswllb
    add constraint lswllb_bh_chars check (lswllb_bh ~ '^[A-Za-z0-9-]+$'),
    add constraint lswllb_bh_even check (length(lswllb_bh) % 2 = 0),
    add constraint lswllb_mc_set check (lswllb_mc <> ''),
    add constraint lswllb_mc_key unique (lswllb_mc);

alter table zwdwlb
    add constraint zwdwlb_bh_chars check (zwdwlb_bh ~ '^[A-Za-z0-9-]+$'),
    add constraint zwdwlb_bh_even check (length(zwdwlb_bh) % 2 = 0),
    add constraint zwdwlb_mc_set check (zwdwlb_mc <> ''),
    add constraint zwdwlb_mc_key unique (zwdwlb_mc);

-- The categories of the code tables form one flat level.
create table lsmblb (
    lsmblb_bh varchar(40) primary key,
    lsmblb_mc varchar(100) not null,
    constraint lsmblb_mc_set check (lsmblb_mc <> ''),
    constraint lsmblb_mc_key unique (lsmblb_mc)
);

-- One lookup per category table: the category dialogs find their code and name columns by table.
insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd,
                      iojcbdzd_bzmc, iojcbdzd_filter, iojcbdzd_sxxs)
values
    (18, 'WLLB', '物料类别', 'LSWLLB', 'LSWLLB_BH', 'LSWLLB_MC', '物料类别', '', 1),
    (19, 'DWLB', '单位类别', 'ZWDWLB', 'ZWDWLB_BH', 'ZWDWLB_MC', '单位类别', '', 1),
    (20, 'MBLB', '码表类别', 'LSMBLB', 'LSMBLB_BH', 'LSMBLB_MC', '码表类别', '', 0);
