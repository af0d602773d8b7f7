#pragma once

#include "CQueryRows.h"
#include "CReadOnlyQuery.h"
#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class CDatabase;

// A published user report as its runner works it: the definition read by name, the stored query
// with each variable given the text of its box, the filter put around it, the run through the
// read-only runner and the parameters of its print.
class CUserReportRunner
{
public:
    static const char *const kDateType;     // 日期
    static const char *const kTextType;     // 文本
    static const char *const kEscapeFailed; // %1: the variable
    static const char *const kBadDate;      // %1: the variable
    static const char *const kOnlyNumber;   // %1: the variable
    static const char *const kMaker;        // 制表人

    struct Variable
    {
        int entry = 0;      // 1-6: the box's place, two rows of three
        QString name;       // "@NAME" as the query holds it
        QString caption;    // the label and the print parameter
        QString type;       // 文本 or 日期
        QString lookupCode; // IOJCBDZD_BZBH of the variable's lookup, empty for none
    };
    struct Definition
    {
        int serial = 0; // 0: no report of that name
        QString name;
        QString sql;
        QList<Variable> variables; // by entry
    };
    // The text of each variable's box, by variable name.
    using Texts = QHash<QString, QString>;

    // book: the definitions are read here; reader: the read-only log-in the reports run as
    // (CLinkState::readerParams), never the book's own.
    CUserReportRunner(CDatabase &book, const CDbParams &reader);

    // The report by its name; a name no report has gives an empty definition.
    CResultOf<Definition> load(const QString &reportName);

    // The stored query with the variables' values bound (CUserReportQuery); refused with the
    // message of the first bad value.
    static CResultOf<CSqlStatement> buildQuery(const Definition &definition, const Texts &texts);
    // The query narrowed by a filter condition (empty or " and ...", values bound).
    static CSqlStatement filtered(const CSqlStatement &query, const CSqlStatement &condition);
    // 制表人 and each variable's caption with its box text as shown, by entry.
    static QList<QPair<QString, QString>> printParameters(const Definition &definition, const QString &userName,
                                                          const Texts &texts);

    // Runs the statement read-only (CReadOnlyQuery).
    CResultOf<CQueryRows> run(const CSqlStatement &statement);
    CReadOnlyQuery &runner() { return m_runner; }

private:
    CDatabase &m_db;
    CReadOnlyQuery m_runner;
};
