-- The demonstration firm's master data beyond the documents' needs: spare parts and their
-- pictures, the details of materials and partners, and a partner of every nature.

insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('01', '油漆颜色');

insert into lswllb (lswllb_bh, lswllb_mc, lswllb_mx) values
    ('05', '备品备件', 0),
    ('0501', '电机', 1),
    ('0502', '齿轮', 1);

insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_dwbh, lswlzd_dwbhf, lswlzd_zhxs,
                    lswlzd_txm, lswlzd_zjm, lswlzd_cd, lswlzd_kcsx, lswlzd_kcxx, lswlzd_hsfsbh, lswlzd_bz,
                    lswlzd_tp) values
    ('0501001', '三相异步电机', 'YE3-90L-4 1.5kW', '0501', '03', '', 0, '6901234500011', 'SXYBDJ', '浙江温岭',
     20, 2, '01', '配WPA-60',
     decode(
        '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAoHBwgHBgoICAgLCgoLDhgQDg0NDh0VFhEYIx8lJCIfIiEmKzcvJik0KSEiMEEx' ||
        'NDk7Pj4+JS5ESUM8SDc9Pjv/2wBDAQoLCw4NDhwQEBw7KCIoOzs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7' ||
        'Ozs7Ozs7Ozs7Ozs7Ozv/wAARCAAwADADASIAAhEBAxEB/8QAGgABAAMBAQEAAAAAAAAAAAAABwAFBgIBA//EADcQAAIBBAAB' ||
        'BwgKAwAAAAAAAAECAwAEBREGEjFBUXGBkQcTFiFUobLSFBciMjU2dIKSo0JSsf/EABYBAQEBAAAAAAAAAAAAAAAAAAMEBf/E' ||
        'AB4RAAICAgIDAAAAAAAAAAAAAAEDABECEyExBBIU/9oADAMBAAIRAxEAPwBmquvs/isbJ5u7vY0cc6DbMO0DZFTP3z43B3d3' ||
        'H6nRNIeok6B8TRGzM7l3YszHZJOyTVKEbOT1JnO18DuKPplw/wC3/wBMny1PTLh/2/8Apk+WjixxV/kmIs7WSbR0WUfZHaeY' ||
        'V3fYTJ4xeVeWckaf7/eXxHqp/mVdXB+htXUTLTiXDX0oigv4y5Ogrgps9Q5QG6tKEaUeDsjLkcAjTsXkhcxFm521oj3EULkD' ||
        'AWIqXnM0Z7xl+Vbz9nxrRxirE5LKW9mCR51wCR0DnJ8N0j8ZflW8/Z8a0d4S+GMzNreN9yN/t6H+J9R9xNN416jULyK2i4t2' ||
        '1tDZ26W9vGscUY0qr0V26LIjI6hkYaZWGwR1GojrIiujBkYbVlOwR1iuqz5fCfiXFric3NbxAiFtSRDqU9HcdjurX+T78Bn/' ||
        'AFTfCtZXi3Ix5LPSvCweKFREjDmOt7PiTWq8n34DP+qb4VrQdegX3M9NbjUteJbSS+4evIIgS5QMABsnkkNr3US03VRZHg7E' ||
        'ZGdpmjkgkc7ZoW1yj2EEUKHBYIMZ6TmbEwmL4lymJQRW8/KhHNFIOUo7Okd1fXI8W5fJRNC8ywxMNMkK8nY7fWffWq+r7E+0' ||
        'Xn80+Wp9X2J9ovP5p8tNuRd1zB1Oqrh1SZwPaSWvDytICPpErSqCOjQA/wCb76lpwPhrWUSMs1xo7CzOCPAAb760IAAAA0B0' ||
        'UT3jMeuMVCDgfbKf/9k=', 'base64')),
    ('0501002', '三相异步电机', 'YE3-100L1-4 2.2kW', '0501', '03', '', 0, '6901234500028', 'SXYBDJ', '浙江温岭',
     20, 2, '01', '配WPA-80', null),
    ('0502001', '蜗轮', 'WPA-60 ZCuSn10P1', '0502', '01', '', 0, '', 'WL', '江苏常州', 50, 5, '02', '',
     decode(
        '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAoHBwgHBgoICAgLCgoLDhgQDg0NDh0VFhEYIx8lJCIfIiEmKzcvJik0KSEiMEEx' ||
        'NDk7Pj4+JS5ESUM8SDc9Pjv/wAALCAAwADABAREA/8QAGgAAAgMBAQAAAAAAAAAAAAAABQcCBAYAA//EADYQAAIBBAEBAggP' ||
        'AQAAAAAAAAECAwAEBREGEjGBByE2QVFxkdITFBYXIlRVYXSDk6GjsrNC/9oACAEBAAA/AHNQzIcixGLk+CvL+OOQdqDbMPWF' ||
        '2RVP5ccc+0f4JPdrvlxxz7R/gk92rFlynB38wht8jGZCdBXDJs+gdQG6L0M5FkHxeAvLyLxSImkPoYkKD3E0mXdpHZ3YszHb' ||
        'MTsk+mrePxGRyjEWNnLPo6LKPoj1k+IVPIYHK4peq9sZYk7OvxMvtGxQ+m1wjJy5PjqNO7PJA5hZ27W1oj9iB3VLnHkhffl/' ||
        '6LSwxGPOUy1tYgkfDSAMR2he0n2bp0WtrBZW0dtbRLFDGNKi9gFejoksbRyKrowIZWGwQfMRSe5ViUw2emtogRC2pIgfMp83' ||
        'cdjura+DbyeuPxbf0Sr/ADjyQvvy/wDRaWeByAxWctL1t9Ecn09D/k+I/sTTpR0ljWSNldGAKsp2CD2EGpUouZ5OPKcimkhc' ||
        'PFCohRh2NreyPu2TWv8ABt5PXH4tv6JRflNnJf8AGr23hBaQoGUAbJ6SG0PXqk3RjE8qy2GjEVtcBoR2RSjqUerzjuNe2T5n' ||
        'mspE0Mk6wRONMkC9PUPQTsnX3boDTV4BZyWnGleUEfGZWlUEa8WgB7enffWmrPZPhGFyc7TtHJbyOdu0DBeo+ogiqXzbYb6z' ||
        'ffqJ7td822G+s336ie7Viy4Bg7SYSus1zo7CzuCvsAG++tKAAAANAdgFf//Z', 'base64')),
    ('0502002', '蜗杆', 'WPA-60 40Cr 淬火', '0502', '01', '', 0, '', 'WG', '江苏常州', 50, 5, '02', '', null);

update lswlzd set lswlzd_tp = decode(
        '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAoHBwgHBgoICAgLCgoLDhgQDg0NDh0VFhEYIx8lJCIfIiEmKzcvJik0KSEiMEEx' ||
        'NDk7Pj4+JS5ESUM8SDc9Pjv/2wBDAQoLCw4NDhwQEBw7KCIoOzs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7Ozs7' ||
        'Ozs7Ozs7Ozs7Ozs7Ozv/wAARCAAwADADASIAAhEBAxEB/8QAGwAAAgMAAwAAAAAAAAAAAAAABgcAAgUBAwT/xAA1EAACAAUA' ||
        'BQcMAwAAAAAAAAABAgADBAURBiExQXESFlGBkaGyEzI1NlNUdIKSo9HSIlKx/8QAFgEBAQEAAAAAAAAAAAAAAAAAAwQF/8QA' ||
        'IhEAAQMEAgIDAAAAAAAAAAAAAQACBAMREiEUMRNxgbHh/9oADAMBAAIRAxEAPwBzR4qu8W6hfkVFUiPvUZYjiBsiXirahtNR' ||
        'UJ56rhT0EnAPfC2ZmdizEsxOSSckmI5Mk0iABtVx44qgknSYHOeze+faf8ROc9m98+0/4gHpLfWVxIpad5uNRIGocTsi9Xaq' ||
        '+gHKqaV5a/22r2jVE3MrWvjr0VRxaN7Zb+Ed019tdXMEuTWIXOoBgVzwyBGhCohgaMVsyts6maxZ5TGWWO04wR3EQ8aUarsX' ||
        'DaCRGFMZNK50n9Xqr5PGIB7fSGur5NKCR5RwCRuG89kHGk/q9VfJ4xAVaqsUF0p6lvNR/wCXA6j3GAl28zb9a+08W/hdbv8A' ||
        'Ex5EiVTSEkyUCS0GFUbosyq6FHUMrDBBGQREVldA6MGVhkEHIIi0agAss3d0ub7b1tt1myZYxKOHljoB3dRyOqCXQz0RN+IP' ||
        'hWB7SSuSuvEx5bBpcsCWrDfjb3kwQ6GeiJvxB8KxlR8RJOPW1pV78cZd6WjfaZ6uy1UmWCXKhgBvwQcd0LiGvGRW6M22tmma' ||
        'UeS7HLGU2MngQRFEqM6qQ5vaCNIFMFrkIW++3C2oJcmdypQ2S3GQOHR1R2V2klyrpZlvNWVLYYKyhjPXtgh5mW329V9S/rE5' ||
        'mW329V9S/rE/HkhuN9e0/nj3ytv0gmDzROmensoZwR5aYZgB6NQH+ZiU2idrp5gdlmz8awJrAjsAGY2gABgDAEPGjOpuycik' ||
        'SG1G4tX/2Q==', 'base64'),
       lswlzd_cd = '江苏宿迁', lswlzd_zjm = 'BZMX'
 where lswlzd_wlbh = '0401001';
update lswlzd set lswlzd_kcsx = 500, lswlzd_kcxx = 50, lswlzd_zjm = 'LS' where lswlzd_wlbh = '0102001';

insert into zwdwlb (zwdwlb_bh, zwdwlb_mc, zwdwlb_mx) values ('03', '其他往来', 1);

insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_dwqc, zwdwzd_lbbh, zwdwzd_xzbh, zwdwzd_khh, zwdwzd_zh,
                    zwdwzd_xyed, zwdwzd_lxr, zwdwzd_dh, zwdwzd_cz, zwdwzd_yb, zwdwzd_email, zwdwzd_dz) values
    ('Q001', '江南电机修理部', '常州市江南电机修理部', '03', '03', '中国农业银行常州分行', '10605101040001234',
     0, '周师傅', '0519-86601234', '', '213000', '', '江苏省常州市武进区湖塘镇'),
    ('Q002', '物流代理', '苏州顺达物流有限公司', '03', '01', '', '', 0, '陈经理', '0512-65501234', '', '215000',
     'shunda@example.com', '江苏省苏州市吴中区');

update zwdwzd set zwdwzd_dwqc = zwdwzd_dwmc, zwdwzd_lxr = '王经理', zwdwzd_dh = '021-56781234',
       zwdwzd_khh = '中国工商银行上海宝山支行', zwdwzd_zh = '1001234509000012345', zwdwzd_xyed = 500000
 where zwdwzd_dwbh = 'G001';
update zwdwzd set zwdwzd_dwqc = zwdwzd_dwmc, zwdwzd_lxr = '李工', zwdwzd_dh = '0571-88881234',
       zwdwzd_xyed = 300000, zwdwzd_dz = '浙江省杭州市余杭区'
 where zwdwzd_dwbh = 'K001';
