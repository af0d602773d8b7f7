#pragma once

#include "CColumnDef.h"
#include "CProgress.h"
#include "CResultOf.h"
#include "CStatementBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

// The import of partners, materials and the opening payables and receivables from a workbook:
// the sheet is read into rows by its captions, every row is checked before anything is written,
// and the rows go into the book in one transaction, added to what is stored or replacing it.
// Rows hold one text per column of the kind's dictionary form, in 顺序 order (columns()).
class CImportService
{
public:
    enum class Kind {
        Partners,
        Materials,
        SupplierOpenings,
        CustomerOpenings,
    };
    enum class Mode {
        Incremental, // 增量导入: the rows are added
        Full,        // 全新导入: the stored rows are replaced
    };
    using Rows = QList<QStringList>;

    // Where a refusal points: the row (index into the rows) and column (index into columns()).
    struct Culprit
    {
        int row = -1;
        int column = -1;
    };

    explicit CImportService(CDatabase &db, const CStatementBuilder::Decimals &decimals = {});

    static QList<Kind> kinds(); // in the order the dialog offers them
    static QString formName(Kind kind);
    static bool kindOf(const QString &formName, Kind *kind);
    static QString targetTable(Kind kind);

    // The dictionary rows of the kind's grid in 顺序 order; throws CDbError.
    QList<CColumnDef> columns(Kind kind);
    // The statement of the stored rows, one column per dictionary row; throws CDbError.
    QString gridStatement(Kind kind);

    // The first sheet of the workbook: row 1 names the columns by caption, regardless of case;
    // columns it does not name stay empty, sheet columns without a caption of the form are skipped.
    CResultOf<Rows> readWorkbook(Kind kind, const QString &path);
    // The caption row and the columns a user fills (shown, without 启用), then the rows; text
    // columns keep the text format so that codes keep their leading zeros.
    CResult writeTemplate(Kind kind, const QString &path, const Rows &rows = {});

    // Checks every row, then writes them all or nothing. A refusal names the first row and column
    // at fault ("第%1行[%2]: %3", rows counted from 1) and sets *culprit. The rows checked and
    // the writing are told to progress.
    CResult import(Kind kind, const Rows &rows, Mode mode, Culprit *culprit = nullptr,
                   CProgress &progress = CProgress::none());

    static const char *const kRowFault;
    static const char *const kUsedInFull;
    static const char *const kWrittenOffInFull;
    static const char *const kDone;

private:
    struct Prepared; // the rows turned into bound values

    CResult prepare(Kind kind, const QList<CColumnDef> &cols, const Rows &rows, Mode mode, Prepared &out,
                    Culprit *culprit, CProgress &progress);
    CResult write(Kind kind, const QList<CColumnDef> &cols, Prepared &prepared, Mode mode, CProgress &progress);
    QString usedStoredRow(Kind kind); // the first stored row a full import may not delete, or ""
    QString writtenOffRow(Kind kind); // the first stored opening a write-off names, or ""
    QString openingDefaultDate();

    CDatabase &m_db;
    CStatementBuilder::Decimals m_decimals;
};
