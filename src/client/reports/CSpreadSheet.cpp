#include "CSpreadSheet.h"

#include "CGbk.h"
#include "CSheetCells.h"
#include "CSpreadsheetReader.h"
#include "CXlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

const QString kColumnZero = QStringLiteral("列号不能为 0");
const QString kDuplicateHeader = QStringLiteral("表头中已有字段“%1”");
const QString kHeaderProblems = QStringLiteral("无法写入表头");
const QString kNarrowerHeader = QStringLiteral("新表头的列数不能少于原表头的列数");
const QString kNoHeader = QStringLiteral("还没有表头行,请先写入表头");
const QString kTooManyValues = QStringLiteral("要写入的值多于表头的字段数");
const QString kCellBeyondFields = QStringLiteral("单元格所在的列超出了表头的字段数");
const QString kBadColumnName = QStringLiteral("没有这个字段名或列字母");
const QString kRowBeyondEnd = QStringLiteral("所要的行超出了表中的总行数");
const QString kErrorReadingRow = QStringLiteral("无法读取该行");
const QString kTextOnly = QStringLiteral("文本文件不能这样修改,该操作只适用于工作簿");
const QString kDeleteFailed = QStringLiteral("无法删除工作表");
const QString kReloadFailed = QStringLiteral("无法恢复到修改前的状态");
const QString kOpenFailed = QStringLiteral("无法打开文件");
const QString kNotText = QStringLiteral("该文件不是文本文件");
const QString kWriteFailed = QStringLiteral("写文件出错(磁盘已满或没有写入权限)");
const QString kReadOnlyFormat = QStringLiteral("不能写入这种格式的工作簿,请先把它另存为 .xlsx 文件");
const QString kNotGbk = QStringLiteral("有值含有文件的编码(GBK)无法保存的字符,没有写入");
const QString kNegativeRow = QStringLiteral("行号不能为负数");
const QString kTargetHoldsData = QStringLiteral("转换后的文件 %1 中已有数据,没有写入");

const QString kDefaultSheet = QStringLiteral("Sheet1");

QString cellOf(const QStringList &row, int column)
{
    return column >= 1 && column <= row.size() ? row.at(column - 1) : QString();
}

} // namespace

const QString CSpreadSheet::kBackupSheet = QStringLiteral("CSpreadSheetBackup");

CSpreadSheet::CSpreadSheet(const QString &path, const QString &sheetOrSeparator, bool backupFlag)
    : m_path(path)
    , m_workbook(IsWorkbookPath(path))
    , m_writable(path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
{
    if (m_workbook) {
        m_sheet = sheetOrSeparator;
    } else {
        m_separator = sheetOrSeparator.isEmpty() ? QStringLiteral(",") : sheetOrSeparator;
    }
    if (Load().ok && backupFlag && m_exists) {
        backup();
    }
}

bool CSpreadSheet::IsWorkbookPath(const QString &path)
{
    return path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive);
}

int CSpreadSheet::ColumnFromLetters(const QString &letters)
{
    // six letters reach past any sheet and stay far from overflow
    if (letters.isEmpty() || letters.size() > 6) {
        return 0;
    }
    int column = 0;
    for (const QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z') {
            return 0;
        }
        column = column * 26 + (c - u'A' + 1);
    }
    return column;
}

CResult CSpreadSheet::refuse(const QString &text)
{
    m_error = text;
    return CResult::refused(text);
}

CResult CSpreadSheet::fail(const QString &text)
{
    m_error = text;
    return CResult::failed(text);
}

CSpreadSheet::State CSpreadSheet::state() const
{
    return State{m_rows, m_cells, m_columns, m_exists, m_dropped};
}

void CSpreadSheet::restore(const State &s)
{
    m_rows = s.rows;
    m_cells = s.cells;
    m_columns = s.columns;
    m_exists = s.exists;
    m_dropped = s.dropped;
}

CResult CSpreadSheet::commit(const State &before, const QString &failureText)
{
    if (m_batch) {
        return CResult::done();
    }
    const CResult saved = Save();
    if (saved.ok) {
        return saved;
    }
    restore(before);
    if (!failureText.isEmpty() && saved.message != kReadOnlyFormat) {
        return fail(failureText);
    }
    return saved;
}

int CSpreadSheet::TotalRows() const
{
    return m_cells ? m_cells->rowCount() : int(m_rows.size());
}

void CSpreadSheet::takeRows()
{
    if (m_cells) {
        m_rows = m_cells->rows();
        m_cells.reset();
    }
}

QStringList CSpreadSheet::rowAt(int index) const
{
    return m_cells ? m_cells->row(index) : m_rows.at(index);
}

QStringList CSpreadSheet::header() const
{
    return TotalRows() > 0 ? rowAt(0) : QStringList();
}

// ---- loading ----

CResult CSpreadSheet::Load()
{
    m_rows.clear();
    m_cells.reset();
    m_columns = 0;
    m_currentRow = 1;
    m_exists = false;
    m_dropped = false;
    m_batch = false;
    const QFileInfo info(m_path);
    if (m_path.trimmed().isEmpty() || info.isDir() || !info.absoluteDir().exists()) {
        return fail(kOpenFailed);
    }
    const CResult r = m_workbook ? loadWorkbook() : loadText();
    if (!r.ok) {
        return r;
    }
    if (m_cells) {
        m_columns = m_cells->columnCount();
    }
    for (const QStringList &row : std::as_const(m_rows)) {
        m_columns = qMax(m_columns, int(row.size()));
    }
    m_exists = TotalRows() > 0;
    return CResult::done();
}

CResult CSpreadSheet::loadWorkbook()
{
    if (!QFileInfo::exists(m_path)) {
        if (m_sheet.isEmpty()) {
            m_sheet = kDefaultSheet;
        }
        return CResult::done();
    }
    QString found;
    CResultOf<CSpreadsheetReader::Sheets> r = CSpreadsheetReader::readSheets(m_path, [&](int, const QString &name) {
        if (found.isEmpty() && (m_sheet.isEmpty() || CSpreadsheetReader::sameSheet(name, m_sheet))) {
            found = name;
            return true;
        }
        return false;
    }, true);
    if (!r.ok) {
        return fail(r.message);
    }
    if (found.isEmpty()) {
        if (m_sheet.isEmpty()) {
            m_sheet = kDefaultSheet;
        }
        return CResult::done();
    }
    m_sheet = found;
    for (CSpreadsheetReader::Sheet &sheet : r.value) {
        if (sheet.read) {
            m_rows = std::move(sheet.rows);
            m_cells = std::move(sheet.cells);
        }
    }
    return CResult::done();
}

CResult CSpreadSheet::loadText()
{
    m_encoding = Encoding::Utf8;
    m_unreadable.clear();
    QFile file(m_path);
    if (!file.exists()) {
        return CResult::done(); // a new file
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(kOpenFailed);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return fail(kOpenFailed);
    }
    if (!CSpreadsheetReader::isText(bytes)) {
        m_unreadable = kNotText;
        return fail(kNotText);
    }
    // a file read wrongly would be written back wrongly: refused, and never written over
    const QString name = QFileInfo(m_path).fileName();
    const CSpreadsheetReader::DecodedText decoded = CSpreadsheetReader::decodeText(bytes);
    if (decoded.strayLine > 0) {
        m_unreadable = CSpreadsheetReader::kStrayBytes.arg(name).arg(decoded.strayLine);
        return fail(m_unreadable);
    }
    m_encoding = decoded.gbk ? Encoding::Gbk : decoded.mark ? Encoding::Utf8Bom : Encoding::Utf8;
    int openQuote = 0;
    Rows rows = CSpreadsheetReader::parseDelimited(decoded.text, m_separator, &openQuote);
    if (openQuote > 0) {
        m_unreadable = CSpreadsheetReader::kOpenQuote.arg(name).arg(openQuote);
        return fail(m_unreadable);
    }
    m_rows = std::move(rows);
    return CResult::done();
}

// ---- saving ----

CResult CSpreadSheet::Save()
{
    const CResult r = m_workbook ? saveWorkbook(false) : saveText(m_path);
    if (!r.ok) {
        m_error = r.message;
        return r;
    }
    m_batch = false;
    return r;
}

CResult CSpreadSheet::saveText(const QString &path) const
{
    if (!m_unreadable.isEmpty()) {
        return CResult::failed(m_unreadable);
    }
    QString text;
    for (const QStringList &row : m_rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += m_separator;
            }
            text += u'"';
            QString value = row.at(c);
            text += value.replace(u'"', QLatin1String("\"\""));
            text += u'"';
        }
        text += QLatin1String("\r\n");
    }
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Gbk: {
        bool whole = true;
        bytes = CGbk::encode(text, &whole);
        if (!whole) {
            return CResult::failed(kNotGbk); // rather than a '?' in place of what was typed
        }
        break;
    }
    }
    // a new file takes its place only once it is whole
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return CResult::failed(kWriteFailed);
    }
    return CResult::done();
}

CResult CSpreadSheet::saveWorkbook(bool withBackup)
{
    if (!m_writable) {
        return CResult::failed(kReadOnlyFormat);
    }
    const auto passedBy = [&](const QString &name) {
        return CSpreadsheetReader::sameSheet(name, m_sheet) ||
            (withBackup && CSpreadsheetReader::sameSheet(name, kBackupSheet));
    };
    CSpreadsheetReader::Sheets sheets;
    if (QFileInfo::exists(m_path)) {
        CResultOf<CSpreadsheetReader::Sheets> r =
            CSpreadsheetReader::readSheets(m_path, [&](int, const QString &name) { return !passedBy(name); });
        if (!r.ok) {
            return CResult::failed(r.message); // a file that cannot be read is never overwritten
        }
        sheets = std::move(r.value);
    }
    bool others = false;
    bool inFile = false;
    for (const CSpreadsheetReader::Sheet &s : std::as_const(sheets)) {
        if (CSpreadsheetReader::sameSheet(s.name, m_sheet)) {
            inFile = true;
        } else {
            others = true;
        }
    }
    const bool keepOurs = !(TotalRows() == 0 && (others || withBackup) && (m_dropped || !inFile));
    // the sheets in the order written; no rows: this sheet's, read as they are written
    struct Written
    {
        QString name;
        const CSpreadsheetReader::Rows *rows;
    };
    QList<Written> out;
    for (const CSpreadsheetReader::Sheet &s : std::as_const(sheets)) {
        if (CSpreadsheetReader::sameSheet(s.name, m_sheet)) {
            if (keepOurs) {
                out.append(Written{m_sheet, nullptr});
            }
        } else if (!passedBy(s.name)) {
            out.append(Written{s.name, &s.rows});
        }
    }
    if (keepOurs && !inFile) {
        out.append(Written{m_sheet, nullptr});
    }
    if (withBackup) {
        out.append(Written{kBackupSheet, nullptr});
    }

    CXlsxWriter writer(m_path, out.first().name);
    const CResult opened = writer.open();
    if (!opened.ok) {
        return opened;
    }
    for (qsizetype s = 0; s < out.size(); ++s) {
        if (s > 0) {
            writer.addSheet(out.at(s).name);
        }
        const CSpreadsheetReader::Rows *rows = out.at(s).rows;
        const int count = rows ? int(rows->size()) : TotalRows();
        for (int r = 0; r < count; ++r) {
            const QStringList row = rows ? rows->at(r) : rowAt(r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                writer.writeText(r, int(c), row.at(c));
            }
        }
    }
    return writer.finish();
}

CResult CSpreadSheet::backup()
{
    if (m_workbook) {
        const CResult r = saveWorkbook(true);
        if (!r.ok) {
            m_error = r.message;
        }
        return r;
    }
    const QString copy = m_path + QStringLiteral(".bak");
    QFile::remove(copy);
    if (!QFile::copy(m_path, copy)) {
        return fail(kWriteFailed);
    }
    return CResult::done();
}

CResult CSpreadSheet::Reload()
{
    const QString sheet = m_sheet;
    const CResult r = Load();
    if (!r.ok) {
        m_sheet = sheet;
        return fail(kReloadFailed);
    }
    return r;
}

void CSpreadSheet::StartBatch()
{
    m_batch = true;
}

// ---- writing into the held rows ----

QString CSpreadSheet::duplicateIn(const QStringList &header) const
{
    if (!m_workbook) {
        return QString();
    }
    QSet<QString> seen;
    for (const QString &name : header) {
        if (name.isEmpty()) {
            continue;
        }
        if (seen.contains(name)) {
            return name;
        }
        seen.insert(name);
    }
    return QString();
}

void CSpreadSheet::padTo(int row)
{
    while (m_rows.size() < row) {
        m_rows.append(QStringList());
    }
}

CResult CSpreadSheet::SetHeaders(const QStringList &names, bool replace)
{
    takeRows();
    QStringList header;
    if (m_rows.isEmpty()) {
        header = names;
    } else if (replace) {
        if (names.size() < m_rows.first().size()) {
            return refuse(kNarrowerHeader);
        }
        header = names;
    } else {
        header = m_rows.first() + names;
    }
    const QString duplicate = duplicateIn(header);
    if (!duplicate.isEmpty()) {
        return refuse(kDuplicateHeader.arg(duplicate));
    }
    const State before = state();
    if (m_rows.isEmpty()) {
        m_rows.append(header);
    } else {
        m_rows.first() = header;
    }
    m_columns = qMax(m_columns, int(header.size()));
    m_dropped = false;
    return commit(before, kHeaderProblems);
}

CResult CSpreadSheet::PutRow(const QStringList &values, int row, bool replace)
{
    takeRows();
    if (row < 0) {
        return refuse(kNegativeRow);
    }
    const int target = row == 0 ? TotalRows() + 1 : row;
    if (target == 1) {
        if (!m_rows.isEmpty() && values.size() < m_rows.first().size()) {
            return refuse(kNarrowerHeader);
        }
        const QString duplicate = duplicateIn(values);
        if (!duplicate.isEmpty()) {
            return refuse(kDuplicateHeader.arg(duplicate));
        }
    } else if (m_workbook) {
        if (m_rows.isEmpty() || m_rows.first().isEmpty()) {
            return refuse(kNoHeader);
        }
        if (values.size() > m_columns) {
            return refuse(kTooManyValues);
        }
    }
    const State before = state();
    padTo(target - 1);
    if (target <= TotalRows()) {
        if (replace) {
            m_rows[target - 1] = values;
        } else {
            m_rows.insert(target - 1, values);
        }
    } else {
        m_rows.append(values);
    }
    m_columns = qMax(m_columns, int(values.size()));
    m_dropped = false;
    return commit(before);
}

CResult CSpreadSheet::PutCell(const QString &value, int column, int row)
{
    takeRows();
    if (column <= 0) {
        return refuse(kColumnZero);
    }
    if (row < 0) {
        return refuse(kNegativeRow);
    }
    if (m_workbook && column > m_columns) {
        return refuse(kCellBeyondFields);
    }
    const int target = row == 0 ? TotalRows() + 1 : row;
    if (target == 1 && m_workbook && !value.isEmpty() && !m_rows.isEmpty()) {
        const QStringList &header = m_rows.first();
        for (qsizetype c = 0; c < header.size(); ++c) {
            if (c != column - 1 && header.at(c) == value) {
                return refuse(kDuplicateHeader.arg(value));
            }
        }
    }
    const State before = state();
    padTo(target);
    QStringList &cells = m_rows[target - 1];
    while (cells.size() < column) {
        cells.append(QString());
    }
    cells[column - 1] = value;
    m_columns = qMax(m_columns, column);
    m_dropped = false;
    return commit(before);
}

int CSpreadSheet::resolveColumn(const QString &column, bool letters) const
{
    const qsizetype at = header().indexOf(column);
    if (at >= 0) {
        return int(at) + 1;
    }
    return letters ? ColumnFromLetters(column) : 0;
}

CResult CSpreadSheet::PutCell(const QString &value, const QString &column, int row, bool letters)
{
    const int c = resolveColumn(column, letters);
    if (c == 0) {
        return refuse(kBadColumnName);
    }
    return PutCell(value, c, row);
}

CResult CSpreadSheet::UpdateRows(const QStringList &newValues, const QStringList &oldValues)
{
    if (!m_workbook) {
        return refuse(kTextOnly);
    }
    takeRows();
    if (m_rows.isEmpty() || m_rows.first().isEmpty()) {
        return refuse(kNoHeader);
    }
    if (newValues.size() > m_columns || oldValues.size() > m_columns) {
        return refuse(kTooManyValues);
    }
    const State before = state();
    for (qsizetype r = 1; r < m_rows.size(); ++r) {
        const QStringList &cells = m_rows.at(r);
        bool matches = true;
        for (qsizetype c = 0; c < oldValues.size() && matches; ++c) {
            matches = cellOf(cells, int(c) + 1) == oldValues.at(c);
        }
        if (!matches) {
            continue;
        }
        QStringList &changed = m_rows[r];
        while (changed.size() < newValues.size()) {
            changed.append(QString());
        }
        for (qsizetype c = 0; c < newValues.size(); ++c) {
            changed[c] = newValues.at(c);
        }
    }
    return commit(before);
}

CResult CSpreadSheet::DropSheet(const QString &sheetName)
{
    if (m_workbook && !sheetName.isEmpty() && !CSpreadsheetReader::sameSheet(sheetName, m_sheet)) {
        // another sheet of the file: the file's own sheets are written back, this one's pending
        // changes stay pending
        if (!m_writable) {
            return fail(kReadOnlyFormat);
        }
        CResultOf<CSpreadsheetReader::Sheets> r = CSpreadsheetReader::readSheets(m_path);
        if (!r.ok) {
            return fail(kDeleteFailed);
        }
        CSpreadsheetReader::Sheets kept;
        bool found = false;
        for (CSpreadsheetReader::Sheet &s : r.value) {
            if (!found && CSpreadsheetReader::sameSheet(s.name, sheetName)) {
                found = true;
                if (r.value.size() == 1) {
                    kept.append(CSpreadsheetReader::Sheet{s.name, {}, true, {}});
                }
            } else {
                kept.append(std::move(s));
            }
        }
        if (!found) {
            return fail(kDeleteFailed);
        }
        CXlsxWriter writer(m_path, kept.first().name);
        CResult written = writer.open();
        for (qsizetype s = 0; written.ok && s < kept.size(); ++s) {
            if (s > 0) {
                writer.addSheet(kept.at(s).name);
            }
            for (qsizetype row = 0; row < kept.at(s).rows.size(); ++row) {
                const QStringList &cells = kept.at(s).rows.at(row);
                for (qsizetype c = 0; c < cells.size(); ++c) {
                    writer.writeText(int(row), int(c), cells.at(c));
                }
            }
        }
        if (written.ok) {
            written = writer.finish();
        }
        return written.ok ? written : fail(kDeleteFailed);
    }
    const State before = state();
    m_rows.clear();
    m_cells.reset();
    m_columns = 0;
    m_exists = false;
    m_dropped = true;
    m_currentRow = 1;
    return commit(before, kDeleteFailed);
}

// ---- reading the held rows ----

CResultOf<QStringList> CSpreadSheet::GetRow(int row)
{
    if (row < 0) {
        m_error = kErrorReadingRow;
        return CResultOf<QStringList>::refused(m_error);
    }
    const int target = row == 0 ? m_currentRow : row;
    if (target > TotalRows()) {
        m_error = kRowBeyondEnd;
        return CResultOf<QStringList>::refused(m_error);
    }
    QStringList values = rowAt(target - 1);
    if (m_workbook) {
        while (values.size() < m_columns) {
            values.append(QString());
        }
    }
    if (row == 0) {
        ++m_currentRow;
    }
    return CResultOf<QStringList>::done(values);
}

CResultOf<QStringList> CSpreadSheet::GetColumn(int column)
{
    if (column <= 0) {
        m_error = kColumnZero;
        return CResultOf<QStringList>::refused(m_error);
    }
    QStringList values;
    values.reserve(TotalRows());
    for (int r = 0; r < TotalRows(); ++r) {
        values.append(m_cells ? m_cells->cell(r, column - 1) : cellOf(m_rows.at(r), column));
    }
    return CResultOf<QStringList>::done(values);
}

CResultOf<QStringList> CSpreadSheet::GetColumn(const QString &column, bool letters)
{
    const int c = resolveColumn(column, letters);
    if (c == 0) {
        m_error = kBadColumnName;
        return CResultOf<QStringList>::refused(m_error);
    }
    return GetColumn(c);
}

CResultOf<QString> CSpreadSheet::GetCell(int column, int row)
{
    if (column <= 0) {
        m_error = kColumnZero;
        return CResultOf<QString>::refused(m_error);
    }
    const int target = row == 0 ? m_currentRow : row;
    if (target < 1 || target > TotalRows()) {
        m_error = kErrorReadingRow;
        return CResultOf<QString>::refused(m_error);
    }
    return CResultOf<QString>::done(m_cells ? m_cells->cell(target - 1, column - 1)
                                            : cellOf(m_rows.at(target - 1), column));
}

CResultOf<QString> CSpreadSheet::GetCell(const QString &column, int row, bool letters)
{
    const int c = resolveColumn(column, letters);
    if (c == 0) {
        m_error = kBadColumnName;
        return CResultOf<QString>::refused(m_error);
    }
    return GetCell(c, row);
}

// ---- conversion ----

QString CSpreadSheet::convertedTarget(const QString &path, bool workbook)
{
    const QFileInfo info(path);
    const QString base = info.dir().filePath(info.completeBaseName());
    return base + (workbook ? QStringLiteral(".csv") : QStringLiteral(".xlsx"));
}

QString CSpreadSheet::ConvertedPath() const
{
    return convertedTarget(m_path, m_workbook);
}

CResult CSpreadSheet::ConvertFormat(const QString &separatorOrSheet)
{
    const QString target = ConvertedPath();
    CSpreadSheet out(target, separatorOrSheet, false);
    if (!out.LastError().isEmpty()) {
        return fail(out.LastError());
    }
    if (out.TotalColumns() > 0) {
        return refuse(kTargetHoldsData.arg(QDir::toNativeSeparators(target)));
    }
    out.m_rows = m_cells ? m_cells->rows() : m_rows;
    out.m_columns = m_columns;
    if (!m_workbook && !m_rows.isEmpty()) {
        // a workbook's header names its fields once each, over every column the rows use
        const QStringList &header = m_rows.first();
        bool numbered = header.size() < m_columns;
        if (!numbered) {
            QSet<QString> seen;
            for (const QString &name : header) {
                if (seen.contains(name)) {
                    numbered = true;
                    break;
                }
                seen.insert(name);
            }
        }
        if (numbered) {
            QStringList numbers;
            for (int c = 1; c <= m_columns; ++c) {
                numbers.append(QString::number(c));
            }
            out.m_rows.prepend(numbers);
        }
    }
    const CResult saved = out.Save();
    if (!saved.ok) {
        return fail(saved.message);
    }
    return saved;
}
