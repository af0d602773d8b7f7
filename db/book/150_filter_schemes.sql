-- The saved filter schemes of the filter dialog, shared by every user of the book: one row per
-- condition, a scheme being the rows of one form name (_tbname) and scheme name (_no), in the
-- order of _id.
create table sysfilterset (
    sysfilterset_id integer generated always as identity primary key,
    sysfilterset_no varchar(50) not null,
    sysfilterset_tbname varchar(100) not null,
    sysfilterset_logic varchar(10) not null default '',
    sysfilterset_name varchar(100) not null default '',
    sysfilterset_relation varchar(20) not null default '',
    sysfilterset_value varchar(200) not null default ''
);

create index sysfilterset_scheme on sysfilterset (sysfilterset_tbname, sysfilterset_no, sysfilterset_id);
