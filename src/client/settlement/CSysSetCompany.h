#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

// The company page of 账套选项: name, address and contact, and the start and current year and
// period, shown only (the server and the closing runs move them). Its edits are bound to the
// LSZTXX columns through their control ids.
class CSysSetCompany : public QWidget
{
    Q_OBJECT
public:
    explicit CSysSetCompany(QWidget *parent = nullptr);

    // LSZTXX column -> bound control of this page.
    const QHash<QString, QObject *> &fields() const { return m_fields; }
    // Shows the texts of the fields by column name (upper case); a field without one is left empty.
    void showValues(const QHash<QString, QString> &values);

private:
    QHash<QString, QObject *> m_fields;
};
