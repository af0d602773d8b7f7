#include "CGridColumns.h"

#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CPrompts.h"

#include <QRegularExpression>

namespace {
const char *const kSaveStep = "saving the column widths";
const char *const kSaveWidth = "update sys_tbcolumn set 列宽 = ? where 表名 = ? and 表头 = 0 and 顺序 = ?";
const char *const kNoFlag = "列表 %1 的显示字段 %2 不存在";
const char *const kBillCaption = "单据号";
const char *const kCaptionTotalWords[] = {"数量", "金额", "单价", "辅数"};
constexpr int kNumberColumnWidth = 500; // twips
constexpr int kCentred = 4;

struct Flag
{
    const char *column;
    bool CColumnDef::*member;
};
const Flag kFlags[] = {
    {"显示", &CColumnDef::shown},        {"冲销", &CColumnDef::reversalColumn}, {"参照", &CColumnDef::referenceColumn},
    {"筛选", &CColumnDef::filterable},   {"合计", &CColumnDef::summed},         {"合并", &CColumnDef::merged},
    {"不控", &CColumnDef::fixedColumn},  {"只读", &CColumnDef::readOnly},       {"必填", &CColumnDef::required},
    {"新增", &CColumnDef::inserted},     {"更新", &CColumnDef::updated},        {"主键", &CColumnDef::key},
    {"置空", &CColumnDef::clearedOnNew}, {"切换", &CColumnDef::lookupValue},    {"表头", &CColumnDef::header},
};
} // namespace

const QColor CGridColumns::kTotalsBack = QColor(59, 105, 167);
const QColor CGridColumns::kTotalsFore = QColor(255, 255, 255);
const char *const CGridColumns::kTotalsCaption = "合计";
const QColor CGridColumns::kListCaptionBack = QColor(174, 198, 230);

void CGridColumns::PaintFixedRows(CGridModel *grid, const QColor &colour)
{
    for (int r = 0; r < grid->fixedRows(); ++r) {
        for (int c = 0; c < grid->cols(); ++c) {
            grid->setCellBackColor(r, c, colour);
        }
    }
}

CGridColumns::CGridColumns(CDatabase &db)
    : m_db(db)
{
}

// ---------------------------------------------------------------- column set-up

QString CGridColumns::numberFormat(int decimals)
{
    QString format = QStringLiteral("#");
    if (decimals >= 1) {
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('#'));
    }
    return format;
}

QString CGridColumns::formatOf(const QString &typeCode, const Decimals &decimals)
{
    const QString code = typeCode.trimmed();
    if (code == QLatin1String("NF")) {
        return numberFormat(decimals.auxQuantity);
    }
    if (code == QLatin1String("NZ")) {
        return numberFormat(decimals.quantity);
    }
    if (code == QLatin1String("ND")) {
        return numberFormat(decimals.price);
    }
    if (code == QLatin1String("NJ")) {
        return QStringLiteral("#.##");
    }
    if (code == QLatin1String("NB")) {
        return QStringLiteral("#.##%");
    }
    return QString();
}

QString CGridColumns::reportFormat(const QString &format)
{
    static const QRegularExpression dropping(QStringLiteral("^#(\\.#+)?%?$"));
    if (!dropping.match(format).hasMatch()) {
        return format;
    }
    QString fixed = format;
    fixed.replace(QLatin1Char('#'), QLatin1Char('0'));
    return QStringLiteral("#,##") + fixed;
}

QString CGridColumns::reportFormatOf(const QString &typeCode, const Decimals &decimals)
{
    return reportFormat(formatOf(typeCode, decimals));
}

void CGridColumns::UseReportFormats(CGridModel *grid)
{
    for (int c = 0; grid && c < grid->cols(); ++c) {
        grid->setColFormat(c, reportFormat(grid->colFormat(c)));
    }
}

QString CGridColumns::typeOfCaption(const QString &caption)
{
    static const struct
    {
        const char *word;
        const char *code;
    } words[] = {{"辅数", "NF"}, {"数量", "NZ"}, {"单价", "ND"}, {"均价", "ND"}, {"金额", "NJ"}};
    const QString c = caption.trimmed();
    for (const auto &w : words) {
        if (c.endsWith(QString::fromUtf8(w.word))) {
            return QString::fromLatin1(w.code);
        }
    }
    return QString();
}

int CGridColumns::dataTypeOf(const QString &typeCode)
{
    CColumnDef::Type type;
    if (!CColumnDef::typeFromCode(typeCode, &type)) {
        return CGridModel::TypeText;
    }
    switch (type) {
    case CColumnDef::Type::Check:
        return CGridModel::TypeBoolean;
    case CColumnDef::Type::Date:
        return CGridModel::TypeDate;
    case CColumnDef::Type::Text:
        return CGridModel::TypeText;
    case CColumnDef::Type::Number:
    case CColumnDef::Type::AuxQuantity:
    case CColumnDef::Type::Quantity:
    case CColumnDef::Type::Price:
    case CColumnDef::Type::Amount:
    case CColumnDef::Type::Percent:
        break;
    }
    return CGridModel::TypeDecimal;
}

bool CGridColumns::flagOf(const CColumnDef &row, const QString &column, bool *known)
{
    const QString name = column.trimmed().isEmpty() ? QStringLiteral("显示") : column.trimmed();
    for (const Flag &f : kFlags) {
        if (name == QString::fromUtf8(f.column)) {
            if (known) {
                *known = true;
            }
            return row.*(f.member);
        }
    }
    if (known) {
        *known = false;
    }
    return false;
}

void CGridColumns::applyColumn(CGridModel *grid, const CColumnDef &row, bool visible, const Decimals &decimals)
{
    const int c = row.order;
    if (c < 0 || c >= grid->cols()) {
        return;
    }
    grid->setColWidth(c, row.width);
    grid->setColHidden(c, !visible);
    // a caption over both rows of a two-row caption stays merged
    grid->setMergeCol(c, row.merged || (grid->mergeCells() == CGridModel::MergeFixedOnly && grid->mergeCol(c)));
    grid->setColAlignment(c, static_cast<int>(row.alignment));
    grid->setFixedAlignment(c, kCentred);
    const QString code = CColumnDef::codeOf(row.type);
    grid->setColFormat(c, formatOf(code, decimals));
    grid->setColDataType(c, dataTypeOf(code));
    grid->setColReadOnly(c, row.readOnly);
}

bool CGridColumns::SetupGridColumns(const QString &name, CGridModel *grid, int mode, const QString &visibilityField,
                                    const Decimals &decimals)
{
    if (!grid) {
        return false;
    }
    CColumnDictionary::Part part = CColumnDictionary::Part::Grid;
    if (mode == HeaderRows) {
        part = CColumnDictionary::Part::Header;
    } else if (mode == AllRows) {
        part = CColumnDictionary::Part::All;
    }
    QList<CColumnDef> rows;
    try {
        rows = CColumnDictionary::shared().columns(m_db, name, part);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText());
        return false;
    }
    bool known = true;
    if (!rows.isEmpty()) {
        flagOf(rows.first(), visibilityField, &known);
    }
    if (!known) {
        CPrompts::instance().error(QString::fromUtf8(kNoFlag).arg(name, visibilityField));
        return false;
    }
    for (const CColumnDef &row : std::as_const(rows)) {
        applyColumn(grid, row, flagOf(row, visibilityField), decimals);
    }
    grid->setMergeCol(0, true);
    return true;
}

// ---------------------------------------------------------------- totals

void CGridColumns::finishTotals(CGridModel *grid)
{
    const int totals = grid->totalsRow();
    if (totals >= 0 && grid->rows() > 1) {
        grid->setRowHeight(totals, CGridModel::kTotalsRowHeight);
    }
}

void CGridColumns::AddTotalsRow(const QList<CColumnDef> &rows, CGridModel *grid)
{
    if (!grid) {
        return;
    }
    const QString caption = QString::fromUtf8(kTotalsCaption);
    for (const CColumnDef &row : rows) {
        if (row.summed && row.order >= 0 && row.order < grid->cols()) {
            grid->addTotal(row.order, kTotalsBack, kTotalsFore, caption);
        }
    }
    finishTotals(grid);
}

bool CGridColumns::AddTotalsByMetadata(const QString &name, CGridModel *grid)
{
    if (!grid) {
        return false;
    }
    try {
        // header fields are no grid columns: their 顺序 would name an unrelated column
        AddTotalsRow(CColumnDictionary::shared().columns(m_db, name, CColumnDictionary::Part::Grid,
                                                         [](const CColumnDef &row) { return row.summed; }),
                     grid);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText());
        return false;
    }
    return true;
}

void CGridColumns::AddCaptionTotalsRow(CGridModel *grid)
{
    if (!grid || grid->captionRow() < 0) {
        return;
    }
    const QString caption = QString::fromUtf8(kTotalsCaption);
    for (int c = 0; c < grid->cols(); ++c) {
        const QString text = grid->text(grid->captionRow(), c);
        for (const char *word : kCaptionTotalWords) {
            if (text.contains(QString::fromUtf8(word))) {
                grid->addTotal(c, kTotalsBack, kTotalsFore, caption);
                break;
            }
        }
    }
    finishTotals(grid);
}

// ---------------------------------------------------------------- rows

void CGridColumns::NumberGridRows(CGridModel *grid)
{
    if (!grid) {
        return;
    }
    const QString totals = QString::fromUtf8(kTotalsCaption);
    int counter = 1;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r, ++counter) {
        if (r == grid->totalsRow() || grid->text(r, 0) == totals) {
            continue;
        }
        grid->setText(r, 0, QString::number(counter));
    }
    grid->setColWidth(0, kNumberColumnWidth);
}

int CGridColumns::FindGridColumn(const CGridModel *grid, const QString &caption)
{
    return grid ? grid->findCol(caption) : -1;
}

int CGridColumns::InsertRowBeforeLast(CGridModel *grid)
{
    if (!grid) {
        return -1;
    }
    const int n = grid->rows();
    const int at = qMax(n - 1, grid->fixedRows());
    grid->addItem(QString(), at);
    grid->setText(at, 0, QString::number(at));
    grid->setRow(at);
    return at;
}

void CGridColumns::setRowsHidden(CGridModel *grid, const QString &caption, const QString &value, bool hidden)
{
    const int c = FindGridColumn(grid, caption);
    if (c < 0) {
        return;
    }
    for (int r = 1; r < grid->rows(); ++r) {
        if (grid->text(r, c) == value) {
            grid->setRowHidden(r, hidden);
        }
    }
}

void CGridColumns::HideRowsWhere(CGridModel *grid, const QString &caption, const QString &value)
{
    setRowsHidden(grid, caption, value, true);
}

void CGridColumns::ShowRowsWhere(CGridModel *grid, const QString &caption, const QString &value)
{
    setRowsHidden(grid, caption, value, false);
}

void CGridColumns::AutoSizeGridColumns(CGridModel *grid)
{
    if (grid) {
        CGridFill::autoSize(grid, 1, grid->cols() - 1);
    }
}

int CGridColumns::FindFirstRowOfBill(const CGridModel *grid)
{
    const int c = FindGridColumn(grid, QString::fromUtf8(kBillCaption));
    if (c < 0) {
        return -1;
    }
    const int r = grid->row();
    if (r < 1 || r < grid->fixedRows() || r == grid->totalsRow() || r >= grid->rows()) {
        return -1;
    }
    const QString bill = grid->text(r, c);
    if (bill.isEmpty()) {
        return -1;
    }
    return grid->findRow(bill, qMax(1, grid->fixedRows()), c, false, true);
}

// ---------------------------------------------------------------- width saving

bool CGridColumns::SaveColumnWidth(const QString &name, CGridModel *grid)
{
    if (!grid) {
        return false;
    }
    bool ok = true;
    for (int c = 1; c < grid->cols(); ++c) {
        try {
            m_db.execute(QString::fromUtf8(kSaveWidth), {grid->colWidth(c), name, c}, QString::fromLatin1(kSaveStep));
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText());
            ok = false;
            break;
        }
    }
    CColumnDictionary::shared().invalidate(m_db);
    return ok;
}
