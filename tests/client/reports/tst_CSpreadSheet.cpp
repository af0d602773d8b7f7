#include "CGbk.h"
#include "CSpreadSheet.h"
#include "CSpreadsheetReader.h"
#include "CXlsxReadBack.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Rows = QList<QStringList>;

// Sheets of workbooks and text files through CSpreadSheet: what reaches the file, what comes back,
// and the refusals that leave the file as it was.
class tst_CSpreadSheet : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void columnLetters_data();
    void columnLetters();
    void workbookByPath_data();
    void workbookByPath();
    void xlsxRoundTrip();
    void textRoundTrip_data();
    void textRoundTrip();
    void textFieldsAreRead_data();
    void textFieldsAreRead();
    void gbkFileIsWrittenBackInGbk();
    void otherProgramsTexts_data();
    void otherProgramsTexts();
    void rowBeyondTheEndPadsEmptyRows();
    void refusalsKeepTheFile_data();
    void refusalsKeepTheFile();
    void otherProgramsWorkbooks_data();
    void otherProgramsWorkbooks();
    void pythonLibraryWorkbook();
    void otherSheetsAreCarriedOver();
    void backupOnOpening();
    void batchSavesOnceAndReloadDrops();
    void dropSheet();
    void updateRows();
    void convertFormat();
    void sequentialReading();
    void unusablePath_data();
    void unusablePath();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString fixture(const QString &name);
    static QByteArray bytesOf(const QString &file);
    static bool writeBytes(const QString &file, const QByteArray &bytes);
    static Rows rowsOf(CSpreadSheet &sheet);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_CSpreadSheet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString tst_CSpreadSheet::fixture(const QString &name)
{
    const QString source = QFINDTESTDATA(QStringLiteral("data/") + name);
    const QString copy = path(name);
    if (source.isEmpty() || !QFile::copy(source, copy)) {
        return QString();
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QByteArray tst_CSpreadSheet::bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool tst_CSpreadSheet::writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

Rows tst_CSpreadSheet::rowsOf(CSpreadSheet &sheet)
{
    Rows rows;
    for (int r = 1; r <= sheet.TotalRows(); ++r) {
        rows.append(sheet.GetRow(r).value);
    }
    return rows;
}

void tst_CSpreadSheet::columnLetters_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("column");
    QTest::newRow("A") << "A" << 1;
    QTest::newRow("z lower case") << "z" << 26;
    QTest::newRow("AA") << "AA" << 27;
    QTest::newRow("iv lower case") << "iv" << 256;
    QTest::newRow("IW past IV") << "IW" << 257;
    QTest::newRow("three letters") << "AAA" << 703;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters and digits") << "A1" << 0;
    QTest::newRow("not latin") << "甲" << 0;
}

void tst_CSpreadSheet::columnLetters()
{
    QFETCH(QString, letters);
    QFETCH(int, column);
    QCOMPARE(CSpreadSheet::ColumnFromLetters(letters), column);
}

void tst_CSpreadSheet::workbookByPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("workbook");
    QTest::newRow(".XLS upper case") << "A.XLS" << true;
    QTest::newRow(".xlsx") << "a.xlsx" << true;
    QTest::newRow(".Ods") << "a.Ods" << true;
    QTest::newRow(".csv") << "a.csv" << false;
    QTest::newRow(".txt") << "a.txt" << false;
    QTest::newRow("backup of a workbook") << "a.xls.bak" << false;
}

void tst_CSpreadSheet::workbookByPath()
{
    QFETCH(QString, name);
    QFETCH(bool, workbook);
    QCOMPARE(CSpreadSheet::IsWorkbookPath(name), workbook);
    CSpreadSheet sheet(path(name), QString(), false);
    QCOMPARE(sheet.IsWorkbook(), workbook);
    QVERIFY2(sheet.LastError().isEmpty(), qPrintable(sheet.LastError()));
    QVERIFY(!sheet.SheetExists());
}

void tst_CSpreadSheet::xlsxRoundTrip()
{
    const QString file = path(QStringLiteral("明细.xlsx"));
    const QString longText(300, u'长');
    QStringList wide;
    for (int c = 1; c <= 300; ++c) {
        wide.append(QStringLiteral("列%1").arg(c));
    }
    {
        CSpreadSheet sheet(file, QStringLiteral("出库"), false);
        QVERIFY(sheet.SetHeaders(wide).ok);
        QVERIFY(sheet.PutRow({QStringLiteral("007"), QStringLiteral("it's \"q\""), longText}).ok);
        QVERIFY(sheet.PutCell(QStringLiteral("过IV"), QStringLiteral("IW"), 2, true).ok);
        QVERIFY(sheet.PutCell(QStringLiteral("按名"), QStringLiteral("列3"), 3).ok);
        QVERIFY2(sheet.LastError().isEmpty(), qPrintable(sheet.LastError()));
    }
    CXlsxReadBack back;
    QString error;
    QVERIFY2(back.read(file, &error, QStringLiteral("出库")), qPrintable(error));
    QCOMPARE(back.text(0, 299), QStringLiteral("列300"));
    const CXlsxReadBack::Cell code = back.cell(1, 0);
    QVERIFY(!code.isNumber); // cells are text: the leading zeros stay
    QCOMPARE(code.text, QStringLiteral("007"));
    QCOMPARE(back.text(1, 1), QStringLiteral("it's \"q\""));
    QCOMPARE(back.text(1, 2), longText);
    QCOMPARE(back.text(1, 256), QStringLiteral("过IV"));
    QCOMPARE(back.text(2, 2), QStringLiteral("按名"));
    QCOMPARE(back.lastRow(), 2);

    CSpreadSheet again(file, QStringLiteral("出库"), false);
    QVERIFY(again.SheetExists());
    QCOMPARE(again.TotalRows(), 3);
    QCOMPARE(again.TotalColumns(), 300);
    QCOMPARE(again.GetCell(QStringLiteral("列2"), 2).value, QStringLiteral("it's \"q\""));
    QCOMPARE(again.GetCell(257, 2).value, QStringLiteral("过IV"));
    QCOMPARE(again.GetRow(3).value.mid(0, 4), QStringList({QString(), QString(), QStringLiteral("按名"), QString()}));
}

void tst_CSpreadSheet::textRoundTrip_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("comma") << "," << QByteArray("\"a\",\"b,c\"\r\n\"x \"\"y\"\"\",\"1\r\n2\"\r\n");
    QTest::newRow("tab") << "\t" << QByteArray("\"a\"\t\"b,c\"\r\n\"x \"\"y\"\"\"\t\"1\r\n2\"\r\n");
    QTest::newRow("two characters") << "||" << QByteArray("\"a\"||\"b,c\"\r\n\"x \"\"y\"\"\"||\"1\r\n2\"\r\n");
}

void tst_CSpreadSheet::textRoundTrip()
{
    QFETCH(QString, separator);
    QFETCH(QByteArray, expected);
    const QString file = path(QStringLiteral("rows.txt"));
    const Rows rows = {{QStringLiteral("a"), QStringLiteral("b,c")},
                       {QStringLiteral("x \"y\""), QStringLiteral("1\r\n2")}};
    {
        CSpreadSheet sheet(file, separator, false);
        QVERIFY(sheet.SetHeaders(rows.at(0)).ok);
        QVERIFY(sheet.PutRow(rows.at(1)).ok);
    }
    QCOMPARE(bytesOf(file), expected);
    CSpreadSheet again(file, separator, false);
    QCOMPARE(rowsOf(again), rows);
    QCOMPARE(again.TotalColumns(), 2);
}

void tst_CSpreadSheet::textFieldsAreRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("separator and quotes inside quotes") << QByteArray("名称,备注\n\"螺丝,六角\",\"说\"\"好\"\"\"\n")
                                                        << Rows{{"名称", "备注"}, {"螺丝,六角", "说\"好\""}};
    QTest::newRow("line break inside quotes, CR LF ends")
        << QByteArray("a,b\r\n\"1\r\n2\",3\r\n") << Rows{{"a", "b"}, {"1\r\n2", "3"}};
    QTest::newRow("no end at the last line, rows of any width")
        << QByteArray("a,b,c\r\n1\r\n,") << Rows{{"a", "b", "c"}, {"1"}, {"", ""}};
    QTest::newRow("an empty line is an empty row") << QByteArray("a\r\n\r\nb\r\n") << Rows{{"a"}, {}, {"b"}};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF\"编号\"\r\n") << Rows{{"编号"}};
}

void tst_CSpreadSheet::textFieldsAreRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    const QString file = path(QStringLiteral("in.csv"));
    QVERIFY(writeBytes(file, bytes));
    CSpreadSheet sheet(file, QStringLiteral(","), false);
    QVERIFY2(sheet.LastError().isEmpty(), qPrintable(sheet.LastError()));
    QCOMPARE(rowsOf(sheet), rows);
    QVERIFY(sheet.SheetExists());
    // written back unchanged in content, whatever the quoting was
    QVERIFY(sheet.Save().ok);
    CSpreadSheet again(file, QStringLiteral(","), false);
    QCOMPARE(rowsOf(again), rows);
    QCOMPARE(bytesOf(file).startsWith("\xEF\xBB\xBF"), bytes.startsWith("\xEF\xBB\xBF"));
}

void tst_CSpreadSheet::gbkFileIsWrittenBackInGbk()
{
    const QString file = path(QStringLiteral("客户.csv"));
    QVERIFY(writeBytes(file, CGbk::encode(QStringLiteral("编号,名称\r\nC01,甲公司\r\n"))));
    {
        CSpreadSheet sheet(file, QStringLiteral(","), false);
        QCOMPARE(sheet.GetCell(2, 2).value, QStringLiteral("甲公司"));
        QVERIFY(sheet.PutRow({QStringLiteral("C02"), QStringLiteral("乙公司")}).ok);
    }
    QCOMPARE(bytesOf(file),
             CGbk::encode(QStringLiteral("\"编号\",\"名称\"\r\n\"C01\",\"甲公司\"\r\n\"C02\",\"乙公司\"\r\n")));
    {
        // a character GBK lacks is refused, not turned into '?'
        CSpreadSheet sheet(file, QStringLiteral(","), false);
        const QByteArray before = bytesOf(file);
        QVERIFY(!sheet.PutCell(QStringLiteral("😀"), 2, 2).ok);
        QCOMPARE(sheet.GetCell(2, 2).value, QStringLiteral("甲公司"));
        QCOMPARE(bytesOf(file), before);
    }

    const QString fresh = path(QStringLiteral("新.csv"));
    CSpreadSheet sheet(fresh, QStringLiteral(","), false);
    QVERIFY(sheet.SetHeaders({QStringLiteral("名称")}).ok);
    QCOMPARE(bytesOf(fresh), QStringLiteral("\"名称\"\r\n").toUtf8()); // a new file is UTF-8
}

// Text files as other programs leave them (data/make_texts.py): one in GBK throughout reads; one
// whose bytes or quotes are broken is refused with its line named, holds no rows and is never
// written over.
void tst_CSpreadSheet::otherProgramsTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error"); // "" = read
    QTest::newRow("GBK throughout") << "materials-gbk.csv" << "";
    QTest::newRow("UTF-8 with a line pasted from GBK")
        << "materials-utf8-stray.csv"
        << CSpreadsheetReader::kStrayBytes.arg(QStringLiteral("materials-utf8-stray.csv")).arg(4);
    QTest::newRow("a quote closed only on the next line")
        << "materials-open-quote.csv"
        << CSpreadsheetReader::kOpenQuote.arg(QStringLiteral("materials-open-quote.csv")).arg(3);
}

void tst_CSpreadSheet::otherProgramsTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    const QString file = fixture(name);
    QVERIFY(!file.isEmpty());
    const QByteArray before = bytesOf(file);
    CSpreadSheet sheet(file, QStringLiteral(","), true);
    QCOMPARE(sheet.LastError(), error);
    if (error.isEmpty()) {
        QCOMPARE(sheet.TotalRows(), 5);
        QCOMPARE(sheet.GetRow(3).value,
                 QStringList({"0102004", "热镀锌钢板", "品质A级", "12.5"}));
        QCOMPARE(sheet.GetCell(QStringLiteral("规格型号"), 5).value, QStringLiteral("φ8"));
        QCOMPARE(bytesOf(file + QStringLiteral(".bak")), before);
        return;
    }
    QCOMPARE(sheet.TotalRows(), 0);
    QVERIFY(!sheet.SheetExists());
    QVERIFY(!QFile::exists(file + QStringLiteral(".bak")));
    const CResult put = sheet.SetHeaders({QStringLiteral("物料编号")});
    QVERIFY(!put.ok);
    QCOMPARE(sheet.TotalRows(), 0);
    QCOMPARE(bytesOf(file), before);
}

void tst_CSpreadSheet::rowBeyondTheEndPadsEmptyRows()
{
    const QString file = path(QStringLiteral("three.csv"));
    QVERIFY(writeBytes(file, "h\r\n1\r\n2\r\n"));
    CSpreadSheet sheet(file, QStringLiteral(","), false);
    QCOMPARE(sheet.TotalRows(), 3);
    QVERIFY(sheet.PutRow({QStringLiteral("10")}, 10).ok);
    QCOMPARE(sheet.TotalRows(), 10);
    for (int r = 4; r <= 9; ++r) {
        QCOMPARE(sheet.GetRow(r).value, QStringList());
    }
    QCOMPARE(bytesOf(file), QByteArray("\"h\"\r\n\"1\"\r\n\"2\"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\"10\"\r\n"));
    CSpreadSheet again(file, QStringLiteral(","), false);
    QCOMPARE(again.TotalRows(), 10);
    QCOMPARE(again.GetCell(1, 10).value, QStringLiteral("10"));

    // a row within the sheet is inserted before, or replaced
    QVERIFY(again.PutRow({QStringLiteral("new")}, 2).ok);
    QVERIFY(again.PutRow({QStringLiteral("one"), QStringLiteral("wider")}, 3, true).ok);
    QCOMPARE(again.GetColumn(1).value.mid(0, 4),
             QStringList({QStringLiteral("h"), QStringLiteral("new"), QStringLiteral("one"), QStringLiteral("2")}));
    QCOMPARE(again.TotalColumns(), 2);
}

void tst_CSpreadSheet::refusalsKeepTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("error");
    // every case starts from a sheet of header 编号,名称 and one row
    QTest::newRow("column zero") << "s.xlsx" << 0 << "列号不能为 0";
    QTest::newRow("column zero, text") << "s.csv" << 0 << "列号不能为 0";
    QTest::newRow("cell beyond the fields")
        << "s.xlsx" << 1 << "单元格所在的列超出了表头的字段数";
    QTest::newRow("more values than fields")
        << "s.xlsx" << 2 << "要写入的值多于表头的字段数";
    QTest::newRow("duplicate header") << "s.xlsx" << 3 << "表头中已有字段“名称”";
    QTest::newRow("narrower header")
        << "s.csv" << 4
        << "新表头的列数不能少于原表头的列数";
    QTest::newRow("unknown column name") << "s.xlsx" << 5 << "没有这个字段名或列字母";
    QTest::newRow("row past the end") << "s.csv" << 6
                                      << "所要的行超出了表中的总行数";
    QTest::newRow("cell past the end") << "s.xlsx" << 7 << "无法读取该行";
    QTest::newRow("update of a text file") << "s.csv" << 8 << "文本文件不能这样修改,该操作只适用于工作簿";
    QTest::newRow("column zero read") << "s.csv" << 9 << "列号不能为 0";
    QTest::newRow("data before a header") << "empty.xlsx" << 10 << "还没有表头行,请先写入表头";
    QTest::newRow("duplicate header cell") << "s.xlsx" << 11 << "表头中已有字段“编号”";
}

void tst_CSpreadSheet::refusalsKeepTheFile()
{
    QFETCH(QString, name);
    QFETCH(int, step);
    QFETCH(QString, error);
    const QString file = path(name);
    {
        CSpreadSheet sheet(file, QString(), false);
        if (!name.startsWith(QLatin1String("empty"))) {
            QVERIFY(sheet.SetHeaders({QStringLiteral("编号"), QStringLiteral("名称")}).ok);
            QVERIFY(sheet.PutRow({QStringLiteral("A"), QStringLiteral("甲")}).ok);
        }
    }
    const QByteArray before = bytesOf(file);
    CSpreadSheet sheet(file, QString(), false);
    const Rows rows = rowsOf(sheet);
    const std::function<CResult()> steps[] = {
        [&] { return sheet.PutCell(QStringLiteral("x"), 0, 2); },
        [&] { return sheet.PutCell(QStringLiteral("x"), 3, 2); },
        [&] {
            return sheet.PutRow({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        },
        [&] { return sheet.SetHeaders({QStringLiteral("名称")}); },
        [&] { return sheet.PutRow({QStringLiteral("only")}, 1, true); },
        [&] { return sheet.PutCell(QStringLiteral("x"), QStringLiteral("规格"), 2, true); },
        [&] { return CResult(sheet.GetRow(3)); },
        [&] { return CResult(sheet.GetCell(1, 3)); },
        [&] { return sheet.UpdateRows({QStringLiteral("B")}, {QStringLiteral("A")}); },
        [&] { return CResult(sheet.GetColumn(0)); },
        [&] { return sheet.PutRow({QStringLiteral("A")}, 2); },
        [&] { return sheet.PutCell(QStringLiteral("编号"), 2, 1); },
    };
    const CResult r = steps[step]();
    QVERIFY(!r.ok);
    QCOMPARE(r.message, error);
    QCOMPARE(sheet.LastError(), error);
    QCOMPARE(rowsOf(sheet), rows);
    QCOMPARE(bytesOf(file), before);
}

void tst_CSpreadSheet::otherProgramsWorkbooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writable");
    QTest::newRow("xls upper case") << "workbook.xls" << false;
    QTest::newRow("ods") << "workbook.ods" << false;
    QTest::newRow("xlsx") << "workbook.xlsx" << true;
}

void tst_CSpreadSheet::otherProgramsWorkbooks()
{
    QFETCH(QString, name);
    QFETCH(bool, writable);
    const QString file = fixture(name);
    QVERIFY(!file.isEmpty());
    // the extension's case does not matter
    const QString upper = path(name.section(u'.', 0, 0) + u'.' + name.section(u'.', 1).toUpper());
    QVERIFY(QFile::rename(file, upper));
    const QByteArray before = bytesOf(upper);

    CSpreadSheet materials(upper, QStringLiteral("物料"), false);
    QVERIFY2(materials.LastError().isEmpty(), qPrintable(materials.LastError()));
    QCOMPARE(rowsOf(materials),
             (Rows{{"物料编号", "物料名称", "数量"}, {"A001", "螺丝\"六角\"", "12"}, {"B002", "垫圈,大", "1.5"}}));
    CSpreadSheet customers(upper, QStringLiteral("客户"), false); // found by name, whatever its place
    QCOMPARE(customers.GetColumn(QStringLiteral("名称")).value, QStringList({"名称", "甲公司", "乙公司"}));

    const CResult put = customers.PutRow({QStringLiteral("C03"), QStringLiteral("丙公司")});
    QCOMPARE(put.ok, writable);
    if (!writable) {
        QCOMPARE(put.message, QStringLiteral("不能写入这种格式的工作簿,请先把它另存为 .xlsx 文件"));
        QCOMPARE(customers.TotalRows(), 3); // the change is undone
        QCOMPARE(bytesOf(upper), before);
        customers.StartBatch();
        QVERIFY(customers.PutRow({QStringLiteral("C03"), QStringLiteral("丙公司")}).ok);
        QCOMPARE(customers.Save().message, QStringLiteral("不能写入这种格式的工作簿,请先把它另存为 .xlsx 文件"));
        QVERIFY(customers.BatchOpen());
    }
    // converted into <base>.csv with the separator given
    QVERIFY(customers.ConvertFormat(QStringLiteral(";")).ok);
    QCOMPARE(customers.ConvertedPath(), path(QStringLiteral("workbook.csv")));
    CSpreadSheet csv(customers.ConvertedPath(), QStringLiteral(";"), false);
    QCOMPARE(rowsOf(csv), (Rows{{"客户编号", "名称"}, {"C01", "甲公司"}, {"C02", "乙公司"}, {"C03", "丙公司"}}));
}

void tst_CSpreadSheet::pythonLibraryWorkbook()
{
    // written by openpyxl: shared strings, typed numbers and a date, a text of 10,000 characters
    const QString file = fixture(QStringLiteral("openpyxl.xlsx"));
    QVERIFY(!file.isEmpty());
    const QString longText(10000, QChar(0x957F));
    {
        CSpreadSheet sheet(file, QStringLiteral("物料"), false);
        QVERIFY2(sheet.LastError().isEmpty(), qPrintable(sheet.LastError()));
        QCOMPARE(sheet.TotalRows(), 3);
        QCOMPARE(sheet.GetRow(2).value,
                 (QStringList{"A001", "螺丝\"六角\"", "12", "2026.12.14", "x' or '1'='1"}));
        QCOMPARE(sheet.GetCell(QStringLiteral("物料名称"), 3).value, QStringLiteral("垫圈,大\n第二行"));
        QCOMPARE(sheet.GetCell(QStringLiteral("E"), 3, true).value, longText);
        QVERIFY(sheet.PutCell(QStringLiteral("it's"), QStringLiteral("备注"), 2).ok);
    }
    QCOMPARE(CSpreadsheetReader::sheetNames(file).value, QStringList({"说明", "物料"}));
    CSpreadSheet again(file, QStringLiteral("物料"), false);
    QCOMPARE(again.GetCell(5, 2).value, QStringLiteral("it's"));
    QCOMPARE(again.GetCell(5, 3).value, longText);
    CSpreadSheet first(file, QStringLiteral("说明"), false);
    QCOMPARE(first.GetCell(1, 1).value, QStringLiteral("由 openpyxl 写出"));
}

void tst_CSpreadSheet::otherSheetsAreCarriedOver()
{
    const QString file = fixture(QStringLiteral("workbook.xlsx"));
    QVERIFY(!file.isEmpty());
    {
        CSpreadSheet customers(file, QStringLiteral("客户"), false);
        QVERIFY(customers.PutCell(QStringLiteral("甲有限公司"), QStringLiteral("名称"), 2).ok);
        CSpreadSheet added(file, QStringLiteral("新表"), false);
        QVERIFY(!added.SheetExists());
        QVERIFY(added.SetHeaders({QStringLiteral("列")}).ok);
    }
    QCOMPARE(CSpreadsheetReader::sheetNames(file).value, QStringList({"物料", "客户", "新表"}));
    CXlsxReadBack back;
    QString error;
    QVERIFY2(back.read(file, &error, QStringLiteral("物料")), qPrintable(error));
    QCOMPARE(back.text(1, 1), QStringLiteral("螺丝\"六角\""));
    QVERIFY(!back.cell(2, 2).isNumber); // carried over by value, as text
    QCOMPARE(back.text(2, 2), QStringLiteral("1.5"));
    QVERIFY2(back.read(file, &error, QStringLiteral("客户")), qPrintable(error));
    QCOMPARE(back.text(1, 1), QStringLiteral("甲有限公司"));
    QCOMPARE(back.text(2, 1), QStringLiteral("乙公司"));
}

void tst_CSpreadSheet::backupOnOpening()
{
    const QString book = fixture(QStringLiteral("workbook.xlsx"));
    QVERIFY(!book.isEmpty());
    CSpreadSheet customers(book, QStringLiteral("客户"), true);
    QVERIFY2(customers.LastError().isEmpty(), qPrintable(customers.LastError()));
    QCOMPARE(CSpreadsheetReader::sheetNames(book).value, QStringList({"物料", "客户", "CSpreadSheetBackup"}));
    QCOMPARE(CSpreadsheetReader::read(book, QStringLiteral("CSpreadSheetBackup")).value,
             CSpreadsheetReader::read(book, QStringLiteral("客户")).value);
    CSpreadSheet fresh(book, QStringLiteral("还没有"), true); // nothing to keep: no copy
    QCOMPARE(CSpreadsheetReader::sheetNames(book).value.size(), 3);

    const QString text = path(QStringLiteral("t.csv"));
    QVERIFY(writeBytes(text, "a,b\n1,2\n"));
    CSpreadSheet sheet(text, QStringLiteral(","), true);
    QCOMPARE(bytesOf(text + QStringLiteral(".bak")), QByteArray("a,b\n1,2\n"));
    QVERIFY(sheet.PutRow({QStringLiteral("3")}).ok);
    QCOMPARE(bytesOf(text + QStringLiteral(".bak")), QByteArray("a,b\n1,2\n"));
    CSpreadSheet none(path(QStringLiteral("n.csv")), QStringLiteral(","), true);
    QVERIFY(!QFile::exists(path(QStringLiteral("n.csv.bak"))));
}

void tst_CSpreadSheet::batchSavesOnceAndReloadDrops()
{
    for (const QString &name : {QStringLiteral("b.xlsx"), QStringLiteral("b.csv")}) {
        const QString file = path(name);
        CSpreadSheet sheet(file, QString(), false);
        QVERIFY(sheet.SetHeaders({QStringLiteral("编号")}).ok);
        const QByteArray saved = bytesOf(file);
        sheet.StartBatch();
        QVERIFY(sheet.PutRow({QStringLiteral("1")}).ok);
        QVERIFY(sheet.PutCell(QStringLiteral("2"), 1, 3).ok);
        QCOMPARE(bytesOf(file), saved); // nothing written inside the batch
        QVERIFY(sheet.Reload().ok);
        QVERIFY(!sheet.BatchOpen());
        QCOMPARE(sheet.TotalRows(), 1);

        sheet.StartBatch();
        QVERIFY(sheet.PutRow({QStringLiteral("1")}).ok);
        QVERIFY(sheet.PutRow({QStringLiteral("2")}).ok);
        QVERIFY(sheet.Save().ok);
        QVERIFY(!sheet.BatchOpen());
        CSpreadSheet again(file, QString(), false);
        QCOMPARE(again.GetColumn(1).value, QStringList({"编号", "1", "2"}));
    }
    // a file gone unreadable cannot be returned to
    const QString file = path(QStringLiteral("gone.xlsx"));
    CSpreadSheet sheet(file, QString(), false);
    QVERIFY(sheet.SetHeaders({QStringLiteral("a")}).ok);
    QVERIFY(writeBytes(file, "PK\x03\x04 not a workbook"));
    const CResult reload = sheet.Reload();
    QVERIFY(!reload.ok);
    QCOMPARE(reload.message, QStringLiteral("无法恢复到修改前的状态"));
}

void tst_CSpreadSheet::dropSheet()
{
    const QString book = fixture(QStringLiteral("workbook.xlsx"));
    QVERIFY(!book.isEmpty());
    {
        CSpreadSheet customers(book, QStringLiteral("客户"), false);
        QVERIFY(customers.DropSheet().ok);
        QCOMPARE(customers.TotalRows(), 0);
        QVERIFY(!customers.SheetExists());
    }
    QCOMPARE(CSpreadsheetReader::sheetNames(book).value, QStringList({"物料"}));
    {
        CSpreadSheet materials(book, QStringLiteral("物料"), false);
        QCOMPARE(materials.DropSheet(QStringLiteral("没有")).message, QStringLiteral("无法删除工作表"));
        QVERIFY(materials.DropSheet().ok); // the sole sheet stays, empty
        QCOMPARE(CSpreadsheetReader::sheetNames(book).value, QStringList({"物料"}));
        QCOMPARE(CSpreadsheetReader::read(book, QStringLiteral("物料")).value, Rows());
        QVERIFY(materials.SetHeaders({QStringLiteral("新")}).ok);
        CSpreadSheet other(book, QStringLiteral("其他"), false);
        QVERIFY(other.SetHeaders({QStringLiteral("x")}).ok);
        QVERIFY(other.DropSheet(QStringLiteral("物料")).ok); // another sheet, by name
        QCOMPARE(CSpreadsheetReader::sheetNames(book).value, QStringList({"其他"}));
        QCOMPARE(other.TotalRows(), 1);
    }

    const QString text = path(QStringLiteral("d.csv"));
    QVERIFY(writeBytes(text, "a\r\n1\r\n"));
    CSpreadSheet sheet(text, QStringLiteral(","), false);
    sheet.StartBatch();
    QVERIFY(sheet.DropSheet().ok);
    QCOMPARE(bytesOf(text), QByteArray("a\r\n1\r\n"));
    QVERIFY(sheet.Save().ok);
    QVERIFY(QFile::exists(text));
    QCOMPARE(bytesOf(text), QByteArray());
}

void tst_CSpreadSheet::updateRows()
{
    const QString file = path(QStringLiteral("u.xlsx"));
    CSpreadSheet sheet(file, QStringLiteral("物料"), false);
    QVERIFY(sheet.SetHeaders({QStringLiteral("编号"), QStringLiteral("仓库"), QStringLiteral("备注")}).ok);
    sheet.StartBatch();
    QVERIFY(sheet.PutRow({QStringLiteral("A"), QStringLiteral("01"), QStringLiteral("x")}).ok);
    QVERIFY(sheet.PutRow({QStringLiteral("A"), QStringLiteral("02"), QStringLiteral("y")}).ok);
    QVERIFY(sheet.PutRow({QStringLiteral("B"), QStringLiteral("01"), QStringLiteral("z")}).ok);
    QVERIFY(sheet.Save().ok);
    // a value holding a quote is just a value
    QVERIFY(
        sheet.UpdateRows({QStringLiteral("A'"), QStringLiteral("03")}, {QStringLiteral("A"), QStringLiteral("01")}).ok);
    QVERIFY(sheet.UpdateRows({QStringLiteral("C")}, {QStringLiteral("B")}).ok);
    CSpreadSheet again(file, QStringLiteral("物料"), false);
    QCOMPARE(rowsOf(again), (Rows{{"编号", "仓库", "备注"}, {"A'", "03", "x"}, {"A", "02", "y"}, {"C", "01", "z"}}));
}

void tst_CSpreadSheet::convertFormat()
{
    // a text file's header becomes the workbook's
    const QString text = path(QStringLiteral("单据.txt"));
    QVERIFY(writeBytes(text, "编号;名称\r\nA;甲\r\n"));
    CSpreadSheet plain(text, QStringLiteral(";"), false);
    QVERIFY(plain.ConvertFormat(QStringLiteral("明细")).ok);
    QCOMPARE(plain.ConvertedPath(), path(QStringLiteral("单据.xlsx")));
    CXlsxReadBack back;
    QVERIFY(back.read(path(QStringLiteral("单据.xlsx")), nullptr, QStringLiteral("明细")));
    QCOMPARE(back.text(0, 1), QStringLiteral("名称"));
    QCOMPARE(back.text(1, 1), QStringLiteral("甲"));
    // nothing is written over a sheet that holds columns
    const QByteArray written = bytesOf(path(QStringLiteral("单据.xlsx")));
    QVERIFY(!plain.ConvertFormat(QStringLiteral("明细")).ok);
    QCOMPARE(bytesOf(path(QStringLiteral("单据.xlsx"))), written);

    // a header that names a column twice becomes data under the column numbers
    const QString twice = path(QStringLiteral("twice.csv"));
    QVERIFY(writeBytes(twice, "a,a\r\n1,2,3\r\n"));
    CSpreadSheet doubled(twice, QStringLiteral(","), false);
    QVERIFY(doubled.ConvertFormat(QString()).ok);
    CSpreadSheet book(path(QStringLiteral("twice.xlsx")), QString(), false);
    QCOMPARE(rowsOf(book), (Rows{{"1", "2", "3"}, {"a", "a", ""}, {"1", "2", "3"}}));
}

void tst_CSpreadSheet::sequentialReading()
{
    const QString file = path(QStringLiteral("seq.csv"));
    QVERIFY(writeBytes(file, "h1,h2\r\n1,2\r\n3\r\n"));
    CSpreadSheet sheet(file, QStringLiteral(","), false);
    QCOMPARE(sheet.CurrentRow(), 1);
    QCOMPARE(sheet.GetRow().value, QStringList({"h1", "h2"}));
    QCOMPARE(sheet.GetCell(QStringLiteral("h2")).value, QStringLiteral("2")); // the current row
    QCOMPARE(sheet.GetRow().value, QStringList({"1", "2"}));
    QCOMPARE(sheet.GetRow().value, QStringList({"3"}));
    QCOMPARE(sheet.GetCell(2, 3).value, QString()); // a missing cell is empty
    QVERIFY(!sheet.GetRow().ok);
    QCOMPARE(sheet.GetColumn(QStringLiteral("B"), true).value, QStringList({"h2", "2", ""}));
    QCOMPARE(sheet.GetColumn(QStringLiteral("h1")).value, QStringList({"h1", "1", "3"}));
}

void tst_CSpreadSheet::unusablePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loadError");
    QTest::newRow("missing folder, workbook") << "no/such/x.xlsx" << "无法打开文件";
    QTest::newRow("missing folder, text") << "no/such/x.csv" << "无法打开文件";
    QTest::newRow("a folder, text") << "folder.csv" << "无法打开文件";
    QTest::newRow("not a workbook") << "bad.xlsx" << "文件“bad.xlsx”已损坏,或不是有效的电子表格文件。";
    QTest::newRow("binary, text") << "image.csv" << "该文件不是文本文件";
}

void tst_CSpreadSheet::unusablePath()
{
    QFETCH(QString, name);
    QFETCH(QString, loadError);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.csv")));
    QVERIFY(writeBytes(path(QStringLiteral("bad.xlsx")), "not a zip"));
    QVERIFY(writeBytes(path(QStringLiteral("image.csv")), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    const QByteArray before = bytesOf(path(QStringLiteral("bad.xlsx")));
    const QByteArray image = bytesOf(path(QStringLiteral("image.csv")));
    CSpreadSheet sheet(path(name), QString(), false);
    QCOMPARE(sheet.LastError(), loadError);
    const CResult r = sheet.SetHeaders({QStringLiteral("a")});
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("无法写入表头"));
    QCOMPARE(sheet.TotalRows(), 0);
    QVERIFY(!QFile::exists(path(QStringLiteral("no"))));
    QCOMPARE(bytesOf(path(QStringLiteral("bad.xlsx"))), before); // a file it cannot read is never overwritten
    QCOMPARE(bytesOf(path(QStringLiteral("image.csv"))), image);
}

QTEST_GUILESS_MAIN(tst_CSpreadSheet)
#include "tst_CSpreadSheet.moc"
