-- Queries a user typed and kept under a name (自定义查询), read back only by their name.
create table u_userdefreport (
    udefname  varchar(100) primary key,
    sqlstring text         not null
);

-- Customers' opening balances of the older partner model: one amount per entered row, the
-- customer by its code. The live opening balances are the 期初应收款单 instead.
create table s_balancebegin (
    nid    integer       generated always as identity primary key,
    客户id varchar(40)   not null,
    余额   numeric(18,2) not null default 0
);

-- The customers of that model, named as its statements name them.
create view base_cust as
select zwdwzd_dwbh as 客户id,
       zwdwzd_dwmc as 往来户名称
from zwdwzd
where zwdwzd_xzbh in ('02', '03');

-- How a field's stored value is shown: field is the column matched by the value given, substd
-- the column answered, both of sourcetable.
create table v_fieldshow (
    字段名      varchar(40) primary key,
    field       varchar(63) not null,
    sourcetable varchar(63) not null,
    substd      varchar(63) not null
);
insert into v_fieldshow (字段名, field, sourcetable, substd) values
    ('客户ID', '往来户名称', 'base_cust', '客户id');
