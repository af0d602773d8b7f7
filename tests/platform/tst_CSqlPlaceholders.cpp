#include "CSqlPlaceholders.h"
#include "CSqlScanner.h"

#include <QtTest>

// Placeholders become $n only where the server would read them as SQL; the scanner beneath tells
// code from literals, quoted names and comments as the server's lexer does.
class tst_CSqlPlaceholders : public QObject
{
    Q_OBJECT
private slots:
    void numbersOnlyRealPlaceholders_data();
    void numbersOnlyRealPlaceholders();
    void scannerSplitsAsTheServerReads_data();
    void scannerSplitsAsTheServerReads();
    void escapeLiteralHoldsAnyText();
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

void tst_CSqlPlaceholders::scannerSplitsAsTheServerReads_data()
{
    // code«...», lit<prefix>«body» (! when unclosed), name«...», rem«...»
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("doubled quote") << "select 'a''b' x" << QStringList{"code«select »", "lit«a''b»", "code« x»"};
    QTest::newRow("escape literal") << "select e'c\\'d', E'\\\\'" << QStringList{"code«select »", "litE«c\\'d»",
                                                                                   "code«, »", "litE«\\\\»"};
    QTest::newRow("backslash ends nothing in a plain literal")
        << "select 'a\\', 'b'" << QStringList{"code«select »", "lit«a\\»", "code«, »", "lit«b»"};
    QTest::newRow("prefixes") << "select x'1F', B'01', n'名', U&'d\\0061'"
                              << QStringList{"code«select »", "litX«1F»", "code«, »", "litB«01»", "code«, »",
                                             "litN«名»", "code«, »", "litU&«d\\0061»"};
    QTest::newRow("a name ending in e is no prefix") << "select type'x'"
                                                     << QStringList{"code«select type»", "lit«x»"};
    QTest::newRow("dollar quotes") << "select $$'$$, $t$ $$ ' $t$, a$b$c"
                                   << QStringList{"code«select »", "lit$«'»", "code«, »", "lit$« $$ ' »",
                                                  "code«, a$b$c»"};
    QTest::newRow("quoted name") << "select \"a\"\"'b\" from t" << QStringList{"code«select »", "name«\"a\"\"'b\"»",
                                                                           "code« from t»"};
    QTest::newRow("comments") << "select 1 -- it's\n/* a /* ' */ b */2"
                              << QStringList{"code«select 1 »", "rem«-- it's»", "code«\n»", "rem«/* a /* ' */ b */»",
                                             "code«2»"};
    QTest::newRow("unclosed literal") << "select 'ab''" << QStringList{"code«select »", "lit«ab''»!"};
    QTest::newRow("unclosed dollar literal") << "select $q$ab" << QStringList{"code«select »", "lit$«ab»!"};
}

void tst_CSqlPlaceholders::scannerSplitsAsTheServerReads()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, pieces);
    QStringList got;
    qsizetype next = 0;
    for (const CSqlScanner::Piece &p : CSqlScanner::pieces(sql)) {
        QCOMPARE(p.start, next); // no gap, no overlap
        next = p.end();
        const QString text = sql.mid(p.start, p.size);
        switch (p.kind) {
        case CSqlScanner::Kind::Code:
            got << QStringLiteral("code«%1»").arg(text);
            break;
        case CSqlScanner::Kind::Literal: {
            const QString prefix = p.quote == CSqlScanner::Quote::Dollar ? QStringLiteral("$") : p.prefix;
            got << QStringLiteral("lit%1«%2»%3").arg(prefix, sql.mid(p.bodyStart, p.bodySize),
                                                     p.closed ? QString() : QStringLiteral("!"));
            break;
        }
        case CSqlScanner::Kind::QuotedName:
            got << QStringLiteral("name«%1»").arg(text);
            break;
        case CSqlScanner::Kind::Comment:
            got << QStringLiteral("rem«%1»").arg(text);
            break;
        }
    }
    QCOMPARE(next, sql.size());
    QCOMPARE(got, pieces);
}

void tst_CSqlPlaceholders::escapeLiteralHoldsAnyText()
{
    const QString value = QStringLiteral("a'b\\c'' \\'; drop table x; --");
    const QString literal = CSqlScanner::escapeLiteral(value);
    QCOMPARE(literal, QStringLiteral("E'a''b\\\\c'''' \\\\''; drop table x; --'"));
    const QList<CSqlScanner::Piece> pieces = CSqlScanner::pieces(QStringLiteral("select ") + literal + QStringLiteral(" as v"));
    QCOMPARE(pieces.size(), 3); // the value stays inside its one literal
    QVERIFY(pieces.at(1).closed);
    QCOMPARE(CSqlScanner::literalValue(u"it''s", CSqlScanner::Quote::Standard), QStringLiteral("it's"));
    QCOMPARE(CSqlScanner::literalValue(u"it''s", CSqlScanner::Quote::Dollar), QStringLiteral("it''s"));
}

QTEST_GUILESS_MAIN(tst_CSqlPlaceholders)
#include "tst_CSqlPlaceholders.moc"
