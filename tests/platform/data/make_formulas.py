#!/usr/bin/python3
"""Writes formulas.xls, which tst_CSpreadsheetReader reads: formula cells with their stored
results, as LibreOffice saves a workbook in the Excel 97 format.

A flat OpenDocument sheet is written here and LibreOffice (soffice, from libreoffice-calc-nogui)
converts it; the file is checked in, so the tests need neither.
"""
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def text(value):
    value = value.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value


def number(value):
    return '<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' % (
        value, value)


def formula(expression, style=None):
    # LibreOffice computes and stores the result when it saves
    expression = expression.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
    styled = ' table:style-name="%s"' % style if style else ""
    return '<table:table-cell table:formula="of:=%s"%s/>' % (expression, styled)


def table(name, rows):
    body = "".join("<table:table-row>%s</table:table-row>" % "".join(row) for row in rows)
    return '<table:table table:name="%s">%s</table:table>' % (name, body)


SHEETS = [
    ("物料", [
        [text("编号"), text("数量"), text("金额"), text("名称"), text("日期"), text("足够"), text("空")],
        [text("A001"), number(3), formula("[.B2]*2.5"), formula('[.A2]&"号"'),
         formula("DATE(2026;3;5)", "date"), formula("[.B2]>2"), formula('""')],
        [text("B002"), number(4), formula("[.B3]*2.5"), formula('REPT("长";5000)'),
         formula("[.E2]+1", "date"), formula("[.B3]>5"), formula("[.B3]/8")],
    ]),
    ("错误", [[text("除零"), formula("1/0")]]),
]

FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="ymd"><number:year number:style="long"/><number:text>-</number:text>
  <number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 <style:style style:name="date" style:family="table-cell" style:data-style-name="ymd"/>
</office:automatic-styles>
<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document>
""" % "".join(table(n, r) for n, r in SHEETS)

with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "formulas.fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODS)
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile",
                    "--convert-to", "xls:MS Excel 97", "--outdir", tmp, source], check=True, capture_output=True)
    shutil.copy(os.path.join(tmp, "formulas.xls"), os.path.join(HERE, "formulas.xls"))
