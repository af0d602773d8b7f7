-- The register of account books, kept in the register database.
create table if not exists qvjxcbookinfo (
    fnumber varchar(30) not null,
    fname varchar(100) not null,
    fdbname varchar(200) not null,
    finuse smallint not null default 0
);
