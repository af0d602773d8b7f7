#!/usr/bin/python3
"""Writes the workbooks that tst_CSpreadsheetReader reads as LibreOffice saves them in each of its
formats (foreign.xlsx and .ods, and for .xls one workbook per sheet, foreign-<sheet>.xls;
dates1904.xlsx and .xls): a text of 10,000 characters, quotes, a line break within a cell, an empty
sheet, merged cells, a gap of empty rows and columns, and dates counted from 1904.

A flat OpenDocument sheet is written here and LibreOffice (soffice) converts it; the files are
checked in, so the tests need neither.
"""
import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def escaped(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def text(value, attrs=""):
    # each line of the value is a paragraph: LibreOffice writes a line break between them
    paragraphs = "".join("<text:p>%s</text:p>" % escaped(line) for line in value.split("\n"))
    return '<table:table-cell office:value-type="string"%s>%s</table:table-cell>' % (attrs, paragraphs)


def number(value, attrs=""):
    return '<table:table-cell office:value-type="float" office:value="%s"%s><text:p>%s</text:p></table:table-cell>' % (
        value, attrs, value)


def date(value):
    return ('<table:table-cell table:style-name="date" office:value-type="date" office:date-value="%s">'
            '<text:p>%s</text:p></table:table-cell>' % (value, value))


EMPTY = "<table:table-cell/>"
COVERED = "<table:covered-table-cell/>"


def row(cells, repeated=1):
    attrs = ' table:number-rows-repeated="%d"' % repeated if repeated > 1 else ""
    return "<table:table-row%s>%s</table:table-row>" % (attrs, "".join(cells))


def table(name, rows):
    return '<table:table table:name="%s">%s</table:table>' % (name, "".join(rows))


FOREIGN = [
    ("texts", "文本", [
        row([text("编号"), text("说明")]),
        row([text("T1"), text("长" * 10000)]),
        row([text("T2"), text('他说"好",\'单引号\'')]),
        row([text("T3"), text("第一行\n第二行")]),
    ]),
    ("empty", "空表", [row([EMPTY])]),
    ("merged", "合并", [
        row([text("标题", ' table:number-columns-spanned="3" table:number-rows-spanned="1"'), COVERED, COVERED]),
        row([text("竖", ' table:number-columns-spanned="1" table:number-rows-spanned="2"'), text("x"), number(1)]),
        row([COVERED, text("y"), number(2)]),
    ]),
    ("gap", "间隔", [
        row([text("头"), EMPTY, text("右")]),
        row([EMPTY], 5),
        row([text("尾"), '<table:table-cell table:number-columns-repeated="3"/>', number(3)]),
    ]),
]

DATES = [
    ("dates", "日期", [
        row([text("编号"), text("日期")]),
        row([text("D1"), date("2026-03-05")]),
        row([text("D2"), date("1904-01-02")]),
    ]),
]


def document(tables, null_date=None):
    settings = ""
    if null_date:
        settings = ('<table:calculation-settings><table:null-date table:date-value="%s"/>'
                    '</table:calculation-settings>' % null_date)
    return """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="ymd"><number:year number:style="long"/><number:text>-</number:text>
  <number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 <style:style style:name="date" style:family="table-cell" style:data-style-name="ymd"/>
</office:automatic-styles>
<office:body><office:spreadsheet>%s%s</office:spreadsheet></office:body></office:document>
""" % (settings, "".join(table(name, rows) for _, name, rows in tables))


FILTERS = {"ods": "ods", "xls": "xls:MS Excel 97", "xlsx": "xlsx:Calc MS Excel 2007 XML"}

# .xls one sheet to a workbook: freexl opens no workbook whose shared texts go on after a long one,
# which is not to hide what it reads of the other sheets
WORKBOOKS = [("foreign", document(FOREIGN), ("xlsx", "ods")), ("dates1904", document(DATES, "1904-01-01"), ("xlsx", "xls"))]
WORKBOOKS += [("foreign-" + slug, document([(slug, name, rows)]), ("xls",)) for slug, name, rows in FOREIGN]

with tempfile.TemporaryDirectory() as tmp:
    for name, content, kinds in WORKBOOKS:
        source = os.path.join(tmp, name + ".fods")
        with open(source, "w", encoding="utf-8") as f:
            f.write(content)
        for kind in kinds:
            subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile",
                            "--convert-to", FILTERS[kind], "--outdir", tmp, source], check=True, capture_output=True)
            shutil.copy(os.path.join(tmp, name + "." + kind), os.path.join(HERE, name + "." + kind))
