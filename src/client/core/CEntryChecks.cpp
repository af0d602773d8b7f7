#include "CEntryChecks.h"

#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CLookups.h"
#include "CLooseValue.h"
#include "CRecordset.h"
#include "CStatementBuilder.h"
#include "CTextLimits.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMetaProperty>
#include <QModelIndex>
#include <QObject>

namespace {
const char *const kInvalidOrEmpty = "%1 无效或为空";
const char *const kEmpty = "'%1' 不能为空";
const char *const kNeedsFeature = "启用特征项管理的物料请输入特征项信息!";
const char *const kNeedsBatch = "启用批次管理的物料请输入批次信息!";

QObject *controlOf(const QHash<QString, QObject *> &controls, const QString &field)
{
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

bool isDate(const QVariant &value, const QString &text)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        return value.toDate().isValid();
    }
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    const QLocale locale;
    return QDate::fromString(t, QStringLiteral("yyyy-M-d")).isValid() ||
        QDate::fromString(t, QStringLiteral("yyyyMMdd")).isValid() ||
        locale.toDate(t, QLocale::ShortFormat).isValid() || locale.toDate(t, QLocale::LongFormat).isValid();
}

// The text a save writes for a row, as the statement builders make it; false for numbers and flags.
bool writtenText(const CColumnDef &row, const QString &shown, QString *text)
{
    if (!row.inserted && !row.updated) {
        return false;
    }
    if (row.lookupValue || row.type == CColumnDef::Type::Text) {
        *text = shown.trimmed();
        return true;
    }
    if (row.type == CColumnDef::Type::Date) {
        *text = shown.trimmed().remove(QLatin1Char('.'));
        return true;
    }
    return false;
}

int textLimit(CDatabase &db, const QString &table, const CColumnDef &row)
{
    return row.lookupValue ? -1 : CTextLimits::limit(db, table, row.field);
}

int captionColumn(const QAbstractItemModel *grid, const QString &caption)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->headerData(c, Qt::Horizontal).toString().trimmed().compare(caption, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}
} // namespace

const char *const CEntryChecks::kBadDate = "日期格式不正确!";
const char *const CEntryChecks::kNoKeyColumns = "无法定位关键字段,请与软件供应商联系。";
const char *const CEntryChecks::kLineText = "第%1行分录的%2";

CResult CEntryChecks::texts(CDatabase &db, const QString &table, const QList<CColumnDef> &rows,
                            const QHash<QString, QObject *> &controls)
{
    try {
        for (const CColumnDef &row : rows) {
            const QObject *control = controlOf(controls, row.field.trimmed());
            QString text;
            if (!control || !writtenText(row, CControlValue::text(control), &text)) {
                continue;
            }
            const QString refusal =
                CTextLimits::fault(row.caption, text, CTextLimits::hasNul(text) ? -1 : textLimit(db, table, row));
            if (!refusal.isEmpty()) {
                return CResult::refused(refusal, row.field.trimmed());
            }
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    return CResult::done();
}

namespace {
// The first text of the row that breaks the rules; limits, when given, keeps each column's limit
QString textFault(CDatabase &db, const QString &table, const QList<CColumnDef> &rows, const QAbstractItemModel *grid,
                  int row, const CColumnDef **culprit, QHash<const CColumnDef *, int> *limits)
{
    for (const CColumnDef &def : rows) {
        QString text;
        if (!writtenText(def, CStatementBuilder::cellText(grid, row, def.order), &text)) {
            continue;
        }
        int limit = -1;
        if (!CTextLimits::hasNul(text)) {
            // a column's limit, found once for all the lines of a save
            const auto known = limits ? limits->constFind(&def) : QHash<const CColumnDef *, int>::const_iterator();
            if (limits && known != limits->cend()) {
                limit = known.value();
            } else {
                limit = textLimit(db, table, def);
                if (limits) {
                    limits->insert(&def, limit);
                }
            }
        }
        const QString refusal = CTextLimits::fault(def.caption, text, limit);
        if (!refusal.isEmpty()) {
            if (culprit) {
                *culprit = &def;
            }
            return refusal;
        }
    }
    return QString();
}
} // namespace

QString CEntryChecks::rowTextFault(CDatabase &db, const QString &table, const QList<CColumnDef> &rows,
                                   const QAbstractItemModel *grid, int row, const CColumnDef **culprit)
{
    return textFault(db, table, rows, grid, row, culprit, nullptr);
}

CResult CEntryChecks::lineTexts(CDatabase &db, const QString &table, const QList<CColumnDef> &rows,
                                const QAbstractItemModel *grid, const QList<int> &lines, int firstLine,
                                QModelIndex *culprit)
{
    if (!grid) {
        return CResult::done();
    }
    try {
        QHash<const CColumnDef *, int> limits;
        for (int r : lines) {
            const CColumnDef *at = nullptr;
            const QString refusal = textFault(db, table, rows, grid, r, &at, &limits);
            if (!refusal.isEmpty()) {
                if (culprit) {
                    *culprit = grid->index(r, at->order);
                }
                return CResult::refused(QString::fromUtf8(kLineText).arg(r - firstLine + 1).arg(refusal),
                                        at->caption.trimmed());
            }
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    return CResult::done();
}

CResult CEntryChecks::requiredFields(CDatabase &db, const QList<CColumnDef> &rows,
                                     const QHash<QString, QObject *> &controls)
{
    try {
        for (const CColumnDef &row : rows) {
            if (!row.required) {
                continue;
            }
            const QString field = row.field.trimmed();
            QObject *control = controlOf(controls, field);
            if (!control) {
                continue;
            }
            const QString caption = row.caption.trimmed();
            const QMetaProperty user = control->metaObject()->userProperty();
            const QVariant value = user.isValid() ? user.read(control) : control->property("text");
            const QString text = value.toString().trimmed();
            if (row.type == CColumnDef::Type::Date) {
                if (!isDate(value, text)) {
                    return CResult::refused(QString::fromUtf8(kBadDate), field);
                }
                continue;
            }
            if (row.lookupValue) {
                const QString found = text.isEmpty()
                    ? QString()
                    : CLookups(db).GetFieldValue(row.lookupTable.trimmed(), row.lookupShownColumn.trimmed(), text,
                                                 row.lookupKeyColumn.trimmed());
                if (found.isEmpty()) {
                    return CResult::refused(QString::fromUtf8(kInvalidOrEmpty).arg(caption), field);
                }
            } else if (text.isEmpty()) {
                return CResult::refused(QString::fromUtf8(kEmpty).arg(caption), field);
            }
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    return CResult::done();
}

CResult CEntryChecks::batchAndFeature(CDatabase &db, QAbstractItemModel *grid, const QList<int> &rows,
                                      QModelIndex *culprit)
{
    if (!grid) {
        return CResult::failed(QString::fromUtf8(kNoKeyColumns));
    }
    const int materialCol = captionColumn(grid, QStringLiteral("物料编号"));
    const int featureCol = captionColumn(grid, QStringLiteral("特征项"));
    const int batchCol = captionColumn(grid, QStringLiteral("批号"));
    if (materialCol < 0 || featureCol < 0 || batchCol < 0) {
        return CResult::failed(QString::fromUtf8(kNoKeyColumns));
    }
    const auto text = [&](int r, int c) { return CStatementBuilder::cellText(grid, r, c).trimmed(); };

    struct Material
    {
        bool needsFeature = false;
        bool batchManaged = false;
    };
    QHash<QString, Material> materials;
    QJsonArray codes;
    for (int r : rows) {
        const QString code = text(r, materialCol);
        if (!code.isEmpty() && !materials.contains(code)) {
            // a material missing from the master data counts as batch-managed
            materials.insert(code, Material{false, true});
            codes.append(code);
        }
    }
    try {
        // one query for all lines: a long document would otherwise wait on one round trip per line
        CRecordset rs = db.query(QStringLiteral("select lswlzd_wlbh, lswlzd_mblb, lswlzd_pcgl\n"
                                                "  from lswlzd\n"
                                                " where lswlzd_wlbh in (select jsonb_array_elements_text(?::jsonb))"),
                                 {QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact))},
                                 QStringLiteral("checking batches and features"));
        while (rs.next()) {
            materials.insert(rs.text(0), Material{!rs.text(1).trimmed().isEmpty(), CLooseValue::flagSet(rs.value(2))});
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    for (int r : rows) {
        const Material m = materials.value(text(r, materialCol));
        if (m.needsFeature && text(r, featureCol).isEmpty()) {
            if (culprit) {
                *culprit = grid->index(r, featureCol);
            }
            return CResult::refused(QString::fromUtf8(kNeedsFeature), QStringLiteral("特征项"));
        }
        if (!m.batchManaged) {
            grid->setData(grid->index(r, batchCol), QString());
        } else if (text(r, batchCol).isEmpty()) {
            if (culprit) {
                *culprit = grid->index(r, batchCol);
            }
            return CResult::refused(QString::fromUtf8(kNeedsBatch), QStringLiteral("批号"));
        }
    }
    return CResult::done();
}
