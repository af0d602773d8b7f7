#include "CBaseCustP1.h"

#include "CDataEdit.h"
#include "CMasterItemSheet.h"

#include <QGridLayout>
#include <QLabel>

CBaseCustP1::CBaseCustP1(QWidget *parent)
    : QWidget(parent)
{
    struct Field
    {
        int id;
        const char *label;
        bool required;
        int row;
        int col;
        int span;
    };
    static const Field kFields[] = {
        {1278, "编号：", true, 0, 0, 1},       {1111, "名称：", true, 0, 2, 1},
        {1497, "全称：", false, 1, 0, 3},      {1507, "单位类别：", true, 2, 0, 1},
        {1794, "单位性质：", true, 2, 2, 1},   {1498, "开户银行：", false, 3, 0, 1},
        {33121, "开户账号：", false, 3, 2, 1}, {1329, "信用额度：", false, 4, 0, 1},
        {1501, "联系人：", false, 4, 2, 1},    {1502, "电话：", false, 5, 0, 1},
        {1503, "传真：", false, 5, 2, 1},      {1504, "邮编：", false, 6, 0, 1},
        {1505, "E-MAIL：", false, 6, 2, 1},    {1506, "地址：", false, 7, 0, 3},
        {1500, "备注：", false, 8, 0, 3},
    };
    auto *layout = new QGridLayout(this);
    for (const Field &f : kFields) {
        QString label = QString::fromUtf8(f.label);
        if (f.required) {
            label += QLatin1Char('*');
        }
        layout->addWidget(new QLabel(label, this), f.row, f.col);
        layout->addWidget(CMasterItemSheet::newEdit(this, f.id), f.row, f.col + 1, 1, f.span);
    }
    layout->setRowStretch(9, 1);
    CMasterItemSheet::newEdit(this, 1685)->hide();
}
