#!/usr/bin/python3
"""Writes the small workbooks that tst_CSpreadSheet reads, as LibreOffice saves them.

A flat OpenDocument sheet is written here and LibreOffice (soffice) converts it to .ods, .xls and
.xlsx; the files are checked in, so the tests need neither.
"""
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def cell(value):
    if isinstance(value, (int, float)):
        return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                '</table:table-cell>' % (value, value))
    value = value.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value


def table(name, rows):
    body = "".join("<table:table-row>%s</table:table-row>" % "".join(cell(v) for v in row) for row in rows)
    return '<table:table table:name="%s">%s</table:table>' % (name, body)


SHEETS = [
    ("物料", [["物料编号", "物料名称", "数量"], ["A001", '螺丝"六角"', 12], ["B002", "垫圈,大", 1.5]]),
    ("客户", [["客户编号", "名称"], ["C01", "甲公司"], ["C02", "乙公司"]]),
]

FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document>
""" % "".join(table(n, r) for n, r in SHEETS)

with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "workbook.fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODS)
    for kind, filt in (("ods", "ods"), ("xls", "xls:MS Excel 97"), ("xlsx", "xlsx:Calc MS Excel 2007 XML")):
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile",
                        "--convert-to", filt, "--outdir", tmp, source], check=True, capture_output=True)
        shutil.copy(os.path.join(tmp, "workbook." + kind), os.path.join(HERE, "workbook." + kind))

# The same workbook as a Python library writes it (openpyxl: shared strings, typed cells, a date
# cell), with a text of 10,000 characters and one holding quotes, apostrophes and a line break.
try:
    import datetime
    import openpyxl
except ImportError:
    openpyxl = None
if openpyxl:
    book = openpyxl.Workbook()
    book.active.title = "说明"
    book.active["A1"] = "由 openpyxl 写出"
    sheet = book.create_sheet("物料")
    sheet.append(["物料编号", "物料名称", "数量", "日期", "备注"])
    sheet.append(["A001", '螺丝"六角"', 12, datetime.date(2026, 12, 14), "x' or '1'='1"])
    sheet.append(["B002", "垫圈,大\n第二行", 1.5, None, "长" * 10000])
    book.save(os.path.join(HERE, "openpyxl.xlsx"))
