#include "CSqlPlaceholders.h"

#include <QtTest>

// Placeholders become $n only where the server would read them as SQL.
class tst_CSqlPlaceholders : public QObject
{
    Q_OBJECT
private slots:
    void numbersOnlyRealPlaceholders_data();
    void numbersOnlyRealPlaceholders();
};

void tst_CSqlPlaceholders::numbersOnlyRealPlaceholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("question marks") << "insert into t values (?, ?,?)"
                                    << "insert into t values ($1, $2,$3)" << 3;
    QTest::newRow("in a literal") << "select '?', ? where a = 'it''s ?'"
                                  << "select '?', $1 where a = 'it''s ?'" << 1;
    QTest::newRow("escaped quote in E''") << "select E'\\'?', ?"
                                          << "select E'\\'?', $1" << 1;
    QTest::newRow("backslash in a plain literal") << "select 'a\\', ?"
                                                  << "select 'a\\', $1" << 1;
    QTest::newRow("quoted identifier") << "select \"a?\"\"b:c\" from t where x = ?"
                                       << "select \"a?\"\"b:c\" from t where x = $1" << 1;
    QTest::newRow("line comment") << "select ? -- why? :x\nfrom t where b = ?"
                                  << "select $1 -- why? :x\nfrom t where b = $2" << 2;
    QTest::newRow("nested block comment") << "select /* a /* ? */ :b */ ?"
                                          << "select /* a /* ? */ :b */ $1" << 1;
    QTest::newRow("dollar quoted") << "select $$?$$, $f$ :x ' $$ ? $f$, ?"
                                   << "select $$?$$, $f$ :x ' $$ ? $f$, $1" << 1;
    QTest::newRow("numbered already") << "select $1, $2"
                                      << "select $1, $2" << 0;
    QTest::newRow("casts") << "select ?::int, :a::text"
                           << "select $1::int, $2::text" << 2;
    QTest::newRow("names in first order") << "where a = :serial and b = :kind or c = :serial"
                                          << "where a = $1 and b = $2 or c = $1" << 2;
    QTest::newRow("names and marks") << "values (?, :n, ?, :n)"
                                     << "values ($1, $2, $3, $2)" << 3;
    QTest::newRow("chinese name stays") << "where a = :表名 or b = :ab名"
                                        << "where a = :表名 or b = :ab名" << 0;
    QTest::newRow("array slice and assignment") << "select a[1:n], b[lo:hi] from t; x := 1"
                                                << "select a[1:n], b[lo:hi] from t; x := 1" << 0;
    QTest::newRow("dollar inside a name") << "select a$b, ? from t"
                                          << "select a$b, $1 from t" << 1;
    QTest::newRow("unterminated literal") << "select 'abc ?"
                                          << "select 'abc ?" << 0;
}

void tst_CSqlPlaceholders::numbersOnlyRealPlaceholders()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(int, count);
    int got = -1;
    QCOMPARE(CSqlPlaceholders::numbered(sql, &got), expected);
    QCOMPARE(got, count);
}

QTEST_GUILESS_MAIN(tst_CSqlPlaceholders)
#include "tst_CSqlPlaceholders.moc"
