#pragma once

#include "CResult.h"
#include "CResultOf.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CSheetCells;

// One sheet of a workbook or one text file of separated values, held in memory as rows of text
// cells whose first row names the columns. A path ending in .xls, .xlsx or .ods (any case) is a
// workbook, its sheet chosen by name; .xlsx is written (every cell as text, the file's other sheets
// kept as their values), .xls and .ods are only read. Anything else is a text file: every value in
// double quotes, the separator between them, each row ended by CR LF, read as UTF-8 when the bytes
// are UTF-8 and as GBK when they are not UTF-8 at all, and written back in the encoding read; a file
// of UTF-8 with stray bytes, or with a quote that nothing closes, is refused with its line named. Rows and columns count from 1;
// row 1 is the header. Outside a batch every change is written at once, and a change that cannot
// be written is undone. Failures return the text that lastError() keeps.
class CSpreadSheet
{
public:
    static const QString kBackupSheet;

    // Loads the sheet; with backup and a sheet that held data, saves a copy at once (a workbook
    // gets the sheet kBackupSheet, a text file "<path>.bak"). An empty sheet name is the first
    // sheet of the workbook ("Sheet1" in a new one); an empty separator is a comma.
    CSpreadSheet(const QString &path, const QString &sheetOrSeparator, bool backup);

    CResult Load();

    // New sheet: the names become row 1; replace: row 1 is replaced; else they extend row 1.
    CResult SetHeaders(const QStringList &names, bool replace = false);
    // Row 0 appends; a row within the sheet is inserted before (or replaced with replace); a row
    // beyond the end is reached through empty rows.
    CResult PutRow(const QStringList &values, int row = 0, bool replace = false);
    // Row 0 is a new row at the end. A column is named by its header text (exact) or, with
    // letters, as spreadsheets letter them when no header cell holds the name.
    CResult PutCell(const QString &value, int column, int row = 0);
    CResult PutCell(const QString &value, const QString &column, int row = 0, bool letters = false);

    // Row 0 reads the current row and moves on to the next.
    CResultOf<QStringList> GetRow(int row = 0);
    // The column's cell in every row, the header first; missing cells are empty.
    CResultOf<QStringList> GetColumn(int column);
    CResultOf<QStringList> GetColumn(const QString &column, bool letters = false);
    // Row 0 is the current row.
    CResultOf<QString> GetCell(int column, int row = 0);
    CResultOf<QString> GetCell(const QString &column, int row = 0, bool letters = false);

    // Workbooks: every data row whose first cells equal oldValues gets newValues in its first cells.
    CResult UpdateRows(const QStringList &newValues, const QStringList &oldValues);
    // Empties this sheet (a workbook's sole sheet stays in the file, empty), or removes another
    // sheet of the workbook by name.
    CResult DropSheet(const QString &sheetName = {});

    void StartBatch();
    CResult Save();
    // Reads the sheet again, dropping the changes of the batch.
    CResult Reload();
    // Writes the sheet into "<base>.csv" (a workbook, with this separator) or "<base>.xlsx" (a text
    // file, into this sheet); nothing is written when the target already holds columns.
    CResult ConvertFormat(const QString &separatorOrSheet);
    QString ConvertedPath() const;

    int TotalRows() const;
    int TotalColumns() const { return m_columns; }
    int CurrentRow() const { return m_currentRow; }
    bool SheetExists() const { return m_exists; }
    bool BatchOpen() const { return m_batch; }
    bool IsWorkbook() const { return m_workbook; }
    QString SheetName() const { return m_sheet; }
    QString LastError() const { return m_error; }

    static bool IsWorkbookPath(const QString &path);
    // "A".."Z" 1..26, "AA" 27, "IV" 256, "IW" 257, case ignored; 0 for anything but letters.
    static int ColumnFromLetters(const QString &letters);

private:
    using Rows = QList<QStringList>;
    enum class Encoding {
        Utf8,
        Utf8Bom,
        Gbk
    };
    struct State
    {
        Rows rows;
        std::shared_ptr<const CSheetCells> cells;
        int columns = 0;
        bool exists = false;
        bool dropped = false;
    };

    // The loaded cells become rows of their own, before the rows change.
    void takeRows();
    QStringList header() const;
    QStringList rowAt(int index) const; // 0-based
    CResult refuse(const QString &text);
    CResult fail(const QString &text);
    State state() const;
    void restore(const State &s);
    // Saves unless a batch is open; a failed save restores `before`. failureText replaces the
    // save's own text (but not the one that tells a read-only format).
    CResult commit(const State &before, const QString &failureText = {});
    CResult loadText();
    CResult loadWorkbook();
    CResult saveText(const QString &path) const;
    CResult saveWorkbook(bool withBackup);
    CResult backup();
    int resolveColumn(const QString &column, bool letters) const;
    QString duplicateIn(const QStringList &header) const;
    void padTo(int row);
    static QString convertedTarget(const QString &path, bool workbook);

    QString m_path;
    QString m_sheet;     // workbook
    QString m_separator; // text file
    bool m_workbook = false;
    bool m_writable = false;
    Encoding m_encoding = Encoding::Utf8;
    // Why the text file could not be read as it was meant (bytes no text has, stray bytes in UTF-8,
    // a quote never closed): such a file is never written over. Empty when it was read.
    QString m_unreadable;
    Rows m_rows;
    // A workbook's sheet as it was loaded, read from as it stands until a row changes: a sheet of a
    // million cells makes no text before it is asked for. While it is set m_rows is empty.
    std::shared_ptr<const CSheetCells> m_cells;
    int m_columns = 0;
    int m_currentRow = 1;
    bool m_exists = false;
    bool m_dropped = false; // emptied by DropSheet: leaves the workbook unless it is its sole sheet
    bool m_batch = false;
    QString m_error;
    QString m_converted;
};
