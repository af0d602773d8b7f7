#include "CGbk.h"
#include "CSpreadsheetReader.h"
#include "CXlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

using Rows = CSpreadsheetReader::Rows;

// The first worksheet of every kind of file read into the texts a user sees, and the files it refuses.
class tst_CSpreadsheetReader : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void xlsxShowsWhatExcelShows();
    void streamedXlsxReadsBack();
    void xlsAndOdsFixtures_data();
    void xlsAndOdsFixtures();
    void csvFields_data();
    void csvFields();
    void csvFilesInEitherEncoding_data();
    void csvFilesInEitherEncoding();
    void numbersArePlainDecimals_data();
    void numbersArePlainDecimals();
    void badFilesAreRefusedByName_data();
    void badFilesAreRefusedByName();

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            return QString();
        }
        return path;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_CSpreadsheetReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_CSpreadsheetReader::xlsxShowsWhatExcelShows()
{
    // written with shared strings (not the streaming mode of the export), as Excel itself saves
    const QString path = m_dir->filePath(QStringLiteral("明细.xlsx"));
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    QVERIFY(wb);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "物料");
    lxw_format *grouped = workbook_add_format(wb);
    format_set_num_format(grouped, "#,##0.00");
    lxw_format *isoDate = workbook_add_format(wb);
    format_set_num_format(isoDate, "yyyy-mm-dd");
    lxw_format *builtinDate = workbook_add_format(wb);
    format_set_num_format_index(builtinDate, 14);
    lxw_format *quotedD = workbook_add_format(wb);
    format_set_num_format(quotedD, "0.0\"d\"");

    const char *captions[] = {"物料编号", "数量", "单价", "金额", "日期", "到货"};
    for (int c = 0; c < 6; ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), captions[c], nullptr);
    }
    worksheet_write_string(ws, 1, 0, "A001", nullptr);
    worksheet_write_number(ws, 1, 1, 1234567.5, grouped);
    worksheet_write_number(ws, 1, 2, 0.1 + 0.2, nullptr);
    worksheet_write_formula_num(ws, 1, 3, "=B2*C2", nullptr, 370370.25);
    worksheet_write_number(ws, 1, 4, 46086, isoDate); // 2026-03-05
    worksheet_write_number(ws, 1, 5, 46087, builtinDate);
    worksheet_write_string(ws, 3, 0, "A001", nullptr); // a repeated shared string
    worksheet_write_number(ws, 3, 1, 1e20, nullptr);
    worksheet_write_number(ws, 3, 2, 0.0000001, quotedD); // "d" in quotes is no date
    worksheet_write_boolean(ws, 3, 3, 1, nullptr);
    worksheet_write_formula_str(ws, 3, 4, "=A4&\"x\"", nullptr, "A001x");
    worksheet_write_string(workbook_add_worksheet(wb, "其他"), 0, 0, "不读", nullptr);
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY2(r.ok, qPrintable(r.message));
    const Rows expected = {
        {"物料编号", "数量", "单价", "金额", "日期", "到货"},
        {"A001", "1234567.5", "0.3", "370370.25", "2026.03.05", "2026.03.06"},
        {"", "", "", "", "", ""},
        {"A001", "100000000000000000000", "0.0000001", "TRUE", "A001x", ""},
    };
    QCOMPARE(r.value, expected);
}

// Our own writer streams its sheets and keeps the texts in the cells (inline strings), which
// liborcus passes over: they must read back all the same, text-formatted columns included.
void tst_CSpreadsheetReader::streamedXlsxReadsBack()
{
    const QString path = m_dir->filePath(QStringLiteral("streamed.xlsx"));
    CXlsxWriter writer(path);
    QVERIFY(writer.open().ok);
    writer.setColumnFormat(0, QStringLiteral("@"));
    writer.writeText(0, 0, QStringLiteral("物料编号"));
    writer.writeText(0, 1, QStringLiteral("数量"));
    writer.writeText(1, 0, QStringLiteral("007"));
    writer.writeNumber(1, 1, 2.5);
    writer.writeText(3, 0, QStringLiteral("<a & b>"));
    QVERIFY(writer.finish().ok);

    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value, (Rows{{"物料编号", "数量"}, {"007", "2.5"}, {"", ""}, {"<a & b>", ""}}));
}

void tst_CSpreadsheetReader::xlsAndOdsFixtures_data()
{
    // made by data/make_sheets.py; each holds a second sheet that must not be read
    QTest::addColumn<QString>("file");
    QTest::addColumn<Rows>("expected");
    QTest::newRow("xls") << "lines.xls"
                         << Rows{{"物料编号", "物料名称", "数量", "单价", "日期"},
                                 {"A001", "螺丝,六角", "12", "0.125", "2026.03.05"},
                                 {"", "", "", "", ""},
                                 {"B002", "", "1234567.5", "", ""}};
    QTest::newRow("ods") << "lines.ods"
                         << Rows{{"物料编号", "数量", "金额", "日期"}, {"A001", "3", "7.5", "2026.03.05"}};
}

void tst_CSpreadsheetReader::xlsAndOdsFixtures()
{
    QFETCH(QString, file);
    QFETCH(Rows, expected);
    const QString path = QFINDTESTDATA(QStringLiteral("data/") + file);
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value, expected);
}

void tst_CSpreadsheetReader::csvFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("expected");
    QTest::newRow("plain, LF") << QByteArray("a,b\n1,2\n") << Rows{{"a", "b"}, {"1", "2"}};
    QTest::newRow("CRLF, no last break") << QByteArray("a,b\r\n1,2") << Rows{{"a", "b"}, {"1", "2"}};
    QTest::newRow("empty fields") << QByteArray(",x,\n") << Rows{{"", "x", ""}};
    QTest::newRow("comma and quote in quotes")
        << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n") << Rows{{"a,b", "say \"hi\""}};
    QTest::newRow("line break in quotes") << QByteArray("\"one\r\ntwo\",3\n") << Rows{{"one\r\ntwo", "3"}};
    QTest::newRow("empty quoted field ends the line") << QByteArray("a,\"\"\nb,c\n") << Rows{{"a", ""}, {"b", "c"}};
    QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBF物料编号,数量\n") << Rows{{"物料编号", "数量"}};
    QTest::newRow("blank line kept") << QByteArray("a\n\nb\n") << Rows{{"a"}, {""}, {"b"}};
}

void tst_CSpreadsheetReader::csvFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, expected);
    QCOMPARE(CSpreadsheetReader::parseCsv(bytes), expected);
}

void tst_CSpreadsheetReader::csvFilesInEitherEncoding_data()
{
    QTest::addColumn<bool>("gbk");
    QTest::newRow("UTF-8") << false;
    QTest::newRow("GBK") << true;
}

void tst_CSpreadsheetReader::csvFilesInEitherEncoding()
{
    QFETCH(bool, gbk);
    const QString text = QStringLiteral("物料编号,物料名称,数量\nA001,\"镕钢,板\",3\n\n\n");
    const QString path = write(QStringLiteral("导入.csv"), gbk ? CGbk::encode(text) : text.toUtf8());
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value, (Rows{{"物料编号", "物料名称", "数量"}, {"A001", "镕钢,板", "3"}}));
}

void tst_CSpreadsheetReader::numbersArePlainDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("binary noise cut at 15 digits") << 1.1 * 3 << "3.3";
    QTest::newRow("large") << 123456789012.0 << "123456789012";
    QTest::newRow("tiny") << -0.00000125 << "-0.00000125";
    QTest::newRow("not a number") << qQNaN() << "";
}

void tst_CSpreadsheetReader::numbersArePlainDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(CSpreadsheetReader::numberText(value), text);
}

void tst_CSpreadsheetReader::badFilesAreRefusedByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is not made
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "没有.xlsx" << QByteArray() << "找不到文件";
    QTest::newRow("other kind") << "物料.txt" << QByteArray("a,b\n") << "不支持";
    QTest::newRow("xlsx that is text") << "物料.xlsx" << QByteArray("not a workbook") << "已损坏";
    QTest::newRow("zip of something else") << "物料.xlsx" << QByteArray("PK\x03\x04garbage", 12) << "已损坏";
    QTest::newRow("xls signature only") << "物料.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0", 11)
                                        << "已损坏";
    const auto head = [](const QString &fixture, int bytes) {
        QFile f(QFINDTESTDATA(QStringLiteral("data/") + fixture));
        return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
    };
    QTest::newRow("xls cut short") << "物料.xls" << head(QStringLiteral("lines.xls"), 3000) << "已损坏";
    QTest::newRow("ods cut short") << "物料.ods" << head(QStringLiteral("lines.ods"), 600) << "已损坏";
    QTest::newRow("empty ods") << "物料.ods" << QByteArray("\0", 1) << "已损坏";
}

void tst_CSpreadsheetReader::badFilesAreRefusedByName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const QString path = bytes.isEmpty() ? m_dir->filePath(name) : write(name, bytes);
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(says), qPrintable(r.message));
    QVERIFY2(r.message.contains(name), qPrintable(r.message));
    QVERIFY(r.value.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CSpreadsheetReader)
#include "tst_CSpreadsheetReader.moc"
