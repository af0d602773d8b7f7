#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a report prints: the columns and rows of one fetched result (values as CRecordset delivers them),
// the caller's parameters in order, and the book's decimals for the quantity and price formats.
class CReportData
{
public:
    QStringList columns;
    QList<QVariantList> rows;
    QList<QPair<QString, QString>> parameters; // name -> text as shown on screen
    // Rows whose value here is NULL feed the header boxes but print no detail line ("" prints every row).
    QString lineKey;
    int auxQuantityDecimals = 2; // NF
    int quantityDecimals = 2;    // NZ
    int priceDecimals = 2;       // ND

    int columnIndex(const QString &name) const; // -1 when the data lacks it
    // The row's value of a named column; an invalid QVariant when the data lacks the column.
    QVariant value(int row, const QString &name) const;
    bool hasParameter(const QString &name) const;
    QString parameter(const QString &name) const;
    // The rows that print a detail line, in order.
    QList<int> lineRows() const;
};
