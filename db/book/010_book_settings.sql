-- The book's parameters (one row) and the accounting calendar of its current year.

create table lsztxx (
    lsztxx_bh      char(2)       not null default '01' primary key,
    lsztxx_gsmc    varchar(100)  not null default '',
    lsztxx_gsdz    varchar(200)  not null default '',
    lsztxx_lxfs    varchar(100)  not null default '',
    lsztxx_dz      varchar(200)  not null default '',
    lsztxx_dh      varchar(50)   not null default '',
    lsztxx_qsnd    integer       not null default extract(year from current_date)::int,
    lsztxx_qsqj    smallint      not null default 1,
    lsztxx_dqnd    integer       not null default extract(year from current_date)::int,
    lsztxx_dqqj    smallint      not null default 1,
    lsztxx_cshzt   smallint      not null default 0,
    lsztxx_yxfkc   smallint      not null default 0,
    lsztxx_xgtrdj  smallint      not null default 0,
    lsztxx_cgrkdgk smallint      not null default 0,
    lsztxx_xsckdgk smallint      not null default 0,
    lsztxx_xsckdcf smallint      not null default 0,
    lsztxx_fsjd    smallint      not null default 2,
    lsztxx_sljd    smallint      not null default 2,
    lsztxx_djjd    smallint      not null default 4,
    lsztxx_mrsl    numeric(18,6) not null default 13,
    lsztxx_mrhs    smallint      not null default 10,
    lsztxx_ver     varchar(20)   not null default '',
    -- the book has exactly one parameter row
    constraint lsztxx_one_row check (lsztxx_bh = '01'),
    constraint lsztxx_years check (lsztxx_qsnd between 1900 and 9999 and lsztxx_dqnd between 1900 and 9999),
    constraint lsztxx_periods check (lsztxx_qsqj between 1 and 12 and lsztxx_dqqj between 1 and 12),
    constraint lsztxx_current_after_start
        check (lsztxx_dqnd * 100 + lsztxx_dqqj >= lsztxx_qsnd * 100 + lsztxx_qsqj),
    constraint lsztxx_flags check (lsztxx_cshzt in (0, 1) and lsztxx_yxfkc in (0, 1) and lsztxx_xgtrdj in (0, 1)
        and lsztxx_cgrkdgk in (0, 1) and lsztxx_xsckdgk in (0, 1) and lsztxx_xsckdcf in (0, 1)),
    -- decimals are numeric scales
    constraint lsztxx_decimals check (lsztxx_fsjd between 0 and 6 and lsztxx_sljd between 0 and 6
        and lsztxx_djjd between 0 and 6),
    -- a percent number: 13 is 13 %
    constraint lsztxx_tax_rate check (lsztxx_mrsl between 0 and 100),
    constraint lsztxx_rows check (lsztxx_mrhs between 1 and 999)
);

insert into lsztxx (lsztxx_bh) values ('01');

-- Without its row a book would load with every setting 0, so the row stays.
create function qv_lsztxx_keep_row() returns trigger
language plpgsql as $$
begin
    raise exception '账套信息不能删除';
end $$;

create trigger lsztxx_keep_row before delete on lsztxx
    for each row execute function qv_lsztxx_keep_row();
create trigger lsztxx_keep_row_truncate before truncate on lsztxx
    for each statement execute function qv_lsztxx_keep_row();

create table sysmonth (
    sysmonth_qj    smallint not null primary key,
    sysmonth_begin char(8)  not null,
    sysmonth_end   char(8)  not null,
    constraint sysmonth_period check (sysmonth_qj between 1 and 12),
    constraint sysmonth_dates check (qv_is_date8(sysmonth_begin) and qv_is_date8(sysmonth_end)),
    constraint sysmonth_order check (sysmonth_begin <= sysmonth_end)
);

-- The default periods of a year: month m runs from its first to its last day.
create function qv_default_periods(p_year int)
returns table (qj smallint, begin_date char(8), end_date char(8))
language sql immutable strict as $$
    select m::smallint,
           to_char(make_date(p_year, m, 1), 'YYYYMMDD')::char(8),
           to_char(make_date(p_year, m, 1) + interval '1 month' - interval '1 day', 'YYYYMMDD')::char(8)
      from generate_series(1, 12) as m
     order by m
$$;

-- Replaces the calendar with the default periods of a year (new book, year close, 恢复默认).
create function qv_default_calendar(p_year int) returns void
language plpgsql as $$
begin
    if p_year is null or p_year < 1900 or p_year > 9999 then
        raise exception '会计年份无效: %', coalesce(p_year::text, '(空)');
    end if;
    delete from sysmonth;
    insert into sysmonth (sysmonth_qj, sysmonth_begin, sysmonth_end)
    select qj, begin_date, end_date from qv_default_periods(p_year);
end $$;

-- Starts a book in a year and period: start and current period are that period, initialisation not
-- finished, and the default calendar of that year.
create function qv_init_book(p_year int, p_period int) returns void
language plpgsql as $$
begin
    if p_year is null or p_year < 1900 or p_year > 9999 then
        raise exception '会计年份无效: %', coalesce(p_year::text, '(空)');
    end if;
    if p_period is null or p_period < 1 or p_period > 12 then
        raise exception '会计期间无效: %', coalesce(p_period::text, '(空)');
    end if;
    update lsztxx
       set lsztxx_qsnd = p_year, lsztxx_qsqj = p_period,
           lsztxx_dqnd = p_year, lsztxx_dqqj = p_period,
           lsztxx_cshzt = 0;
    if not found then
        raise exception '账套信息缺失';
    end if;
    perform qv_default_calendar(p_year);
end $$;

create function qv_init_book(p_year int) returns void
language sql as $$
    select qv_init_book(p_year, 1)
$$;

-- The options pages write what the user typed: refuse it with a message the user can read (the
-- checks above stay as the last word).
create function qv_lsztxx_check() returns trigger
language plpgsql as $$
begin
    if new.lsztxx_bh <> '01' then
        raise exception using errcode = 'check_violation', message = '账套信息只能有一行';
    end if;
    if new.lsztxx_qsnd not between 1900 and 9999 or new.lsztxx_dqnd not between 1900 and 9999 then
        raise exception using errcode = 'check_violation', message = '会计年份应在1900到9999之间';
    end if;
    if new.lsztxx_qsqj not between 1 and 12 or new.lsztxx_dqqj not between 1 and 12 then
        raise exception using errcode = 'check_violation', message = '会计期间应在1到12之间';
    end if;
    if new.lsztxx_dqnd * 100 + new.lsztxx_dqqj < new.lsztxx_qsnd * 100 + new.lsztxx_qsqj then
        raise exception using errcode = 'check_violation', message = '当前会计期间不能早于起始会计期间';
    end if;
    if new.lsztxx_fsjd not between 0 and 6 or new.lsztxx_sljd not between 0 and 6
       or new.lsztxx_djjd not between 0 and 6 then
        raise exception using errcode = 'check_violation', message = '小数位数应在0到6之间';
    end if;
    if new.lsztxx_mrsl not between 0 and 100 then
        raise exception using errcode = 'check_violation', message = '默认税率应在0到100之间';
    end if;
    if new.lsztxx_mrhs not between 1 and 999 then
        raise exception using errcode = 'check_violation', message = '单据分录行数应在1到999之间';
    end if;
    return new;
end $$;

create trigger lsztxx_check before insert or update on lsztxx
    for each row execute function qv_lsztxx_check();
