-- The schema version these scripts make; the update scripts of later versions start from it.
-- version: 1.0.1
update lsztxx set lsztxx_ver = '1.0.1';
