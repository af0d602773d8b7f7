#include "CXlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxCellText = 32767;

qint64 cellKey(int row, int col)
{
    return (qint64(row) << 20) | col;
}

// Sheet names: at most 31 characters, none of []:*?/\ and no apostrophe at either end.
QByteArray sheetNameBytes(const QString &name)
{
    QString n = name;
    for (QChar &ch : n) {
        if (QStringLiteral("[]:*?/\\").contains(ch)) {
            ch = QLatin1Char('_');
        }
    }
    while (n.startsWith(QLatin1Char('\''))) {
        n.remove(0, 1);
    }
    while (n.endsWith(QLatin1Char('\''))) {
        n.chop(1);
    }
    return n.left(31).toUtf8();
}

bool isControl(char16_t ch)
{
    return ch < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r';
}

// Control characters other than tab and line ends would make the sheet's XML unreadable.
QByteArray cellTextBytes(const QString &text)
{
    if (text.size() <= kMaxCellText &&
        std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return isControl(ch.unicode()); })) {
        return text.toUtf8();
    }
    QString t = text.left(kMaxCellText);
    for (QChar &ch : t) {
        if (isControl(ch.unicode())) {
            ch = QLatin1Char(' ');
        }
    }
    return t.toUtf8();
}

} // namespace

CXlsxWriter::CXlsxWriter(const QString &path, const QString &sheetName)
    : m_path(path)
    , m_sheetName(sheetName)
{
}

CXlsxWriter::~CXlsxWriter()
{
    if (m_workbook) {
        lxw_workbook_free(m_workbook); // nothing written: the temporary file goes with m_temp
    }
}

void CXlsxWriter::fail(const QString &message)
{
    if (m_error.isEmpty()) {
        m_error = message;
    }
}

bool CXlsxWriter::check(int error, const char *step)
{
    if (error == LXW_NO_ERROR) {
        return true;
    }
    fail(QStringLiteral("写入电子表格 %1 时出错(%2):%3")
             .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(step),
                  QString::fromUtf8(lxw_strerror(lxw_error(error)))));
    return false;
}

CResult CXlsxWriter::open()
{
    if (m_path.trimmed().isEmpty()) {
        return CResult::failed(QStringLiteral("没有指定电子表格的文件名。"));
    }
    const QFileInfo target(m_path);
    const QString native = QDir::toNativeSeparators(target.absoluteFilePath());
    if (target.isDir()) {
        return CResult::failed(QStringLiteral("无法写入 %1:这是一个文件夹。").arg(native));
    }
    const QDir folder = target.absoluteDir();
    if (!folder.exists()) {
        return CResult::failed(QStringLiteral("无法写入 %1:文件夹 %2 不存在。")
                                   .arg(native, QDir::toNativeSeparators(folder.absolutePath())));
    }
    if (target.exists() && !target.isWritable()) {
        return CResult::failed(QStringLiteral("无法写入 %1:文件是只读的,或正被其他程序使用。").arg(native));
    }
    m_temp = std::make_unique<QTemporaryFile>(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!m_temp->open()) {
        const QString reason = m_temp->errorString();
        m_temp.reset();
        return CResult::failed(QStringLiteral("无法写入 %1:不能在文件夹 %2 中创建文件,请检查路径和写入权限。(%3)")
                                   .arg(native, QDir::toNativeSeparators(folder.absolutePath()), reason));
    }
    m_temp->close(); // the library writes the file by its name when the workbook closes

    const QByteArray tempName = QFile::encodeName(m_temp->fileName());
    QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir.data();
    m_workbook = workbook_new_opt(tempName.constData(), &options);
    if (!m_workbook) {
        return CResult::failed(QStringLiteral("无法写入 %1:电子表格库无法创建工作簿(内存不足?)。").arg(native));
    }
    const QByteArray name = sheetNameBytes(m_sheetName);
    m_sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : name.constData());
    if (!m_sheet) {
        return CResult::failed(QStringLiteral("无法写入 %1:电子表格库无法添加工作表。").arg(native));
    }
    m_centred = workbook_add_format(m_workbook);
    format_set_align(m_centred, LXW_ALIGN_CENTER);
    format_set_align(m_centred, LXW_ALIGN_VERTICAL_CENTER);
    return CResult::done();
}

void CXlsxWriter::addSheet(const QString &sheetName)
{
    if (!m_sheet) {
        fail(QStringLiteral("电子表格 %1 没有打开。").arg(QDir::toNativeSeparators(m_path)));
        return;
    }
    closeSheet();
    const QByteArray name = sheetNameBytes(sheetName);
    if (name.isEmpty() || workbook_validate_sheet_name(m_workbook, name.constData()) != LXW_NO_ERROR) {
        fail(QStringLiteral("无法写入 %1:工作表名称“%2”无效或重复。")
                 .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(name)));
        m_sheet = nullptr;
        return;
    }
    m_sheet = workbook_add_worksheet(m_workbook, name.constData());
    if (!m_sheet) {
        fail(QStringLiteral("无法写入 %1:电子表格库无法添加工作表。").arg(QDir::toNativeSeparators(m_path)));
    }
}

void CXlsxWriter::closeSheet()
{
    flushMerges();
    applyHiddenRowsUpTo(kMaxRows);
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        lxw_row_col_options options{};
        options.hidden = it->hidden ? LXW_TRUE : LXW_FALSE;
        const double width = it->width >= 0 ? it->width : LXW_DEF_COL_WIDTH;
        lxw_format *format = it->format > 0 ? m_formats.at(it->format) : nullptr;
        check(worksheet_set_column_opt(m_sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), width, format, &options),
              "column");
    }
    m_columns.clear();
    m_mergeCorners.clear();
    m_row = -1;
}

void CXlsxWriter::setColumnWidth(int col, double characters)
{
    if (col >= 0 && col < kMaxCols) {
        m_columns[col].width = qMax(0.0, characters);
    }
}

void CXlsxWriter::setColumnHidden(int col, bool hidden)
{
    if (col >= 0 && col < kMaxCols) {
        m_columns[col].hidden = hidden;
    }
}

void CXlsxWriter::setColumnFormat(int col, const QString &numberFormat)
{
    if (col >= 0 && col < kMaxCols) {
        m_columns[col].format = formatId(numberFormat);
    }
}

void CXlsxWriter::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= kMaxRows) {
        return;
    }
    if (row <= m_row) {
        fail(QStringLiteral("电子表格第 %1 行已经写出,不能再隐藏。").arg(row + 1));
        return;
    }
    if (hidden) {
        m_hiddenRows.insert(row);
    } else {
        m_hiddenRows.erase(row);
    }
}

void CXlsxWriter::merge(int firstRow, int firstCol, int lastRow, int lastCol)
{
    if (firstRow > lastRow) {
        std::swap(firstRow, lastRow);
    }
    if (firstCol > lastCol) {
        std::swap(firstCol, lastCol);
    }
    if (firstRow < 0 || firstCol < 0 || lastRow >= kMaxRows || lastCol >= kMaxCols ||
        (firstRow == lastRow && firstCol == lastCol)) {
        return;
    }
    m_pendingMerges << Range{firstRow, firstCol, lastRow, lastCol};
}

QList<CXlsxWriter::Range> CXlsxWriter::joinOverlaps(QList<Range> ranges)
{
    // a joined box may reach a range it did not overlap before, so repeat until nothing joins
    bool joined = true;
    while (joined) {
        joined = false;
        for (int i = 0; i < ranges.size() && !joined; ++i) {
            for (int j = i + 1; j < ranges.size(); ++j) {
                if (ranges[i].overlaps(ranges[j])) {
                    Range &a = ranges[i];
                    const Range b = ranges.takeAt(j);
                    a = Range{qMin(a.firstRow, b.firstRow), qMin(a.firstCol, b.firstCol), qMax(a.lastRow, b.lastRow),
                              qMax(a.lastCol, b.lastCol)};
                    joined = true;
                    break;
                }
            }
        }
    }
    return ranges;
}

double CXlsxWriter::charactersFromTwips(int twips)
{
    const double pixels = twips / 15.0;
    if (pixels <= 0) {
        return 0;
    }
    // Excel pads a column by 5 pixels beside its characters; below 12 px it scales instead
    return pixels < 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

void CXlsxWriter::flushMerges()
{
    if (m_pendingMerges.isEmpty() || !m_sheet) {
        return;
    }
    const QList<Range> merges = joinOverlaps(m_pendingMerges);
    m_pendingMerges.clear();
    for (const Range &r : merges) {
        if (r.firstRow < m_row) {
            fail(QStringLiteral("电子表格第 %1 行已经写出,不能再合并。").arg(r.firstRow + 1));
            continue;
        }
        // Without a format the library writes no cells for the area, so the rows below stay open
        // for their own texts; the top-left cell takes the centred format when its text comes.
        if (check(worksheet_merge_range(m_sheet, lxw_row_t(r.firstRow), lxw_col_t(r.firstCol), lxw_row_t(r.lastRow),
                                        lxw_col_t(r.lastCol), "", nullptr),
                  "merge")) {
            m_mergeCorners.insert(cellKey(r.firstRow, r.firstCol), true);
        }
    }
}

void CXlsxWriter::applyHiddenRowsUpTo(int row)
{
    lxw_row_col_options hidden{};
    hidden.hidden = LXW_TRUE;
    while (!m_hiddenRows.empty() && *m_hiddenRows.begin() <= row) {
        const int r = *m_hiddenRows.begin();
        m_hiddenRows.erase(m_hiddenRows.begin());
        check(worksheet_set_row_opt(m_sheet, lxw_row_t(r), LXW_DEF_ROW_HEIGHT, nullptr, &hidden), "hide row");
    }
}

bool CXlsxWriter::prepareRow(int row)
{
    if (!m_sheet) {
        fail(QStringLiteral("电子表格 %1 没有打开。").arg(QDir::toNativeSeparators(m_path)));
        return false;
    }
    if (row < 0 || row >= kMaxRows) {
        fail(QStringLiteral("电子表格最多 %1 行,写不下第 %2 行。").arg(kMaxRows).arg(row + 1));
        return false;
    }
    if (row < m_row) {
        fail(QStringLiteral("电子表格第 %1 行已经写出,不能再写入。").arg(row + 1));
        return false;
    }
    if (row > m_row) {
        flushMerges();
        applyHiddenRowsUpTo(row);
        m_row = row;
    }
    return true;
}

void CXlsxWriter::writeText(int row, int col, const QString &text)
{
    if (text.isEmpty() || col < 0 || col >= kMaxCols || !prepareRow(row)) {
        return;
    }
    const QByteArray bytes = cellTextBytes(text);
    lxw_format *format = !m_mergeCorners.isEmpty() && m_mergeCorners.contains(cellKey(row, col)) ? m_centred : nullptr;
    if (!format) {
        const auto column = m_columns.constFind(col);
        if (column != m_columns.cend() && column->format > 0) {
            format = m_formats.at(column->format);
        }
    }
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), bytes.constData(), format), "text");
}

int CXlsxWriter::formatId(const QString &code)
{
    if (code.isEmpty() || !m_workbook) {
        return 0;
    }
    int &id = m_formatIds[code];
    if (id == 0) {
        if (m_formats.isEmpty()) {
            m_formats << nullptr;
        }
        lxw_format *format = workbook_add_format(m_workbook);
        format_set_num_format(format, code.toUtf8().constData());
        id = int(m_formats.size());
        m_formats << format;
    }
    return id;
}

void CXlsxWriter::writeNumber(int row, int col, double value, const QString &code)
{
    writeNumber(row, col, value, formatId(code));
}

void CXlsxWriter::writeNumber(int row, int col, double value, int formatId)
{
    if (col < 0 || col >= kMaxCols || !prepareRow(row)) {
        return;
    }
    lxw_format *format = formatId > 0 && formatId < m_formats.size() ? m_formats[formatId] : nullptr;
    check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format), "number");
}

CResult CXlsxWriter::finish()
{
    if (m_finished) {
        return CResult::failed(QStringLiteral("电子表格 %1 已经写完。").arg(QDir::toNativeSeparators(m_path)));
    }
    m_finished = true;
    if (!m_workbook) {
        return CResult::failed(m_error.isEmpty()
                                   ? QStringLiteral("电子表格 %1 没有打开。").arg(QDir::toNativeSeparators(m_path))
                                   : m_error);
    }
    if (m_sheet) {
        closeSheet();
    }
    const lxw_error closed = workbook_close(m_workbook); // frees the workbook whatever happens
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR) {
        check(closed, "save");
    }
    if (!m_error.isEmpty()) {
        m_temp.reset(); // removes the temporary file
        return CResult::failed(m_error);
    }
    const QString native = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
    // rename(2) replaces an older file of that name in one step
    if (std::rename(QFile::encodeName(m_temp->fileName()).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        m_temp.reset();
        return CResult::failed(QStringLiteral("无法保存电子表格 %1:%2").arg(native, reason));
    }
    m_temp->setAutoRemove(false);
    m_temp.reset();
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return CResult::done();
}
