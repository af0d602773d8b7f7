#pragma once

#include "CClientSlot.h"

#include <QList>
#include <QWidget>

class QTableWidget;

// The on-line users page: the client table as the last ageing tick left it.
class CTabUsers : public QWidget
{
    Q_OBJECT
public:
    explicit CTabUsers(QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }

public slots:
    void setRows(const QList<CClientSlot> &rows);

private:
    QTableWidget *m_table;
};
