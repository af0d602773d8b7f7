#include "CEntryChecks.h"

#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CLookups.h"
#include "CLooseValue.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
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
const char *const CEntryChecks::kForeignFeature = "第%1行分录的物料「%2」没有特征项「%3」: 特征项只能取该物料特征项类别中的项目!";
const char *const CEntryChecks::kForeignBatch = "第%1行分录的物料「%2」未启用批次管理, 不能有批号「%3」!";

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
                                     const QHash<QString, QObject *> &controls, const CStatementBuilder *known)
{
    struct Field
    {
        const CColumnDef *row;
        QString field;
        QVariant value;
        QString text;
    };
    QList<Field> fields;
    for (const CColumnDef &row : rows) {
        const QString field = row.field.trimmed();
        QObject *control = row.required ? controlOf(controls, field) : nullptr;
        if (!control) {
            continue;
        }
        const QMetaProperty user = control->metaObject()->userProperty();
        const QVariant value = user.isValid() ? user.read(control) : control->property("text");
        fields << Field{&row, field, value, value.toString().trimmed()};
    }
    try {
        // the names of every required lookup, looked up in one round trip; a lookup whose names are
        // no plain names is looked up alone below, which refuses it
        QStringList lookups;
        QVariantList names;
        QHash<int, int> columnOf;     // field -> its column of the lookups
        QHash<int, QString> lookedUp; // field -> its key, found by the save's statement builder
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const CColumnDef &row = *fields.at(i).row;
            const QString table = row.lookupTable.trimmed();
            const QString shown = row.lookupShownColumn.trimmed();
            const QString key = row.lookupKeyColumn.trimmed();
            if (!row.lookupValue || row.type == CColumnDef::Type::Date || fields.at(i).text.isEmpty() ||
                !CSqlQuote::isIdentifier(table) || !CSqlQuote::isIdentifier(shown) || !CSqlQuote::isIdentifier(key)) {
                continue;
            }
            if (const auto found = known ? known->lookedUpKey(row, fields.at(i).text) : std::nullopt) {
                lookedUp.insert(int(i), *found);
                continue;
            }
            columnOf.insert(int(i), int(lookups.size()));
            lookups << QStringLiteral("(select %1 from %2 where %3 = ? limit 1)").arg(key, table, shown);
            names << fields.at(i).text;
        }
        QStringList found;
        if (!lookups.isEmpty()) {
            CRecordset rs = db.query(QStringLiteral("select ") + lookups.join(QStringLiteral(",\n       ")), names,
                                     QStringLiteral("looking up a value"));
            for (int c = 0; c < lookups.size() && (c > 0 || rs.next()); ++c) {
                found << rs.text(c);
            }
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const Field &f = fields.at(i);
            const CColumnDef &row = *f.row;
            const QString caption = row.caption.trimmed();
            if (row.type == CColumnDef::Type::Date) {
                if (!isDate(f.value, f.text)) {
                    return CResult::refused(QString::fromUtf8(kBadDate), f.field);
                }
                continue;
            }
            if (row.lookupValue) {
                const auto column = columnOf.constFind(int(i));
                const QString key = f.text.isEmpty() ? QString()
                    : lookedUp.contains(int(i))      ? lookedUp.value(int(i))
                    : column != columnOf.cend()
                    ? found.value(column.value())
                    : CLookups(db).GetFieldValue(row.lookupTable.trimmed(), row.lookupShownColumn.trimmed(), f.text,
                                                 row.lookupKeyColumn.trimmed());
                if (key.isEmpty()) {
                    return CResult::refused(QString::fromUtf8(kInvalidOrEmpty).arg(caption), f.field);
                }
            } else if (f.text.isEmpty()) {
                return CResult::refused(QString::fromUtf8(kEmpty).arg(caption), f.field);
            }
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    return CResult::done();
}

QHash<QString, CEntryChecks::MaterialRules> CEntryChecks::materialRules(CDatabase &db, const QStringList &codes)
{
    QHash<QString, MaterialRules> rules;
    QJsonArray list;
    for (const QString &code : codes) {
        list.append(code);
    }
    // one query for all lines: a long document would otherwise wait on one round trip per line
    CRecordset rs = db.query(QStringLiteral("select lswlzd_wlbh, lswlzd_mblb, lswlzd_pcgl\n"
                                            "  from lswlzd\n"
                                            " where lswlzd_wlbh in (select jsonb_array_elements_text(?::jsonb))"),
                             {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))},
                             QStringLiteral("checking the materials"));
    while (rs.next()) {
        rules.insert(rs.text(0), MaterialRules{!rs.text(1).trimmed().isEmpty(), CLooseValue::flagSet(rs.value(2))});
    }
    return rules;
}

namespace {
QString pairKey(const QString &material, const QString &feature)
{
    return material + QLatin1Char('\x1f') + feature;
}
} // namespace

QSet<QString> CEntryChecks::carriedFeatures(CDatabase &db, const QList<QPair<QString, QString>> &pairs)
{
    QSet<QString> carried;
    if (pairs.isEmpty()) {
        return carried;
    }
    QStringList materials;
    QStringList features;
    for (const auto &[material, feature] : pairs) {
        materials << material;
        features << feature;
    }
    // an item of the material's own code table, named by its name or its code
    CRecordset rs = db.query(QStringLiteral("select p.m, p.f\n"
                                            "  from unnest(?::text[], ?::text[]) as p(m, f)\n"
                                            "  join lswlzd w on w.lswlzd_wlbh = p.m and w.lswlzd_mblb <> ''\n"
                                            " where exists (select 1 from lsmb\n"
                                            "                where lsmb_lbbh = w.lswlzd_mblb\n"
                                            "                  and (lsmb_mbmc = p.f or lsmb_mbbh = p.f))"),
                             {CDatabase::textArray(materials), CDatabase::textArray(features)},
                             QStringLiteral("checking the feature items"));
    while (rs.next()) {
        carried.insert(pairKey(rs.text(0), rs.text(1)));
    }
    return carried;
}

bool CEntryChecks::carries(const QSet<QString> &carried, const QString &material, const QString &feature)
{
    return carried.contains(pairKey(material, feature));
}

CEntryChecks::Foreign CEntryChecks::foreignValue(const MaterialRules &rules, const QString &feature,
                                                 bool featureCarried, const QString &batch)
{
    if (!feature.isEmpty() && !featureCarried) {
        return Foreign::Feature;
    }
    if (!batch.isEmpty() && !rules.batchManaged) {
        return Foreign::Batch;
    }
    return Foreign::None;
}

CResult CEntryChecks::batchAndFeature(CDatabase &db, QAbstractItemModel *grid, const QList<int> &rows,
                                      QModelIndex *culprit, int firstLine)
{
    const int materialCol = grid ? captionColumn(grid, QStringLiteral("物料编号")) : -1;
    QStringList codes;
    for (int r : rows) {
        const QString code = materialCol < 0 ? QString() : CStatementBuilder::cellText(grid, r, materialCol).trimmed();
        if (!code.isEmpty()) {
            codes << code;
        }
    }
    codes.removeDuplicates();
    QHash<QString, MaterialRules> rules;
    try {
        if (!codes.isEmpty()) {
            rules = materialRules(db, codes);
        }
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    return batchAndFeature(db, rules, grid, rows, culprit, firstLine);
}

CResult CEntryChecks::batchAndFeature(CDatabase &db, const QHash<QString, MaterialRules> &rules,
                                      QAbstractItemModel *grid, const QList<int> &rows, QModelIndex *culprit,
                                      int firstLine)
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
    // the feature items of all lines, checked against their materials' code tables at once
    QList<QPair<QString, QString>> pairs;
    for (int r : rows) {
        const QString code = text(r, materialCol);
        const QString feature = text(r, featureCol);
        if (!code.isEmpty() && !feature.isEmpty() && rules.value(code).needsFeature) {
            pairs.append({code, feature});
        }
    }
    QSet<QString> carried;
    try {
        carried = carriedFeatures(db, pairs);
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
    const auto refuse = [&](int r, int col, const QString &message, const QString &caption) {
        if (culprit) {
            *culprit = grid->index(r, col);
        }
        return CResult::refused(message, caption);
    };
    for (int r : rows) {
        const QString code = text(r, materialCol);
        // a material missing from the master data counts as batch-managed
        const MaterialRules m = code.isEmpty() ? MaterialRules{} : rules.value(code, MaterialRules{false, true});
        const QString feature = text(r, featureCol);
        const QString batch = text(r, batchCol);
        if (m.needsFeature && feature.isEmpty()) {
            return refuse(r, featureCol, QString::fromUtf8(kNeedsFeature), QStringLiteral("特征项"));
        }
        const QString line = QString::number(r - firstLine + 1);
        switch (foreignValue(m, feature, carries(carried, code, feature), batch)) {
        case Foreign::Feature:
            return refuse(r, featureCol, QString::fromUtf8(kForeignFeature).arg(line, code, feature),
                          QStringLiteral("特征项"));
        case Foreign::Batch:
            return refuse(r, batchCol, QString::fromUtf8(kForeignBatch).arg(line, code, batch), QStringLiteral("批号"));
        case Foreign::None:
            break;
        }
        if (m.batchManaged && batch.isEmpty()) {
            return refuse(r, batchCol, QString::fromUtf8(kNeedsBatch), QStringLiteral("批号"));
        }
    }
    return CResult::done();
}
