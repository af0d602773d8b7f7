#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CStatementBuilder.h"
#include "CTestBook.h"

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>

// Every logical table of a new book's dictionary, through the statement builders: its select list
// with the FROM text, its blank row, and the insert and update of its header and its lines all run
// on a fresh book. A dictionary row that names a wrong column, type or lookup fails here.
class tst_BookStatements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void theBookHasLogicalTables();
    void everyLogicalTableRuns_data();
    void everyLogicalTableRuns();

private:
    struct Source
    {
        QString from;        // "" when the fields come from a working table of a report
        QString headerTable; // where the header fields are written
        QString lineTable;   // where the grid fields are written
    };
    Source sourceOf(const QString &name, const QList<CColumnDef> &rows, CStatementBuilder &builder);
    QString prefixTable(const QList<CColumnDef> &rows);
    QString sampleText(const CColumnDef &row, bool grid);
    QString existingKey(const QString &table, const CColumnDef &key);
    bool relationExists(const QString &relation);

    CTestBook m_book;
};

void tst_BookStatements::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookstatements"));
}

void tst_BookStatements::cleanupTestCase()
{
    m_book.drop();
}

bool tst_BookStatements::relationExists(const QString &relation)
{
    return !m_book.db().scalar(QStringLiteral("select to_regclass(lower(?))"), {relation}).isNull();
}

// The table most of the plain field names <TABLE>_<FIELD> belong to; "" when it does not exist
// (report fields FF_ and filter fields F_ belong to none).
QString tst_BookStatements::prefixTable(const QList<CColumnDef> &rows)
{
    static const QRegularExpression columnName(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)_[A-Za-z0-9_]+$"));
    QHash<QString, int> counts;
    for (const CColumnDef &row : rows) {
        const QRegularExpressionMatch m = columnName.match(row.field.trimmed());
        if (m.hasMatch()) {
            ++counts[m.captured(1).toUpper()];
        }
    }
    QString best;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (best.isEmpty() || it.value() > counts.value(best)) {
            best = it.key();
        }
    }
    if (best == QLatin1String("F") || best == QLatin1String("FF") || best.isEmpty() || !relationExists(best)) {
        return QString();
    }
    return best;
}

tst_BookStatements::Source tst_BookStatements::sourceOf(const QString &name, const QList<CColumnDef> &rows,
                                                        CStatementBuilder &builder)
{
    // a query list or a source picker reads the tables of its document type
    static const QRegularExpression derived(QStringLiteral("^(?:参照|冲销)?(.+?)(?:查询)?$"));
    const QRegularExpressionMatch m = derived.match(name);
    CDatabase &db = m_book.db();
    for (const QString &candidate : {name, m.captured(1)}) {
        CRecordset rs = db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable from iobdzd "
                                                "where iobdzd_mc = ? and iobdzd_htable <> ''"),
                                 {candidate});
        if (rs.next()) {
            return {builder.baseTables(candidate) + builder.lookupJoins(name), rs.text(0), rs.text(1)};
        }
    }
    const QString list = builder.baseTables(name);
    if (!list.isEmpty()) {
        return {list + builder.lookupJoins(name), list, list};
    }
    QList<CColumnDef> header;
    QList<CColumnDef> lines;
    for (const CColumnDef &row : rows) {
        (row.header ? header : lines) << row;
    }
    const QString table = prefixTable(rows);
    // a list over a document's header and lines without a type of its own (its caller joins them)
    static const QRegularExpression headerOrLine(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)([12])_[A-Za-z0-9_]+$"));
    QSet<QString> parts;
    QString stem;
    for (const CColumnDef &row : rows) {
        const QRegularExpressionMatch m = headerOrLine.match(row.field.trimmed());
        if (m.hasMatch() && (stem.isEmpty() || stem == m.captured(1).toUpper())) {
            stem = m.captured(1).toUpper();
            parts.insert(m.captured(2));
        }
    }
    if (parts.size() == 2 && relationExists(stem + QLatin1Char('1')) && relationExists(stem + QLatin1Char('2'))) {
        return {QStringLiteral("%1 left join %2 on %1_LSBH=%2_LSBH").arg(stem + QLatin1Char('1'), stem + QLatin1Char('2')) +
                    builder.lookupJoins(name),
                prefixTable(header), prefixTable(lines)};
    }
    return {table.isEmpty() ? QString() : table + builder.lookupJoins(name), prefixTable(header), prefixTable(lines)};
}

QString tst_BookStatements::existingKey(const QString &table, const CColumnDef &key)
{
    if (!relationExists(table)) {
        return QString();
    }
    const QVariant v =
        m_book.db().scalar(QStringLiteral("select %1 from %2 limit 1").arg(key.field.trimmed(), table.trimmed()));
    return v.isValid() ? CRecordset::toText(v) : QString();
}

// A value each kind of field takes: a lookup's first display value, a date, or "1".
QString tst_BookStatements::sampleText(const CColumnDef &row, bool grid)
{
    CDatabase &db = m_book.db();
    if (row.lookupValue) {
        if (!relationExists(row.lookupTable)) {
            return QString();
        }
        const QVariant v = db.scalar(QStringLiteral("select %1 from %2 limit 1")
                                         .arg(row.lookupShownColumn.trimmed(), row.lookupTable.trimmed()));
        return v.isValid() ? CRecordset::toText(v) : QString();
    }
    switch (row.type) {
    case CColumnDef::Type::Date:
        return grid ? QStringLiteral("20240115") : QStringLiteral("2024.01.15");
    default:
        // a flag, a number, and a text that a text, integer or numeric column takes alike
        return QStringLiteral("1");
    }
}

void tst_BookStatements::theBookHasLogicalTables()
{
    QVERIFY(m_book.db().scalar(QStringLiteral("select count(distinct 表名) from sys_tbcolumn")).toInt() > 0);
}

void tst_BookStatements::everyLogicalTableRuns_data()
{
    QTest::addColumn<QString>("name");
    if (!CTestBook::haveServer()) {
        return;
    }
    CRecordset rs = m_book.db().query(QStringLiteral("select distinct 表名 from sys_tbcolumn order by 1"));
    while (rs.next()) {
        QTest::newRow(rs.text(0).toUtf8().constData()) << rs.text(0);
    }
}

void tst_BookStatements::everyLogicalTableRuns()
{
    QFETCH(QString, name);
    CDatabase &db = m_book.db();
    CStatementBuilder builder(db, {2, 3, 4});
    QStringList faults;
    // each step in a savepoint of its own: a failed one is undone and the next still runs
    const auto step = [&](const QString &what, const std::function<void()> &work) {
        try {
            CDbTransaction savepoint(db);
            work();
            savepoint.commit();
        } catch (const CDbError &e) {
            faults << what + QStringLiteral(": ") + e.userText();
        }
    };
    const auto runStatement = [&](const CSqlStatement &s) {
        try {
            db.execute(s.sql, s.values);
        } catch (const CDbError &e) {
            throw CDbError(e.userText() + QStringLiteral("\n    ") + s.sql, e.sqlState());
        }
    };
    const auto runQuery = [&](const QString &sql) {
        try {
            db.query(sql);
        } catch (const CDbError &e) {
            throw CDbError(e.userText() + QStringLiteral("\n    ") + sql, e.sqlState());
        }
    };

    db.begin();
    QList<CColumnDef> rows;
    step(QStringLiteral("dictionary"), [&] { rows = CColumnDictionary::shared().columns(db, name); });
    Source source;
    step(QStringLiteral("FROM"), [&] { source = sourceOf(name, rows, builder); });
    bool buckets = false;
    bool aliases = false;
    bool reversal = false;
    bool lines = false;
    for (const CColumnDef &row : std::as_const(rows)) {
        buckets = buckets || !row.bucket.trimmed().isEmpty();
        aliases = aliases || !row.joinAlias.trimmed().isEmpty();
        reversal = reversal || row.reversalColumn;
        lines = lines || !row.header;
    }

    // selects: built for every table, run where their rows come from a table of the book
    const bool runnable = !source.from.isEmpty() && !buckets;
    step(QStringLiteral("select list"), [&] {
        const QString list = builder.selectList(name, QString(), true, false);
        if (runnable) {
            runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
        }
    });
    step(QStringLiteral("select list of stored keys"), [&] {
        const QString list = builder.selectList(name, QString(), false, false);
        if (runnable && !aliases) {
            runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
        }
    });
    if (reversal) {
        step(QStringLiteral("reversal list"), [&] {
            const QString list = builder.selectList(name, QStringLiteral(" and 冲销=1"), true, true);
            if (runnable) {
                runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
            }
        });
    }
    if (std::any_of(rows.cbegin(), rows.cend(), [](const CColumnDef &r) { return r.bucket.trimmed().isEmpty(); })) {
        step(QStringLiteral("column list"), [&] {
            const QString list = builder.selectListByOrder(name, QString(), true);
            if (!source.from.isEmpty()) {
                runQuery(QStringLiteral("select %1 from %2 where 1=2").arg(list, source.from));
            }
        });
    }
    if (lines) {
        step(QStringLiteral("blank row"), [&] { runQuery(QStringLiteral("select ") + builder.blankRowSelect(name)); });
    }

    // inserts and updates of each part, the header first (the lines may refer to it)
    for (const bool header : {true, false}) {
        QList<CColumnDef> part;
        for (const CColumnDef &row : std::as_const(rows)) {
            if (row.header == header) {
                part << row;
            }
        }
        const QString table = header ? source.headerTable : source.lineTable;
        const bool inserts = std::any_of(part.cbegin(), part.cend(), [](const CColumnDef &r) { return r.inserted; });
        const bool updates = std::any_of(part.cbegin(), part.cend(), [](const CColumnDef &r) { return r.updated; });
        const auto key = std::find_if(part.crbegin(), part.crend(), [](const CColumnDef &r) { return r.key; });
        if (!inserts && !updates) {
            continue;
        }
        const QString what = header ? QStringLiteral("header") : QStringLiteral("lines");
        if (table.isEmpty()) {
            faults << what + QStringLiteral(": written, but no table found to write them to");
            continue;
        }
        if (updates && key == part.crend()) {
            faults << what + QStringLiteral(": updated, but no key field");
        }

        QList<QObject *> owned;
        QHash<QString, QObject *> controls;
        QStandardItemModel grid(2, 1);
        int columns = 1;
        for (const CColumnDef &row : std::as_const(part)) {
            columns = std::max(columns, row.order + 1);
        }
        grid.setColumnCount(columns);
        step(what + QStringLiteral(" values"), [&] {
            for (const CColumnDef &row : std::as_const(part)) {
                const QString text = sampleText(row, !header);
                if (header) {
                    auto *control = new QObject;
                    owned << control;
                    if (row.type == CColumnDef::Type::Check && !row.lookupValue) {
                        control->setProperty("checkable", true);
                        control->setProperty("checked", true);
                    } else {
                        control->setProperty("text", text);
                    }
                    controls.insert(row.field, control);
                } else {
                    grid.setData(grid.index(1, row.order), text);
                }
            }
        });
        if (inserts) {
            step(what + QStringLiteral(" insert"), [&] {
                runStatement(header ? builder.insertFromControls(table, controls, part)
                                    : builder.insertFromGridRow(part, table, 1, &grid));
            });
        }
        if (updates && key != part.crend()) {
            // an existing row where there is one, else the row just inserted
            const QString existing = existingKey(table, *key);
            if (!existing.isEmpty()) {
                if (header) {
                    controls.value(key->field)->setProperty("text", existing);
                } else {
                    grid.setData(grid.index(1, key->order), existing);
                }
            }
            step(what + QStringLiteral(" update"), [&] {
                runStatement(header ? builder.updateFromControls(table, controls, part)
                                    : builder.updateFromGridRow(table, part, 1, &grid));
            });
        }
        qDeleteAll(owned);
    }
    db.rollback();
    QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))));
}

QTEST_MAIN(tst_BookStatements)
#include "tst_BookStatements.moc"
