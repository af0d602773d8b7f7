#pragma once

#include "CDecimal.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class CDatabase;
class CRecordset;

// Single-value lookups, next keys and the probes of older books' schema over one book connection.
// Table and column names must be plain identifiers (checked; "1" as key column means any row);
// keys and values are always bound. Every failure throws CDbError with the text a user is shown.
class CLookups
{
public:
    explicit CLookups(CDatabase &db);

    // The first resultColumn of table whose keyColumn equals key, as text ("" for none or NULL).
    // The key column "1" with the key "1" reads any row; with another key it finds nothing.
    QString GetFieldValue(const QString &table, const QString &keyColumn, const QString &key,
                          const QString &resultColumn);
    // extra: a condition appended after the key ("and ...", "order by ..."). It is SQL text, so
    // it must be text the program itself writes, never a user's value: those go in extraValues,
    // bound to its "?" marks.
    QString GetFieldValueWhere(const QString &table, const QString &keyColumn, const QString &key,
                               const QString &resultColumn, const QString &extra, const QVariantList &extraValues = {});
    // keyExpression: SQL that the key column is compared with (a sub-query, a function call). It
    // is pasted as it is, so it must be text the program itself writes, never a user's value.
    QString GetFieldValueExpr(const QString &table, const QString &keyColumn, const QString &keyExpression,
                              const QString &resultColumn);
    // The value as a number: 0 for none or NULL, -1/0 for a boolean; text that is no number throws.
    double GetFieldNumber(const QString &table, const QString &keyColumn, const QString &key,
                          const QString &resultColumn);
    // The same value exactly, for quantities, prices and amounts.
    CDecimal GetFieldDecimal(const QString &table, const QString &keyColumn, const QString &key,
                             const QString &resultColumn);
    // First row of a recordset whose keyColumn text equals key; leaves the recordset there.
    static QString LookupInRecordset(CRecordset &rs, const QString &keyColumn, const QString &key,
                                     const QString &resultColumn);
    QString NextIntegerKey(const QString &column, const QString &table); // max+1, "1" for none

    // ---- older books (v_billwater, sys_acc, base_goods): absent objects answer false / "" ----
    bool HasColumns(const QString &relation, const QStringList &columns); // never throws
    bool HasDuplicateBillLines(const QString &billNo);                    // a material on two lines of the document
    QString GetAccountTaxRate();                                          // the book's tax rate as decimal text
    bool IsBatchGoods(const QString &goodsCode);                          // the material is batch-managed

    static QString badNameText(const QString &name); // the message for a refused name

private:
    CDatabase &m_db;
};
