#!/usr/bin/env python3
"""The default print templates of the stock, order, invoice and money documents.

  --write-json  writes db/templates/<form>.1.json (A4 portrait) and <form>.2.json (A5 landscape) from the
                table of forms below, and the slot-1 templates of the fixed reports
  --write-sql   writes db/book/098_print_templates.sql from the JSON files in db/templates
  --check       exits non-zero when db/book/098_print_templates.sql differs from what the JSON files give

The JSON files are what the book holds; the table below only regenerates them. Names are the forms'
captions in sys_tbcolumn (db/book/080_stock_dictionary.sql, db/book/100_money_documents.sql,
db/book/121_invoice_dictionary.sql): renaming a caption there breaks the
templates that use it, and tests/platform/tst_BookPrintTemplates says where.
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / 'db' / 'templates'
SCRIPT = ROOT / 'db' / 'book' / '098_print_templates.sql'

# Grid columns per family: (caption, dictionary type, summed). Every caption is a 显示=1 grid row of
# the forms of the family, in dictionary order.
HEAD_LINE = [('分录号', 'S', False), ('物料编号', 'S', False), ('物料名称', 'S', False), ('规格型号', 'S', False),
             ('特征项', 'S', False), ('批号', 'S', False), ('辅数', 'NF', True), ('数量', 'NZ', True)]
TAIL_LINE = [('参照流水号', 'S', False), ('参照分录号', 'S', False), ('备注', 'S', False)]
TAXED = [('单价', 'ND', False), ('税率', 'NB', False), ('含税单价', 'ND', False), ('金额', 'NJ', True),
         ('含税金额', 'NJ', True)]
AT_COST = [('单价', 'ND', False), ('金额', 'NJ', True)]

GRIDS = {
    'P': HEAD_LINE + TAXED + TAIL_LINE,
    'W': HEAD_LINE + TAXED + [('加工费', 'NJ', True), ('材料成本', 'NJ', True)] + TAIL_LINE,
    'R': HEAD_LINE + AT_COST + TAIL_LINE,
    'A': HEAD_LINE + [('金额', 'NJ', True)] + TAIL_LINE,
    'S': HEAD_LINE + TAXED + [('成本单价', 'ND', False), ('成本金额', 'NJ', True)] + TAIL_LINE,
    'X': HEAD_LINE[:1] + [('分录状态', 'S', False)] + HEAD_LINE[1:] + AT_COST + TAIL_LINE,
    # money documents: a line names an account, an income item or an expense item
    'MA': [('分录号', 'S', False), ('账户', 'S', False), ('金额', 'NJ', True), ('分录摘要', 'S', False)],
    'MI': [('分录号', 'S', False), ('收入项目', 'S', False), ('金额', 'NJ', True), ('分录摘要', 'S', False)],
    'ME': [('分录号', 'S', False), ('支出项目', 'S', False), ('金额', 'NJ', True), ('分录摘要', 'S', False)],
}

# The header captions each form prints, in dictionary order (dates are 'D'), then its 制单 and 审核人.
FORMS = [
    ('采购入库单', ['单据号', '日期:D', '供应商', '部门', '经办人', '入库仓', '发票号', '单据来源', '摘要'], 'P'),
    ('完工入库单', ['单据号', '日期:D', '部门', '经办人', '入库仓', '单据来源', '摘要'], 'R'),
    ('其他入库单', ['单据号', '日期:D', '往来户', '部门', '经办人', '入库仓', '单据来源', '摘要'], 'R'),
    ('金额调整单', ['单据号', '日期:D', '供应商', '部门', '经办人', '入库仓', '发票号', '单据来源', '摘要'], 'A'),
    ('委外回收单', ['单据号', '日期:D', '供应商', '部门', '经办人', '入库仓', '发票号', '单据来源', '摘要'], 'W'),
    ('盘盈入库单', ['单据号', '日期:D', '部门', '经办人', '入库仓', '单据来源', '摘要'], 'R'),
    ('销售出库单', ['单据号', '日期:D', '客户', '部门', '经办人', '出库仓', '发票号', '单据来源', '摘要'], 'S'),
    ('领料出库单', ['单据号', '日期:D', '部门', '经办人', '出库仓', '领料用途', '单据来源', '摘要'], 'R'),
    ('其他出库单', ['单据号', '日期:D', '往来户', '部门', '经办人', '出库仓', '单据来源', '摘要'], 'R'),
    ('委外出库单', ['单据号', '日期:D', '供应商', '部门', '经办人', '出库仓', '单据来源', '摘要'], 'R'),
    ('盘亏出库单', ['单据号', '日期:D', '部门', '经办人', '出库仓', '单据来源', '摘要'], 'R'),
    ('调拨移库单', ['单据号', '日期:D', '部门', '经办人', '出库仓', '入库仓', '单据来源', '摘要'], 'R'),
    ('形态转换单', ['单据号', '日期:D', '部门', '经办人', '出库仓', '入库仓', '单据来源', '摘要'], 'X'),
    ('采购订单', ['单据号', '日期:D', '供应商', '部门', '经办人', '交货日期:D', '单据来源', '摘要'], 'P'),
    ('销售订单', ['单据号', '日期:D', '客户', '部门', '经办人', '交货日期:D', '单据来源', '摘要'], 'P'),
    ('采购发票', ['单据号', '日期:D', '供应商', '经办人', '单据来源', '摘要'], 'P'),
    ('委外发票', ['单据号', '日期:D', '供应商', '经办人', '单据来源', '摘要'], 'P'),
    ('销售发票', ['单据号', '日期:D', '客户', '经办人', '发票号', '单据来源', '摘要'], 'P'),
    ('付款单', ['单据号', '日期:D', '往来户', '部门', '经办人', '摘要'], 'MA'),
    ('应付款单', ['单据号', '日期:D', '往来户', '经办人', '总金额:NJ', '摘要'], 'ME'),
    ('收款单', ['单据号', '日期:D', '往来户', '部门', '经办人', '摘要'], 'MA'),
    ('应收款单', ['单据号', '日期:D', '往来户', '经办人', '总金额:NJ', '摘要'], 'MI'),
]
FOOTER = ('制单', '审核人')

# Relative column widths; a caption not listed takes 40. column_layout turns them into cm.
WEIGHTS = {'账户': 60, '收入项目': 60, '支出项目': 60, '分录摘要': 90, '分录号': 28, '分录状态': 30, '物料编号': 48,
           '物料名称': 60, '规格型号': 50, '批号': 36, '辅数': 34, '税率': 28, '参照流水号': 36, '参照分录号': 32,
           '备注': 50}

# Column titles that always print on two lines: their columns hold short keys and stay narrow.
TWO_LINE_TITLES = {'参照流水号': '参照\n流水号', '参照分录号': '参照\n分录号'}
# cm a title cell needs beside its text: the renderer's padding of 0.08 on each side, and some room
TITLE_ROOM = 0.26
# the share of a sheet's width the one-line titles may take before the longest break in two
TITLE_SHARE = 0.8

# The two sheets: A4 portrait and the compact A5 landscape, which hides the reference columns.
SHEETS = {
    1: dict(paper='A4', orientation='portrait', margin=1.5, width=18, font=9, title=16, grid=8, per_row=3,
            title_height=0.8, row_height=0.5, hidden=()),
    2: dict(paper='A5', orientation='landscape', margin=1, width=19, font=8, title=14, grid=7.5, per_row=4,
            title_height=0.7, row_height=0.45, hidden=('参照流水号', '参照分录号')),
}
FAMILY = '宋体'
BLACK = '#000000'


def font(size, bold=False):
    return {'family': FAMILY, 'size': size, 'bold': bold}


def text(left, top, width, height, value, size, align='left', bold=False, stretch=False):
    return {'kind': 'text', 'left': left, 'top': top, 'width': width, 'height': height, 'text': value,
            'font': font(size, bold), 'color': BLACK, 'align': align, 'stretch': stretch}


def field(left, top, width, height, name, fmt, size):
    return {'kind': 'field', 'left': left, 'top': top, 'width': width, 'height': height, 'field': name,
            'format': fmt, 'font': font(size), 'color': BLACK, 'align': 'left'}


def total(height, name, size):
    return {'kind': 'total', 'left': 0, 'top': 0, 'width': 0, 'height': height, 'field': name, 'alignTo': name,
            'format': '', 'font': font(size), 'color': BLACK, 'align': 'right'}


def line(width):
    return {'kind': 'line', 'left': 0, 'top': 0, 'width': width, 'height': 0, 'color': BLACK}


def column_format(kind):
    return {'S': 'text', 'D': 'date8', 'C': 'bool'}.get(kind, kind)


def field_type(kind):
    return {'S': 'text', 'D': 'text', 'C': 'bool'}.get(kind, 'number')


def em(size):
    """cm of one CJK glyph (one em) at a font size in points."""
    return size / 72 * 2.54


def column_layout(grid, sheet):
    """The width in cm and the title of every grid column. Widths follow WEIGHTS over the sheet's width, but no
    visible column is narrower than its title; where the titles on one line would take most of the width, the
    longest break into two lines."""
    names = [name for name, _, _ in grid]
    visible = [name for name in names if name not in sheet['hidden']]
    titles = {name: TWO_LINE_TITLES.get(name, name) for name in names}

    def need(name):
        return max(len(part) for part in titles[name].split('\n')) * em(sheet['grid']) + TITLE_ROOM

    # titles that fill most of the sheet leave the weights no room: the longest break first, of equal ones
    # the lightest column's
    while sum(need(name) for name in visible) > TITLE_SHARE * sheet['width']:
        single = [name for name in visible if '\n' not in titles[name] and len(titles[name]) >= 4]
        if not single:
            break
        longest = max(single, key=lambda name: (len(titles[name]), -WEIGHTS.get(name, 40)))
        cut = len(titles[longest]) // 2
        titles[longest] = titles[longest][:cut] + '\n' + titles[longest][cut:]

    narrow = {}
    while True:
        free = sheet['width'] - sum(narrow.values())
        weights = sum(WEIGHTS.get(name, 40) for name in visible if name not in narrow)
        short = [name for name in visible if name not in narrow and free * WEIGHTS.get(name, 40) / weights < need(name)]
        if not short:
            break
        for name in short:
            narrow[name] = need(name)
    # every visible column may be narrow, leaving no weight to share out
    widths = {name: narrow[name] if name in narrow else free * WEIGHTS.get(name, 40) / weights for name in visible}
    # a hidden column keeps the share its weight would take, should the user show it
    every = sum(WEIGHTS.get(name, 40) for name in names)
    for name in names:
        widths.setdefault(name, sheet['width'] * WEIGHTS.get(name, 40) / every)
    return {name: (round(widths[name], 2), titles[name]) for name in names}


def template(form, heads, family, slot):
    sheet = SHEETS[slot]
    size, width = sheet['font'], sheet['width']
    heads = [(h.split(':')[0], h.split(':')[1] if ':' in h else 'S') for h in heads]
    grid = GRIDS[family]

    box_h, step, label_w = 0.55, 0.65, 2 if slot == 1 else 1.8
    cell_w = round(width / sheet['per_row'], 2)
    controls, row, col = [], 0, 0
    for name, kind in heads:
        if name == '摘要':
            continue
        left = round(col * cell_w, 2)
        controls.append(text(left, round(row * step, 2), label_w, box_h, name + '：', size))
        controls.append(field(round(left + label_w, 2), round(row * step, 2), round(cell_w - label_w - 0.1, 2), box_h,
                              name, 'date8' if kind == 'D' else (kind if kind.startswith('N') else ''), size))
        col += 1
        if col == sheet['per_row']:
            row, col = row + 1, 0
    if col:
        row += 1
    if any(name == '摘要' for name, _ in heads):
        controls.append(text(0, round(row * step, 2), label_w, box_h, '摘要：', size))
        controls.append(field(label_w, round(row * step, 2), round(width - label_w, 2), box_h, '摘要', '', size))
        row += 1

    layout = column_layout(grid, sheet)
    columns = [{'name': name, 'title': layout[name][1], 'field': name, 'width': layout[name][0], 'titleAlign': 'center',
                'align': 'right' if kind.startswith('N') else ('center' if kind == 'C' else 'left'),
                'visible': name not in sheet['hidden'], 'format': column_format(kind)} for name, kind, _ in grid]
    total_h = sheet['row_height'] + 0.1
    totals = [text(0, 0, 2, total_h, '合计', size, bold=True)]
    totals += [total(total_h, name, sheet['grid']) for name, _, summed in grid if summed]
    third = round(width / 3, 2)
    footer = [line(width),
              text(0, 0.1, third, 0.5, FOOTER[0] + '：[#' + FOOTER[0] + '#]', size),
              text(third, 0.1, third, 0.5, FOOTER[1] + '：[#' + FOOTER[1] + '#]', size),
              text(round(2 * third, 2), 0.1, round(width - 2 * third, 2), 0.5, '第[#页码#]页 共[#页数#]页', size,
                   align='right')]

    fields = [{'name': name, 'type': field_type(kind)} for name, kind in heads]
    fields += [{'name': name, 'type': 'text'} for name in FOOTER]
    fields += [{'name': name, 'type': field_type(kind)} for name, kind, _ in grid]
    margin = sheet['margin']
    return {
        'format': 'qv-report',
        'version': 1,
        'name': form,
        'page': {'paper': sheet['paper'], 'orientation': sheet['orientation'],
                 'margins': {'left': margin, 'top': margin, 'right': margin, 'bottom': margin}, 'font': font(size)},
        'parameters': [],
        'fields': fields,
        'bands': {
            'title': {'height': 1, 'controls': [text(0, 0, width, 0.9, form, sheet['title'], 'center', True, True)]},
            'header': {'height': round(row * step + 0.1, 2), 'controls': controls},
            'detail': {'grid': {'font': font(sheet['grid']), 'titleHeight': sheet['title_height'],
                                'rowHeight': sheet['row_height'], 'borders': True, 'columns': columns}},
            'totals': {'height': round(total_h + 0.1, 2), 'controls': totals},
            'pageFooter': {'height': 0.7, 'controls': footer},
        },
    }


# The fixed reports printed from a template (slot 1): their parameters as the views hand them over and
# their grid columns, which are the captions of the reports' dictionary rows (db/book/16x_report_*.sql).
BALANCE_BUCKETS = {
    '供应商': ['期初应付', '期初暂估', '本期入库', '本期其他', '本期应付', '本期付款', '期末应付', '期末暂估',
               '应付及暂估合计'],
    '客户': ['期初应收', '期初未开票', '本期出库', '本期其他', '本期应收', '本期收款', '期末应收', '期末未开票',
             '往来余额合计'],
}
LEDGER_GRID = [('年', 'S', False), ('月', 'S', False), ('日', 'S', False), ('单据号', 'S', False),
               ('业务类型', 'S', False), ('摘要', 'S', False), ('增加', 'NJ', False), ('减少', 'NJ', False),
               ('余额', 'NJ', False)]
BALANCE_REPORTS = [
    ('供应商往来余额汇总表', ['起始日期', '截止日期', '过滤条件'],
     [('供应商编号', 'S', False), ('供应商名称', 'S', False)] + [(b, 'NJ', True) for b in BALANCE_BUCKETS['供应商']]),
    ('客户往来余额汇总表', ['起始日期', '截止日期', '过滤条件'],
     [('客户编号', 'S', False), ('客户名称', 'S', False)] + [(b, 'NJ', True) for b in BALANCE_BUCKETS['客户']]),
    ('供应商往来余额明细账', ['起始日期', '截止日期', '供应商名称'], LEDGER_GRID),
    ('客户往来余额明细账', ['起始日期', '截止日期', '客户名称'], LEDGER_GRID),
]


# ---- the stock balance summaries: one A4 landscape template each, in slot 1 ----
STOCK_GROUPS = [('仓库', 'S', False), ('物料类别', 'S', False), ('物料编号', 'S', False), ('物料名称', 'S', False),
                ('规格型号', 'S', False), ('特征项', 'S', False), ('批号', 'S', False)]
STOCK_FIGURES = [('辅数', 'NF', False), ('数量', 'NZ', False), ('金额', 'NJ', True)]


def stock_columns(words, figures=STOCK_FIGURES):
    return [(word + name, kind, summed) for word in words for name, kind, summed in figures]


RECEIPT_TYPES = ['采购入库', '完工入库', '其他入库', '委外回收', '盘盈入库', '调拨入库', '转换入库']
ISSUE_TYPES = ['销售出库', '领料出库', '其他出库', '委外出库', '盘亏出库', '调拨出库', '转换出库']
QJ = STOCK_FIGURES[1:]
# (title, parameters, grid columns, columns printed only when the user shows them)
STOCK_REPORTS = [
    ('库存余额月报', ['仓库名称', '类别级数', '期间', '过滤条件'],
     STOCK_GROUPS + stock_columns(['期初', '收入', '发出', '结存']), ()),
    ('物料收发存汇总表', ['起始日期', '截止日期', '仓库名称', '汇总级', '过滤条件'],
     STOCK_GROUPS + stock_columns(['期初']) + stock_columns(RECEIPT_TYPES[:3], QJ) + [('金额调整金额', 'NJ', True)]
     + stock_columns(RECEIPT_TYPES[3:], QJ) + stock_columns(['收入']) + stock_columns(ISSUE_TYPES, QJ)
     + stock_columns(['发出']) + stock_columns(['结存']),
     tuple(name for name, _, _ in stock_columns(RECEIPT_TYPES + ISSUE_TYPES, QJ)) + ('金额调整金额',)),
]


def report_template(title, parameters, grid, hidden):
    size, width = 9, 26.7
    cell_w = round(width / 3, 2)
    controls, row, col = [], 0, 0
    for name in parameters:
        wide = name == '过滤条件'
        if wide and col:
            row, col = row + 1, 0
        controls.append(text(round(col * cell_w, 2), round(row * 0.65, 2), width if wide else cell_w, 0.55,
                             name + '：[#' + name + '#]', size))
        col += 1
        if wide or col == 3:
            row, col = row + 1, 0
    if col:
        row += 1
    columns = [{'name': name, 'title': name, 'field': name, 'width': 40 if kind == 'S' else 30, 'titleAlign': 'center',
                'align': 'right' if kind.startswith('N') else 'left', 'visible': name not in hidden,
                'format': column_format(kind)} for name, kind, _ in grid]
    totals = [text(0, 0, 2, 0.6, '合计', 8, bold=True)]
    totals += [total(0.6, name, 8) for name, _, summed in grid if summed]
    footer = [line(width), text(0, 0.1, width, 0.5, '第[#页码#]页 共[#页数#]页', size, align='right')]
    return {
        'format': 'qv-report',
        'version': 1,
        'name': title,
        'page': {'paper': 'A4', 'orientation': 'landscape',
                 'margins': {'left': 1.5, 'top': 1.5, 'right': 1.5, 'bottom': 1.5}, 'font': font(size)},
        'parameters': parameters,
        'fields': [{'name': name, 'type': field_type(kind)} for name, kind, _ in grid],
        'bands': {
            'title': {'height': 1, 'controls': [text(0, 0, width, 0.9, title, 16, 'center', True, True)]},
            'header': {'height': round(row * 0.65 + 0.1, 2), 'controls': controls},
            'detail': {'grid': {'font': font(8), 'titleHeight': 0.8, 'rowHeight': 0.5, 'borders': True,
                                'columns': columns}},
            'totals': {'height': 0.7, 'controls': totals},
            'pageFooter': {'height': 0.7, 'controls': footer},
        },
    }


# 库存明细账 prints on A4 landscape with its own template (slot 1): the band's values as parameters
# above the ledger's shown columns (db/book/162_report_stock_ledger.sql). It has no totals band: the
# 本期合计 line holds the period's sums.
STOCK_LEDGER_TITLE = '库存明细账'
STOCK_LEDGER_PARAMETERS = ['起始日期', '截止日期', '仓库名称', '物料编号', '物料名称', '规格型号', '特征项', '批次号']
STOCK_LEDGER_COLUMNS = [('年', 'S', 3), ('月', 'S', 2), ('日', 'S', 2), ('单据号', 'S', 8), ('业务类型', 'S', 7),
                        ('摘要', 'S', 10), ('往来户', 'S', 10), ('部门', 'S', 6),
                        ('收入辅数', 'NF', 5), ('收入数量', 'NZ', 5), ('收入金额', 'NJ', 6),
                        ('发出辅数', 'NF', 5), ('发出数量', 'NZ', 5), ('发出金额', 'NJ', 6),
                        ('结存辅数', 'NF', 5), ('结存数量', 'NZ', 5), ('结存金额', 'NJ', 6)]


def stock_ledger_template():
    width, size, grid = 26.7, 9, 7.5
    margin = 1.5
    step, box_h, per_row = 0.6, 0.5, 4
    cell_w = round(width / per_row, 2)
    controls = []
    for i, name in enumerate(STOCK_LEDGER_PARAMETERS):
        row, col = divmod(i, per_row)
        controls.append(text(round(col * cell_w, 2), round(row * step, 2), round(cell_w - 0.1, 2), box_h,
                             name + '：[#' + name + '#]', size))
    rows = (len(STOCK_LEDGER_PARAMETERS) + per_row - 1) // per_row
    weights = sum(w for _, _, w in STOCK_LEDGER_COLUMNS)
    columns = [{'name': name, 'title': name, 'field': name, 'width': round(width * w / weights, 2),
                'titleAlign': 'center', 'align': 'right' if kind.startswith('N') else 'left', 'visible': True,
                'format': column_format(kind)} for name, kind, w in STOCK_LEDGER_COLUMNS]
    footer = [line(width),
              text(0, 0.1, width, 0.5, '第[#页码#]页 共[#页数#]页', size, align='right')]
    return {
        'format': 'qv-report',
        'version': 1,
        'name': STOCK_LEDGER_TITLE,
        'page': {'paper': 'A4', 'orientation': 'landscape',
                 'margins': {'left': margin, 'top': margin, 'right': margin, 'bottom': margin}, 'font': font(size)},
        'parameters': STOCK_LEDGER_PARAMETERS,
        'fields': [{'name': name, 'type': field_type(kind)} for name, kind, _ in STOCK_LEDGER_COLUMNS],
        'bands': {
            'title': {'height': 1, 'controls': [text(0, 0, width, 0.9, STOCK_LEDGER_TITLE, 16, 'center', True, True)]},
            'header': {'height': round(rows * step + 0.1, 2), 'controls': controls},
            'detail': {'grid': {'font': font(grid), 'titleHeight': 0.6, 'rowHeight': 0.45, 'borders': True,
                                'columns': columns}},
            'pageFooter': {'height': 0.7, 'controls': footer},
        },
    }


def balance_report_template(title, parameters, grid):
    """A fixed report on A4 landscape: the title, the parameters in one line, the grid and its totals."""
    size, width, margin = 9, 27.7, 1
    each = round(width / len(parameters), 2)
    header = [text(round(i * each, 2), 0, each, 0.55, name + '：[#' + name + '#]', size)
              for i, name in enumerate(parameters)]
    weights = {'S': 40, 'NJ': 36}
    wide = {'供应商名称': 90, '客户名称': 90, '摘要': 110, '单据号': 50, '业务类型': 50, '年': 20, '月': 14, '日': 14}
    share = [wide.get(name, weights.get(kind, 40)) for name, kind, _ in grid]
    columns = [{'name': name, 'title': name, 'field': name, 'width': round(width * w / sum(share), 2),
                'titleAlign': 'center', 'align': 'right' if kind.startswith('N') else 'left', 'visible': True,
                'format': column_format(kind)} for (name, kind, _), w in zip(grid, share)]
    sums = [total(0.6, name, size) for name, _, summed in grid if summed]
    footer = [line(width), text(0, 0.1, width, 0.5, '第[#页码#]页 共[#页数#]页', size, align='right')]
    bands = {
        'title': {'height': 1, 'controls': [text(0, 0, width, 0.9, title, 16, 'center', True, True)]},
        'header': {'height': 0.7, 'controls': header},
        'detail': {'grid': {'font': font(size), 'titleHeight': 0.7, 'rowHeight': 0.55, 'borders': True,
                            'columns': columns}},
    }
    # a ledger sums nothing: its 本期合计 line holds the period's sums, and a bare 合计 would mislead
    if sums:
        bands['totals'] = {'height': 0.7, 'controls': [text(0, 0, 2, 0.6, '合计', size, bold=True)] + sums}
    bands['pageFooter'] = {'height': 0.7, 'controls': footer}
    return {
        'format': 'qv-report',
        'version': 1,
        'name': title,
        'page': {'paper': 'A4', 'orientation': 'landscape',
                 'margins': {'left': margin, 'top': margin, 'right': margin, 'bottom': margin}, 'font': font(size)},
        'parameters': parameters,
        'fields': [{'name': name, 'type': field_type(kind)} for name, kind, _ in grid],
        'bands': bands,
    }


def number(value):
    value = round(value + 0.0, 2)
    if value == int(value):
        return str(int(value))
    return ('%.2f' % value).rstrip('0')


def quoted(value):
    out = ['"']
    for ch in value:
        if ch in '"\\':
            out.append('\\' + ch)
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\t':
            out.append('\\t')
        elif ord(ch) < 0x20:
            out.append('\\u%04x' % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return ''.join(out)


def dump(value, indent=''):
    """The saved form: two-space indentation, one key or element per line, numbers with at most 2 decimals."""
    inner = indent + '  '
    if isinstance(value, bool):
        return 'true' if value else 'false'
    if isinstance(value, (int, float)):
        return number(value)
    if isinstance(value, str):
        return quoted(value)
    if isinstance(value, dict):
        if not value:
            return '{}'
        items = [inner + quoted(k) + ': ' + dump(v, inner) for k, v in value.items()]
        return '{\n' + ',\n'.join(items) + '\n' + indent + '}'
    if not value:
        return '[]'
    return '[\n' + ',\n'.join(inner + dump(v, inner) for v in value) + '\n' + indent + ']'


def write_json():
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    for form, heads, family in FORMS:
        for slot in SHEETS:
            path = TEMPLATES / ('%s.%d.json' % (form, slot))
            path.write_bytes((dump(template(form, heads, family, slot)) + '\n').encode('utf-8'))
    for title, parameters, grid, hidden in STOCK_REPORTS:
        path = TEMPLATES / ('%s.1.json' % title)
        path.write_bytes((dump(report_template(title, parameters, grid, hidden)) + '\n').encode('utf-8'))
    path = TEMPLATES / ('%s.1.json' % STOCK_LEDGER_TITLE)
    path.write_bytes((dump(stock_ledger_template()) + '\n').encode('utf-8'))
    for title, parameters, grid in BALANCE_REPORTS:
        path = TEMPLATES / ('%s.1.json' % title)
        path.write_bytes((dump(balance_report_template(title, parameters, grid)) + '\n').encode('utf-8'))


def sql_text():
    lines = ['-- The default print templates: slot 1 prints on A4 portrait, slot 2 on a compact A5 landscape sheet.',
             '-- Written by tools/templates.py --write-sql from db/templates/<form>.<slot>.json; edit those files',
             '-- and run it again.',
             '',
             '-- the template a form prints with at once, read by name',
             'create view report_list as select reportlist_bbmc, reportlist_bbnr1 as reportlist_bbnr from reportlist;',
             '']
    files = sorted(TEMPLATES.glob('*.json'), key=lambda p: p.name)
    if not files:
        raise SystemExit('no templates in %s' % TEMPLATES)
    for path in files:
        parts = path.name.rsplit('.', 2)
        if len(parts) != 3 or parts[1] not in ('1', '2') or not parts[0] or "'" in parts[0]:
            raise SystemExit('%s: not named <form>.1.json or <form>.2.json' % path.name)
        body = path.read_bytes().decode('utf-8')
        if '$tpl$' in body:
            raise SystemExit('%s holds $tpl$' % path.name)
        lines.append("update reportlist set reportlist_bbnr%s = convert_to($tpl$%s$tpl$, 'UTF8') "
                     "where reportlist_bbmc = '%s';" % (parts[1], body, parts[0]))
    return '\n'.join(lines) + '\n'


def main(argv):
    jobs = {'--write-json', '--write-sql', '--check'}
    if not argv or any(a not in jobs for a in argv):
        sys.stderr.write('usage: templates.py [--write-json] [--write-sql] [--check]\n')
        return 2
    if '--write-json' in argv:
        write_json()
    if '--write-sql' in argv:
        SCRIPT.write_bytes(sql_text().encode('utf-8'))
    if '--check' in argv:
        if not SCRIPT.exists() or SCRIPT.read_bytes() != sql_text().encode('utf-8'):
            sys.stderr.write('%s differs from db/templates/*.json: run tools/templates.py --write-sql\n'
                             % SCRIPT.relative_to(ROOT))
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
