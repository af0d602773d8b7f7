#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

// The options page of 账套选项 (帐套选项): the decimals, the default tax rate and entry rows, and
// the control flags, each bound to its LSZTXX column through its control id.
class CSysSetBase : public QWidget
{
    Q_OBJECT
public:
    explicit CSysSetBase(QWidget *parent = nullptr);

    const QHash<QString, QObject *> &fields() const { return m_fields; }
    void showValues(const QHash<QString, QString> &values);

private:
    QHash<QString, QObject *> m_fields;
};
