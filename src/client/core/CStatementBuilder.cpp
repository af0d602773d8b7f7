#include "CStatementBuilder.h"

#include "CColumnDictionary.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridModel.h"
#include "CLookups.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QAbstractItemModel>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
const char *const kNoFields = "%1 没有可用的字段定义";
const char *const kNoField = "%1 的列 %2 没有字段名";
const char *const kNoTable = "%1 既不是单据类型也不是基础资料列表,找不到它的数据表";
const char *const kNoInsert = "表 %1 没有要新增的字段";
const char *const kNoUpdate = "表 %1 没有要更新的字段";
const char *const kNoKey = "表 %1 没有主键字段,无法更新";
const char *const kEmptyKey = "%1 为空,无法更新";
const char *const kBadKey = "%1 的值 \"%2\" 不是有效的整数";
const char *const kBadNumber = "%1 的值 \"%2\" 不是有效的数值";
const char *const kNoGrid = "没有表格";
const char *const kStep = "building a statement";
bool isPlainName(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(text).hasMatch();
}

QString id(const QString &name)
{
    return CSqlQuote::identifier(name.trimmed());
}

QString alias(const CColumnDef &row)
{
    return QStringLiteral(" as ") + CSqlQuote::quoted(row.caption.trimmed());
}

QString qualifier(const CColumnDef &row)
{
    const QString a = row.joinAlias.trimmed();
    return a.isEmpty() ? QString() : id(a) + QLatin1Char('.');
}

bool showsJoinedLookup(const CColumnDef &row)
{
    return row.lookupValue && !row.joinLookup.trimmed().isEmpty();
}

QString negated(const QString &expression)
{
    return (isPlainName(expression) ? expression : QLatin1Char('(') + expression + QLatin1Char(')')) +
        QStringLiteral("*-1");
}

QString trimmedRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) {
        --n;
    }
    return text.left(n);
}

QObject *findControl(const QHash<QString, QObject *> &controls, const QString &field)
{
    const QString name = field.trimmed();
    const auto exact = controls.constFind(name);
    if (exact != controls.constEnd()) {
        return exact.value();
    }
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        if (it.key().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

[[noreturn]] void refuse(const QString &message)
{
    throw CDbError(message, {}, QString::fromLatin1(kStep));
}

// Values as one array literal, to bind as one value: NULL for what binds as NULL, every other
// value quoted as its text.
QString arrayOf(const QVariantList &values)
{
    QString out(QLatin1Char('{'));
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += QLatin1Char(',');
        }
        const QVariant &v = values.at(i);
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull())) {
            out += QStringLiteral("NULL");
            continue;
        }
        QString text = v.toString();
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + text + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

// Which columns of a table hold text, and the type of each, learnt from the catalog once per
// connection and table.
class CColumnTypes
{
public:
    static CColumnTypes &shared()
    {
        static CColumnTypes s_types;
        return s_types;
    }

    bool isText(CDatabase &db, const QString &table, const QString &column)
    {
        // a column the catalog does not know is left to the server, which will name it
        return !tableOf(db, table).nonText.contains(column.trimmed().toLower());
    }

    // The name of its type as a cast takes it ("numeric", "varchar"); text for a column the catalog
    // does not know, which the server then names.
    QString typeName(CDatabase &db, const QString &table, const QString &column)
    {
        return tableOf(db, table).types.value(column.trimmed().toLower(), QStringLiteral("text"));
    }

private:
    struct Table
    {
        QSet<QString> nonText;
        QHash<QString, QString> types;
    };

    Table tableOf(CDatabase &db, const QString &table)
    {
        const QString key = QString::number(db.session()) + QLatin1Char('/') + table.trimmed().toLower();
        QMutexLocker lock(&m_mutex);
        auto it = m_tables.find(key);
        if (it == m_tables.end()) {
            if (m_tables.size() > 256) {
                m_tables.clear();
            }
            Table t;
            CRecordset rs = db.query(QStringLiteral("select column_name, data_type, udt_name\n"
                                                    "  from information_schema.columns\n"
                                                    " where table_schema = current_schema() and table_name = lower(?)"),
                                     {table.trimmed()}, QStringLiteral("reading the column types"));
            while (rs.next()) {
                const QString column = rs.text(0).toLower();
                const QString type = rs.text(1);
                if (type != QLatin1String("character varying") && type != QLatin1String("character") &&
                    type != QLatin1String("text")) {
                    t.nonText.insert(column);
                }
                t.types.insert(column, rs.text(2));
            }
            it = m_tables.insert(key, t);
        }
        return it.value();
    }

    QMutex m_mutex;
    QHash<QString, Table> m_tables;
};
} // namespace

CStatementBuilder::CStatementBuilder(CDatabase &db, const Decimals &decimals)
    : m_db(db)
    , m_decimals(decimals)
{
}

// ---------------------------------------------------------------- reading

QList<CColumnDef> CStatementBuilder::dictionaryRows(const QString &table, const QString &condition)
{
    QList<CColumnDef> rows = CColumnDictionary::shared().columns(m_db, table);
    if (condition.trimmed().isEmpty()) {
        return rows;
    }
    // the condition is the callers' own text on the columns of the view: let the server apply it
    QSet<QPair<bool, int>> chosen;
    CRecordset rs = m_db.query(QStringLiteral("select 表头, 顺序 from v_tbcolumn where 表名 = ? ") + condition, {table},
                               QString::fromLatin1(kStep));
    while (rs.next()) {
        chosen.insert({rs.value(0).toInt() != 0, rs.value(1).toInt()});
    }
    rows.removeIf([&](const CColumnDef &row) { return !chosen.contains({row.header, row.order}); });
    return rows;
}

QString CStatementBuilder::joinedShown(const CColumnDef &row) const
{
    const QString shown = qualifier(row) + id(row.lookupShownColumn);
    if (!m_codeWithoutName.contains(row.caption.trimmed())) {
        return shown;
    }
    return QStringLiteral("coalesce(%1::text,%2::text)").arg(shown, fieldExpression(row, false));
}

QString CStatementBuilder::fieldExpression(const CColumnDef &row, bool useLookupKey) const
{
    const QString source = (useLookupKey && row.lookupValue ? row.lookupKeyColumn : row.field).trimmed();
    if (source.isEmpty()) {
        refuse(QString::fromUtf8(kNoField).arg(row.table, row.caption));
    }
    // a plain name must be a column name; anything else is an expression the dictionary wrote
    return isPlainName(source) ? CSqlQuote::identifier(source) : source;
}

QString CStatementBuilder::cellText(const QAbstractItemModel *grid, int row, int column)
{
    if (!grid || row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount()) {
        return QString();
    }
    const QModelIndex index = grid->index(row, column);
    // a grid model shows formatted numbers; the stored text is the value
    if (qobject_cast<const CGridModel *>(grid)) {
        return grid->data(index, CGridModel::TextRole).toString();
    }
    return grid->data(index, Qt::EditRole).toString();
}

// ---------------------------------------------------------------- selects

QString CStatementBuilder::selectList(const QString &table, const QString &condition, bool useLookupKey, bool negate)
{
    QList<CColumnDef> rows = dictionaryRows(table, condition);
    // header fields first, each part in 顺序 order
    std::stable_sort(rows.begin(), rows.end(), [](const CColumnDef &a, const CColumnDef &b) {
        return a.header != b.header ? a.header : a.order < b.order;
    });
    QStringList items;
    for (const CColumnDef &row : std::as_const(rows)) {
        const QString bucket = row.bucket.trimmed();
        if (!bucket.isEmpty()) {
            items << QStringLiteral("sum(case ff_bs when %1 then %2 else 0 end)")
                         .arg(CSqlQuote::literal(bucket), fieldExpression(row, useLookupKey)) +
                    alias(row);
        } else if (useLookupKey && showsJoinedLookup(row)) {
            items << joinedShown(row) + alias(row);
        } else {
            // without the lookup key an alias qualifies the field's own column
            const QString expression = (useLookupKey ? QString() : qualifier(row)) + fieldExpression(row, useLookupKey);
            items << (negate && row.isNegatedOnReversal() ? negated(expression) : expression) + alias(row);
        }
    }
    if (items.isEmpty()) {
        refuse(QString::fromUtf8(kNoFields).arg(table));
    }
    return items.join(QLatin1Char(','));
}

QString CStatementBuilder::shownExpression(const CColumnDef &row) const
{
    return showsJoinedLookup(row) ? joinedShown(row) : fieldExpression(row, true);
}

QString CStatementBuilder::selectListByOrder(const QString &table, const QString &condition, bool useLookupKey)
{
    QList<CColumnDef> rows = dictionaryRows(table, condition);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CColumnDef &a, const CColumnDef &b) { return a.order < b.order; });
    QStringList items;
    for (const CColumnDef &row : std::as_const(rows)) {
        if (!row.bucket.trimmed().isEmpty()) {
            continue;
        }
        if (!useLookupKey) {
            items << qualifier(row) + fieldExpression(row, false);
        } else if (showsJoinedLookup(row)) {
            items << joinedShown(row);
        } else {
            items << fieldExpression(row, true);
        }
    }
    if (items.isEmpty()) {
        refuse(QString::fromUtf8(kNoFields).arg(table));
    }
    return items.join(QLatin1Char(','));
}

QString CStatementBuilder::joinSelect(const QString &name)
{
    const QString from = baseTables(name);
    // joins without a table to join to are no FROM text
    if (from.isEmpty()) {
        refuse(QString::fromUtf8(kNoTable).arg(name));
    }
    return from + lookupJoins(name);
}

QString CStatementBuilder::baseTables(const QString &name)
{
    QString from;
    {
        CRecordset rs = m_db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable, iobdzd_hvkey, iobdzd_fvkey\n"
                                                  "  from iobdzd\n"
                                                  " where iobdzd_mc = ?"),
                                   {name}, QString::fromLatin1(kStep));
        if (rs.next() && !rs.text(0).trimmed().isEmpty()) {
            from = id(rs.text(0));
            if (!rs.text(1).trimmed().isEmpty()) {
                from += QStringLiteral(" left join %1 on %2=%3").arg(id(rs.text(1)), id(rs.text(2)), id(rs.text(3)));
            }
        }
    }
    if (from.isEmpty()) {
        const QString list =
            CLookups(m_db).GetFieldValueWhere(QStringLiteral("iojcbdzd"), QStringLiteral("iojcbdzd_mc"), name,
                                              QStringLiteral("iojcbdzd_table"), QStringLiteral("order by iojcbdzd_bh"));
        if (!list.trimmed().isEmpty()) {
            from = id(list);
        }
    }
    return from;
}

QString CStatementBuilder::lookupJoins(const QString &name, const QString &field)
{
    const QString only = field.trimmed();
    QList<CColumnDef> rows =
        CColumnDictionary::shared().columns(m_db, name, CColumnDictionary::Part::All, [&only](const CColumnDef &row) {
            return !row.joinLookup.trimmed().isEmpty() &&
                (only.isEmpty() || row.field.trimmed().compare(only, Qt::CaseInsensitive) == 0);
        });
    // the grid's fields first, as the forms have always joined them
    std::stable_sort(rows.begin(), rows.end(), [](const CColumnDef &a, const CColumnDef &b) {
        return a.header != b.header ? b.header : a.order < b.order;
    });
    QString joins;
    for (const CColumnDef &row : std::as_const(rows)) {
        const QString table = id(row.lookupTable);
        const QString key = id(row.lookupKeyColumn);
        const QString field = fieldExpression(row, false);
        const QString a = row.joinAlias.trimmed();
        if (a.isEmpty()) {
            joins += QStringLiteral(" left join %1 on %2=%3").arg(table, field, key);
        } else {
            joins += QStringLiteral(" left join %1 as %2 on %3=%2.%4").arg(table, id(a), field, key);
        }
    }
    return joins;
}

QString CStatementBuilder::blankRowSelect(const QString &table)
{
    const QList<CColumnDef> rows = CColumnDictionary::shared().columns(m_db, table, CColumnDictionary::Part::Grid);
    QStringList items;
    for (const CColumnDef &row : rows) {
        switch (row.type) {
        case CColumnDef::Type::Text:
        case CColumnDef::Type::Date:
            items << QStringLiteral("''") + alias(row);
            break;
        case CColumnDef::Type::Check:
            // flags are smallint: a boolean would give the structure the wrong type
            items << QStringLiteral("0::smallint") + alias(row);
            break;
        default:
            items << QStringLiteral("0.000000") + alias(row);
            break;
        }
    }
    if (items.isEmpty()) {
        refuse(QString::fromUtf8(kNoFields).arg(table));
    }
    return items.join(QLatin1Char(','));
}

CSqlStatement CStatementBuilder::reportNameSelect(const QString &reportName,
                                                  const QHash<QString, QObject *> &fieldControls)
{
    const QList<CColumnDef> rows =
        CColumnDictionary::shared().columns(m_db, reportName, CColumnDictionary::Part::Header);
    CSqlStatement s;
    QStringList items{QStringLiteral("?::text as ") + CSqlQuote::quoted(QStringLiteral("报表名称"))};
    s.values << reportName;
    for (const CColumnDef &row : rows) {
        const QObject *control = findControl(fieldControls, row.field);
        if (!control) {
            continue;
        }
        items << QStringLiteral("?::text") + alias(row);
        s.values << trimmedRight(CControlValue::text(control));
    }
    s.sql = QStringLiteral("select ") + items.join(QStringLiteral(", "));
    return s;
}

// ---------------------------------------------------------------- values

QString CStatementBuilder::lookupMemo(const CColumnDef &row, const QString &shown)
{
    return row.lookupTable.trimmed().toLower() + QLatin1Char('\x1f') + row.lookupShownColumn.trimmed() +
        QLatin1Char('\x1f') + row.lookupKeyColumn.trimmed() + QLatin1Char('\x1f') +
        (row.header ? QString() : row.lookupFilter.trimmed()) + QLatin1Char('\x1f') + shown;
}

std::optional<QString> CStatementBuilder::lookedUpKey(const CColumnDef &row, const QString &shown) const
{
    const auto it = m_lookupKeys.constFind(lookupMemo(row, shown));
    return it == m_lookupKeys.cend() ? std::nullopt : std::optional<QString>(it.value());
}

QString CStatementBuilder::lookupKey(const CColumnDef &row, const QString &shown)
{
    if (shown.isEmpty()) {
        return QString();
    }
    // the lines of one save repeat their lookup values: one query per value and builder
    const QString memo = lookupMemo(row, shown);
    const auto it = m_lookupKeys.constFind(memo);
    if (it != m_lookupKeys.cend()) {
        return it.value();
    }
    // A line's lookup applies its filter: one name may stand in two categories of a table (the
    // money lines' accounts and items). Header fields are found by name alone, as their checks find them.
    const QString key =
        CLookups(m_db).GetFieldValueWhere(row.lookupTable.trimmed(), row.lookupShownColumn.trimmed(), shown,
                                          row.lookupKeyColumn.trimmed(), row.header ? QString() : row.lookupFilter);
    m_lookupKeys.insert(memo, key);
    return key;
}

void CStatementBuilder::findHeaderKeys(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                       const QList<CColumnDef> &rows, bool forUpdate)
{
    // The header's lookup fields, each looked up as lookupKey does, in one round trip. A lookup
    // whose names are no plain names is left to lookupKey, which refuses it.
    QStringList lookups;
    QVariantList values;
    QStringList memos;
    for (const CColumnDef &row : rows) {
        const QObject *control = findControl(fieldControls, row.field);
        if (!row.lookupValue || !row.header || !control || row.key || !(forUpdate ? row.updated : row.inserted)) {
            continue;
        }
        const QString shown = CControlValue::text(control).trimmed();
        const QString lookupTable = row.lookupTable.trimmed();
        const QString shownColumn = row.lookupShownColumn.trimmed();
        const QString keyColumn = row.lookupKeyColumn.trimmed();
        const QString memo = lookupMemo(row, shown);
        if (shown.isEmpty() || m_lookupKeys.contains(memo) || memos.contains(memo) ||
            !CSqlQuote::isIdentifier(lookupTable) || !CSqlQuote::isIdentifier(shownColumn) ||
            !CSqlQuote::isIdentifier(keyColumn)) {
            continue;
        }
        lookups << QStringLiteral("(select %1 from %2 where %3 = ? limit 1)").arg(keyColumn, lookupTable, shownColumn);
        values << shown;
        memos << memo;
    }
    if (lookups.size() < 2) {
        return;
    }
    CRecordset rs = m_db.query(QStringLiteral("select ") + lookups.join(QStringLiteral(",\n       ")), values,
                               QStringLiteral("looking up the values of %1").arg(table));
    if (rs.next()) {
        for (qsizetype i = 0; i < memos.size(); ++i) {
            m_lookupKeys.insert(memos.at(i), rs.text(int(i)));
        }
    }
}

CDecimal CStatementBuilder::number(const CColumnDef &row, const QString &text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return CDecimal();
    }
    bool ok = false;
    const CDecimal value = CDecimal::fromString(t, &ok);
    if (!ok) {
        refuse(QString::fromUtf8(kBadNumber).arg(row.caption.trimmed(), text));
    }
    return value;
}

QVariant CStatementBuilder::rounded(const CColumnDef &row, const CDecimal &value) const
{
    const int places = row.decimals(m_decimals.auxQuantity, m_decimals.quantity, m_decimals.price);
    // a plain number (N) keeps every decimal: conversion factors must not lose digits
    return places < 0 ? value.toString() : value.rounded(places).toString(places);
}

bool CStatementBuilder::isTextColumn(const QString &table, const QString &column)
{
    return CColumnTypes::shared().isText(m_db, table, column);
}

QString CStatementBuilder::arrayType(const QString &table, const QString &column)
{
    // the catalog's own name of a built-in type; anything else is left to the server as text
    const QString type = CColumnTypes::shared().typeName(m_db, table, column);
    return (isPlainName(type) ? type : QStringLiteral("text")) + QStringLiteral("[]");
}

QVariant CStatementBuilder::textValue(const QString &table, const QString &column, const QString &text)
{
    if (text.isEmpty()) {
        // a null QString would bind as NULL: an empty text is ''
        return isTextColumn(table, column) ? QVariant(QStringLiteral("")) : QVariant();
    }
    return text;
}

QVariant CStatementBuilder::controlValue(const QString &table, const CColumnDef &row, const QObject *control)
{
    const QString text = CControlValue::text(control);
    if (row.lookupValue) {
        return textValue(table, row.field, lookupKey(row, text.trimmed()));
    }
    switch (row.type) {
    case CColumnDef::Type::Text:
        return textValue(table, row.field, text.trimmed());
    case CColumnDef::Type::Date: {
        QString digits = text.trimmed();
        digits.remove(QLatin1Char('.'));
        // an empty date shows as 0000.00.00: it stays empty
        if (!digits.isEmpty() && digits.count(QLatin1Char('0')) == digits.size()) {
            digits.clear();
        }
        return textValue(table, row.field, digits);
    }
    case CColumnDef::Type::Check:
        return CControlValue::isChecked(control) ? 1 : 0;
    default:
        return rounded(row, number(row, text));
    }
}

QVariant CStatementBuilder::cellValue(const QString &table, const CColumnDef &row, const QString &cell, bool forUpdate)
{
    return cellValue(cellRule(table, row), cell, forUpdate);
}

CStatementBuilder::CellRule CStatementBuilder::cellRule(const QString &table, const CColumnDef &row)
{
    CellRule rule;
    rule.row = &row;
    rule.table = table;
    rule.numeric = !row.lookupValue && row.isNumeric();
    rule.textColumn = isTextColumn(table, row.field);
    return rule;
}

QVariant CStatementBuilder::cellValue(const CellRule &rule, const QString &cell, bool forUpdate)
{
    const CColumnDef &row = *rule.row;
    // a null QString would bind as NULL: an empty text is '' where the column holds text
    const auto text = [&](const QString &t) {
        return t.isEmpty() ? (rule.textColumn ? QVariant(QStringLiteral("")) : QVariant()) : QVariant(t);
    };
    if (row.lookupValue) {
        return text(lookupKey(row, cell.trimmed()));
    }
    if (rule.numeric) {
        return rounded(row, CGridModel::leadingValue(cell));
    }
    switch (row.type) {
    case CColumnDef::Type::Check: {
        // an empty check cell is unchecked; checked is any non-zero number
        bool ok = false;
        const CDecimal v = CGridModel::leadingValue(cell, &ok);
        return ok && !v.isZero() ? 1 : 0;
    }
    case CColumnDef::Type::Date: {
        QString digits = cell.trimmed();
        digits.remove(QLatin1Char('.'));
        if (digits.isEmpty() && !forUpdate) {
            return 0;
        }
        return text(digits);
    }
    default:
        // a new line keeps the text's leading blanks; trailing ones (and the blank written for
        // an empty value) go
        return text(forUpdate ? cell.trimmed() : trimmedRight(cell));
    }
}

QVariant CStatementBuilder::keyValue(const QString &table, const CColumnDef &row, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        refuse(QString::fromUtf8(kEmptyKey).arg(row.caption.trimmed()));
    }
    if (isTextColumn(table, row.field)) {
        return t;
    }
    bool ok = false;
    const qlonglong key = t.toLongLong(&ok);
    if (!ok) {
        refuse(QString::fromUtf8(kBadKey).arg(row.caption.trimmed(), t));
    }
    return key;
}

// ---------------------------------------------------------------- statements

CSqlStatement CStatementBuilder::insertStatement(const QString &table, const QList<Item> &items) const
{
    if (items.isEmpty()) {
        refuse(QString::fromUtf8(kNoInsert).arg(table));
    }
    CSqlStatement s;
    QStringList columns;
    QStringList marks;
    for (const Item &item : items) {
        columns << item.column;
        marks << QStringLiteral("?");
        s.values << item.value;
    }
    s.sql = QStringLiteral("insert into %1 (%2)\nvalues (%3)")
                .arg(id(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return s;
}

CSqlStatement CStatementBuilder::updateStatement(const QString &table, const QList<Item> &items,
                                                 const CColumnDef *keyRow, const QVariant &keyValue) const
{
    if (!keyRow) {
        refuse(QString::fromUtf8(kNoKey).arg(table));
    }
    if (items.isEmpty()) {
        refuse(QString::fromUtf8(kNoUpdate).arg(table));
    }
    CSqlStatement s;
    QStringList assignments;
    for (const Item &item : items) {
        assignments << item.column + QStringLiteral(" = ?");
        s.values << item.value;
    }
    s.values << keyValue;
    s.sql = QStringLiteral("update %1\nset %2\nwhere %3 = ?")
                .arg(id(table), assignments.join(QStringLiteral(", ")), id(keyRow->field));
    return s;
}

CSqlStatement CStatementBuilder::insertFromControls(const QString &table,
                                                    const QHash<QString, QObject *> &fieldControls,
                                                    const QList<CColumnDef> &rows)
{
    id(table);
    findHeaderKeys(table, fieldControls, rows, false);
    QList<Item> items;
    for (const CColumnDef &row : rows) {
        if (!row.inserted) {
            continue;
        }
        // a field the form does not show is left to the column's default
        const QObject *control = findControl(fieldControls, row.field);
        if (!control) {
            continue;
        }
        items << Item{id(row.field), controlValue(table, row, control)};
    }
    return insertStatement(table, items);
}

CSqlStatement CStatementBuilder::updateFromControls(const QString &table,
                                                    const QHash<QString, QObject *> &fieldControls,
                                                    const QList<CColumnDef> &rows)
{
    id(table);
    findHeaderKeys(table, fieldControls, rows, true);
    QList<Item> items;
    const CColumnDef *keyRow = nullptr;
    QString keyText;
    for (const CColumnDef &row : rows) {
        const QObject *control = findControl(fieldControls, row.field);
        if (row.key) {
            keyRow = &row; // the last key row counts
            keyText = control ? CControlValue::text(control) : QString();
            continue;
        }
        if (!row.updated || !control) {
            continue;
        }
        items << Item{id(row.field), controlValue(table, row, control)};
    }
    if (!keyRow) {
        refuse(QString::fromUtf8(kNoKey).arg(table));
    }
    return updateStatement(table, items, keyRow, keyValue(table, *keyRow, keyText));
}

CSqlStatement CStatementBuilder::insertFromGridRow(const QList<CColumnDef> &rows, const QString &table, int row,
                                                   const QAbstractItemModel *grid)
{
    if (!grid) {
        refuse(QString::fromUtf8(kNoGrid));
    }
    id(table);
    QList<Item> items;
    for (const CColumnDef &def : rows) {
        if (!def.inserted) {
            continue;
        }
        items << Item{id(def.field), cellValue(table, def, cellText(grid, row, def.order), false)};
    }
    return insertStatement(table, items);
}

CSqlStatement CStatementBuilder::updateFromGridRow(const QString &table, const QList<CColumnDef> &rows, int row,
                                                   const QAbstractItemModel *grid)
{
    if (!grid) {
        refuse(QString::fromUtf8(kNoGrid));
    }
    id(table);
    QList<Item> items;
    const CColumnDef *keyRow = nullptr;
    QString keyText;
    for (const CColumnDef &def : rows) {
        if (def.key) {
            keyRow = &def;
            keyText = cellText(grid, row, def.order);
            continue;
        }
        if (!def.updated) {
            continue;
        }
        items << Item{id(def.field), cellValue(table, def, cellText(grid, row, def.order), true)};
    }
    if (!keyRow) {
        refuse(QString::fromUtf8(kNoKey).arg(table));
    }
    return updateStatement(table, items, keyRow, keyValue(table, *keyRow, keyText));
}

CSqlStatement CStatementBuilder::insertFromGridRows(const QList<CColumnDef> &rows, const QString &table,
                                                    const QList<int> &gridRows, const QAbstractItemModel *grid)
{
    if (!grid) {
        refuse(QString::fromUtf8(kNoGrid));
    }
    id(table);
    CSqlStatement s;
    QStringList columns;
    QStringList arrays;
    QStringList names;
    for (const CColumnDef &def : rows) {
        if (!def.inserted) {
            continue;
        }
        QVariantList values;
        values.reserve(gridRows.size());
        const CellRule rule = cellRule(table, def);
        for (int row : gridRows) {
            values << cellValue(rule, cellText(grid, row, def.order), false);
        }
        columns << id(def.field);
        arrays << QStringLiteral("?::") + arrayType(table, def.field);
        names << QStringLiteral("v.qv_%1").arg(columns.size());
        s.values << arrayOf(values);
    }
    if (columns.isEmpty()) {
        refuse(QString::fromUtf8(kNoInsert).arg(table));
    }
    QStringList aliases = names;
    aliases.replaceInStrings(QStringLiteral("v."), QString());
    s.sql = QStringLiteral("insert into %1 (%2)\nselect %3\n  from unnest(%4) with ordinality as v(%5, qv_n)\n"
                           " order by v.qv_n")
                .arg(id(table), columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")),
                     arrays.join(QStringLiteral(", ")), aliases.join(QStringLiteral(", ")));
    return s;
}

CSqlStatement CStatementBuilder::updateFromGridRows(const QString &table, const QList<CColumnDef> &rows,
                                                    const QList<int> &gridRows, const QAbstractItemModel *grid,
                                                    const QString &condition, const QVariantList &conditionValues)
{
    if (!grid) {
        refuse(QString::fromUtf8(kNoGrid));
    }
    id(table);
    CSqlStatement s;
    QStringList assignments;
    QStringList arrays;
    QStringList aliases;
    const CColumnDef *keyRow = nullptr;
    for (const CColumnDef &def : rows) {
        if (def.key) {
            keyRow = &def;
            continue;
        }
        if (!def.updated) {
            continue;
        }
        QVariantList values;
        values.reserve(gridRows.size());
        const CellRule rule = cellRule(table, def);
        for (int row : gridRows) {
            values << cellValue(rule, cellText(grid, row, def.order), true);
        }
        const QString alias = QStringLiteral("qv_%1").arg(aliases.size() + 1);
        assignments << id(def.field) + QStringLiteral(" = v.") + alias;
        arrays << QStringLiteral("?::") + arrayType(table, def.field);
        aliases << alias;
        s.values << arrayOf(values);
    }
    if (!keyRow) {
        refuse(QString::fromUtf8(kNoKey).arg(table));
    }
    if (assignments.isEmpty()) {
        refuse(QString::fromUtf8(kNoUpdate).arg(table));
    }
    QVariantList keys;
    for (int row : gridRows) {
        keys << keyValue(table, *keyRow, cellText(grid, row, keyRow->order));
    }
    arrays << QStringLiteral("?::") + arrayType(table, keyRow->field);
    s.values << arrayOf(keys);
    s.values << conditionValues;
    s.sql = QStringLiteral("update %1 as t\n   set %2\n  from unnest(%3) with ordinality as v(%4, qv_key, qv_n)\n"
                           " where t.%5 = v.qv_key %6\nreturning v.qv_n")
                .arg(id(table), assignments.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                     aliases.join(QStringLiteral(", ")), id(keyRow->field), condition);
    return s;
}
