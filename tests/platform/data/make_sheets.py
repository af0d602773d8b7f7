#!/usr/bin/python3
"""Writes the small .xls and .ods files that tst_CSpreadsheetReader reads.

Run with Debian's /usr/bin/python3 and python3-xlwt installed; the files are checked in, so the
tests need neither.
"""
import datetime
import os
import zipfile

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("物料")
for c, caption in enumerate(["物料编号", "物料名称", "数量", "单价", "日期"]):
    sheet.write(0, c, caption)
sheet.write(1, 0, "A001")
sheet.write(1, 1, "螺丝,六角")
sheet.write(1, 2, 12)
sheet.write(1, 3, 0.125)
sheet.write(1, 4, datetime.date(2026, 3, 5), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
sheet.write(3, 0, "B002")
sheet.write(3, 2, 1234567.5)
book.add_sheet("其他").write(0, 0, "不读")
book.save(os.path.join(HERE, "lines.xls"))

CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">
<office:body><office:spreadsheet>
<table:table table:name="物料">
<table:table-row>
<table:table-cell office:value-type="string"><text:p>物料编号</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>数量</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>金额</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>日期</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>A001</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
<table:table-cell table:formula="of:=[.B2]*2.5" office:value-type="float" office:value="7.5"><text:p>7.5</text:p></table:table-cell>
<table:table-cell office:value-type="date" office:date-value="2026-03-05"><text:p>2026-03-05</text:p></table:table-cell>
</table:table-row>
</table:table>
<table:table table:name="其他"><table:table-row>
<table:table-cell office:value-type="string"><text:p>不读</text:p></table:table-cell>
</table:table-row></table:table>
</office:spreadsheet></office:body></office:document-content>
"""
MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""
with zipfile.ZipFile(os.path.join(HERE, "lines.ods"), "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("META-INF/manifest.xml", MANIFEST, zipfile.ZIP_DEFLATED)
    z.writestr("content.xml", CONTENT, zipfile.ZIP_DEFLATED)
