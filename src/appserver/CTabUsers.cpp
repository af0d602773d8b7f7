#include "CTabUsers.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CTabUsers::CTabUsers(QWidget *parent)
    : QWidget(parent)
    , m_table(new QTableWidget(0, 5, this))
{
    m_table->setObjectName(QStringLiteral("usersTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("客户机"), QStringLiteral("外网地址"),
                                        QStringLiteral("内网地址"), QStringLiteral("端口"), QStringLiteral("状态")});
    const int widths[] = {40, 90, 90, 50};
    for (int c = 0; c < 4; ++c) {
        m_table->setColumnWidth(c, widths[c]);
    }
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_table);
}

void CTabUsers::setRows(const QList<CClientSlot> &rows)
{
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const CClientSlot &s = rows.at(r);
        const QString cells[] = {s.hostName, s.wanAddress, s.address, s.port, s.status};
        for (int c = 0; c < 5; ++c) {
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
}
