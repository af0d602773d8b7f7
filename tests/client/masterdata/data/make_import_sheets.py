#!/usr/bin/python3
"""Writes materials.ods, the OpenDocument sheet that tst_CImportService reads beside the same
rows as .csv and .xlsx. The file is checked in; run this only to change it."""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = [
    ["物料编号", "物料名称", "单位", "库存上限", "核算方式", "不认识的列"],
    ["007", "轴承", "个", "12.5", "移动平均", "x"],
    ["A-08", "螺母", "箱", "", "移动平均", "y"],
]


def cell(value):
    if value == "":
        return "<table:table-cell/>"
    try:
        float(value)
        if not value.startswith("0") or value.startswith("0."):
            return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                    "</table:table-cell>" % (value, value))
    except ValueError:
        pass
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value


rows = "".join("<table:table-row>%s</table:table-row>" % "".join(cell(v) for v in r) for r in ROWS)
CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:spreadsheet><table:table table:name="物料信息">%s</table:table>
</office:spreadsheet></office:body></office:document-content>""" % rows

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>"""

with zipfile.ZipFile(os.path.join(HERE, "materials.ods"), "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("META-INF/manifest.xml", MANIFEST, zipfile.ZIP_DEFLATED)
    z.writestr("content.xml", CONTENT, zipfile.ZIP_DEFLATED)
