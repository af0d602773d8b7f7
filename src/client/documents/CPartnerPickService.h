#pragma once

#include "CLookupPickService.h"
#include "CSqlStatement.h"

#include <QList>
#include <QString>

class CDatabase;

// The statements of the trading-partner picker: the category tree of ZWDWLB, and the partner list
// of the dictionary form 往来户信息 found by search text or by category. The caller's filter is
// dictionary text (" and ..."); the user's text and the category code are bound. Throws CDbError.
class CPartnerPickService
{
public:
    static inline const QString FormName = QStringLiteral("往来户信息");
    static inline const QString CodeCaption = QStringLiteral("往来户编号");
    static inline const QString NameCaption = QStringLiteral("名称");

    explicit CPartnerPickService(CDatabase &db);

    // Every category nested by the two-character rule, from one ordered query.
    QList<CLookupPickService::Node> categories();
    // The list's statement without a line (its captions make the columns).
    CSqlStatement columnsStatement();
    // The partners whose code or name holds the text, regardless of case.
    CSqlStatement searchStatement(const QString &text, const QString &filter);
    // The partners of a category and of every category below it.
    CSqlStatement categoryStatement(const QString &categoryCode, const QString &filter);

private:
    CSqlStatement statement(const QString &condition, const QVariantList &values, const QString &filter);
    CDatabase &m_db;
};
