#include "CBaseGoodModSheet.h"
#include "CBaseGoodPage1.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CGoodsService.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CScriptedPrompts.h"
#include "CStretchBitmap.h"
#include "CTestBook.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The material sheet driven as a user would, over a list grid filled as the view fills it: next
// code, saves that append or rewrite grid rows, refusals, the walk, the usage lock and pictures.
class tst_CBaseGoodModSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newMaterialIsProposedSavedAndAppended();
    void duplicateCodeIsRefused();
    void editRewritesTheCurrentRow();
    void walkPassesOverDisabledMaterials_data();
    void walkPassesOverDisabledMaterials();
    void usedMaterialKeepsItsLockedFields();
    void pictureUpToOneMebibyteIsStoredWithTheFirstSave_data();
    void pictureUpToOneMebibyteIsStoredWithTheFirstSave();
    void loadedMaterialShowsItsStoredPicture();
    void undecodablePictureClearsTheBoxAndSaysSo();
    void browsedNonPictureKeepsTheShownPicture_data();
    void browsedNonPictureKeepsTheShownPicture();

private:
    // The sheet over the list of category 0101, current row on code (none: row 0), opened.
    void open(const QString &mode, const QString &code = {});
    QString cell(int row, const QString &caption) const;
    void set(int controlId, const QString &text);
    QString text(int controlId) const;
    int count(const QString &sql);

    CTestBook m_book;
    std::unique_ptr<CGridForm> m_grid;
    std::unique_ptr<CBaseGoodModSheet> m_sheet;
};

void tst_CBaseGoodModSheet::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_goodsheet"));
    m_book.db().executeScript(
        QStringLiteral("insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个'), ('02', '公斤');\n"
                       "insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料'), ('0101', '钢材');\n"));
}

void tst_CBaseGoodModSheet::init()
{
    QV_REQUIRE_DB();
    m_sheet.reset();
    m_book.db().executeScript(
        QStringLiteral("delete from cgdd2; delete from cgdd1; delete from lswlzd;\n"
                       "insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_lbbh, lswlzd_dwbh, lswlzd_yxbz) values\n"
                       " ('010101', '钢板', '0101', '01', 1), ('010102', '圆钢', '0101', '02', 0),\n"
                       " ('010103', '角钢', '0101', '01', 0), ('010104', '槽钢', '0101', '01', 1);"));
    m_grid = std::make_unique<CGridForm>();
    CGoodsService service(m_book.db());
    CGridFill fill(m_book.db());
    QVERIFY(fill.FillGridHeader(service.headerStatement(), m_grid->gridModel(), 1, false, true, 0));
    const CSqlStatement list = service.listStatement(QStringLiteral("0101"));
    QVERIFY(fill.FillGrid(list.sql, m_grid->gridModel(), 1, CGridFill::Replace, false, false, list.values));
}

void tst_CBaseGoodModSheet::open(const QString &mode, const QString &code)
{
    CGridModel *model = m_grid->gridModel();
    const int row =
        code.isEmpty() ? 0 : model->findRow(code, 1, model->findCol(QStringLiteral("物料编号")), true, true);
    model->setRow(row);
    auto sheet = std::make_unique<CBaseGoodModSheet>(m_grid.get());
    sheet->setDatabase(&m_book.db());
    sheet->m_strMode = mode;
    sheet->m_strCategoryName = QStringLiteral("钢材");
    sheet->m_strId = cell(row, QStringLiteral("物料ID"));
    sheet->OnInitDialog();
    m_sheet = std::move(sheet);
}

QString tst_CBaseGoodModSheet::cell(int row, const QString &caption) const
{
    CGridModel *model = m_grid->gridModel();
    return row > 0 ? model->text(row, model->findCol(caption)).trimmed() : QString();
}

void tst_CBaseGoodModSheet::set(int controlId, const QString &text)
{
    CControlValue::setText(m_sheet->control(controlId), text);
}

QString tst_CBaseGoodModSheet::text(int controlId) const
{
    return CControlValue::text(m_sheet->control(controlId)).trimmed();
}

int tst_CBaseGoodModSheet::count(const QString &sql)
{
    return m_book.db().scalar(sql).toInt();
}

void tst_CBaseGoodModSheet::newMaterialIsProposedSavedAndAppended()
{
    CScriptedPrompts prompts;
    open(QStringLiteral("1"));
    QCOMPARE(text(1161), QStringLiteral("010105"));
    QCOMPARE(text(1483), QStringLiteral("钢材"));
    QVERIFY(!m_sheet->action(CMasterItemSheet::New)->isEnabled());
    QVERIFY(m_sheet->action(CMasterItemSheet::Cancel)->isEnabled());
    set(1313, QStringLiteral("O'Brien 扁钢"));
    set(1479, QStringLiteral("公斤"));
    set(1386, QStringLiteral("公斤"));
    set(1402, QStringLiteral("移动平均"));
    QVERIFY2(m_sheet->OnSave(), qPrintable(prompts.texts().join('\n')));

    const CGridModel *model = m_grid->gridModel();
    QCOMPARE(model->rows(), 6);
    QCOMPARE(model->row(), 5);
    QCOMPARE(cell(5, QStringLiteral("物料编号")), QStringLiteral("010105"));
    QCOMPARE(cell(5, QStringLiteral("物料名称")), QStringLiteral("O'Brien 扁钢"));
    QCOMPARE(text(1684), cell(5, QStringLiteral("物料ID")));
    QCOMPARE(m_sheet->m_strMode, QStringLiteral("2"));
    QVERIFY(m_sheet->action(CMasterItemSheet::New)->isEnabled());
    // a common unit forces the factor, which the reload shows
    QCOMPARE(text(1658).toDouble(), 1.0);

    // the second save edits the same material
    set(1301, QStringLiteral("10x50"));
    QVERIFY(m_sheet->OnSave());
    QCOMPARE(
        count(QStringLiteral("select count(*) from lswlzd where lswlzd_wlbh = '010105' and lswlzd_ggxh = '10x50'")), 1);
    QCOMPARE(model->rows(), 6);
    QCOMPARE(cell(5, QStringLiteral("规格型号")), QStringLiteral("10x50"));

    // 新增 proposes the code after it
    m_sheet->OnNew();
    QCOMPARE(text(1161), QStringLiteral("010106"));
    QVERIFY(text(1684).isEmpty());
    QCOMPARE(m_sheet->m_strMode, QStringLiteral("1"));

    // a category without materials starts at its own code and the first number
    m_sheet->m_strCategoryName = QStringLiteral("原材料");
    m_sheet->OnNew();
    QCOMPARE(text(1161), QStringLiteral("01001"));
    QCOMPARE(text(1483), QStringLiteral("原材料"));
}

void tst_CBaseGoodModSheet::duplicateCodeIsRefused()
{
    CScriptedPrompts prompts;
    open(QStringLiteral("1"));
    set(1161, QStringLiteral("010102"));
    set(1313, QStringLiteral("另一个"));
    set(1479, QStringLiteral("个"));
    set(1402, QStringLiteral("移动平均"));
    QVERIFY(!m_sheet->OnSave());
    QCOMPARE(prompts.entries().size(), 1);
    QCOMPARE(prompts.entries().first().title, QStringLiteral("提示"));
    QCOMPARE(prompts.lastText(), QString::fromUtf8(CMasterItemService::kDuplicateCode));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd")), 4);
    QCOMPARE(m_grid->gridModel()->rows(), 5);
    QCOMPARE(m_sheet->m_strMode, QStringLiteral("1"));
    QCOMPARE(text(1313), QStringLiteral("另一个"));
}

void tst_CBaseGoodModSheet::editRewritesTheCurrentRow()
{
    CScriptedPrompts prompts;
    open(QStringLiteral("2"), QStringLiteral("010104"));
    QCOMPARE(text(1313), QStringLiteral("槽钢"));
    QCOMPARE(text(1479), QStringLiteral("个"));
    set(1313, QStringLiteral("华为(深圳)槽钢"));
    QVERIFY2(m_sheet->OnSave(), qPrintable(prompts.texts().join('\n')));
    QCOMPARE(m_grid->gridModel()->row(), 4);
    QCOMPARE(cell(4, QStringLiteral("物料名称")), QStringLiteral("华为(深圳)槽钢"));
    QCOMPARE(cell(3, QStringLiteral("物料名称")), QStringLiteral("角钢"));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd where lswlzd_wlmc = '华为(深圳)槽钢'")), 1);
}

void tst_CBaseGoodModSheet::walkPassesOverDisabledMaterials_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("reached");
    QTest::newRow("后单 over two disabled") << "010101" << true << "010104";
    QTest::newRow("前单 over two disabled") << "010104" << false << "010101";
    QTest::newRow("前单 on the first") << "010101" << false << "010101";
    QTest::newRow("后单 on the last") << "010104" << true << "010104";
}

void tst_CBaseGoodModSheet::walkPassesOverDisabledMaterials()
{
    QFETCH(QString, start);
    QFETCH(bool, forward);
    QFETCH(QString, reached);
    CScriptedPrompts prompts;
    open(QStringLiteral("2"), start);
    if (forward) {
        m_sheet->OnNext();
    } else {
        m_sheet->OnPrevious();
    }
    QCOMPARE(text(1161), reached);
    QCOMPARE(cell(m_grid->gridModel()->row(), QStringLiteral("物料编号")), reached);
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CBaseGoodModSheet::usedMaterialKeepsItsLockedFields()
{
    m_book.db().executeScript(
        QStringLiteral("insert into cgdd1 (cgdd1_lsbh, cgdd1_pjlx, cgdd1_ywrq) values (1, 'C1', '20260101');\n"
                       "insert into cgdd2 (cgdd2_lsbh, cgdd2_wlbh) values (1, '010101');"));
    CScriptedPrompts prompts;
    const QList<int> locked{1161, 1479, 1386, 1665, 1402, 1658, 1397};
    open(QStringLiteral("2"), QStringLiteral("010101"));
    for (int id : locked) {
        QVERIFY2(!m_sheet->control(id)->isEnabled(), qPrintable(QString::number(id)));
    }
    QVERIFY(m_sheet->control(1313)->isEnabled());
    // an unused one opens them again, and so does 新增
    m_sheet->OnNext();
    QCOMPARE(text(1161), QStringLiteral("010104"));
    QVERIFY(m_sheet->control(1479)->isEnabled());
    m_sheet->OnPrevious();
    QVERIFY(!m_sheet->control(1479)->isEnabled());
    m_sheet->OnNew();
    for (int id : locked) {
        QVERIFY2(m_sheet->control(id)->isEnabled(), qPrintable(QString::number(id)));
    }
}

void tst_CBaseGoodModSheet::pictureUpToOneMebibyteIsStoredWithTheFirstSave_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("1 MiB") << qint64(CMasterItemService::kPictureLimit) << QString();
    QTest::newRow("one byte more") << qint64(CMasterItemService::kPictureLimit + 1)
                                   << QString::fromUtf8(CMasterItemService::kPictureTooBig);
}

void tst_CBaseGoodModSheet::pictureUpToOneMebibyteIsStoredWithTheFirstSave()
{
    QFETCH(qint64, size);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    {
        // a real 2x2 bitmap, padded to the size wanted
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "BMP"));
        QByteArray bytes = buffer.data();
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CBaseGoodPage1::setFileChooser([&](QWidget *, const QString &filter) {
        [&] { QCOMPARE(filter, QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp)")); }();
        return path;
    });
    CScriptedPrompts prompts;
    open(QStringLiteral("1"));
    set(1313, QStringLiteral("带图物料"));
    set(1479, QStringLiteral("个"));
    set(1402, QStringLiteral("移动平均"));
    m_sheet->page()->OnBrowse();
    CBaseGoodPage1::setFileChooser({});
    QCOMPARE(prompts.lastText(), message);
    QVERIFY(m_sheet->OnSave());
    QCOMPARE(count(QStringLiteral("select coalesce(octet_length(lswlzd_tp), 0) from lswlzd"
                                  " where lswlzd_wlbh = '010105'")),
             message.isEmpty() ? int(size) : 0);
    QCOMPARE(m_sheet->page()->pending().has_value(), false);
}

void tst_CBaseGoodModSheet::loadedMaterialShowsItsStoredPicture()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "BMP"));
    m_book.db().execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_wlbh = '010101'"),
                        {buffer.data()});
    CScriptedPrompts prompts;
    // drawn in the box, not only held
    const auto shown = [this] {
        QWidget *box = m_sheet->page()->pictureBox();
        const QImage drawn = box->grab().toImage();
        return drawn.pixelColor(box->width() / 2, box->height() / 2) == QColor(Qt::blue);
    };
    open(QStringLiteral("2"), QStringLiteral("010104"));
    QVERIFY(!shown());
    m_sheet->OnPrevious(); // past the disabled 010103 and 010102
    QCOMPARE(text(1161), QStringLiteral("010101"));
    QVERIFY(shown());
    m_sheet->OnNext();
    QVERIFY(!shown());
    QVERIFY(prompts.entries().isEmpty());
}

void tst_CBaseGoodModSheet::undecodablePictureClearsTheBoxAndSaysSo()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "BMP"));
    m_book.db().execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_wlbh = '010101'"),
                        {buffer.data()});
    m_book.db().execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_wlbh = '010104'"),
                        {QByteArray("BM but no bitmap")});
    CScriptedPrompts prompts;
    const auto shown = [this] {
        QWidget *box = m_sheet->page()->pictureBox();
        return box->grab().toImage().pixelColor(box->width() / 2, box->height() / 2) == QColor(Qt::blue);
    };
    open(QStringLiteral("2"), QStringLiteral("010101"));
    QVERIFY(shown());
    QVERIFY(prompts.entries().isEmpty());
    m_sheet->OnNext(); // to 010104, past the disabled ones
    QCOMPARE(text(1161), QStringLiteral("010104"));
    QVERIFY(!shown());
    QVERIFY(!CStretchBitmap::of(m_sheet->page()->pictureBox()));
    // said in the box, not asked: walking on must not stop at every bad picture
    QLabel *note = m_sheet->page()->pictureNote();
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("加载图片失败!"));
    QCOMPARE(note->parentWidget(), m_sheet->page()->pictureBox());
    QVERIFY(prompts.entries().isEmpty());

    // a chosen file that is no picture is told the same and not taken
    m_sheet->OnPrevious();
    QVERIFY(shown());
    QVERIFY(note->isHidden());
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("p.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a jpeg");
    file.close();
    prompts.clear();
    QVERIFY(!m_sheet->page()->ShowFile(file.fileName()));
    QCOMPARE(prompts.lastText(), QStringLiteral("加载图片失败!"));
    QVERIFY(!m_sheet->page()->pending().has_value());
    QVERIFY(shown());
}

void tst_CBaseGoodModSheet::browsedNonPictureKeepsTheShownPicture_data()
{
    QTest::addColumn<bool>("browsedFirst");
    QTest::newRow("the stored picture") << false;
    QTest::newRow("a picture browsed before") << true;
}

void tst_CBaseGoodModSheet::browsedNonPictureKeepsTheShownPicture()
{
    QFETCH(bool, browsedFirst);
    const auto bitmap = [](Qt::GlobalColor colour) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(colour);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return buffer.data();
    };
    m_book.db().execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_wlbh = '010101'"),
                        {bitmap(Qt::blue)});
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        [&] { QVERIFY(file.open(QIODevice::WriteOnly)); }();
        file.write(bytes);
        return file.fileName();
    };
    const QString picture = write(QStringLiteral("green.bmp"), bitmap(Qt::green));
    const QString notPicture = write(QStringLiteral("p.jpg"), "not a jpeg");
    CScriptedPrompts prompts;
    const auto colour = [this] {
        QWidget *box = m_sheet->page()->pictureBox();
        return box->grab().toImage().pixelColor(box->width() / 2, box->height() / 2);
    };
    open(QStringLiteral("2"), QStringLiteral("010101"));
    QCOMPARE(colour(), QColor(Qt::blue));
    const QColor kept = browsedFirst ? QColor(Qt::green) : QColor(Qt::blue);
    if (browsedFirst) {
        QVERIFY(m_sheet->page()->ShowFile(picture));
        QCOMPARE(colour(), kept);
    }
    const std::optional<QByteArray> pending = m_sheet->page()->pending();
    QVERIFY(!m_sheet->page()->ShowFile(notPicture));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("加载图片失败!")});
    QCOMPARE(colour(), kept);
    QVERIFY(m_sheet->page()->pictureNote()->isHidden());
    QCOMPARE(m_sheet->page()->pending(), pending);
    // what is saved is what is shown
    set(1402, QStringLiteral("移动平均"));
    QVERIFY2(m_sheet->OnSave(), qPrintable(prompts.texts().join('\n')));
    QCOMPARE(m_book.db().scalar(QStringLiteral("select lswlzd_tp from lswlzd where lswlzd_wlbh = '010101'")).toByteArray(),
             browsedFirst ? bitmap(Qt::green) : bitmap(Qt::blue));
}

QTEST_MAIN(tst_CBaseGoodModSheet)
#include "tst_CBaseGoodModSheet.moc"
