#pragma once

#include "CPrintData.h"
#include "CResult.h"
#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CDatabase;

// Everything the print preview, the designer and the direct print read from or write to the book:
// the stored templates of reportlist, the report's dictionary rows, and the rows to print. The
// dialogs run no SQL of their own.
//
// All of it runs on the book connection, since the report working tables a print reads are
// temporary tables of that connection.
class CPrintService
{
public:
    // The template column of a reportlist row; None prints with the automatic layout.
    enum class Slot { None, One, Two };

    struct TemplateRead
    {
        bool rowExists = false;
        QByteArray bytes; // empty for NULL or an empty column
    };

    struct ColumnInfo
    {
        QString caption; // 显示名
        QString type;    // 类型: S, D, C, N, NF, NZ, ND, NJ, NB
        bool total = false;
        bool operator==(const ColumnInfo &) const = default;
    };

    explicit CPrintService(CDatabase &db);

    // reportlist_bbnr1 / reportlist_bbnr2 in any case; anything else is Slot::None.
    static Slot slotFromColumn(const QString &column);
    static QString columnOf(Slot slot); // "" for None

    // A missing row is no failure: rowExists tells it.
    CResultOf<TemplateRead> readTemplate(const QString &name, Slot slot);
    // The one template per name that direct print reads, through the view report_list.
    CResultOf<TemplateRead> readDirectTemplate(const QString &name);
    // Rewrites one template column of the existing row; the row is never inserted, so a name
    // without a row is refused and changes nothing.
    CResult saveTemplate(const QString &name, Slot slot, const QByteArray &bytes);

    // The report's dictionary rows (表名 = reportName) in 顺序 order.
    CResultOf<QList<ColumnInfo>> columnInfo(const QString &reportName);
    // Captions of the grid columns the dictionary hides (表头=0 and 显示=0).
    CResultOf<QStringList> hiddenCaptions(const QString &reportName);

    // Runs the data statement once and returns its whole result.
    CResultOf<CPrintData> fetch(const CSqlStatement &statement);
    // The columns of a data statement without its rows. The statement's SQL is program text (a
    // caller's data statement, never typed by a user); it is wrapped as a subquery as it stands.
    CResultOf<CPrintData> fieldsOf(const CSqlStatement &statement);

    // One document's print data: the form's shown header and line captions and its line key as
    // "fid", one row per line in 分录号 order. Without a serial the statement gives the columns
    // and no row (a design with no document loaded).
    CResultOf<CSqlStatement> documentStatement(const QString &formName, std::optional<int> serial);

private:
    CDatabase &m_db;
};
