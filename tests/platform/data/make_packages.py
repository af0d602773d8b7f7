#!/usr/bin/python3
"""Writes the hand-made .xlsx packages that tst_CSpreadsheetReader (here) and tst_CImportService
(materials*.xlsx in tests/client/masterdata/data) read.

They are laid out as other writers lay them out, not as ours does: every relationship names its
target by an absolute path, texts are inline strings or a rich shared string with a phonetic run,
numbers carry no style (with t="n" and without), the first sheet is not sheet1.xml (that one is
the second sheet) and a row and its cells go without their "r". The unreadable-*.xlsx files are
the same package with one cell (明细!C3 or D3) that no reader can make sense of; the materials
packages hold a sheet of materials (in sheet1.xml, the other sheet in sheet2.xml) whose numbers go
without a style, and one with 库存上限 in E3 unreadable.
The files are checked in; only the standard library is needed to write them again.
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>
"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/xl/workbook.xml"/>
</Relationships>
"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr/>
<sheets>
<sheet name="明细" sheetId="2" r:id="rId2"/>
<sheet name="其他" sheetId="1" r:id="rId1"/>
</sheets>
</workbook>
"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="/xl/styles.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>
</Relationships>
"""

# xf 1 shows a date with the built-in format 14; xf 2 a number with a format of the file's own
STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="0.00"/></numFmts>
<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="14" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="3">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
</cellXfs>
</styleSheet>
"""

SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">
<si><r><t>垫</t></r><r><rPr><b/></rPr><t>圈</t></r><rPh sb="0" eb="1"><t>dian</t></rPh></si>
</sst>
"""

SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<dimension ref="A1:F3"/>
<sheetData>
<row r="1">
<c r="A1" t="inlineStr"><is><t>物料编号</t></is></c>
<c r="B1" t="inlineStr"><is><t>物料名称</t></is></c>
<c r="C1" t="inlineStr"><is><t>数量</t></is></c>
<c r="D1" t="inlineStr"><is><t>单价</t></is></c>
<c r="E1" t="inlineStr"><is><t>日期</t></is></c>
<c r="F1" t="inlineStr"><is><t>启用</t></is></c>
</row>
<row r="2">
<c r="A2" t="inlineStr"><is><t>M001</t></is></c>
<c r="B2" t="inlineStr"><is><r><t>螺</t></r><r><t>栓</t></r></is></c>
<c r="C2" t="n"><v>12</v></c>
<c r="D2"><v>2.5</v></c>
<c r="E2" s="1" t="n"><v>46086</v></c>
<c r="F2" t="b"><v>1</v></c>
</row>
<row>
<c t="inlineStr"><is><t>M002</t></is></c>
<c t="s"><v>0</v></c>
@C3@
@D3@
<c s="1"/>
<c t="b"><v>0</v></c>
</row>
</sheetData>
</worksheet>
"""

GOOD_C3 = '<c><v>1E-3</v></c>'
GOOD_D3 = '<c s="2"><f>-C3*1000</f><v>-1</v></c>'

OTHER = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>不读</t></is></c><c r="B1"><v>99</v></c></row></sheetData>
</worksheet>
"""


MATERIALS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>
<row r="1">
<c r="A1" t="inlineStr"><is><t>物料编号</t></is></c>
<c r="B1" t="inlineStr"><is><t>物料名称</t></is></c>
<c r="C1" t="inlineStr"><is><t>单位</t></is></c>
<c r="D1" t="inlineStr"><is><t>转换系数</t></is></c>
<c r="E1" t="inlineStr"><is><t>库存上限</t></is></c>
<c r="F1" t="inlineStr"><is><t>库存下限</t></is></c>
<c r="G1" t="inlineStr"><is><t>核算方式</t></is></c>
</row>
<row r="2">
<c r="A2" t="inlineStr"><is><t>101</t></is></c>
<c r="B2" t="inlineStr"><is><t>轴承</t></is></c>
<c r="C2" t="inlineStr"><is><t>个</t></is></c>
<c r="D2"><v>12</v></c>
<c r="E2" t="n"><v>100.5</v></c>
<c r="F2"><v>2</v></c>
<c r="G2" t="inlineStr"><is><t>移动平均</t></is></c>
</row>
<row r="3">
<c r="A3" t="inlineStr"><is><t>102</t></is></c>
<c r="B3" t="s"><v>0</v></c>
<c r="C3" t="inlineStr"><is><t>个</t></is></c>
<c r="D3" t="n"><v>1</v></c>
@E3@
<c r="G3" t="inlineStr"><is><t>移动平均</t></is></c>
</row>
</sheetData>
</worksheet>
"""

MATERIAL_NAMES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">
<si><t>螺母</t></si>
</sst>
"""


def write(name, c3=GOOD_C3, d3=GOOD_D3):
    package(os.path.join(HERE, name), SHEET.replace("@C3@", c3).replace("@D3@", d3), SHARED)


def package(path, sheet, shared, first="data.xml"):
    """The first sheet goes to xl/worksheets/<first>, the other one to sheet1.xml (or sheet2.xml)."""
    other = "sheet2.xml" if first == "sheet1.xml" else "sheet1.xml"

    def named(text):
        return text.replace("/sheet1.xml", "/@OTHER@").replace("/data.xml", "/" + first).replace("/@OTHER@", "/" + other)

    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in (
            ("[Content_Types].xml", named(CONTENT_TYPES)),
            ("_rels/.rels", ROOT_RELS),
            ("xl/workbook.xml", WORKBOOK),
            ("xl/_rels/workbook.xml.rels", named(WORKBOOK_RELS)),
            ("xl/styles.xml", STYLES),
            ("xl/sharedStrings.xml", shared),
            ("xl/worksheets/" + other, OTHER),
            ("xl/worksheets/" + first, sheet),
        ):
            info = zipfile.ZipInfo(part, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)


write("absolute-targets.xlsx")
write("unreadable-number.xlsx", c3='<c t="n"><v>12,5</v></c>')
write("unreadable-shared.xlsx", c3='<c t="s"><v>7</v></c>')
write("unreadable-formula.xlsx", d3="<c><f>-C3*1000</f></c>")
write("unreadable-bool.xlsx", c3='<c t="b"><v>yes</v></c>')
write("unreadable-date.xlsx", c3='<c t="d"><v>三月五日</v></c>')
write("unreadable-kind.xlsx", c3='<c t="x"><v>1</v></c>')

MASTERDATA = os.path.join(HERE, "..", "..", "client", "masterdata", "data")
package(os.path.join(MASTERDATA, "materials-absolute.xlsx"),
        MATERIALS.replace("@E3@", '<c r="E3"><v>1E2</v></c>'), MATERIAL_NAMES, "sheet1.xml")
package(os.path.join(MASTERDATA, "materials-unreadable.xlsx"),
        MATERIALS.replace("@E3@", '<c r="E3"><v>很多</v></c>'), MATERIAL_NAMES)
