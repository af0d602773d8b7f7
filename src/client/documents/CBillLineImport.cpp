#include "CBillLineImport.h"

#include "CDatabase.h"
#include "CDecimal.h"
#include "CEntryChecks.h"
#include "CGridModel.h"
#include "CGridColumns.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CTextLimits.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString kEmptySheet = QStringLiteral("表格中没有数据:第1行应是列名,从第2行起是分录。");
const QString kNoKeyInGrid = QStringLiteral("当前单据没有“物料编号”列,不能从表格导入分录。");
const QString kNoKeyInSheet = QStringLiteral("表格第1行没有“物料编号”列,不能导入分录。");
const QString kNoMatch = QStringLiteral("表格第1行的列名与单据的列都对不上,没有可导入的内容。");
const QString kFaults = QStringLiteral("表格有以下问题,没有导入任何分录:\n%1");
const QString kNoCode = QStringLiteral("第%1行:没有物料编号");
const QString kNotNumber = QStringLiteral("第%1行:“%2”应是数字,却是“%3”");
const QString kUnknownCode = QStringLiteral("第%1行:物料编号“%2”不存在");
const QString kBadText = QStringLiteral("第%1行:“%2”%3");
const QString kUnknownValue = QStringLiteral("第%1行:%2“%3”不存在");
const QString kForeignFeature = QStringLiteral("第%1行:物料“%2”没有特征项“%3”");
const QString kForeignBatch = QStringLiteral("第%1行:物料“%2”未启用批次管理,不能有批号“%3”");
const QString kMore = QStringLiteral("……另有%1处问题");
constexpr int kListedFaults = 20;

// the line's own keys are the form's to give, never the file's
bool isOwnKey(const QString &caption)
{
    return caption.compare(QLatin1String("FID"), Qt::CaseInsensitive) == 0 || caption == QStringLiteral("分录号") ||
        caption == QStringLiteral("流水号");
}

// A column shown through its lookup (特征项: the code table's name) takes what the grid shows and
// the save checks; a sheet may name the entry by its code as well.
bool showsLookupName(const CColumnDef &c)
{
    return c.lookupValue && (c.inserted || c.updated) && !c.lookupTable.trimmed().isEmpty() &&
        !c.lookupShownColumn.trimmed().isEmpty() && !c.lookupKeyColumn.trimmed().isEmpty();
}

} // namespace

const QString CBillLineImport::kKeyCaption = QStringLiteral("物料编号");

CResultOf<QList<CBillLineImport::Line>> CBillLineImport::prepare(CDatabase &db, const QList<QStringList> &sheet,
                                                                 const QList<CColumnDef> &columns,
                                                                 const QString &lineTable)
{
    using Result = CResultOf<QList<Line>>;
    const auto gridColumn = [&columns](const QString &caption) -> const CColumnDef * {
        for (const CColumnDef &c : columns) {
            if (!c.header && c.caption.compare(caption, Qt::CaseInsensitive) == 0) {
                return &c;
            }
        }
        return nullptr;
    };
    const CColumnDef *key = gridColumn(kKeyCaption);
    if (!key) {
        return Result::refused(kNoKeyInGrid);
    }
    if (sheet.size() < 2) {
        return Result::refused(kEmptySheet);
    }

    // sheet column -> grid column
    QList<QPair<int, const CColumnDef *>> mapped;
    int keyAt = -1;
    const QStringList &captions = sheet.first();
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = captions.at(i).trimmed();
        if (caption.isEmpty() || isOwnKey(caption)) {
            continue;
        }
        if (const CColumnDef *c = gridColumn(caption)) {
            if (c == key) {
                keyAt = i;
            }
            mapped.append({i, c});
        }
    }
    if (mapped.isEmpty()) {
        return Result::refused(kNoMatch);
    }
    if (keyAt < 0) {
        return Result::refused(kNoKeyInSheet);
    }

    // the most characters of each text column a save writes as typed
    QHash<const CColumnDef *, int> limits;
    if (!lineTable.isEmpty()) {
        const CResult read = CResult::guarded([&]() {
            for (const auto &[i, c] : std::as_const(mapped)) {
                if (c->type == CColumnDef::Type::Text && !c->lookupValue && (c->inserted || c->updated)) {
                    limits.insert(c, CTextLimits::limit(db, lineTable, c->field));
                }
            }
            return CResult::done();
        });
        if (!read.ok) {
            return Result::failed(read.message);
        }
    }

    QList<QPair<int, QString>> faults; // sheet row, what is wrong there
    QList<Line> lines;
    QHash<QString, QList<int>> rowsOfCode;
    QStringList codes; // in sheet order, each once
    const QString totalsCaption = QString::fromUtf8(CGridColumns::kTotalsCaption);
    for (int r = 1; r < sheet.size(); ++r) {
        const QStringList &cells = sheet.at(r);
        const auto cellAt = [&cells](int i) { return i < cells.size() ? cells.at(i).trimmed() : QString(); };
        // the totals row that an export of the grid writes below the lines
        if (cellAt(0) == totalsCaption && cellAt(keyAt).isEmpty()) {
            continue;
        }
        Line line;
        line.sheetRow = r + 1;
        bool any = false;
        for (const auto &[i, c] : std::as_const(mapped)) {
            const QString text = cellAt(i);
            any = any || !text.isEmpty();
            if (const QString broken = CTextLimits::fault(text, limits.value(c, -1)); !broken.isEmpty()) {
                faults.append({line.sheetRow, kBadText.arg(line.sheetRow).arg(c->caption, broken)});
                continue;
            }
            if (!text.isEmpty() && c->isNumeric()) {
                bool ok = false;
                CDecimal::fromString(text, &ok);
                if (!ok) {
                    faults.append({line.sheetRow, kNotNumber.arg(line.sheetRow).arg(c->caption, text)});
                    continue;
                }
            }
            line.cells.append({c->order, text});
        }
        if (!any) {
            continue; // a blank row of the sheet is no line
        }
        const QString code = cellAt(keyAt);
        if (code.isEmpty()) {
            faults.append({line.sheetRow, kNoCode.arg(line.sheetRow)});
        } else if (!CTextLimits::hasNul(code)) { // named above; it could match no material

            if (!rowsOfCode.contains(code)) {
                codes.append(code);
            }
            rowsOfCode[code].append(line.sheetRow);
        }
        lines.append(line);
    }

    return Result::guarded([&]() -> Result {
        if (!codes.isEmpty()) {
            // every code of the sheet in one statement: the ones the book does not know
            CRecordset unknown =
                db.query(QStringLiteral("select c from unnest(?::text[]) as c\n"
                                        " where not exists (select 1 from lswlzd where lswlzd_wlbh = c)"),
                         {CDatabase::textArray(codes)}, QStringLiteral("checking the material codes"));
            while (unknown.next()) {
                const QString code = unknown.text(0);
                for (const int row : rowsOfCode.value(code)) {
                    faults.append({row, kUnknownCode.arg(row).arg(code)});
                }
            }
        }
        // a lookup column's value becomes the name the save takes: a name stays, a code turns into its name
        const auto mappedColumn = [&mapped](int order) -> const CColumnDef & {
            return *std::find_if(mapped.cbegin(), mapped.cend(), [order](const auto &m) {
                        return m.second->order == order;
                    })->second;
        };
        QHash<int, QStringList> values; // grid column -> its distinct values, in sheet order
        for (const Line &line : std::as_const(lines)) {
            for (const auto &[order, text] : line.cells) {
                if (!text.isEmpty() && showsLookupName(mappedColumn(order)) && !values[order].contains(text)) {
                    values[order].append(text);
                }
            }
        }
        QHash<QString, QString> names; // grid column and value -> name (none when unknown)
        const auto memo = [](int order, const QString &text) {
            return QString::number(order) + QLatin1Char('\x1f') + text;
        };
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // all of a column's values in one statement, each found by name first, then by code
            const CColumnDef &c = mappedColumn(it.key());
            const QString table = CSqlQuote::identifier(c.lookupTable.trimmed());
            const QString shown = CSqlQuote::identifier(c.lookupShownColumn.trimmed());
            const QString code = CSqlQuote::identifier(c.lookupKeyColumn.trimmed());
            const QString filter = c.lookupFilter.trimmed();
            CRecordset found = db.query(
                QStringLiteral("select u.qv_value,\n"
                               "       coalesce(nullif((select %2 from %1 where %2::text = u.qv_value %4 limit 1), ''),\n"
                               "                (select %2 from %1 where %3::text = u.qv_value %4 limit 1))\n"
                               "  from unnest(?::text[]) as u(qv_value)")
                    .arg(table, shown, code, filter),
                {CDatabase::textArray(it.value())}, QStringLiteral("looking up the values of %1").arg(c.caption));
            while (found.next()) {
                names.insert(memo(it.key(), found.text(0)), found.text(1));
            }
        }
        for (Line &line : lines) {
            for (auto &[order, text] : line.cells) {
                const CColumnDef &c = mappedColumn(order);
                if (text.isEmpty() || !showsLookupName(c)) {
                    continue;
                }
                const QString name = names.value(memo(order, text));
                if (name.isEmpty()) {
                    faults.append({line.sheetRow, kUnknownValue.arg(line.sheetRow).arg(c.caption.trimmed(), text)});
                } else {
                    text = name;
                }
            }
        }
        // a feature item or batch the line's material does not carry
        const CColumnDef *featureColumn = gridColumn(QStringLiteral("特征项"));
        const CColumnDef *batchColumn = gridColumn(QStringLiteral("批号"));
        if ((featureColumn || batchColumn) && !codes.isEmpty()) {
            const auto cellOf = [](const Line &line, const CColumnDef *c) {
                for (const auto &[order, text] : line.cells) {
                    if (c && order == c->order) {
                        return text;
                    }
                }
                return QString();
            };
            const auto keyOf = [&](const Line &line) { return cellOf(line, key).trimmed(); };
            const QHash<QString, CEntryChecks::MaterialRules> rules = CEntryChecks::materialRules(db, codes);
            QList<QPair<QString, QString>> pairs;
            for (const Line &line : std::as_const(lines)) {
                const QString feature = cellOf(line, featureColumn).trimmed();
                if (!feature.isEmpty() && rules.value(keyOf(line)).needsFeature) {
                    pairs.append({keyOf(line), feature});
                }
            }
            const QSet<QString> carried = CEntryChecks::carriedFeatures(db, pairs);
            for (const Line &line : std::as_const(lines)) {
                const QString code = keyOf(line);
                const QString feature = cellOf(line, featureColumn).trimmed();
                const QString batch = cellOf(line, batchColumn).trimmed();
                if (!rules.contains(code)) {
                    continue; // named as unknown above
                }
                switch (CEntryChecks::foreignValue(rules.value(code), feature,
                                                   CEntryChecks::carries(carried, code, feature), batch)) {
                case CEntryChecks::Foreign::Feature:
                    faults.append({line.sheetRow, kForeignFeature.arg(line.sheetRow).arg(code, feature)});
                    break;
                case CEntryChecks::Foreign::Batch:
                    faults.append({line.sheetRow, kForeignBatch.arg(line.sheetRow).arg(code, batch)});
                    break;
                case CEntryChecks::Foreign::None:
                    break;
                }
            }
        }
        if (!faults.isEmpty()) {
            // in sheet order, so the user can walk down the file
            std::stable_sort(faults.begin(), faults.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            QStringList listed;
            for (qsizetype i = 0; i < faults.size() && i < kListedFaults; ++i) {
                listed.append(faults.at(i).second);
            }
            if (faults.size() > kListedFaults) {
                listed.append(kMore.arg(faults.size() - kListedFaults));
            }
            return Result::refused(kFaults.arg(listed.join(u'\n')));
        }
        if (lines.isEmpty()) {
            return Result::refused(kEmptySheet);
        }
        return Result::done(lines);
    });
}

void CBillLineImport::clearLine(CGridModel &grid, int row)
{
    for (int col = qMax(1, grid.fixedCols()); col < grid.cols(); ++col) { // column 0 numbers the rows
        if (!isOwnKey(grid.text(grid.captionRow(), col).trimmed()) && !grid.text(row, col).isEmpty()) {
            grid.setText(row, col, QString());
        }
    }
}
