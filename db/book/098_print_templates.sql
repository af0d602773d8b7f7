-- The default print templates: slot 1 prints on A4 portrait, slot 2 on a compact A5 landscape sheet.
-- Written by tools/templates.py --write-sql from db/templates/<form>.<slot>.json; edit those files
-- and run it again.

-- the template a form prints with at once, read by name
create view report_list as select reportlist_bbmc, reportlist_bbnr1 as reportlist_bbnr from reportlist;

update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "付款单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "账户",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "付款单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "账户",
            "title": "账户",
            "field": "账户",
            "width": 4.95,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.3,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '付款单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "付款单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "账户",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "付款单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.44,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "账户",
            "title": "账户",
            "field": "账户",
            "width": 5.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.49,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.84,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '付款单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "供应商往来余额明细账",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "起始日期",
    "截止日期",
    "供应商名称"
  ],
  "fields": [
    {
      "name": "年",
      "type": "text"
    },
    {
      "name": "月",
      "type": "text"
    },
    {
      "name": "日",
      "type": "text"
    },
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "业务类型",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "增加",
      "type": "number"
    },
    {
      "name": "减少",
      "type": "number"
    },
    {
      "name": "余额",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0.9,
          "text": "供应商往来余额明细账",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "起始日期：[#起始日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 9.23,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "截止日期：[#截止日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 18.46,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "供应商名称：[#供应商名称#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 9,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.55,
        "borders": true,
        "columns": [
          {
            "name": "年",
            "title": "年",
            "field": "年",
            "width": 1.51,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "月",
            "title": "月",
            "field": "月",
            "width": 1.06,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "日",
            "title": "日",
            "field": "日",
            "width": 1.06,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "单据号",
            "title": "单据号",
            "field": "单据号",
            "width": 3.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "业务类型",
            "title": "业务类型",
            "field": "业务类型",
            "width": 3.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "摘要",
            "title": "摘要",
            "field": "摘要",
            "width": 8.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "增加",
            "title": "增加",
            "field": "增加",
            "width": 2.72,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "减少",
            "title": "减少",
            "field": "减少",
            "width": 2.72,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "余额",
            "title": "余额",
            "field": "余额",
            "width": 2.72,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 27.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '供应商往来余额明细账';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "供应商往来余额汇总表",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "起始日期",
    "截止日期",
    "过滤条件"
  ],
  "fields": [
    {
      "name": "供应商编号",
      "type": "text"
    },
    {
      "name": "供应商名称",
      "type": "text"
    },
    {
      "name": "期初应付",
      "type": "number"
    },
    {
      "name": "期初暂估",
      "type": "number"
    },
    {
      "name": "本期入库",
      "type": "number"
    },
    {
      "name": "本期其他",
      "type": "number"
    },
    {
      "name": "本期应付",
      "type": "number"
    },
    {
      "name": "本期付款",
      "type": "number"
    },
    {
      "name": "期末应付",
      "type": "number"
    },
    {
      "name": "期末暂估",
      "type": "number"
    },
    {
      "name": "应付及暂估合计",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0.9,
          "text": "供应商往来余额汇总表",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "起始日期：[#起始日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 9.23,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "截止日期：[#截止日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 18.46,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "过滤条件：[#过滤条件#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 9,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.55,
        "borders": true,
        "columns": [
          {
            "name": "供应商编号",
            "title": "供应商编号",
            "field": "供应商编号",
            "width": 2.44,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "供应商名称",
            "title": "供应商名称",
            "field": "供应商名称",
            "width": 5.49,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "期初应付",
            "title": "期初应付",
            "field": "期初应付",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "期初暂估",
            "title": "期初暂估",
            "field": "期初暂估",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期入库",
            "title": "本期入库",
            "field": "本期入库",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期其他",
            "title": "本期其他",
            "field": "本期其他",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期应付",
            "title": "本期应付",
            "field": "本期应付",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期付款",
            "title": "本期付款",
            "field": "本期付款",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "期末应付",
            "title": "期末应付",
            "field": "期末应付",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "期末暂估",
            "title": "期末暂估",
            "field": "期末暂估",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "应付及暂估合计",
            "title": "应付及暂估合计",
            "field": "应付及暂估合计",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期初应付",
          "alignTo": "期初应付",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期初暂估",
          "alignTo": "期初暂估",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期入库",
          "alignTo": "本期入库",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期其他",
          "alignTo": "本期其他",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期应付",
          "alignTo": "本期应付",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期付款",
          "alignTo": "本期付款",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期末应付",
          "alignTo": "期末应付",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期末暂估",
          "alignTo": "期末暂估",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "应付及暂估合计",
          "alignTo": "应付及暂估合计",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 27.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '供应商往来余额汇总表';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "其他入库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "其他入库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '其他入库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "其他入库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "其他入库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '其他入库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "其他出库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "其他出库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '其他出库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "其他出库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "其他出库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '其他出库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "委外出库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "委外出库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '委外出库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "委外出库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "委外出库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '委外出库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "委外发票",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "委外发票",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '委外发票';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "委外发票",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "委外发票",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.58,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.97,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.12,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.92,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税单价",
            "field": "含税单价",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税金额",
            "field": "含税金额",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '委外发票';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "委外回收单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "加工费",
      "type": "number"
    },
    {
      "name": "材料成本",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "委外回收单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.34,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.12,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.82,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 0.89,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 0.89,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 0.89,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 0.89,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 0.89,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "加工费",
            "title": "加工费",
            "field": "加工费",
            "width": 1.11,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "材料成本",
            "title": "材料\n成本",
            "field": "材料成本",
            "width": 0.89,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.12,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "加工费",
          "alignTo": "加工费",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "材料成本",
          "alignTo": "材料成本",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '委外回收单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "委外回收单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "加工费",
      "type": "number"
    },
    {
      "name": "材料成本",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "委外回收单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.38,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.72,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.15,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.03,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.97,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.8,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "加工费",
            "title": "加工费",
            "field": "加工费",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "材料成本",
            "title": "材料\n成本",
            "field": "材料成本",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.84,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "加工费",
          "alignTo": "加工费",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "材料成本",
          "alignTo": "材料成本",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '委外回收单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "完工入库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "完工入库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '完工入库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "完工入库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "完工入库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '完工入库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "客户往来余额明细账",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "起始日期",
    "截止日期",
    "客户名称"
  ],
  "fields": [
    {
      "name": "年",
      "type": "text"
    },
    {
      "name": "月",
      "type": "text"
    },
    {
      "name": "日",
      "type": "text"
    },
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "业务类型",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "增加",
      "type": "number"
    },
    {
      "name": "减少",
      "type": "number"
    },
    {
      "name": "余额",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0.9,
          "text": "客户往来余额明细账",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "起始日期：[#起始日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 9.23,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "截止日期：[#截止日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 18.46,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "客户名称：[#客户名称#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 9,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.55,
        "borders": true,
        "columns": [
          {
            "name": "年",
            "title": "年",
            "field": "年",
            "width": 1.51,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "月",
            "title": "月",
            "field": "月",
            "width": 1.06,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "日",
            "title": "日",
            "field": "日",
            "width": 1.06,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "单据号",
            "title": "单据号",
            "field": "单据号",
            "width": 3.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "业务类型",
            "title": "业务类型",
            "field": "业务类型",
            "width": 3.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "摘要",
            "title": "摘要",
            "field": "摘要",
            "width": 8.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "增加",
            "title": "增加",
            "field": "增加",
            "width": 2.72,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "减少",
            "title": "减少",
            "field": "减少",
            "width": 2.72,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "余额",
            "title": "余额",
            "field": "余额",
            "width": 2.72,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 27.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '客户往来余额明细账';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "客户往来余额汇总表",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "起始日期",
    "截止日期",
    "过滤条件"
  ],
  "fields": [
    {
      "name": "客户编号",
      "type": "text"
    },
    {
      "name": "客户名称",
      "type": "text"
    },
    {
      "name": "期初应收",
      "type": "number"
    },
    {
      "name": "期初未开票",
      "type": "number"
    },
    {
      "name": "本期出库",
      "type": "number"
    },
    {
      "name": "本期其他",
      "type": "number"
    },
    {
      "name": "本期应收",
      "type": "number"
    },
    {
      "name": "本期收款",
      "type": "number"
    },
    {
      "name": "期末应收",
      "type": "number"
    },
    {
      "name": "期末未开票",
      "type": "number"
    },
    {
      "name": "往来余额合计",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0.9,
          "text": "客户往来余额汇总表",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "起始日期：[#起始日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 9.23,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "截止日期：[#截止日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 18.46,
          "top": 0,
          "width": 9.23,
          "height": 0.55,
          "text": "过滤条件：[#过滤条件#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 9,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.55,
        "borders": true,
        "columns": [
          {
            "name": "客户编号",
            "title": "客户编号",
            "field": "客户编号",
            "width": 2.44,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "客户名称",
            "title": "客户名称",
            "field": "客户名称",
            "width": 5.49,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "期初应收",
            "title": "期初应收",
            "field": "期初应收",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "期初未开票",
            "title": "期初未开票",
            "field": "期初未开票",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期出库",
            "title": "本期出库",
            "field": "本期出库",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期其他",
            "title": "本期其他",
            "field": "本期其他",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期应收",
            "title": "本期应收",
            "field": "本期应收",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "本期收款",
            "title": "本期收款",
            "field": "本期收款",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "期末应收",
            "title": "期末应收",
            "field": "期末应收",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "期末未开票",
            "title": "期末未开票",
            "field": "期末未开票",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "往来余额合计",
            "title": "往来余额合计",
            "field": "往来余额合计",
            "width": 2.2,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期初应收",
          "alignTo": "期初应收",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期初未开票",
          "alignTo": "期初未开票",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期出库",
          "alignTo": "本期出库",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期其他",
          "alignTo": "本期其他",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期应收",
          "alignTo": "本期应收",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "本期收款",
          "alignTo": "本期收款",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期末应收",
          "alignTo": "期末应收",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期末未开票",
          "alignTo": "期末未开票",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "往来余额合计",
          "alignTo": "往来余额合计",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 27.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 27.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '客户往来余额汇总表';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "库存余额月报",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "仓库名称",
    "类别级数",
    "期间",
    "过滤条件"
  ],
  "fields": [
    {
      "name": "仓库",
      "type": "text"
    },
    {
      "name": "物料类别",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "期初辅数",
      "type": "number"
    },
    {
      "name": "期初数量",
      "type": "number"
    },
    {
      "name": "期初金额",
      "type": "number"
    },
    {
      "name": "收入辅数",
      "type": "number"
    },
    {
      "name": "收入数量",
      "type": "number"
    },
    {
      "name": "收入金额",
      "type": "number"
    },
    {
      "name": "发出辅数",
      "type": "number"
    },
    {
      "name": "发出数量",
      "type": "number"
    },
    {
      "name": "发出金额",
      "type": "number"
    },
    {
      "name": "结存辅数",
      "type": "number"
    },
    {
      "name": "结存数量",
      "type": "number"
    },
    {
      "name": "结存金额",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 26.7,
          "height": 0.9,
          "text": "库存余额月报",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 1.4,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 8.9,
          "height": 0.55,
          "text": "仓库名称：[#仓库名称#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 8.9,
          "top": 0,
          "width": 8.9,
          "height": 0.55,
          "text": "类别级数：[#类别级数#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 17.8,
          "top": 0,
          "width": 8.9,
          "height": 0.55,
          "text": "期间：[#期间#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 26.7,
          "height": 0.55,
          "text": "过滤条件：[#过滤条件#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "仓库",
            "title": "仓库",
            "field": "仓库",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料类别",
            "title": "物料类别",
            "field": "物料类别",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "期初辅数",
            "title": "期初辅数",
            "field": "期初辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "期初数量",
            "title": "期初数量",
            "field": "期初数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "期初金额",
            "title": "期初金额",
            "field": "期初金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "收入辅数",
            "title": "收入辅数",
            "field": "收入辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "收入数量",
            "title": "收入数量",
            "field": "收入数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "收入金额",
            "title": "收入金额",
            "field": "收入金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "发出辅数",
            "title": "发出辅数",
            "field": "发出辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "发出数量",
            "title": "发出数量",
            "field": "发出数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "发出金额",
            "title": "发出金额",
            "field": "发出金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "结存辅数",
            "title": "结存辅数",
            "field": "结存辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "结存数量",
            "title": "结存数量",
            "field": "结存数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "结存金额",
            "title": "结存金额",
            "field": "结存金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期初金额",
          "alignTo": "期初金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "收入金额",
          "alignTo": "收入金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "发出金额",
          "alignTo": "发出金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "结存金额",
          "alignTo": "结存金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 26.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 26.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '库存余额月报';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "库存明细账",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "起始日期",
    "截止日期",
    "仓库名称",
    "物料编号",
    "物料名称",
    "规格型号",
    "特征项",
    "批次号"
  ],
  "fields": [
    {
      "name": "年",
      "type": "text"
    },
    {
      "name": "月",
      "type": "text"
    },
    {
      "name": "日",
      "type": "text"
    },
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "业务类型",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "收入辅数",
      "type": "number"
    },
    {
      "name": "收入数量",
      "type": "number"
    },
    {
      "name": "收入金额",
      "type": "number"
    },
    {
      "name": "发出辅数",
      "type": "number"
    },
    {
      "name": "发出数量",
      "type": "number"
    },
    {
      "name": "发出金额",
      "type": "number"
    },
    {
      "name": "结存辅数",
      "type": "number"
    },
    {
      "name": "结存数量",
      "type": "number"
    },
    {
      "name": "结存金额",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 26.7,
          "height": 0.9,
          "text": "库存明细账",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 1.3,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 6.57,
          "height": 0.5,
          "text": "起始日期：[#起始日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.67,
          "top": 0,
          "width": 6.57,
          "height": 0.5,
          "text": "截止日期：[#截止日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 13.34,
          "top": 0,
          "width": 6.57,
          "height": 0.5,
          "text": "仓库名称：[#仓库名称#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 20.01,
          "top": 0,
          "width": 6.57,
          "height": 0.5,
          "text": "物料编号：[#物料编号#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.6,
          "width": 6.57,
          "height": 0.5,
          "text": "物料名称：[#物料名称#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.67,
          "top": 0.6,
          "width": 6.57,
          "height": 0.5,
          "text": "规格型号：[#规格型号#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 13.34,
          "top": 0.6,
          "width": 6.57,
          "height": 0.5,
          "text": "特征项：[#特征项#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 20.01,
          "top": 0.6,
          "width": 6.57,
          "height": 0.5,
          "text": "批次号：[#批次号#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.6,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "年",
            "title": "年",
            "field": "年",
            "width": 0.83,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "月",
            "title": "月",
            "field": "月",
            "width": 0.56,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "日",
            "title": "日",
            "field": "日",
            "width": 0.56,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "单据号",
            "title": "单据号",
            "field": "单据号",
            "width": 2.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "业务类型",
            "title": "业务类型",
            "field": "业务类型",
            "width": 1.95,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "摘要",
            "title": "摘要",
            "field": "摘要",
            "width": 2.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "往来户",
            "title": "往来户",
            "field": "往来户",
            "width": 2.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "部门",
            "title": "部门",
            "field": "部门",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "收入辅数",
            "title": "收入辅数",
            "field": "收入辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "收入数量",
            "title": "收入数量",
            "field": "收入数量",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "收入金额",
            "title": "收入金额",
            "field": "收入金额",
            "width": 1.67,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "发出辅数",
            "title": "发出辅数",
            "field": "发出辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "发出数量",
            "title": "发出数量",
            "field": "发出数量",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "发出金额",
            "title": "发出金额",
            "field": "发出金额",
            "width": 1.67,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "结存辅数",
            "title": "结存辅数",
            "field": "结存辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "结存数量",
            "title": "结存数量",
            "field": "结存数量",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "结存金额",
            "title": "结存金额",
            "field": "结存金额",
            "width": 1.67,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 26.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 26.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '库存明细账';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "应付款单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "总金额",
      "type": "number"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "支出项目",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "应付款单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "总金额：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "总金额",
          "format": "NJ",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "支出项目",
            "title": "支出项目",
            "field": "支出项目",
            "width": 4.95,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.3,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '应付款单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "应付款单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "总金额",
      "type": "number"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "支出项目",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "应付款单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "总金额：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "总金额",
          "format": "NJ",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.44,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "支出项目",
            "title": "支出项目",
            "field": "支出项目",
            "width": 5.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.49,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.84,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '应付款单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "应收款单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "总金额",
      "type": "number"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "收入项目",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "应收款单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "总金额：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "总金额",
          "format": "NJ",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "收入项目",
            "title": "收入项目",
            "field": "收入项目",
            "width": 4.95,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.3,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '应收款单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "应收款单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "总金额",
      "type": "number"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "收入项目",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "应收款单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "总金额：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "总金额",
          "format": "NJ",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.44,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "收入项目",
            "title": "收入项目",
            "field": "收入项目",
            "width": 5.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.49,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.84,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '应收款单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "形态转换单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "分录状态",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "形态转换单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "分录状态",
            "title": "分录\n状态",
            "field": "分录状态",
            "width": 0.94,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.5,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.88,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.57,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.25,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.13,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.06,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.25,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.25,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.25,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.13,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.57,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '形态转换单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "形态转换单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "分录状态",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "形态转换单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.06,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "分录状态",
            "title": "分录状态",
            "field": "分录状态",
            "width": 1.32,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.82,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.9,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.52,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.37,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.29,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.52,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.52,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.52,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.21,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.08,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.9,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '形态转换单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "收款单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "账户",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "收款单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "账户",
            "title": "账户",
            "field": "账户",
            "width": 4.95,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.3,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '收款单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "收款单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "往来户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "账户",
      "type": "text"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "分录摘要",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "收款单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "往来户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "往来户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 2.44,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "账户",
            "title": "账户",
            "field": "账户",
            "width": 5.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 3.49,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "分录摘要",
            "title": "分录摘要",
            "field": "分录摘要",
            "width": 7.84,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '收款单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "物料收发存汇总表",
  "page": {
    "paper": "A4",
    "orientation": "landscape",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [
    "起始日期",
    "截止日期",
    "仓库名称",
    "汇总级",
    "过滤条件"
  ],
  "fields": [
    {
      "name": "仓库",
      "type": "text"
    },
    {
      "name": "物料类别",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "期初辅数",
      "type": "number"
    },
    {
      "name": "期初数量",
      "type": "number"
    },
    {
      "name": "期初金额",
      "type": "number"
    },
    {
      "name": "采购入库数量",
      "type": "number"
    },
    {
      "name": "采购入库金额",
      "type": "number"
    },
    {
      "name": "完工入库数量",
      "type": "number"
    },
    {
      "name": "完工入库金额",
      "type": "number"
    },
    {
      "name": "其他入库数量",
      "type": "number"
    },
    {
      "name": "其他入库金额",
      "type": "number"
    },
    {
      "name": "金额调整金额",
      "type": "number"
    },
    {
      "name": "委外回收数量",
      "type": "number"
    },
    {
      "name": "委外回收金额",
      "type": "number"
    },
    {
      "name": "盘盈入库数量",
      "type": "number"
    },
    {
      "name": "盘盈入库金额",
      "type": "number"
    },
    {
      "name": "调拨入库数量",
      "type": "number"
    },
    {
      "name": "调拨入库金额",
      "type": "number"
    },
    {
      "name": "转换入库数量",
      "type": "number"
    },
    {
      "name": "转换入库金额",
      "type": "number"
    },
    {
      "name": "收入辅数",
      "type": "number"
    },
    {
      "name": "收入数量",
      "type": "number"
    },
    {
      "name": "收入金额",
      "type": "number"
    },
    {
      "name": "销售出库数量",
      "type": "number"
    },
    {
      "name": "销售出库金额",
      "type": "number"
    },
    {
      "name": "领料出库数量",
      "type": "number"
    },
    {
      "name": "领料出库金额",
      "type": "number"
    },
    {
      "name": "其他出库数量",
      "type": "number"
    },
    {
      "name": "其他出库金额",
      "type": "number"
    },
    {
      "name": "委外出库数量",
      "type": "number"
    },
    {
      "name": "委外出库金额",
      "type": "number"
    },
    {
      "name": "盘亏出库数量",
      "type": "number"
    },
    {
      "name": "盘亏出库金额",
      "type": "number"
    },
    {
      "name": "调拨出库数量",
      "type": "number"
    },
    {
      "name": "调拨出库金额",
      "type": "number"
    },
    {
      "name": "转换出库数量",
      "type": "number"
    },
    {
      "name": "转换出库金额",
      "type": "number"
    },
    {
      "name": "发出辅数",
      "type": "number"
    },
    {
      "name": "发出数量",
      "type": "number"
    },
    {
      "name": "发出金额",
      "type": "number"
    },
    {
      "name": "结存辅数",
      "type": "number"
    },
    {
      "name": "结存数量",
      "type": "number"
    },
    {
      "name": "结存金额",
      "type": "number"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 26.7,
          "height": 0.9,
          "text": "物料收发存汇总表",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 8.9,
          "height": 0.55,
          "text": "起始日期：[#起始日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 8.9,
          "top": 0,
          "width": 8.9,
          "height": 0.55,
          "text": "截止日期：[#截止日期#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 17.8,
          "top": 0,
          "width": 8.9,
          "height": 0.55,
          "text": "仓库名称：[#仓库名称#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 8.9,
          "height": 0.55,
          "text": "汇总级：[#汇总级#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 26.7,
          "height": 0.55,
          "text": "过滤条件：[#过滤条件#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "仓库",
            "title": "仓库",
            "field": "仓库",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料类别",
            "title": "物料类别",
            "field": "物料类别",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 40,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "期初辅数",
            "title": "期初辅数",
            "field": "期初辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "期初数量",
            "title": "期初数量",
            "field": "期初数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "期初金额",
            "title": "期初金额",
            "field": "期初金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "采购入库数量",
            "title": "采购入库数量",
            "field": "采购入库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "采购入库金额",
            "title": "采购入库金额",
            "field": "采购入库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "完工入库数量",
            "title": "完工入库数量",
            "field": "完工入库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "完工入库金额",
            "title": "完工入库金额",
            "field": "完工入库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "其他入库数量",
            "title": "其他入库数量",
            "field": "其他入库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "其他入库金额",
            "title": "其他入库金额",
            "field": "其他入库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "金额调整金额",
            "title": "金额调整金额",
            "field": "金额调整金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "委外回收数量",
            "title": "委外回收数量",
            "field": "委外回收数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "委外回收金额",
            "title": "委外回收金额",
            "field": "委外回收金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "盘盈入库数量",
            "title": "盘盈入库数量",
            "field": "盘盈入库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "盘盈入库金额",
            "title": "盘盈入库金额",
            "field": "盘盈入库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "调拨入库数量",
            "title": "调拨入库数量",
            "field": "调拨入库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "调拨入库金额",
            "title": "调拨入库金额",
            "field": "调拨入库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "转换入库数量",
            "title": "转换入库数量",
            "field": "转换入库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "转换入库金额",
            "title": "转换入库金额",
            "field": "转换入库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "收入辅数",
            "title": "收入辅数",
            "field": "收入辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "收入数量",
            "title": "收入数量",
            "field": "收入数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "收入金额",
            "title": "收入金额",
            "field": "收入金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "销售出库数量",
            "title": "销售出库数量",
            "field": "销售出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "销售出库金额",
            "title": "销售出库金额",
            "field": "销售出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "领料出库数量",
            "title": "领料出库数量",
            "field": "领料出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "领料出库金额",
            "title": "领料出库金额",
            "field": "领料出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "其他出库数量",
            "title": "其他出库数量",
            "field": "其他出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "其他出库金额",
            "title": "其他出库金额",
            "field": "其他出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "委外出库数量",
            "title": "委外出库数量",
            "field": "委外出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "委外出库金额",
            "title": "委外出库金额",
            "field": "委外出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "盘亏出库数量",
            "title": "盘亏出库数量",
            "field": "盘亏出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "盘亏出库金额",
            "title": "盘亏出库金额",
            "field": "盘亏出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "调拨出库数量",
            "title": "调拨出库数量",
            "field": "调拨出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "调拨出库金额",
            "title": "调拨出库金额",
            "field": "调拨出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "转换出库数量",
            "title": "转换出库数量",
            "field": "转换出库数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NZ"
          },
          {
            "name": "转换出库金额",
            "title": "转换出库金额",
            "field": "转换出库金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": false,
            "format": "NJ"
          },
          {
            "name": "发出辅数",
            "title": "发出辅数",
            "field": "发出辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "发出数量",
            "title": "发出数量",
            "field": "发出数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "发出金额",
            "title": "发出金额",
            "field": "发出金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "结存辅数",
            "title": "结存辅数",
            "field": "结存辅数",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "结存数量",
            "title": "结存数量",
            "field": "结存数量",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "结存金额",
            "title": "结存金额",
            "field": "结存金额",
            "width": 30,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "期初金额",
          "alignTo": "期初金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "采购入库金额",
          "alignTo": "采购入库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "完工入库金额",
          "alignTo": "完工入库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "其他入库金额",
          "alignTo": "其他入库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额调整金额",
          "alignTo": "金额调整金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "委外回收金额",
          "alignTo": "委外回收金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "盘盈入库金额",
          "alignTo": "盘盈入库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "调拨入库金额",
          "alignTo": "调拨入库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "转换入库金额",
          "alignTo": "转换入库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "收入金额",
          "alignTo": "收入金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "销售出库金额",
          "alignTo": "销售出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "领料出库金额",
          "alignTo": "领料出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "其他出库金额",
          "alignTo": "其他出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "委外出库金额",
          "alignTo": "委外出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "盘亏出库金额",
          "alignTo": "盘亏出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "调拨出库金额",
          "alignTo": "调拨出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "转换出库金额",
          "alignTo": "转换出库金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "发出金额",
          "alignTo": "发出金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "结存金额",
          "alignTo": "结存金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 26.7,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 26.7,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '物料收发存汇总表';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "盘亏出库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "盘亏出库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '盘亏出库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "盘亏出库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "盘亏出库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '盘亏出库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "盘盈入库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "盘盈入库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '盘盈入库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "盘盈入库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "盘盈入库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '盘盈入库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "调拨移库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "调拨移库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '调拨移库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "调拨移库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "调拨移库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '调拨移库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "采购入库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "采购入库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '采购入库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "采购入库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "采购入库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.58,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.97,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.12,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.92,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税单价",
            "field": "含税单价",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税金额",
            "field": "含税金额",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '采购入库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "采购发票",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "采购发票",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '采购发票';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "采购发票",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "采购发票",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.58,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.97,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.12,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.92,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税单价",
            "field": "含税单价",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税金额",
            "field": "含税金额",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '采购发票';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "采购订单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "交货日期",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "采购订单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "交货日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "交货日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '采购订单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "采购订单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "交货日期",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "采购订单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "交货日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "交货日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.58,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.97,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.12,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.92,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税单价",
            "field": "含税单价",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税金额",
            "field": "含税金额",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '采购订单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "金额调整单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "金额调整单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.74,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.81,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.23,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.45,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.45,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.16,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.81,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '金额调整单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "金额调整单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "供应商",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "入库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "金额调整单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "供应商：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "供应商",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "入库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "入库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.25,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 2.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.68,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.78,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.61,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.52,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.78,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.78,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.38,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.23,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.23,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '金额调整单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "销售出库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "客户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "成本单价",
      "type": "number"
    },
    {
      "name": "成本金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "销售出库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "客户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "客户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.09,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.36,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.82,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "成本单价",
            "title": "成本\n单价",
            "field": "成本单价",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "成本金额",
            "title": "成本\n金额",
            "field": "成本金额",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "成本金额",
          "alignTo": "成本金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '销售出库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "销售出库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "客户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "成本单价",
      "type": "number"
    },
    {
      "name": "成本金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "销售出库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "客户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "客户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.38,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.72,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.15,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.03,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.97,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.8,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "成本单价",
            "title": "成本\n单价",
            "field": "成本单价",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "成本金额",
            "title": "成本\n金额",
            "field": "成本金额",
            "width": 1.15,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.84,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.43,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "成本金额",
          "alignTo": "成本金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '销售出库单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "销售发票",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "客户",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "销售发票",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "客户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "客户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '销售发票';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "销售发票",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "客户",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "发票号",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "销售发票",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "客户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "客户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "发票号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "发票号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.58,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.97,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.12,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.92,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税单价",
            "field": "含税单价",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税金额",
            "field": "含税金额",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '销售发票';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "销售订单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "客户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "交货日期",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "销售订单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "客户：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "客户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "交货日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "交货日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料\n编号",
            "field": "物料编号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料\n名称",
            "field": "物料名称",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格\n型号",
            "field": "规格型号",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 0.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 0.91,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.82,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税\n单价",
            "field": "含税单价",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税\n金额",
            "field": "含税金额",
            "width": 1.07,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '销售订单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "销售订单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "客户",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "交货日期",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "税率",
      "type": "number"
    },
    {
      "name": "含税单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "含税金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "销售订单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "客户：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "客户",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "交货日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "交货日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.05,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.58,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 1.97,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.31,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.18,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.12,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "税率",
            "title": "税率",
            "field": "税率",
            "width": 0.92,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NB"
          },
          {
            "name": "含税单价",
            "title": "含税单价",
            "field": "含税单价",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.31,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "含税金额",
            "title": "含税金额",
            "field": "含税金额",
            "width": 1.32,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.07,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 0.95,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.64,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "含税金额",
          "alignTo": "含税金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '销售订单';
update reportlist set reportlist_bbnr1 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "领料出库单",
  "page": {
    "paper": "A4",
    "orientation": "portrait",
    "margins": {
      "left": 1.5,
      "top": 1.5,
      "right": 1.5,
      "bottom": 1.5
    },
    "font": {
      "family": "宋体",
      "size": 9,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "领料用途",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0.9,
          "text": "领料出库单",
          "font": {
            "family": "宋体",
            "size": 16,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0,
          "width": 3.9,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 8,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.65,
          "width": 2,
          "height": 0.55,
          "text": "领料用途：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 14,
          "top": 0.65,
          "width": 3.9,
          "height": 0.55,
          "field": "领料用途",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 2,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.3,
          "width": 3.9,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.95,
          "width": 2,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 2,
          "top": 1.95,
          "width": 16,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 8,
          "bold": false
        },
        "titleHeight": 0.8,
        "rowHeight": 0.5,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.6,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.33,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.13,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.33,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.2,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.11,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 1.67,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.7,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.6,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.6,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 18,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12,
          "top": 0.1,
          "width": 6,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 9,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '领料出库单';
update reportlist set reportlist_bbnr2 = convert_to($tpl${
  "format": "qv-report",
  "version": 1,
  "name": "领料出库单",
  "page": {
    "paper": "A5",
    "orientation": "landscape",
    "margins": {
      "left": 1,
      "top": 1,
      "right": 1,
      "bottom": 1
    },
    "font": {
      "family": "宋体",
      "size": 8,
      "bold": false
    }
  },
  "parameters": [],
  "fields": [
    {
      "name": "单据号",
      "type": "text"
    },
    {
      "name": "日期",
      "type": "text"
    },
    {
      "name": "部门",
      "type": "text"
    },
    {
      "name": "经办人",
      "type": "text"
    },
    {
      "name": "出库仓",
      "type": "text"
    },
    {
      "name": "领料用途",
      "type": "text"
    },
    {
      "name": "单据来源",
      "type": "text"
    },
    {
      "name": "摘要",
      "type": "text"
    },
    {
      "name": "制单",
      "type": "text"
    },
    {
      "name": "审核人",
      "type": "text"
    },
    {
      "name": "分录号",
      "type": "text"
    },
    {
      "name": "物料编号",
      "type": "text"
    },
    {
      "name": "物料名称",
      "type": "text"
    },
    {
      "name": "规格型号",
      "type": "text"
    },
    {
      "name": "特征项",
      "type": "text"
    },
    {
      "name": "批号",
      "type": "text"
    },
    {
      "name": "辅数",
      "type": "number"
    },
    {
      "name": "数量",
      "type": "number"
    },
    {
      "name": "单价",
      "type": "number"
    },
    {
      "name": "金额",
      "type": "number"
    },
    {
      "name": "参照流水号",
      "type": "text"
    },
    {
      "name": "参照分录号",
      "type": "text"
    },
    {
      "name": "备注",
      "type": "text"
    }
  ],
  "bands": {
    "title": {
      "height": 1,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0.9,
          "text": "领料出库单",
          "font": {
            "family": "宋体",
            "size": 14,
            "bold": true
          },
          "color": "#000000",
          "align": "center",
          "stretch": true
        }
      ]
    },
    "header": {
      "height": 2.05,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "单据号：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "单据号",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "日期：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "日期",
          "format": "date8",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "部门：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "部门",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 14.25,
          "top": 0,
          "width": 1.8,
          "height": 0.55,
          "text": "经办人：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 16.05,
          "top": 0,
          "width": 2.85,
          "height": 0.55,
          "field": "经办人",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "出库仓：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "出库仓",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 4.75,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "领料用途：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 6.55,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "领料用途",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 9.5,
          "top": 0.65,
          "width": 1.8,
          "height": 0.55,
          "text": "单据来源：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 11.3,
          "top": 0.65,
          "width": 2.85,
          "height": 0.55,
          "field": "单据来源",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 1.3,
          "width": 1.8,
          "height": 0.55,
          "text": "摘要：",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "field",
          "left": 1.8,
          "top": 1.3,
          "width": 17.2,
          "height": 0.55,
          "field": "摘要",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left"
        }
      ]
    },
    "detail": {
      "grid": {
        "font": {
          "family": "宋体",
          "size": 7.5,
          "bold": false
        },
        "titleHeight": 0.7,
        "rowHeight": 0.45,
        "borders": true,
        "columns": [
          {
            "name": "分录号",
            "title": "分录号",
            "field": "分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料编号",
            "title": "物料编号",
            "field": "物料编号",
            "width": 1.96,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "物料名称",
            "title": "物料名称",
            "field": "物料名称",
            "width": 2.45,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "规格型号",
            "title": "规格型号",
            "field": "规格型号",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "特征项",
            "title": "特征项",
            "field": "特征项",
            "width": 1.63,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "批号",
            "title": "批号",
            "field": "批号",
            "width": 1.47,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          },
          {
            "name": "辅数",
            "title": "辅数",
            "field": "辅数",
            "width": 1.39,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NF"
          },
          {
            "name": "数量",
            "title": "数量",
            "field": "数量",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NZ"
          },
          {
            "name": "单价",
            "title": "单价",
            "field": "单价",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "ND"
          },
          {
            "name": "金额",
            "title": "金额",
            "field": "金额",
            "width": 1.63,
            "titleAlign": "center",
            "align": "right",
            "visible": true,
            "format": "NJ"
          },
          {
            "name": "参照流水号",
            "title": "参照\n流水号",
            "field": "参照流水号",
            "width": 1.28,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "参照分录号",
            "title": "参照\n分录号",
            "field": "参照分录号",
            "width": 1.14,
            "titleAlign": "center",
            "align": "left",
            "visible": false,
            "format": "text"
          },
          {
            "name": "备注",
            "title": "备注",
            "field": "备注",
            "width": 2.04,
            "titleAlign": "center",
            "align": "left",
            "visible": true,
            "format": "text"
          }
        ]
      }
    },
    "totals": {
      "height": 0.65,
      "controls": [
        {
          "kind": "text",
          "left": 0,
          "top": 0,
          "width": 2,
          "height": 0.55,
          "text": "合计",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": true
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "辅数",
          "alignTo": "辅数",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "数量",
          "alignTo": "数量",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        },
        {
          "kind": "total",
          "left": 0,
          "top": 0,
          "width": 0,
          "height": 0.55,
          "field": "金额",
          "alignTo": "金额",
          "format": "",
          "font": {
            "family": "宋体",
            "size": 7.5,
            "bold": false
          },
          "color": "#000000",
          "align": "right"
        }
      ]
    },
    "pageFooter": {
      "height": 0.7,
      "controls": [
        {
          "kind": "line",
          "left": 0,
          "top": 0,
          "width": 19,
          "height": 0,
          "color": "#000000"
        },
        {
          "kind": "text",
          "left": 0,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "制单：[#制单#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 6.33,
          "top": 0.1,
          "width": 6.33,
          "height": 0.5,
          "text": "审核人：[#审核人#]",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "left",
          "stretch": false
        },
        {
          "kind": "text",
          "left": 12.66,
          "top": 0.1,
          "width": 6.34,
          "height": 0.5,
          "text": "第[#页码#]页 共[#页数#]页",
          "font": {
            "family": "宋体",
            "size": 8,
            "bold": false
          },
          "color": "#000000",
          "align": "right",
          "stretch": false
        }
      ]
    }
  }
}
$tpl$, 'UTF8') where reportlist_bbmc = '领料出库单';
