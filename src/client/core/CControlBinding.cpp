#include "CControlBinding.h"

#include "CControlFieldTable.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridModel.h"
#include "CLooseValue.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QRegularExpression>

namespace {
const char *const kEmptyDate = "0000.00.00";

// Values bind as typed; a null QString would bind as NULL and match nothing.
QString bindable(const QString &text)
{
    static const QRegularExpression trailingBlanks(QStringLiteral("\\s+$"));
    QString t = text;
    t.remove(trailingBlanks);
    return t.isNull() ? QStringLiteral("") : t;
}

// The name as the server stores an unquoted one: only ASCII letters fold to lower case.
QString foldedName(const QString &name)
{
    QString folded = name.trimmed();
    for (QChar &c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = c.toLower();
        }
    }
    return folded;
}

[[noreturn]] void refuseName(const QString &name)
{
    throw CDbError(QStringLiteral("无效的名称: %1").arg(name), QStringLiteral("42602"));
}

// Names of the older data model (base_cust, 客户id) are no plain identifiers: such a name is written
// quoted once the catalog holds it, so no text from a table row is ever taken on trust.
QString confirmedTable(CDatabase &db, const QString &name)
{
    if (CSqlQuote::isIdentifier(name)) {
        return name;
    }
    const QString quoted = CSqlQuote::quoted(foldedName(name));
    if (!db.scalar(QStringLiteral("select to_regclass(?) is not null"), {quoted},
                   QStringLiteral("checking the name of a table"))
             .toBool()) {
        refuseName(name);
    }
    return quoted;
}

QString confirmedColumn(CDatabase &db, const QString &table, const QString &name)
{
    if (CSqlQuote::isIdentifier(name)) {
        return name;
    }
    const bool known =
        db.scalar(QStringLiteral("select exists (\n"
                                 "    select 1\n"
                                 "    from information_schema.columns\n"
                                 "    where table_schema = any (current_schemas(false))\n"
                                 "      and table_name = ?\n"
                                 "      and column_name = ?)"),
                  {foldedName(table), foldedName(name)}, QStringLiteral("checking the name of a column"))
            .toBool();
    if (!known) {
        refuseName(name);
    }
    return CSqlQuote::quoted(foldedName(name));
}

void mapChildren(const QObject *parent, CControlBinding::FieldMap &fields, int *bound)
{
    for (QObject *child : parent->children()) {
        const QString field = CControlFieldTable::fieldName(CControlValue::controlId(child));
        if (field.isEmpty()) {
            mapChildren(child, fields, bound);
            continue;
        }
        // one entry per field whatever the case it is spelt in: the later control wins
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key().compare(field, Qt::CaseInsensitive) == 0 && it.key() != field) {
                fields.erase(it);
                break;
            }
        }
        fields.insert(field, child);
        ++*bound;
    }
}

const CColumnDef *rowOfCaption(const QList<CColumnDef> &rows, const QString &caption,
                               const CControlBinding::FieldMap &fields)
{
    const CColumnDef *first = nullptr;
    for (const CColumnDef &row : rows) {
        if (row.caption.trimmed().compare(caption, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // a header and its lines may share a caption (流水号): the one with a control is meant
        if (CControlBinding::controlOf(fields, row.field.trimmed())) {
            return &row;
        }
        if (!first) {
            first = &row;
        }
    }
    return first;
}
} // namespace

int CControlBinding::MapControlsToFields(const QObject *parent, FieldMap &fields)
{
    int bound = 0;
    if (parent) {
        mapChildren(parent, fields, &bound);
    }
    return bound;
}

QObject *CControlBinding::controlOf(const FieldMap &fields, const QString &field)
{
    if (field.isEmpty()) {
        return nullptr;
    }
    if (QObject *control = fields.value(field)) {
        return control;
    }
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value();
        }
    }
    return nullptr;
}

bool CControlBinding::LoadRecordToControls(CDatabase &db, const QString &sql, const QVariantList &values,
                                           const FieldMap &fields, const QList<CColumnDef> &rows)
{
    CRecordset rs = db.query(sql, values, QStringLiteral("loading a record into the form"));
    if (!rs.next()) {
        return false;
    }
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const CColumnDef *row = rowOfCaption(rows, rs.fieldName(i).trimmed(), fields);
        if (!row) {
            continue;
        }
        QObject *control = controlOf(fields, row->field.trimmed());
        if (!control) {
            continue;
        }
        switch (row->type) {
        case CColumnDef::Type::Date:
            CControlValue::setText(control, dottedDate(rs.value(i)));
            break;
        case CColumnDef::Type::Check:
            CControlValue::setText(control,
                                   CLooseValue::flagSet(rs.value(i)) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        default:
            CControlValue::setText(control, rs.text(i));
            break;
        }
    }
    return true;
}

void CControlBinding::ResetControlsByMetadata(const QList<CColumnDef> &rows, const FieldMap &fields, CGridModel *grid,
                                              const QDate &bookDate)
{
    for (const CColumnDef &row : rows) {
        if (!row.clearedOnNew) {
            continue;
        }
        QObject *control = controlOf(fields, row.field.trimmed());
        if (!control) {
            continue;
        }
        switch (row.type) {
        case CColumnDef::Type::Date:
            CControlValue::setText(control, dottedDate(bookDate));
            break;
        case CColumnDef::Type::Check:
            CControlValue::setChecked(control, false);
            break;
        default:
            CControlValue::setText(control, QString());
            break;
        }
    }
    if (!grid) {
        return;
    }
    const bool redraw = grid->redraw();
    grid->setRedraw(false);
    const int totals = grid->totalsRow();
    for (int r = 1; r < grid->rows(); ++r) {
        if (r == totals) {
            continue;
        }
        for (int c = 1; c < grid->cols(); ++c) {
            grid->setText(r, c, QString());
        }
    }
    if (totals >= 0) {
        grid->recomputeTotals();
    }
    if (grid->rows() > 1) {
        grid->setRow(1);
    }
    grid->setRedraw(redraw);
}

QString CControlBinding::ExpandFieldPlaceholders(const FieldMap &fields, const QString &text)
{
    // Which names expand: "@", a name and a blank, searched from the start; an "@" in front of
    // the whole text ends the search at once, so such a text stays as it is.
    QHash<QString, QString> expanded; // name -> its literal
    for (qsizetype pos = 0;;) {
        const qsizetype at = text.indexOf(QLatin1Char('@'), pos);
        if (at <= 0) {
            break;
        }
        pos = at + 1;
        const qsizetype blank = text.indexOf(QLatin1Char(' '), at + 1);
        if (blank < 0) {
            continue;
        }
        const QString name = text.mid(at + 1, blank - at - 1);
        if (expanded.contains(name)) {
            continue;
        }
        if (QObject *control = controlOf(fields, name)) {
            expanded.insert(name, CSqlQuote::literal(CControlValue::text(control)));
        }
    }
    if (expanded.isEmpty()) {
        return text;
    }
    // One pass over the original text, so a value that itself holds "@..." is never expanded. A
    // placeholder inside an SQL literal ('@F ', or '@F %') gives the value with its apostrophes
    // doubled, one outside any literal gives the whole literal: either way the value stays data.
    QString out;
    out.reserve(text.size());
    bool inLiteral = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('@') && i > 0) {
            const qsizetype blank = text.indexOf(QLatin1Char(' '), i + 1);
            const auto it = blank < 0 ? expanded.cend() : expanded.constFind(text.mid(i + 1, blank - i - 1));
            if (it != expanded.cend()) {
                out += inLiteral ? it.value().mid(1, it.value().size() - 2) : it.value();
                i = blank + 1;
                continue;
            }
        }
        if (ch == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
        }
        out += ch;
        ++i;
    }
    return out;
}

bool CControlBinding::LookupKeyByCode(CDatabase &db, const QString &table, QString *value)
{
    CRecordset def = db.query(QStringLiteral("select iojcbdzd_table, iojcbdzd_vkey, iojcbdzd_byzd\n"
                                             "from iojcbdzd\n"
                                             "where upper(iojcbdzd_table) = upper(?)\n"
                                             "order by iojcbdzd_bh\n"
                                             "limit 1"),
                              {bindable(table)}, QStringLiteral("reading the lookup of a table"));
    if (!def.next()) {
        return false;
    }
    const QString sql =
        QStringLiteral("select %1\nfrom %2\nwhere %3 = ?\nlimit 1")
            .arg(CSqlQuote::identifier(def.text(1).trimmed()), CSqlQuote::identifier(def.text(0).trimmed()),
                 CSqlQuote::identifier(def.text(2).trimmed()));
    CRecordset rs = db.query(sql, {bindable(*value)}, QStringLiteral("finding the key of a lookup value"));
    *value = rs.next() ? rs.text(0) : QString();
    return true;
}

bool CControlBinding::GetDisplayValue(CDatabase &db, const QString &field, QString *value)
{
    return translateThroughView(db, field, value, true);
}

bool CControlBinding::GetStoredValue(CDatabase &db, const QString &field, QString *value)
{
    return translateThroughView(db, field, value, false);
}

bool CControlBinding::translateThroughView(CDatabase &db, const QString &field, QString *value, bool toDisplay)
{
    if (!db.scalar(QStringLiteral("select to_regclass('v_fieldshow') is not null")).toBool()) {
        return false;
    }
    CRecordset def = db.query(QStringLiteral("select field, sourcetable, substd\n"
                                             "from v_fieldshow\n"
                                             "where 字段名 = ?\n"
                                             "limit 1"),
                              {bindable(field)}, QStringLiteral("reading how a field is shown"));
    if (!def.next()) {
        return false;
    }
    const QString tableName = def.text(1).trimmed();
    const QString table = confirmedTable(db, tableName);
    const QString stored = confirmedColumn(db, tableName, def.text(0).trimmed());
    const QString shown = confirmedColumn(db, tableName, def.text(2).trimmed());
    const QString sql = QStringLiteral("select %1\nfrom %2\nwhere %3 = ?\nlimit 1")
                            .arg(toDisplay ? shown : stored, table, toDisplay ? stored : shown);
    CRecordset rs = db.query(sql, {bindable(*value)}, QStringLiteral("translating a field's value"));
    *value = rs.next() ? rs.text(0) : QString();
    return true;
}

int CControlBinding::captionColumn(const QAbstractItemModel *grid, const QString &caption)
{
    if (!grid) {
        return -1;
    }
    const QString wanted = caption.trimmed();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                .toString()
                .trimmed()
                .compare(wanted, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}

QString CControlBinding::dottedDate(const QVariant &value)
{
    if (value.isNull()) {
        return QString::fromLatin1(kEmptyDate);
    }
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        return dottedDate(value.toDate());
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        return QString::fromLatin1(kEmptyDate);
    }
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    if (!eightDigits.match(text).hasMatch()) {
        return text; // not a business date: shown as stored rather than cut up
    }
    return text.left(4) + QLatin1Char('.') + text.mid(4, 2) + QLatin1Char('.') + text.mid(6);
}

QString CControlBinding::dottedDate(const QDate &date)
{
    if (!date.isValid()) {
        return QString::fromLatin1(kEmptyDate);
    }
    return QString::asprintf("%04d.%02d.%02d", date.year(), date.month(), date.day());
}
