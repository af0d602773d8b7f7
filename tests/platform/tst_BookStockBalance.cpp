#include "CDatabase.h"
#include "CDbError.h"
#include "CTestBook.h"

#include <QRandomGenerator>
#include <QtTest>

// The stock balance a book keeps by triggers against what V_BALL's audited rows sum to, after every
// kind of change to the stock documents, and its rebuild. Opening documents (QCBZ set) do not count.
// The closing stock of closed periods, kept by triggers too, against the same sums up to each day.
class tst_BookStockBalance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void followsEveryChange_data();
    void followsEveryChange();
    void rebuildRepairs();
    void editThatMovesNothingWritesNoRow();
    void updateThatMovesNothingRunsNoBalanceCode();
    void openingDocumentsDoNotCount();
    void linesOfManyDocumentsInOneStatement();
    void closingStockFollowsEveryChange_data();
    void closingStockFollowsEveryChange();
    void priceUpdateOfTheOpenPeriodRunsNoClosingCode();

private:
    // "" when the balance equals the aggregate of V_BALL, else the rows that differ.
    QString difference();
    // "" when every closing balance equals V_BALL's sums up to its day, else the rows that differ.
    QString closingDifference();
    CTestBook m_book;
};

namespace {
struct Kind
{
    const char *head;
    const char *line;
    const char *quantity;
    const char *aux;
    const char *type;
    bool conversion;
    bool opening;           // the header has an opening flag (QCBZ)
    QStringList warehouses; // the header's warehouse columns
};

const Kind kKinds[] = {
    {"kcrkd1", "kcrkd2", "kcrkd2_sssl", "kcrkd2_fsssl", "A2", false, true, {"kcrkd1_rkcbh"}},
    {"kcckd1", "kcckd2", "kcckd2_sfsl", "kcckd2_fsfsl", "B2", false, true, {"kcckd1_ckcbh"}},
    {"kcykd1", "kcykd2", "kcykd2_sl", "kcykd2_fsl", "D1", false, false, {"kcykd1_ckcbh", "kcykd1_rkcbh"}},
    {"kcyxd1", "kcyxd2", "kcyxd2_sl", "kcyxd2_fsl", "D4", true, false, {"kcyxd1_ckcbh", "kcyxd1_rkcbh"}},
};

QString col(const char *table, const char *name)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(table), QLatin1String(name));
}

// One run of random changes: few materials, feature items and batches, so that documents meet.
class Changes
{
public:
    // dated: documents of several days, with amounts, and moved from one day to another
    Changes(CDatabase &db, quint32 seed, bool dated = false)
        : m_db(db)
        , m_rng(seed)
        , m_dated(dated)
    {
    }

    // Makes one change; returns what it did.
    QString step()
    {
        const Kind &k = kKinds[m_rng.bounded(4)];
        if (m_dated && m_rng.bounded(8) == 0) {
            // a header, audited or not, moved to another day
            const int serial = anyHeader(k, QString());
            const QString to = day();
            m_db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ?")
                             .arg(k.head, col(k.head, "ywrq"), col(k.head, "lsbh")),
                         {to, serial});
            return QStringLiteral("%1 %2 to %3").arg(k.head).arg(serial).arg(to);
        }
        if (m_dated && m_rng.bounded(10) == 0) {
            const int id = anyLine(k);
            const QString amount = quantity();
            m_db.execute(QStringLiteral("update %1 set %2 = ?::numeric where %3 = ?").arg(k.line, col(k.line, "je"),
                                                                                          col(k.line, "id")),
                         {amount, id});
            return QStringLiteral("amount of line %1 of %2 to %3").arg(id).arg(k.line, amount);
        }
        const int pick = m_rng.bounded(106);
        if (pick >= 100) {
            // an audited or unaudited receipt or issue turned into an opening document, or back
            const Kind &o = kKinds[m_rng.bounded(2)];
            const int serial = anyHeader(o, QString());
            const int flag = m_rng.bounded(2);
            m_db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ?")
                             .arg(o.head, col(o.head, "qcbz"), col(o.head, "lsbh")),
                         {flag, serial});
            return QStringLiteral("opening flag of %1 %2 to %3").arg(o.head).arg(serial).arg(flag);
        }
        if (pick < 22) {
            return newDocument(k);
        }
        if (pick < 34) {
            return setAudit(k, QStringLiteral("= 0"), m_rng.bounded(2) ? 1 : -1, "audit");
        }
        if (pick < 42) {
            return setAudit(k, QStringLiteral("<> 0"), 0, "unaudit");
        }
        if (pick < 45) {
            return setAudit(k, QStringLiteral("<> 0"), m_rng.bounded(2) ? 1 : -1, "audit again");
        }
        if (pick < 48) {
            const int n =
                m_db.execute(QStringLiteral("update %1 set %2 = 1 where %2 = 0").arg(k.head, col(k.head, "shbz")));
            return QStringLiteral("audit all of %1 (%2)").arg(k.head).arg(n);
        }
        if (pick < 66) {
            return editLine(k);
        }
        if (pick < 70) {
            // a header, audited or not, moved to another warehouse
            const int serial = anyHeader(k, QString());
            const QString column = k.warehouses.at(m_rng.bounded(int(k.warehouses.size())));
            const QString to = warehouse();
            m_db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(k.head, column, col(k.head, "lsbh")),
                         {to, serial});
            return QStringLiteral("%1 of %2 %3 to '%4'").arg(column, k.head).arg(serial).arg(to);
        }
        if (pick < 72) {
            // the lines of two documents moved in one statement, each to another document (an
            // invoice's remainder split off or merged back), some of them changed on the way
            const int from = anyHeader(k, QString());
            const int also = anyHeader(k, QString());
            const int to = anyHeader(k, QString());
            const int other = anyHeader(k, QString());
            const int n = m_db.execute(
                QStringLiteral("update %1 set %2 = case when %2 = ?::int then ?::int else ?::int end,\n"
                               "    %3 = case when mod(%4, 3) = 0 then %3 + 1 else %3 end\n"
                               "where %2 in (?::int, ?::int)")
                    .arg(k.line, col(k.line, "lsbh"), QLatin1String(k.quantity), col(k.line, "id")),
                {from, to, other, from, also});
            return QStringLiteral("%1 lines of %2 %3 and %4 moved to %5 and %6")
                .arg(n)
                .arg(k.head)
                .arg(from)
                .arg(also)
                .arg(to)
                .arg(other);
        }
        if (pick < 75) {
            const int serial = anyHeader(k, QStringLiteral("<> 0"));
            m_db.execute(QStringLiteral("update %1 set %2 = %2 + 1, %3 = %3 * 2 where %4 = ?")
                             .arg(k.line, QLatin1String(k.quantity), QLatin1String(k.aux), col(k.line, "lsbh")),
                         {serial});
            return QStringLiteral("edit all lines of %1 %2").arg(k.head).arg(serial);
        }
        if (pick < 83) {
            const int id = anyLine(k);
            m_db.execute(QStringLiteral("delete from %1 where %2 = ?").arg(k.line, col(k.line, "id")), {id});
            return QStringLiteral("delete line %1 of %2").arg(id).arg(k.line);
        }
        if (pick < 90) {
            const int serial = anyHeader(k, QString());
            m_db.execute(QStringLiteral("delete from %1 where %2 = ?").arg(k.head, col(k.head, "lsbh")), {serial});
            return QStringLiteral("delete %1 %2").arg(k.head).arg(serial);
        }
        if (pick < 94) {
            const int rest = m_rng.bounded(3);
            const int n = m_db.execute(
                QStringLiteral("delete from %1 where mod(%2, 3) = ?").arg(k.head, col(k.head, "lsbh")), {rest});
            return QStringLiteral("delete %1 of %2 by serial").arg(n).arg(k.head);
        }
        if (pick < 97) {
            // lines copied into an audited document in one statement
            const int serial = anyHeader(k, QStringLiteral("<> 0"));
            if (serial == 0) {
                return QStringLiteral("no audited %1 to copy lines into").arg(k.head);
            }
            const QString cols = conversionCols(k);
            const int n = m_db.execute(
                QStringLiteral("insert into %1 (%2, %3) select ?, %3 from %1 where %2 <> ? order by %4 limit 8")
                    .arg(k.line, col(k.line, "lsbh"), cols, col(k.line, "id")),
                {serial, serial});
            return QStringLiteral("copy %1 lines into %2 %3").arg(n).arg(k.head).arg(serial);
        }
        if (m_rng.bounded(2)) {
            m_db.execute(QStringLiteral("truncate %1").arg(k.line));
            return QStringLiteral("truncate %1").arg(k.line);
        }
        m_db.execute(QStringLiteral("truncate %1 cascade").arg(k.head));
        return QStringLiteral("truncate %1 cascade").arg(k.head);
    }

private:
    QString material() { return QStringLiteral("M%1").arg(m_rng.bounded(1, 4)); }
    // "" rather than a null string, which would bind as NULL
    QString feature() { return m_rng.bounded(3) ? QStringLiteral("") : QStringLiteral("F1"); }
    QString batch() { return m_rng.bounded(3) ? QStringLiteral("") : QStringLiteral("B%1").arg(m_rng.bounded(1, 3)); }
    // two warehouses and none; a transfer may go from one into the same
    QString warehouse()
    {
        return m_rng.bounded(5) ? QStringLiteral("W%1").arg(m_rng.bounded(1, 3)) : QStringLiteral("");
    }
    // up to six decimals, as the quantity columns hold them
    QString quantity() { return QString::number(m_rng.bounded(1, 20000000) / 1000000.0, 'f', 6); }
    // a day of January, February or March, around the closing days of the test
    QString day()
    {
        static const char *const days[] = {"20260105", "20260131", "20260215", "20260320"};
        return QString::fromLatin1(days[m_rng.bounded(4)]);
    }

    QString conversionCols(const Kind &k)
    {
        QStringList cols{col(k.line, "wlbh"), col(k.line, "mbbh"), col(k.line, "pch"), QLatin1String(k.quantity),
                         QLatin1String(k.aux)};
        if (k.conversion) {
            cols << col(k.line, "flzt");
        }
        return cols.join(QStringLiteral(", "));
    }

    // A random serial of the kind's headers whose audit flag passes the condition (any when empty); 0 when none.
    int anyHeader(const Kind &k, const QString &audit)
    {
        return pickOne(
            QStringLiteral("select %1 from %2 %3 order by 1")
                .arg(col(k.head, "lsbh"), k.head,
                     audit.isEmpty() ? QString() : QStringLiteral("where %1 %2").arg(col(k.head, "shbz"), audit)));
    }

    // A random line id, mostly of an audited document.
    int anyLine(const Kind &k)
    {
        const QString audited =
            m_rng.bounded(5) ? QStringLiteral("where h.%1 <> 0").arg(col(k.head, "shbz")) : QString();
        return pickOne(QStringLiteral("select l.%1 from %2 l join %3 h on h.%4 = l.%5 %6 order by 1")
                           .arg(col(k.line, "id"), k.line, k.head, col(k.head, "lsbh"), col(k.line, "lsbh"), audited));
    }

    int pickOne(const QString &sql)
    {
        QList<int> keys;
        CRecordset rs = m_db.query(sql);
        while (rs.next()) {
            keys << rs.value(0).toInt();
        }
        return keys.isEmpty() ? 0 : keys.at(m_rng.bounded(int(keys.size())));
    }

    QString newDocument(const Kind &k)
    {
        const int serial =
            m_db.scalar(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(col(k.head, "lsbh"), k.head))
                .toInt();
        const int audit = m_rng.bounded(3) == 0 ? 1 : 0; // lines inserted under an audited header
        QVariantList head{serial, QLatin1String(k.type), m_dated ? day() : QStringLiteral("20260105"), audit};
        QStringList columns = k.warehouses;
        for (qsizetype i = 0; i < k.warehouses.size(); ++i) {
            head << warehouse();
        }
        const bool opening = k.opening && m_rng.bounded(4) == 0;
        if (opening) {
            columns << col(k.head, "qcbz");
            head << 1;
        }
        m_db.execute(QStringLiteral("insert into %1 (%2, %3, %4, %5, %6) values (?, ?, ?, ?, %7)")
                         .arg(k.head, col(k.head, "lsbh"), col(k.head, "pjlx"), col(k.head, "ywrq"),
                              col(k.head, "shbz"), columns.join(QStringLiteral(", ")),
                              QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     head);
        const int lines = m_rng.bounded(1, 6);
        QStringList rows;
        QVariantList values;
        for (int i = 0; i < lines; ++i) {
            QString row = k.conversion ? QStringLiteral("?, ?, ?, ?, ?::numeric, ?::numeric, ?::smallint")
                                       : QStringLiteral("?, ?, ?, ?, ?::numeric, ?::numeric");
            values << serial << material() << feature() << batch() << quantity()
                   << (m_rng.bounded(2) ? quantity() : QStringLiteral("0"));
            if (k.conversion) {
                values << (m_rng.bounded(2) ? 1 : -1);
            }
            if (m_dated) {
                row += QStringLiteral(", ?::numeric");
                values << quantity();
            }
            rows << QLatin1Char('(') + row + QLatin1Char(')');
        }
        const QString amount = m_dated ? QStringLiteral(", ") + col(k.line, "je") : QString();
        m_db.execute(QStringLiteral("insert into %1 (%2, %3%5) values %4")
                         .arg(k.line, col(k.line, "lsbh"), conversionCols(k), rows.join(QStringLiteral(", ")), amount),
                     values);
        return QStringLiteral("new %1 %2 of %3 lines%4%5")
            .arg(k.head)
            .arg(serial)
            .arg(lines)
            .arg(audit ? ", audited" : "", opening ? ", opening" : "");
    }

    QString setAudit(const Kind &k, const QString &condition, int flag, const char *what)
    {
        const int serial = anyHeader(k, condition);
        m_db.execute(
            QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(k.head, col(k.head, "shbz"), col(k.head, "lsbh")),
            {flag, serial});
        return QStringLiteral("%1 %2 %3 with %4").arg(QLatin1String(what), QLatin1String(k.head)).arg(serial).arg(flag);
    }

    QString editLine(const Kind &k)
    {
        const int id = anyLine(k);
        QString set;
        QVariantList values;
        switch (m_rng.bounded(k.conversion ? 10 : 9)) {
        case 0:
            set = QStringLiteral("%1 = ?::numeric").arg(QLatin1String(k.quantity));
            values << quantity();
            break;
        case 1:
            set = QStringLiteral("%1 = ?::numeric").arg(QLatin1String(k.aux));
            values << quantity();
            break;
        case 2:
            set = QStringLiteral("%1 = null").arg(QLatin1String(k.quantity));
            break;
        case 3:
            set = QStringLiteral("%1 = ?").arg(col(k.line, "wlbh"));
            values << material();
            break;
        case 4:
            set = QStringLiteral("%1 = ?").arg(col(k.line, "mbbh"));
            values << feature();
            break;
        case 5:
            set = QStringLiteral("%1 = ?").arg(col(k.line, "pch"));
            values << batch();
            break;
        case 6:
            set = QStringLiteral("%1 = 7.5").arg(col(k.line, "dj"));
            break; // moves nothing
        case 7:
            set = QStringLiteral("%1 = ?, %2 = ?::numeric").arg(col(k.line, "wlbh"), QLatin1String(k.quantity));
            values << material() << quantity();
            break;
        case 8: {
            // the line goes to another document of its table
            const int to = anyHeader(k, QString());
            if (to == 0) {
                return QStringLiteral("no document to move a line to");
            }
            set = QStringLiteral("%1 = ?").arg(col(k.line, "lsbh"));
            values << to;
            break;
        }
        default:
            set = QStringLiteral("%1 = -%1").arg(col(k.line, "flzt"));
            break;
        }
        values << id;
        m_db.execute(QStringLiteral("update %1 set %2 where %3 = ?").arg(k.line, set, col(k.line, "id")), values);
        return QStringLiteral("line %1 of %2: %3").arg(id).arg(k.line, set);
    }

    CDatabase &m_db;
    QRandomGenerator m_rng;
    bool m_dated = false;
};
} // namespace

void tst_BookStockBalance::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_bookbalance"));
}

void tst_BookStockBalance::cleanupTestCase()
{
    m_book.drop();
}

void tst_BookStockBalance::init()
{
    if (CTestBook::haveServer()) {
        m_book.db().execute(QStringLiteral("truncate kcrkd1, kcckd1, kcykd1, kcyxd1 cascade"));
    }
}

QString tst_BookStockBalance::difference()
{
    return m_book.db()
        .scalar(QStringLiteral(
            "with sums as (select ff_wlbh as wlbh, ff_mbbh as mbbh, ff_pch as pch, ff_ckbh as ckbh,\n"
            "                     sum(ff_sl * ff_flag) as sl, sum(ff_fsl * ff_flag) as fsl, count(*)::int as bs\n"
            "                from v_ball where ff_shbz = 1 and ff_qcbz = 0 group by 1, 2, 3, 4),\n"
            "     kept as (select wlbh, mbbh, pch, ckbh, sl, fsl, bs from qv_stock_balance),\n"
            "     d as ((select 'missing' as k, * from (select * from sums except select * from kept) a)\n"
            "           union all\n"
            "           (select 'wrong' as k, * from (select * from kept except select * from sums) b))\n"
            "select coalesce(string_agg(format('%s %s/%s/%s/%s %s %s %s', k, wlbh, mbbh, pch, ckbh, sl, fsl, bs),\n"
            "                           '; ' order by wlbh, mbbh, pch, ckbh, k), '')\n"
            "  from d"))
        .toString();
}

QString tst_BookStockBalance::closingDifference()
{
    return m_book.db()
        .scalar(QStringLiteral(
            "with sums as (select d.ywrq, ff_wlbh as wlbh, ff_mbbh as mbbh, ff_pch as pch, ff_ckbh as ckbh,\n"
            "                     (sum(ff_sl * ff_flag) * 1000000)::bigint as sl6,\n"
            "                     (sum(ff_fsl * ff_flag) * 1000000)::bigint as fsl6,\n"
            "                     (sum(ff_je * ff_flag) * 100)::bigint as je2\n"
            "                from qv_stock_closing_date d join v_ball on ff_ywrq <= d.ywrq\n"
            "               where ff_shbz = 1 and ff_qcbz = 0 group by 1, 2, 3, 4, 5\n"
            "              having sum(ff_sl * ff_flag) <> 0 or sum(ff_fsl * ff_flag) <> 0\n"
            "                  or sum(ff_je * ff_flag) <> 0),\n"
            "     kept as (select ywrq, wlbh, mbbh, pch, ckbh, sl6, fsl6, je2 from qv_stock_closing),\n"
            "     d as ((select 'missing' as k, * from (select * from sums except select * from kept) a)\n"
            "           union all\n"
            "           (select 'wrong' as k, * from (select * from kept except select * from sums) b))\n"
            "select coalesce(string_agg(format('%s %s %s/%s/%s/%s %s %s %s', k, ywrq, wlbh, mbbh, pch, ckbh, sl6,\n"
            "                                  fsl6, je2), '; ' order by ywrq, wlbh, mbbh, pch, ckbh, k), '')\n"
            "  from d"))
        .toString();
}

void tst_BookStockBalance::followsEveryChange_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 20260105") << 20260105u;
    QTest::newRow("seed 777") << 777u;
}

void tst_BookStockBalance::followsEveryChange()
{
    QFETCH(quint32, seed);
    Changes changes(m_book.db(), seed);
    int nonEmpty = 0;
    for (int i = 0; i < 300; ++i) {
        QString what;
        try {
            what = changes.step();
        } catch (const CDbError &e) {
            QFAIL(qPrintable(QStringLiteral("step %1 failed: %2").arg(i).arg(e.userText())));
        }
        const QString diff = difference();
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after step %1 (%2): %3").arg(i).arg(what, diff)));
        nonEmpty += m_book.db().scalar(QStringLiteral("select count(*) > 0 from qv_stock_balance")).toBool();
    }
    // a run that left the balance empty most of the time proves little
    QVERIFY2(nonEmpty > 150, qPrintable(QString::number(nonEmpty)));
}

void tst_BookStockBalance::rebuildRepairs()
{
    CDatabase &db = m_book.db();
    Changes changes(db, 42);
    while (db.scalar(QStringLiteral("select count(*) from qv_stock_balance")).toInt() < 5) {
        changes.step();
    }
    db.execute(QStringLiteral("update qv_stock_balance set sl = sl + 1 where ctid = (select min(ctid) from "
                              "qv_stock_balance)"));
    db.execute(QStringLiteral("delete from qv_stock_balance where ctid = (select max(ctid) from qv_stock_balance)"));
    db.execute(QStringLiteral("insert into qv_stock_balance values ('M9', '', '', 'W1', 1, 0, 1)"));
    QVERIFY(!difference().isEmpty());
    db.execute(QStringLiteral("select qv_stock_balance_rebuild()"));
    QCOMPARE(difference(), QString());
}

void tst_BookStockBalance::editThatMovesNothingWritesNoRow()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(
        "insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_shbz) values (1, 'B2', '20260105', 1);\n"
        "insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh, kcckd2_sfsl) values (1, 'M1', 2), (1, 'M2', 3);\n"
        "insert into kcykd1 (kcykd1_lsbh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_shbz) values (1, 'D1', '20260105', 1);\n"
        "insert into kcykd2 (kcykd2_lsbh, kcykd2_wlbh, kcykd2_sl) values (1, 'M1', 5);"));
    const QString versions = QStringLiteral("select string_agg(wlbh || ':' || xmin::text, ',' order by wlbh) "
                                            "from qv_stock_balance");
    const QString before = db.scalar(versions).toString();
    db.executeScript(QStringLiteral("update kcckd2 set kcckd2_dj = 4, kcckd2_hxsl = 1;\n"
                                    "update kcckd1 set kcckd1_je = 20, kcckd1_shbz = -1;\n"
                                    "update kcykd1 set kcykd1_zy = '移库';"));
    QCOMPARE(db.scalar(versions).toString(), before);
    QCOMPARE(difference(), QString());
}

// A costing run rewrites the prices and amounts of half a million lines, an invoice's audit moves
// the lines it leaves to a remainder: no balance code runs for an update that moves no stock, while
// one that does still moves the balance.
void tst_BookStockBalance::updateThatMovesNothingRunsNoBalanceCode()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_shbz, kcrkd1_rkcbh) "
        "values (1, 'A2', '20260105', 1, 'W1');\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_sssl) values (1, 'M1', 9), (1, 'M2', 4);\n"
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_shbz, kcrkd1_rkcbh) "
        "values (2, 'A2', '20260105', 1, 'W1'), (3, 'A2', '20260105', 1, 'W2'), (4, 'A2', '20260105', 0, 'W1');\n"
        "insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_shbz, kcckd1_ckcbh) "
        "values (1, 'B2', '20260105', 1, 'W1');\n"
        "insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh, kcckd2_sfsl) values (1, 'M1', 2);\n"
        "insert into kcykd1 (kcykd1_lsbh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_shbz, kcykd1_ckcbh, kcykd1_rkcbh) "
        "values (1, 'D1', '20260105', 1, 'W1', 'W2');\n"
        "insert into kcykd2 (kcykd2_lsbh, kcykd2_wlbh, kcykd2_sl) values (1, 'M1', 3);\n"
        "insert into kcyxd1 (kcyxd1_lsbh, kcyxd1_pjlx, kcyxd1_ywrq, kcyxd1_shbz, kcyxd1_ckcbh, kcyxd1_rkcbh) "
        "values (1, 'D4', '20260105', 1, 'W1', 'W1');\n"
        "insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_wlbh, kcyxd2_sl, kcyxd2_flzt) values (1, 'M1', 1, -1);"));
    // true when the statements ran balance code: it raises while the book's own is set aside
    const auto runsBalanceCode = [&](const QString &statements) {
        db.begin();
        db.executeScript(QStringLiteral(
            "alter function qv_stock_balance_apply(qv_stock_move[]) rename to qv_stock_balance_apply_kept;\n"
            "create function qv_stock_balance_apply(p_moves qv_stock_move[]) returns void\n"
            "language plpgsql as $$ begin raise exception 'balance code ran'; end $$;"));
        bool ran = false;
        try {
            db.executeScript(statements);
        } catch (const CDbError &e) {
            ran = e.message().contains(QStringLiteral("balance code ran"));
        }
        db.rollback();
        return ran;
    };
    QVERIFY(!runsBalanceCode(QStringLiteral("update kcrkd2 set kcrkd2_dj = 2, kcrkd2_je = 18, kcrkd2_jgcb = 1;\n"
                                            "update kcckd2 set kcckd2_dj = 4, kcckd2_je = 8, kcckd2_hxsl = 1;\n"
                                            "update kcykd2 set kcykd2_dj = 4, kcykd2_je = 12;\n"
                                            "update kcyxd2 set kcyxd2_dj = 4, kcyxd2_je = 4, kcyxd2_sl = 1;")));
    // a line moved whole to a document that counts alike in the same warehouse (a remainder)
    QVERIFY(!runsBalanceCode(QStringLiteral("update kcrkd2 set kcrkd2_lsbh = 2;")));
    QVERIFY(runsBalanceCode(QStringLiteral("update kcrkd2 set kcrkd2_lsbh = 3;")));
    QVERIFY(runsBalanceCode(QStringLiteral("update kcrkd2 set kcrkd2_lsbh = 4;")));
    // one statement that moves one line whole to a document alike and the other to one that is not
    QVERIFY(runsBalanceCode(
        QStringLiteral("update kcrkd2 set kcrkd2_lsbh = case kcrkd2_wlbh when 'M1' then 2 else 3 end;")));
    QVERIFY(runsBalanceCode(
        QStringLiteral("update kcrkd2 set kcrkd2_lsbh = case kcrkd2_wlbh when 'M1' then 2 else 4 end;")));
    // a line moved whole beside another whose quantity changes
    QVERIFY(runsBalanceCode(
        QStringLiteral("update kcrkd2 set kcrkd2_lsbh = 2, kcrkd2_sssl = kcrkd2_sssl + (kcrkd2_wlbh = 'M2')::int;")));
    // and so they move the balance, statement after statement
    for (const char *moves : {"update kcrkd2 set kcrkd2_lsbh = case kcrkd2_wlbh when 'M1' then 2 else 3 end",
                              "update kcrkd2 set kcrkd2_lsbh = case kcrkd2_wlbh when 'M1' then 4 else 2 end",
                              "update kcrkd2 set kcrkd2_lsbh = 1, kcrkd2_sssl = kcrkd2_sssl + 1",
                              "update kcrkd2 set kcrkd2_lsbh = 2", "update kcrkd2 set kcrkd2_lsbh = 4"}) {
        db.execute(QString::fromLatin1(moves));
        QVERIFY2(difference().isEmpty(), moves);
    }
    QVERIFY(runsBalanceCode(QStringLiteral("update kcckd2 set kcckd2_sfsl = 3;")));
    QVERIFY(runsBalanceCode(QStringLiteral("update kcyxd2 set kcyxd2_flzt = 1;")));
    QCOMPARE(difference(), QString());
}

// An audited opening document moves no stock and never trips the negative-stock guard; turning it
// into a current document (or back) moves the balance like an audit (or unaudit).
void tst_BookStockBalance::openingDocumentsDoNotCount()
{
    CDatabase &db = m_book.db();
    const QString stock = QStringLiteral("select coalesce(sum(sl), 0)::text || '/' || coalesce(sum(fsl), 0)::text "
                                         "from qv_stock_balance where wlbh = 'M1' and ckbh = 'W1'");
    const auto guard = [&](const char *type, int serial) {
        try {
            db.execute(QStringLiteral("select qv_check_negative_stock(?, ?)"), {QLatin1String(type), serial});
        } catch (const CDbError &e) {
            return e.userText();
        }
        return QString();
    };
    db.executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz, kcrkd1_qcbz) values "
        "(1, 'A2', '20260105', 'W1', 1, 1), (2, 'A2', '20260105', 'W1', 1, 0);\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl) values (1, 'M1', 10, 1), "
        "(2, 'M1', 4, 2);\n"
        "insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_ckcbh, kcckd1_shbz, kcckd1_qcbz) values "
        "(1, 'B2', '20260105', 'W1', 1, 1);\n"
        "insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh, kcckd2_sfsl) values (1, 'M1', 100);"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("4.000000/2.000000"));
    QCOMPARE(guard("B2", 1), QString());

    db.execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 0 where kcrkd1_lsbh = 1"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("14.000000/3.000000"));
    db.execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 1"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("0/0"));
    db.execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 0 where kcrkd1_lsbh = 2"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("4.000000/2.000000"));

    // the opening issue, made current, takes the stock below zero and the guard sees it
    db.execute(QStringLiteral("update kcckd1 set kcckd1_qcbz = 0"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("-96.000000/2.000000"));
    QVERIFY(!guard("B2", 1).isEmpty());
    db.execute(QStringLiteral("update kcckd1 set kcckd1_qcbz = 1"));

    // deleting an audited opening document and editing its lines move nothing
    db.execute(QStringLiteral("update kcrkd2 set kcrkd2_sssl = 50 where kcrkd2_lsbh = 1"));
    db.execute(QStringLiteral("delete from kcrkd1 where kcrkd1_lsbh = 1"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("4.000000/2.000000"));
    QCOMPARE(difference(), QString());

    db.execute(QStringLiteral("select qv_stock_balance_rebuild()"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("4.000000/2.000000"));
}

// One statement writes the lines of many documents (an import, a year's documents): only those of
// audited documents that are not opening ones move the balance, whichever documents come first.
void tst_BookStockBalance::linesOfManyDocumentsInOneStatement()
{
    CDatabase &db = m_book.db();
    const QString stock = QStringLiteral("select coalesce(string_agg(wlbh || ':' || sl::text, ',' order by wlbh), '') "
                                         "from qv_stock_balance");
    // 1 to 40 not audited, 41 to 60 opening documents, 61 and 62 audited
    db.executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_shbz, kcrkd1_qcbz)\n"
        "select g, 'A2', '20260105', 'W1', case when g > 40 then 1 else 0 end, case when g between 41 and 60 "
        "then 1 else 0 end from generate_series(1, 62) g;\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_sssl)\n"
        "select g, 'M' || (g % 3), 1 from generate_series(1, 60) g cross join generate_series(1, 5) l;"));
    QCOMPARE(db.scalar(stock).toString(), QString());

    db.execute(QStringLiteral("insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_sssl)\n"
                              "select g, case when g = 62 then 'M2' else 'M1' end, g from generate_series(1, 62) g"));
    QCOMPARE(db.scalar(stock).toString(), QStringLiteral("M1:61.000000,M2:62.000000"));
    QCOMPARE(difference(), QString());
}

void tst_BookStockBalance::closingStockFollowsEveryChange_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 5") << 5u;
    QTest::newRow("seed 20260131") << 20260131u;
}

// Periods closed at the ends of January and February of an empty book, March's closed half way:
// every change of a document of any day, audited or not, opening or not, moves the closing stock
// of its day and of the days after it, and no other.
void tst_BookStockBalance::closingStockFollowsEveryChange()
{
    QFETCH(quint32, seed);
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("select qv_stock_closing_write('20260131'), qv_stock_closing_write('20260228')"));
    Changes changes(db, seed, true);
    int nonEmpty = 0;
    for (int i = 0; i < 300; ++i) {
        QString what;
        try {
            what = changes.step();
            if (i == 150) {
                db.execute(QStringLiteral("select qv_stock_closing_write('20260331')"));
                what += QStringLiteral(", then March closed");
            }
        } catch (const CDbError &e) {
            QFAIL(qPrintable(QStringLiteral("step %1 failed: %2").arg(i).arg(e.userText())));
        }
        const QString diff = closingDifference();
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after step %1 (%2): %3").arg(i).arg(what, diff)));
        nonEmpty += db.scalar(QStringLiteral("select count(*) > 0 from qv_stock_closing")).toBool();
    }
    QVERIFY2(nonEmpty > 100, qPrintable(QString::number(nonEmpty)));
    db.execute(QStringLiteral("delete from qv_stock_closing_date"));
}

// A costing run rewrites the prices and amounts of the open period's lines: the closing stock of the
// closed days is not touched by them and no closing code runs, while an amount changed on a line of a
// closed day still moves that day's balance.
void tst_BookStockBalance::priceUpdateOfTheOpenPeriodRunsNoClosingCode()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_shbz, kcrkd1_rkcbh) "
        "values (1, 'A2', '20260105', 1, 'W1'), (2, 'A2', '20260205', 1, 'W1');\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_je) values (1, 'M1', 9, 90), (2, 'M1', 9, 90);\n"
        "insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_shbz, kcckd1_ckcbh) "
        "values (1, 'B2', '20260106', 1, 'W1'), (2, 'B2', '20260206', 1, 'W1');\n"
        "insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh, kcckd2_sfsl, kcckd2_je) values (1, 'M1', 2, 20), (2, 'M1', 2, 20);\n"
        "insert into kcykd1 (kcykd1_lsbh, kcykd1_pjlx, kcykd1_ywrq, kcykd1_shbz, kcykd1_ckcbh, kcykd1_rkcbh) "
        "values (1, 'D1', '20260107', 1, 'W1', 'W2'), (2, 'D1', '20260207', 1, 'W1', 'W2');\n"
        "insert into kcykd2 (kcykd2_lsbh, kcykd2_wlbh, kcykd2_sl, kcykd2_je) values (1, 'M1', 3, 30), (2, 'M1', 3, 30);\n"
        "insert into kcyxd1 (kcyxd1_lsbh, kcyxd1_pjlx, kcyxd1_ywrq, kcyxd1_shbz, kcyxd1_ckcbh, kcyxd1_rkcbh) "
        "values (1, 'D4', '20260108', 1, 'W1', 'W1'), (2, 'D4', '20260208', 1, 'W1', 'W1');\n"
        "insert into kcyxd2 (kcyxd2_lsbh, kcyxd2_wlbh, kcyxd2_sl, kcyxd2_flzt, kcyxd2_je) "
        "values (1, 'M1', 1, -1, 10), (2, 'M1', 1, -1, 10);\n"
        "select qv_stock_closing_write('20260131');"));
    // true when the statements ran closing code: it raises while the book's own is set aside
    const auto runsClosingCode = [&](const QString &statements) {
        db.begin();
        db.executeScript(QStringLiteral(
            "alter function qv_stock_closing_apply(qv_stock_closing_move[]) rename to qv_stock_closing_apply_kept;\n"
            "create function qv_stock_closing_apply(p_moves qv_stock_closing_move[]) returns void\n"
            "language plpgsql as $$ begin raise exception 'closing code ran'; end $$;"));
        bool ran = false;
        try {
            db.executeScript(statements);
        } catch (const CDbError &e) {
            ran = e.message().contains(QStringLiteral("closing code ran"));
        }
        db.rollback();
        return ran;
    };
    QVERIFY(!runsClosingCode(QStringLiteral("update kcrkd2 set kcrkd2_dj = 2, kcrkd2_je = 18 where kcrkd2_lsbh = 2;\n"
                                            "update kcckd2 set kcckd2_dj = 4, kcckd2_je = 8 where kcckd2_lsbh = 2;\n"
                                            "update kcykd2 set kcykd2_dj = 4, kcykd2_je = 12 where kcykd2_lsbh = 2;\n"
                                            "update kcyxd2 set kcyxd2_dj = 4, kcyxd2_je = 4 where kcyxd2_lsbh = 2;")));
    QVERIFY(runsClosingCode(QStringLiteral("update kcckd2 set kcckd2_je = 8;")));
    QVERIFY(runsClosingCode(QStringLiteral("update kcyxd2 set kcyxd2_je = 4 where kcyxd2_lsbh = 1;")));
    db.executeScript(QStringLiteral("update kcckd2 set kcckd2_dj = 4, kcckd2_je = 8;\n"
                                    "update kcykd2 set kcykd2_je = 31 where kcykd2_lsbh = 1;"));
    QCOMPARE(closingDifference(), QString());
    QCOMPARE(db.scalar(QStringLiteral("select je2 from qv_stock_closing where ckbh = 'W1'")).toString(),
             QStringLiteral("4100"));
    db.execute(QStringLiteral("delete from qv_stock_closing_date"));
}

QTEST_GUILESS_MAIN(tst_BookStockBalance)
#include "tst_BookStockBalance.moc"
