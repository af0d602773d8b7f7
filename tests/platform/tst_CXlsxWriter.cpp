#include "CXlsxReadBack.h"
#include "CXlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Range = CXlsxWriter::Range;

// The sheet writer, checked by reading its files back with liborcus.
class tst_CXlsxWriter : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void textsAndNumbersKeepTheirKindAndFormat();
    void sheetLayoutReachesTheFile();
    void severalSheetsEachKeepTheirOwn();
    void joinOverlaps_data();
    void joinOverlaps();
    void widthsFromTwips_data();
    void widthsFromTwips();

    void unwritablePathFailsAndLeavesNoFile_data();
    void unwritablePathFailsAndLeavesNoFile();
    void anOlderFileIsReplacedOnlyWhenDone();
    void cellsOutOfRowOrderFail();

private:
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_CXlsxWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_CXlsxWriter::textsAndNumbersKeepTheirKindAndFormat()
{
    const QString path = m_dir->filePath(QStringLiteral("采购明细.xlsx"));
    CXlsxWriter w(path, QStringLiteral("采购明细"));
    QVERIFY(w.open().ok);
    w.writeText(0, 0, QStringLiteral("物料名称"));
    w.writeText(0, 1, QStringLiteral("数量"));
    w.writeText(1, 0, QStringLiteral("螺栓 M8"));
    w.writeNumber(1, 1, 12.5, QStringLiteral("0.0"));
    w.writeNumber(1, 2, 13, QStringLiteral("0\"%\""));
    w.writeNumber(1, 3, -0.25);
    w.writeText(2, 0, QStringLiteral("a\x01z")); // a control character must not spoil the sheet
    w.writeText(2, 1, QString());                // empty: no cell
    w.writeText(2, 2, QString(40000, QLatin1Char('x')));
    const CResult r = w.finish();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(filesIn(m_dir->path()), QStringList{QStringLiteral("采购明细.xlsx")});

    CXlsxReadBack sheet;
    QString error;
    QVERIFY2(sheet.read(path, &error), qPrintable(error));
    QCOMPARE(sheet.sheetName(), QStringLiteral("采购明细"));
    QCOMPARE(sheet.text(0, 0), QStringLiteral("物料名称"));
    QCOMPARE(sheet.text(1, 0), QStringLiteral("螺栓 M8"));
    QVERIFY(!sheet.cell(1, 0).isNumber);

    QVERIFY(sheet.cell(1, 1).isNumber);
    QCOMPARE(sheet.cell(1, 1).number, 12.5);
    QCOMPARE(sheet.cell(1, 1).numberFormat, QStringLiteral("0.0"));
    QCOMPARE(sheet.cell(1, 2).number, 13.0);
    QCOMPARE(sheet.cell(1, 2).numberFormat, QStringLiteral("0\"%\""));
    QCOMPARE(sheet.cell(1, 3).number, -0.25);
    QCOMPARE(sheet.cell(1, 3).numberFormat, QStringLiteral("General"));

    QCOMPARE(sheet.text(2, 0), QStringLiteral("a z"));
    QVERIFY(!sheet.hasCell(2, 1));
    QCOMPARE(sheet.text(2, 2).size(), 32767); // Excel's limit for one cell
}

void tst_CXlsxWriter::sheetLayoutReachesTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("layout.xlsx"));
    CXlsxWriter w(path);
    QVERIFY(w.open().ok);
    w.merge(0, 0, 1, 0); // a two-row caption
    w.merge(0, 1, 0, 2); // a group over three columns, given as two overlapping pairs
    w.merge(0, 2, 0, 3);
    w.merge(5, 5, 5, 5); // one cell is no merge
    w.setColumnHidden(2);
    w.setColumnWidth(0, 20);
    w.setColumnWidth(2, 15);
    w.setRowHidden(3);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            w.writeText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
        }
    }
    w.setRowHidden(7); // beyond the last written row
    const CResult r = w.finish();
    QVERIFY2(r.ok, qPrintable(r.message));

    CXlsxReadBack sheet;
    QVERIFY(sheet.read(path));
    QCOMPARE(sheet.merges(), (QList<CXlsxReadBack::Range>{{0, 0, 1, 0}, {0, 1, 0, 3}}));
    QVERIFY(sheet.colHidden(2));
    QVERIFY(!sheet.colHidden(0));
    QVERIFY(!sheet.colHidden(1));
    QVERIFY(!sheet.colHidden(3));
    QVERIFY(qAbs(sheet.colWidth(0) - 20) < 0.8);
    QVERIFY(qAbs(sheet.colWidth(2) - 15) < 0.8); // a hidden column keeps its width
    QVERIFY(sheet.rowHidden(3));
    QVERIFY(sheet.rowHidden(7));
    QVERIFY(!sheet.rowHidden(2));
    QCOMPARE(sheet.cellCount(), 20); // covered cells keep their texts too
    QCOMPARE(sheet.text(1, 0), QStringLiteral("1-0"));
    QCOMPARE(sheet.text(4, 3), QStringLiteral("4-3"));
}

// Each sheet starts from its first row with its own columns and merges; a repeated name (sheet
// names ignore case) fails the whole file and leaves nothing behind.
void tst_CXlsxWriter::severalSheetsEachKeepTheirOwn()
{
    const QString path = m_dir->filePath(QStringLiteral("books.xlsx"));
    CXlsxWriter w(path, QStringLiteral("物料"));
    QVERIFY(w.open().ok);
    w.setColumnWidth(0, 20);
    w.merge(0, 0, 0, 1);
    w.writeText(0, 0, QStringLiteral("物料表"));
    w.writeText(5, 0, QStringLiteral("A001"));
    w.addSheet(QStringLiteral("客户"));
    w.setRowHidden(1);
    w.writeText(0, 0, QStringLiteral("客户编号"));
    w.writeNumber(2, 1, 3.5);
    w.addSheet(QStringLiteral("空表"));
    const CResult r = w.finish();
    QVERIFY2(r.ok, qPrintable(r.message));

    CXlsxReadBack first;
    QString error;
    QVERIFY2(first.read(path, &error), qPrintable(error));
    QCOMPARE(first.sheetName(), QStringLiteral("物料"));
    QCOMPARE(first.text(5, 0), QStringLiteral("A001"));
    QCOMPARE(first.merges(), QList<Range>({{0, 0, 0, 1}}));
    QVERIFY(qAbs(first.colWidth(0) - 20) < 0.8);
    QVERIFY(!first.rowHidden(1));
    CXlsxReadBack second;
    QVERIFY2(second.read(path, &error, QStringLiteral("客户")), qPrintable(error));
    QCOMPARE(second.text(0, 0), QStringLiteral("客户编号"));
    QCOMPARE(second.cell(2, 1).number, 3.5);
    QVERIFY(second.rowHidden(1));
    QVERIFY(second.merges().isEmpty());
    QCOMPARE(second.colWidth(0), -1.0);
    CXlsxReadBack third;
    QVERIFY2(third.read(path, &error, QStringLiteral("空表")), qPrintable(error));
    QCOMPARE(third.cellCount(), 0);

    const QString twice = m_dir->filePath(QStringLiteral("twice.xlsx"));
    CXlsxWriter dup(twice, QStringLiteral("Sheet"));
    QVERIFY(dup.open().ok);
    dup.writeText(0, 0, QStringLiteral("a"));
    dup.addSheet(QStringLiteral("SHEET"));
    dup.writeText(0, 0, QStringLiteral("b"));
    const CResult refused = dup.finish();
    QVERIFY(!refused.ok);
    QVERIFY2(refused.message.contains(QStringLiteral("SHEET")), qPrintable(refused.message));
    QVERIFY(!QFile::exists(twice));
}

void tst_CXlsxWriter::joinOverlaps_data()
{
    QTest::addColumn<QList<Range>>("ranges");
    QTest::addColumn<QList<Range>>("joined");
    QTest::newRow("none") << QList<Range>{} << QList<Range>{};
    QTest::newRow("apart stay apart") << QList<Range>{{0, 0, 1, 0}, {0, 1, 0, 2}}
                                      << QList<Range>{{0, 0, 1, 0}, {0, 1, 0, 2}};
    QTest::newRow("a group of three columns") << QList<Range>{{0, 1, 0, 2}, {0, 2, 0, 3}} << QList<Range>{{0, 1, 0, 3}};
    QTest::newRow("a vertical and a horizontal pair sharing a cell")
        << QList<Range>{{0, 1, 1, 1}, {0, 1, 0, 2}} << QList<Range>{{0, 1, 1, 2}};
    QTest::newRow("a box reaching a range its parts did not touch")
        << QList<Range>{{0, 0, 0, 1}, {1, 2, 1, 3}, {0, 1, 1, 2}} << QList<Range>{{0, 0, 1, 3}};
    QTest::newRow("a chain given out of order")
        << QList<Range>{{0, 4, 0, 5}, {0, 0, 0, 1}, {0, 3, 0, 4}, {0, 1, 0, 3}} << QList<Range>{{0, 0, 0, 5}};
}

void tst_CXlsxWriter::joinOverlaps()
{
    QFETCH(QList<Range>, ranges);
    QFETCH(QList<Range>, joined);
    const QList<Range> result = CXlsxWriter::joinOverlaps(ranges);
    QCOMPARE(result, joined);
    for (int i = 0; i < result.size(); ++i) {
        for (int j = i + 1; j < result.size(); ++j) {
            QVERIFY(!result[i].overlaps(result[j]));
        }
    }
}

void tst_CXlsxWriter::widthsFromTwips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<double>("characters");
    QTest::newRow("zero") << 0 << 0.0;
    QTest::newRow("Excel's default 64 px") << 960 << 59.0 / 7;
    QTest::newRow("the dictionary default") << 1200 << 75.0 / 7;
    QTest::newRow("a narrow column scales") << 90 << 0.5;
}

void tst_CXlsxWriter::widthsFromTwips()
{
    QFETCH(int, twips);
    QFETCH(double, characters);
    QCOMPARE(CXlsxWriter::charactersFromTwips(twips), characters);
}

void tst_CXlsxWriter::unwritablePathFailsAndLeavesNoFile_data()
{
    QTest::addColumn<QString>("relative"); // to the test folder; empty: the absolute one
    QTest::addColumn<QString>("absolute");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing folder") << QStringLiteral("无此文件夹/导出.xlsx") << QString() << QStringLiteral("不存在");
    QTest::newRow("a file as folder") << QStringLiteral("plain.txt/导出.xlsx") << QString() << QStringLiteral("不存在");
    QTest::newRow("a folder as file") << QStringLiteral("sub") << QString() << QStringLiteral("文件夹");
    QTest::newRow("no file name") << QString() << QStringLiteral(" ") << QStringLiteral("文件名");
    // /proc takes no new files, not even from root
    QTest::newRow("a folder that takes no files")
        << QString() << QStringLiteral("/proc/qv-export.xlsx") << QStringLiteral("写入权限");
}

void tst_CXlsxWriter::unwritablePathFailsAndLeavesNoFile()
{
    QFETCH(QString, relative);
    QFETCH(QString, absolute);
    QFETCH(QString, says);
    QFile plain(m_dir->filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    const QStringList before = filesIn(m_dir->path());

    const QString path = relative.isEmpty() ? absolute : m_dir->filePath(relative);
    CXlsxWriter w(path);
    const CResult opened = w.open();
    QVERIFY(!opened.ok);
    QVERIFY(opened.failure);
    QVERIFY2(opened.message.contains(says), qPrintable(opened.message));
    w.writeText(0, 0, QStringLiteral("x"));
    const CResult finished = w.finish();
    QVERIFY(!finished.ok);
    QVERIFY(!finished.message.isEmpty());
    QCOMPARE(filesIn(m_dir->path()), before);
    QVERIFY(filesIn(m_dir->filePath(QStringLiteral("sub"))).isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/qv-export.xlsx")));
}

void tst_CXlsxWriter::anOlderFileIsReplacedOnlyWhenDone()
{
    const QString path = m_dir->filePath(QStringLiteral("报表.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older file");
    old.close();
    {
        CXlsxWriter abandoned(path);
        QVERIFY(abandoned.open().ok);
        abandoned.writeText(0, 0, QStringLiteral("新"));
        QCOMPARE(filesIn(m_dir->path()).size(), 2); // the temporary beside the target
    }
    QCOMPARE(filesIn(m_dir->path()), QStringList{QStringLiteral("报表.xlsx")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("older file"));
    old.close();

    CXlsxWriter w(path);
    QVERIFY(w.open().ok);
    w.writeText(0, 0, QStringLiteral("新"));
    QVERIFY(w.finish().ok);
    QCOMPARE(filesIn(m_dir->path()), QStringList{QStringLiteral("报表.xlsx")});
    CXlsxReadBack sheet;
    QVERIFY(sheet.read(path));
    QCOMPARE(sheet.text(0, 0), QStringLiteral("新"));
}

void tst_CXlsxWriter::cellsOutOfRowOrderFail()
{
    const QString path = m_dir->filePath(QStringLiteral("order.xlsx"));
    CXlsxWriter w(path);
    QVERIFY(w.open().ok);
    w.writeText(5, 0, QStringLiteral("later"));
    w.writeText(5, 3, QStringLiteral("same row, any column"));
    w.writeText(5, 1, QStringLiteral("back a column"));
    w.writeText(2, 0, QStringLiteral("earlier"));
    w.merge(1, 0, 2, 0);
    const CResult r = w.finish();
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("第 3 行")), qPrintable(r.message));
    QVERIFY(filesIn(m_dir->path()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_CXlsxWriter)
#include "tst_CXlsxWriter.moc"
