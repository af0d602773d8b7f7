#include "CGbk.h"
#include "CSheetCells.h"
#include "CSpreadsheetReader.h"
#include "CXlsxWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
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
    void everyWritersCellKinds_data();
    void everyWritersCellKinds();
    void unreadableCellIsNamed_data();
    void unreadableCellIsNamed();
    void xlsAndOdsFixtures_data();
    void xlsAndOdsFixtures();
    void xlsFormulaCellsShowTheirResults();
    void libreOfficeWorkbooks_data();
    void libreOfficeWorkbooks();
    void sheetsByName_data();
    void sheetsByName();
    void csvFields_data();
    void csvFields();
    void csvFilesInEitherEncoding_data();
    void csvFilesInEitherEncoding();
    void csvFaultsNameTheLine_data();
    void csvFaultsNameTheLine();
    void numbersArePlainDecimals_data();
    void numbersArePlainDecimals();
    void badFilesAreRefusedByName_data();
    void badFilesAreRefusedByName();

private:
    QString ownWriterSheet();
    QString libreOfficeSheet();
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

// One sheet as three writers lay it out. Ours: inline strings, numbers with and without a
// style, texts for the flags. LibreOffice: shared strings, a style on every cell, booleans,
// a date style of its own. By hand, as other libraries write: relationships with absolute
// targets, inline and rich shared strings, numbers without a style (typed "n" and untyped),
// booleans, the built-in date format, a formula's stored result, cells without their address,
// and a first sheet that is not sheet1.xml.
void tst_CSpreadsheetReader::everyWritersCellKinds_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("own writer") << "own";
    QTest::newRow("LibreOffice, from a flat ODS") << "soffice";
    QTest::newRow("hand-made package") << "absolute-targets.xlsx";
}

void tst_CSpreadsheetReader::everyWritersCellKinds()
{
    QFETCH(QString, writer);
    QString path;
    if (writer == QLatin1String("own")) {
        path = ownWriterSheet();
    } else if (writer == QLatin1String("soffice")) {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
            QSKIP("LibreOffice (soffice) is not installed");
        }
        path = libreOfficeSheet();
    } else {
        path = QFINDTESTDATA(QStringLiteral("data/") + writer);
    }
    QVERIFY(!path.isEmpty());

    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY2(r.ok, qPrintable(r.message));
    const Rows expected = {
        {"物料编号", "物料名称", "数量", "单价", "日期", "启用"},
        {"M001", "螺栓", "12", "2.5", "2026.03.05", "TRUE"},
        {"M002", "垫圈", "0.001", "-1", "", "FALSE"},
    };
    QCOMPARE(r.value, expected);
}

QString tst_CSpreadsheetReader::ownWriterSheet()
{
    const QString path = m_dir->filePath(QStringLiteral("own.xlsx"));
    CXlsxWriter writer(path, QStringLiteral("明细"));
    if (!writer.open().ok) {
        return QString();
    }
    const QStringList captions = {"物料编号", "物料名称", "数量", "单价", "日期", "启用"};
    for (int c = 0; c < captions.size(); ++c) {
        writer.writeText(0, c, captions.at(c));
    }
    writer.writeText(1, 0, QStringLiteral("M001"));
    writer.writeText(1, 1, QStringLiteral("螺栓"));
    writer.writeNumber(1, 2, 12);
    writer.writeNumber(1, 3, 2.5, QStringLiteral("0.00"));
    writer.writeNumber(1, 4, 46086, QStringLiteral("yyyy-mm-dd"));
    writer.writeText(1, 5, QStringLiteral("TRUE"));
    writer.writeText(2, 0, QStringLiteral("M002"));
    writer.writeText(2, 1, QStringLiteral("垫圈"));
    writer.writeNumber(2, 2, 0.001);
    writer.writeNumber(2, 3, -1, QStringLiteral("#,##0"));
    writer.writeText(2, 5, QStringLiteral("FALSE"));
    return writer.finish().ok ? path : QString();
}

// A flat ODS with typed cells, saved as .xlsx by LibreOffice itself.
QString tst_CSpreadsheetReader::libreOfficeSheet()
{
    const QByteArray fods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="D1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<number:boolean-style style:name="B1"><number:boolean/></number:boolean-style>
<style:style style:name="cD" style:family="table-cell" style:data-style-name="D1"/>
<style:style style:name="cB" style:family="table-cell" style:data-style-name="B1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="明细">
<table:table-row>
<table:table-cell office:value-type="string"><text:p>物料编号</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>物料名称</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>数量</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>单价</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>日期</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>启用</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>M001</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>螺栓</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="12"/>
<table:table-cell office:value-type="float" office:value="2.5"/>
<table:table-cell table:style-name="cD" office:value-type="date" office:date-value="2026-03-05"/>
<table:table-cell table:style-name="cB" office:value-type="boolean" office:boolean-value="true"/>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>M002</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>垫圈</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="0.001"/>
<table:table-cell table:formula="of:=-[.C3]*1000" office:value-type="float" office:value="-1"/>
<table:table-cell/>
<table:table-cell table:style-name="cB" office:value-type="boolean" office:boolean-value="false"/>
</table:table-row>
</table:table>
<table:table table:name="其他"><table:table-row><table:table-cell office:value-type="string"><text:p>不读</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";
    const QString source = write(QStringLiteral("lo.fods"), fods);
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // a profile of its own, so that neither a user's LibreOffice nor a parallel test gets in the way
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("profile"))).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                   QStringLiteral("xlsx"), QStringLiteral("--outdir"), m_dir->path(), source});
    if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0) {
        qWarning() << "soffice:" << soffice.readAll();
        return QString();
    }
    const QString path = m_dir->filePath(QStringLiteral("lo.xlsx"));
    return QFile::exists(path) ? path : QString();
}

// The hand-made package with one cell no reader can make sense of: the whole file is refused
// with the cell named, never read with that cell empty.
void tst_CSpreadsheetReader::unreadableCellIsNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");
    QTest::newRow("number with a comma") << "unreadable-number.xlsx" << "第3行第C列无法读取:“12,5”不是数值";
    QTest::newRow("shared string past the table")
        << "unreadable-shared.xlsx" << "第3行第C列无法读取:共享文本表中没有编号为“7”的文本";
    QTest::newRow("formula without its result") << "unreadable-formula.xlsx" << "第3行第D列无法读取:公式没有保存计算结果";
    QTest::newRow("flag that is no flag") << "unreadable-bool.xlsx" << "第3行第C列无法读取:“yes”不是逻辑值";
    QTest::newRow("date that is no date") << "unreadable-date.xlsx" << "第3行第C列无法读取:“三月五日”不是日期";
    QTest::newRow("unknown cell type") << "unreadable-kind.xlsx" << "第3行第C列无法读取:不认识的单元格类型“x”";
}

void tst_CSpreadsheetReader::unreadableCellIsNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    const QString path = QFINDTESTDATA(QStringLiteral("data/") + file);
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    QVERIFY(!r.ok);
    QVERIFY(r.value.isEmpty());
    QVERIFY2(r.message.startsWith(QStringLiteral("文件“%1”的工作表“明细”").arg(file)), qPrintable(r.message));
    QVERIFY2(r.message.contains(says), qPrintable(r.message));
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
    // made by data/make_formulas.py: LibreOffice stores each formula's result beside it
    QTest::newRow("xls formulas") << "formulas.xls"
                                  << Rows{{"编号", "数量", "金额", "名称", "日期", "足够", "空"},
                                          {"A001", "3", "7.5", "A001号", "2026.03.05", "TRUE", ""},
                                          {"B002", "4", "10", QString(5000, u'长'), "2026.03.06", "FALSE", "0.5"}};
}

// The second sheet's error value reads as the spreadsheet shows it; a text result whose record is
// missing refuses the file with the cell named, never reads as an empty cell.
void tst_CSpreadsheetReader::xlsFormulaCellsShowTheirResults()
{
    const QString path = QFINDTESTDATA(QStringLiteral("data/formulas.xls"));
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> errors = CSpreadsheetReader::read(path, QStringLiteral("错误"));
    QVERIFY2(errors.ok, qPrintable(errors.message));
    QCOMPARE(errors.value, (Rows{{"除零", "#DIV/0!"}}));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // the STRING record after the formula of D2: "A001号" in UTF-16
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("07020d000500014100300030003100f753"));
    QVERIFY(at > 0);
    bytes[at] = char(0xEF); // a record type nobody reads
    const QString broken = write(QStringLiteral("坏公式.xls"), bytes);
    const CResultOf<Rows> r = CSpreadsheetReader::read(broken);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(QStringLiteral("文件“坏公式.xls”的工作表“物料”第2行第D列无法读取")),
             qPrintable(r.message));
}

// Saved by LibreOffice in each format (data/make_foreign.py): long, quoted and multi-line texts, an
// empty sheet, merged cells (the value in the first cell only), a gap of empty rows and columns,
// and dates counted from 1904. Read as cells, a sheet shows the same texts row by row and cell by
// cell.
void tst_CSpreadsheetReader::libreOfficeWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<Rows>("expected");
    const Rows texts = {{"编号", "说明"},
                        {"T1", QString(10000, u'长')},
                        {"T2", "他说\"好\",'单引号'"},
                        {"T3", "第一行\n第二行"}};
    const Rows merged = {{"标题", "", ""}, {"竖", "x", "1"}, {"", "y", "2"}};
    Rows gap(7, QStringList(5));
    gap[0] = QStringList{"头", "", "右", "", ""};
    gap[6] = QStringList{"尾", "", "", "", "3"};
    for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("ods")}) {
        const QString file = QStringLiteral("foreign.") + kind;
        QTest::addRow("%s, texts", qPrintable(kind)) << file << "文本" << texts;
        QTest::addRow("%s, empty sheet", qPrintable(kind)) << file << "空表" << Rows();
        QTest::addRow("%s, merged cells", qPrintable(kind)) << file << "合并" << merged;
        QTest::addRow("%s, gap of rows and columns", qPrintable(kind)) << file << "间隔" << gap;
    }
    QTest::newRow("xls, texts") << "foreign-texts.xls" << "文本" << texts;
    QTest::newRow("xls, empty sheet") << "foreign-empty.xls" << "空表" << Rows();
    QTest::newRow("xls, merged cells") << "foreign-merged.xls" << "合并" << merged;
    QTest::newRow("xls, gap of rows and columns") << "foreign-gap.xls" << "间隔" << gap;
    const Rows dates = {{"编号", "日期"}, {"D1", "2026.03.05"}, {"D2", "1904.01.02"}};
    QTest::newRow("xlsx, dates from 1904") << "dates1904.xlsx" << "日期" << dates;
    QTest::newRow("xls, dates from 1904") << "dates1904.xls" << "日期" << dates;
}

void tst_CSpreadsheetReader::libreOfficeWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(Rows, expected);
    const QString path = QFINDTESTDATA(QStringLiteral("data/") + file);
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> r = CSpreadsheetReader::read(path, sheet);
    // freexl opens no .xls whose shared texts go on after one long enough to be split over records
    // (it reads the long text when it is the last): the file is refused as damaged, never misread
    QEXPECT_FAIL("xls, texts", "refused as damaged", Abort);
    QVERIFY2(r.ok, qPrintable(r.message));
    // liborcus' .ods import keeps only a cell's last paragraph, and counts no covered cell of a
    // merged range, so that the cells after one move left
    QEXPECT_FAIL("ods, texts", "a cell of two paragraphs reads as its second", Abort);
    QEXPECT_FAIL("ods, merged cells", "a cell covered by a merge moves the next cells left", Abort);
    QCOMPARE(r.value, expected);

    const CResultOf<CSpreadsheetReader::Sheets> asCells = CSpreadsheetReader::readSheets(
        path, [&](int, const QString &name) { return name == sheet; }, true);
    QVERIFY2(asCells.ok, qPrintable(asCells.message));
    for (const CSpreadsheetReader::Sheet &s : asCells.value) {
        if (!s.cells) {
            continue; // .xls comes as rows
        }
        QCOMPARE(s.cells->rows(), expected);
        QCOMPARE(s.cells->rowCount(), int(expected.size()));
        for (int row = 0; row < s.cells->rowCount(); ++row) {
            for (int col = 0; col < s.cells->columnCount(); ++col) {
                QCOMPARE(s.cells->cell(row, col), expected.at(row).at(col));
            }
        }
        QCOMPARE(s.cells->cell(s.cells->rowCount(), 0), QString());
    }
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

// Every kind lists its worksheets in order and reads one by name, its case ignored; a sheet
// passed by is not read at all.
void tst_CSpreadsheetReader::sheetsByName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<Rows>("expected");
    QTest::newRow("xls") << "lines.xls" << QStringList{"物料", "其他"} << "其他" << Rows{{"不读"}};
    QTest::newRow("ods") << "lines.ods" << QStringList{"物料", "其他"} << "其他" << Rows{{"不读"}};
    QTest::newRow("xlsx") << "own" << QStringList{"Parts", "客户", "Empty"} << "parts" << Rows{{"A001", "2"}};
    QTest::newRow("csv") << "own.csv" << QStringList{"own"} << "OWN" << Rows{{"a", "b"}};
}

void tst_CSpreadsheetReader::sheetsByName()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QString, wanted);
    QFETCH(Rows, expected);
    QString path;
    if (file == QLatin1String("own")) {
        path = m_dir->filePath(QStringLiteral("own.xlsx"));
        CXlsxWriter writer(path, QStringLiteral("Parts"));
        QVERIFY(writer.open().ok);
        writer.writeText(0, 0, QStringLiteral("A001"));
        writer.writeNumber(0, 1, 2);
        writer.addSheet(QStringLiteral("客户"));
        writer.writeText(1, 1, QStringLiteral("甲"));
        writer.addSheet(QStringLiteral("Empty"));
        QVERIFY(writer.finish().ok);
    } else if (file == QLatin1String("own.csv")) {
        path = write(file, "a,b\r\n");
    } else {
        path = QFINDTESTDATA(QStringLiteral("data/") + file);
    }
    QVERIFY(!path.isEmpty());
    const CResultOf<QStringList> listed = CSpreadsheetReader::sheetNames(path);
    QVERIFY2(listed.ok, qPrintable(listed.message));
    QCOMPARE(listed.value, names);
    const CResultOf<Rows> r = CSpreadsheetReader::read(path, wanted);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.value, expected);
    const CResultOf<Rows> missing = CSpreadsheetReader::read(path, QStringLiteral("没有"));
    QVERIFY(!missing.ok);
    QVERIFY2(missing.message.contains(QStringLiteral("没有")), qPrintable(missing.message));

    const CResultOf<CSpreadsheetReader::Sheets> all = CSpreadsheetReader::readSheets(
        path, [&](int index, const QString &) { return index == names.size() - 1; });
    QVERIFY(all.ok);
    QCOMPARE(all.value.size(), names.size());
    QCOMPARE(all.value.first().read, names.size() == 1);
    QVERIFY(all.value.last().read);
    if (names.size() > 1) {
        QCOMPARE(all.value.first().rows, Rows()); // passed by
    }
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
    const CResultOf<Rows> read = CSpreadsheetReader::readCsv(bytes, QStringLiteral("t.csv"));
    QVERIFY2(read.ok, qPrintable(read.message));
    QCOMPARE(read.value, expected);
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

// A .csv file is read as it was meant or refused with the line at fault: a quote that nothing, or
// only a later field's quote, closes would swallow the rows after it into one cell; UTF-8 with a
// stray byte would be read whole as GBK, every other character wrong.
void tst_CSpreadsheetReader::csvFaultsNameTheLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");      // 0: read
    QTest::addColumn<bool>("stray");    // the fault is the bytes, not a quote
    const QByteArray utf8 = QStringLiteral("物料编号,物料名称\n").toUtf8();
    QTest::newRow("quote never closed, LF") << utf8 + "A1,\"螺丝\nA2,x\nA3,y\n" << 2 << false;
    QTest::newRow("quote never closed, CR LF") << QByteArray("a,b\r\n1,2\r\n3,\"4\r\n5,6\r\n") << 3 << false;
    QTest::newRow("quote never closed, CR") << QByteArray("a,b\r1,\"2\r3,4\r") << 2 << false;
    QTest::newRow("closed by the next line's quote")
        << QByteArray("a,b\n\"1,2\n\"3\",4\n5,6\n") << 2 << false;
    QTest::newRow("after a field with a line break")
        << QByteArray("a,b\r\n\"x\r\ny\",1\r\n2,\"3\r\n") << 4 << false;
    QTest::newRow("line break inside quotes is no fault") << QByteArray("a,b\n\"1\n2\",3\n4,5\n") << 0 << false;
    QTest::newRow("blanks after the closing quote") << QByteArray("\"a\" ,\"b\"\t\n") << 0 << false;
    QTest::newRow("a quote inside a plain field") << QByteArray("a,5\"\nb,6\n") << 0 << false;
    QTest::newRow("a Latin-1 byte in UTF-8") << utf8 + utf8 + "caf\xE9,1\n" << 3 << true;
    QTest::newRow("a GBK name pasted into UTF-8")
        << utf8 + "A1," + CGbk::encode(QStringLiteral("六角螺栓")) + "\n" + utf8 << 2 << true;
    // 品 and 板 in GBK are byte pairs that UTF-8 reads as characters: still GBK
    QTest::newRow("GBK throughout") << CGbk::encode(QStringLiteral("名称,规格\n钢板,品质A级\n")) << 0 << false;
    QTest::newRow("a UTF-8 mark with a stray byte") << QByteArray("\xEF\xBB\xBF") + utf8 + "\xFF\n" << 2 << true;
}

void tst_CSpreadsheetReader::csvFaultsNameTheLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(bool, stray);
    const QString path = write(QStringLiteral("导入.csv"), bytes);
    QVERIFY(!path.isEmpty());
    const CResultOf<Rows> r = CSpreadsheetReader::read(path);
    if (line == 0) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(!r.value.isEmpty());
        return;
    }
    QVERIFY(!r.ok);
    const QString expected = (stray ? CSpreadsheetReader::kStrayBytes : CSpreadsheetReader::kOpenQuote)
                                 .arg(QStringLiteral("导入.csv"))
                                 .arg(line);
    QCOMPARE(r.message, expected);
    QVERIFY(r.value.isEmpty());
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
    QTest::newRow("binary named csv") << "物料.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)
                                      << "不是文本文件";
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
