#pragma once

#include "CResultOf.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

// The definitions of the user reports without a window: the list, loading, saving a new or an
// edited report with its variables in one transaction, deleting, and the rules a definition meets
// (the name, the variables, the query's casing). The designer view gathers and shows; publishing
// is CUserReportPublishing's.
class CUserReportDesign
{
public:
    static constexpr int MaxVariables = 6;
    static constexpr int MaxNameLength = 100;

    // One row of the variable grid: id 0 for a row the database does not hold yet, entry 0 for a
    // row not numbered yet. An empty caption marks a row that is not saved (a held row: deleted).
    struct Variable
    {
        int id = 0;
        int entry = 0;
        QString name;    // 变量名称, "@" and the word
        QString caption; // 字段名称
        QString type;    // 文本 or 日期
        QString lookup;  // 使用帮助: empty or a lookup's name

        friend bool operator==(const Variable &, const Variable &) = default;
    };

    struct Entry
    {
        int serial = 0;
        QString name;
        bool published = false;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    struct Report
    {
        int serial = 0;
        QString name;
        QString sql;
        bool published = false;
        QList<Variable> variables; // in entry order
    };

    static const QString kTypeText;
    static const QString kTypeDate;
    static const QString kLoadLost;       // the row went before it was loaded
    static const QString kLost;           // the list's report has no row any more
    static const QString kPublishedEdit;  // edit of a published report
    static const QString kPublishedDelete;
    static const QString kNoName;
    static const QString kNameChars;
    static const QString kNameTooLong;
    static const QString kNameTaken;
    static const QString kIncomplete;
    static const QString kBadVariable;
    static const QString kUnknownLookup;
    static const QString kChanged;        // an edit saved after another user published or deleted
    static const QString kTooManyRows;
    static const QString kNameField;      // CResult::field of a fault in the name

    explicit CUserReportDesign(CDatabase &db);

    CResultOf<QList<Entry>> list();
    // Indexes of the entries whose name holds text (case-sensitive); all of them for an empty text.
    static QList<int> matching(const QList<Entry> &entries, const QString &text);
    // The lookups a text variable may offer: the non-empty names of the dictionary's lookups.
    CResultOf<QStringList> lookupNames();

    CResultOf<Report> load(int serial);
    // Whether 编辑 may start on the report: refused when it is gone or published.
    CResult canEdit(int serial);

    // New report: the variables from the first row down to the first row without a caption.
    // Done with the serial given.
    CResultOf<int> saveNew(const QString &name, const QString &sql, const QList<Variable> &rows);
    // Edited report: a held row without caption is deleted, a held row with one updated, a new
    // row with one inserted. Refused with kChanged when the report was published or deleted
    // meanwhile.
    CResult saveEdit(int serial, const QString &name, const QString &sql, const QList<Variable> &rows);
    // Deletes the report and its variables; a published report stays.
    CResult remove(int serial);

    // The SQL box's casing: letters are upper-cased, except inside '...' and "..." where only the
    // words that begin with '@' are (a literal compares exactly; a variable is still found).
    static QString capitalised(const QString &sql);
    // The entry numbers the rows get on saving: a held row keeps its own, any other row takes the
    // number after the row above (or the lowest one free when that is taken or past six).
    static QList<Variable> numbered(const QList<Variable> &rows);
    static QString entryText(int entry); // "00001"
    // The row of the grid (0-based) a refusal names, -1 for none.
    static int faultRow(const CResult &result);

private:
    // The rows a save writes, checked and normalised; refused with the first faulty row.
    CResultOf<QList<Variable>> checkedRows(const QList<Variable> &rows, bool newReport);
    static CResult checkName(const QString &name);
    bool nameTaken(const QString &name, int exceptSerial);
    void insertVariable(int serial, const Variable &v);

    CDatabase &m_db;
};
