-- The demonstration book: made for the year it is created, in business (initialisation finished)
-- with this month as its current period, so today's documents can be audited at once.
select qv_init_book(extract(year from current_date)::int);

update lsztxx
   set lsztxx_gsmc = '岚沃精密机械制造有限公司',
       lsztxx_gsdz = '江苏省苏州市工业园区星湖街 88 号',
       lsztxx_lxfs = '王经理 0512-62880000',
       lsztxx_dz = '江苏省苏州市工业园区星湖街 88 号',
       lsztxx_dh = '0512-62880000',
       lsztxx_dqqj = extract(month from current_date)::int,
       lsztxx_cshzt = 1;
