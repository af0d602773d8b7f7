#!/usr/bin/python3
"""Writes the text files of separated values that tst_CSpreadSheet refuses or reads, as users get
them from other programs: GBK throughout (an old spreadsheet's "CSV"), UTF-8 with a name pasted in
from a GBK file, and UTF-8 with a quote that nothing closes. The files are checked in."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

ROWS = [
    ["物料编号", "物料名称", "规格型号", "数量"],
    ["0102003", "冷轧钢板", "1.0*1250", "5"],
    ["0102004", "热镀锌钢板", "品质A级", "12.5"],
    ["0201001", "六角螺栓", "M8*30", "200"],
    ["0201002", "平垫圈", "φ8", "200"],
]


def line(row):
    return ",".join('"%s"' % v for v in row) + "\r\n"


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# GBK throughout: 品 (C6 B7) and 板 (B0 E5) make byte pairs that UTF-8 reads as characters too
write("materials-gbk.csv", "".join(line(r) for r in ROWS).encode("gbk"))

# UTF-8, but the name on line 4 was pasted from a GBK file
stray = [line(r).encode("utf-8") for r in ROWS]
stray[3] = line(ROWS[3]).encode("gbk")
write("materials-utf8-stray.csv", b"".join(stray))

# UTF-8 with a quote opened on line 3 that only the next line's first quote closes: line 4 would be
# swallowed into one cell of line 3
quote = [line(r) for r in ROWS]
quote[2] = '"0102004","热镀锌钢板","品质A级,12.5\r\n'
write("materials-open-quote.csv", "".join(quote).encode("utf-8"))
