#include "CDatabase.h"
#include "CGoodsService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "MasterItemForm.h"

#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QThread>
#include <QtTest>

#include <thread>

// The material rules on a real book: lists, next codes, saves with their refusals, usage,
// enabling, and what several users at once may meet.
class tst_CGoodsService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listsACategoryWithItsDescendants_data();
    void listsACategoryWithItsDescendants();
    void searchFindsSubstringsRegardlessOfCase_data();
    void searchFindsSubstringsRegardlessOfCase();
    void codeAfterIncrementsTheLastTwoDigits_data();
    void codeAfterIncrementsTheLastTwoDigits();
    void nextCodeProposesFromTheCategory_data();
    void nextCodeProposesFromTheCategory();
    void savesANewMaterialAndEditsIt();
    void factorIsOneOnlyForARealCommonUnit_data();
    void factorIsOneOnlyForARealCommonUnit();
    void refusedSavesWriteNothing_data();
    void refusedSavesWriteNothing();
    void usedMaterialKeepsItsUnitAtSave();
    void deleteChecksStockThenOtherDocuments();
    void invoiceLinesKeepTheirMaterials_data();
    void invoiceLinesKeepTheirMaterials();
    void enableAndDisableSayWhenNothingChanges();
    void rowDeletedMeanwhileIsReported();
    void twoUsersSavingOneNewCodeGetOneRow();
    void pictureUpToOneMebibyteIsStoredWhole();
    void walkPassesOverDisabledMaterials_data();
    void walkPassesOverDisabledMaterials();

private:
    MasterItemForm form(const QString &code, const QString &name) const;
    QStringList codes(const CSqlStatement &s);
    int count(const QString &sql, const QVariantList &values = {});
    qint64 idOf(const QString &code);

    CTestBook m_book;
    std::unique_ptr<CGoodsService> m_service;
};

void tst_CGoodsService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_goods"));
    m_book.db().executeScript(QStringLiteral(
        "insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个'), ('02', '公斤');\n"
        "insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料'), ('0101', '钢材'), ('0102', '轴承'),"
        " ('02', '成品'), ('03', '包装物');\n"));
    m_service = std::make_unique<CGoodsService>(m_book.db());
}

void tst_CGoodsService::init()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.db().executeScript(
        QStringLiteral("delete from kcrkd1; delete from cgdd1; delete from cgfp1; delete from xsfp1;\n"
                       "delete from lswlzd;\n"
                       "insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_lbbh, lswlzd_dwbh) values\n"
                       " ('010101', 'Steel Plate', 'Q235', '0101', '01'), ('010102', '圆钢', '45#', '0101', '02'),\n"
                       " ('010201', '深沟球轴承', '6204-2RS', '0102', '01'), ('020001', '减速机', 'WPA', '02', '01'),\n"
                       " ('X1', '杂项', '', '', '01');"));
}

MasterItemForm tst_CGoodsService::form(const QString &code, const QString &name) const
{
    MasterItemForm f;
    f.set(QStringLiteral("LSWLZD_WLBH"), code)
        .set(QStringLiteral("LSWLZD_WLMC"), name)
        .set(QStringLiteral("LSWLZD_GGXH"), QStringLiteral("M8"))
        .set(QStringLiteral("LSWLZD_LBBH"), QStringLiteral("钢材"))
        .set(QStringLiteral("LSWLZD_DWBH"), QStringLiteral("个"))
        .set(QStringLiteral("LSWLZD_DWBHF"), QString())
        .set(QStringLiteral("LSWLZD_ZHXS"), QStringLiteral("0"))
        .set(QStringLiteral("LSWLZD_HSFSBH"), QStringLiteral("移动平均"))
        .check(QStringLiteral("LSWLZD_PCGL"), false);
    return f;
}

QStringList tst_CGoodsService::codes(const CSqlStatement &s)
{
    QStringList out;
    CRecordset rs = m_book.db().query(s.sql, s.values);
    while (rs.next()) {
        out << rs.text(QStringLiteral("物料编号"));
    }
    return out;
}

int tst_CGoodsService::count(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

qint64 tst_CGoodsService::idOf(const QString &code)
{
    return m_book.db()
        .scalar(QStringLiteral("select lswlzd_id from lswlzd where lswlzd_wlbh = ?"), {code})
        .toLongLong();
}

void tst_CGoodsService::listsACategoryWithItsDescendants_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("parent lists its children's items") << "01" << QStringList{"010101", "010102", "010201"};
    QTest::newRow("leaf lists its own") << "0101" << QStringList{"010101", "010102"};
    QTest::newRow("root lists the uncategorised") << "" << QStringList{"X1"};
    QTest::newRow("empty category") << "03" << QStringList{};
}

void tst_CGoodsService::listsACategoryWithItsDescendants()
{
    QFETCH(QString, category);
    QFETCH(QStringList, expected);
    QCOMPARE(codes(m_service->listStatement(category)), expected);
}

void tst_CGoodsService::searchFindsSubstringsRegardlessOfCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name, other case") << "steel" << QStringList{"010101"};
    QTest::newRow("code across categories") << "01" << QStringList{"010101", "010102", "010201", "020001"};
    QTest::newRow("specification") << "2rs" << QStringList{"010201"};
    QTest::newRow("apostrophe matches nothing") << "O'B" << QStringList{};
    QTest::newRow("percent is no wildcard") << "%" << QStringList{};
}

void tst_CGoodsService::searchFindsSubstringsRegardlessOfCase()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(codes(m_service->searchStatement(text)), expected);
}

void tst_CGoodsService::codeAfterIncrementsTheLastTwoDigits_data()
{
    QTest::addColumn<QString>("highest");
    QTest::addColumn<QString>("next");
    QTest::newRow("plain") << "010108"
                           << "010109";
    QTest::newRow("past 99 grows") << "010199"
                                   << "0101100";
    QTest::newRow("letters end") << "0101AB"
                                 << "";
    QTest::newRow("too short") << "7"
                               << "";
    QTest::newRow("none") << ""
                          << "";
}

void tst_CGoodsService::codeAfterIncrementsTheLastTwoDigits()
{
    QFETCH(QString, highest);
    QFETCH(QString, next);
    QCOMPARE(CMasterItemService::codeAfter(highest), next);
}

void tst_CGoodsService::nextCodeProposesFromTheCategory_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("next");
    QTest::newRow("after the longest highest code") << "钢材"
                                                    << "0101101";
    QTest::newRow("empty category: its code and the first number") << "包装物"
                                                                   << "03001";
    QTest::newRow("parent without items of its own") << "原材料"
                                                     << "01001";
    QTest::newRow("unknown category") << "不存在"
                                      << "";
    QTest::newRow("no category") << ""
                                 << "";
}

void tst_CGoodsService::nextCodeProposesFromTheCategory()
{
    QFETCH(QString, category);
    QFETCH(QString, next);
    m_book.db().execute(QStringLiteral("insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_lbbh) values "
                                       "('010199', 'a', '0101'), ('0101100', 'b', '0101')"));
    const CResultOf<QString> proposed = m_service->nextCode(category);
    QVERIFY(proposed.ok);
    QCOMPARE(proposed.value, next);
}

void tst_CGoodsService::savesANewMaterialAndEditsIt()
{
    MasterItemForm f = form(QStringLiteral("010103"), QStringLiteral("O'Brien 华为(深圳)"));
    f.set(QStringLiteral("LSWLZD_DWBHF"), QStringLiteral("公斤"))
        .set(QStringLiteral("LSWLZD_ZHXS"), QStringLiteral("2.5"));
    CMasterItemSave request = f.request(true);
    request.picture = QByteArray("\xff\xd8jpeg", 6);
    const CResultOf<qint64> saved = m_service->save(request);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(saved.value, idOf(QStringLiteral("010103")));

    CRecordset rs = m_book.db().query(
        QStringLiteral("select lswlzd_wlmc, lswlzd_lbbh, lswlzd_dwbh, lswlzd_dwbhf, lswlzd_zhxs, lswlzd_hsfsbh, "
                       "lswlzd_yxbz, lswlzd_tp from lswlzd where lswlzd_id = ?"),
        {saved.value});
    QVERIFY(rs.next());
    QCOMPARE(rs.text(0), QStringLiteral("O'Brien 华为(深圳)"));
    QCOMPARE(rs.text(1), QStringLiteral("0101"));
    QCOMPARE(rs.text(2), QStringLiteral("01"));
    QCOMPARE(rs.text(3), QStringLiteral("02"));
    QCOMPARE(rs.text(4).toDouble(), 2.5);
    QCOMPARE(rs.text(5), QStringLiteral("01"));
    QCOMPARE(rs.text(6), QStringLiteral("1"));
    QCOMPARE(rs.value(7).toByteArray(), QByteArray("\xff\xd8jpeg", 6));

    QCOMPARE(codes(m_service->searchStatement(QStringLiteral("华为(深圳"))), QStringList{"010103"});
    const CResultOf<CMasterItem> loaded = m_service->load(saved.value);
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.value.fields.value(QStringLiteral("LSWLZD_DWBHF")), QStringLiteral("公斤"));
    QVERIFY(!loaded.value.used);

    f.set(QStringLiteral("LSWLZD_WLMC"), QStringLiteral("改名")).set(QStringLiteral("LSWLZD_LBBH"), QString());
    const CResultOf<qint64> edited = m_service->save(f.request(false, saved.value));
    QVERIFY2(edited.ok, qPrintable(edited.message));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd where lswlzd_wlmc = '改名' and lswlzd_lbbh = ''")), 1);
    QCOMPARE(m_service->picture(saved.value).value, QByteArray("\xff\xd8jpeg", 6));
}

void tst_CGoodsService::factorIsOneOnlyForARealCommonUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("auxUnit");
    QTest::addColumn<QString>("factor");
    QTest::newRow("same unit") << "个"
                               << "个"
                               << "1";
    QTest::newRow("no auxiliary unit") << "个"
                                       << ""
                                       << "7";
    QTest::newRow("two units") << "个"
                               << "公斤"
                               << "7";
}

void tst_CGoodsService::factorIsOneOnlyForARealCommonUnit()
{
    QFETCH(QString, unit);
    QFETCH(QString, auxUnit);
    QFETCH(QString, factor);
    MasterItemForm f = form(QStringLiteral("010150"), QStringLiteral("x"));
    f.set(QStringLiteral("LSWLZD_DWBH"), unit)
        .set(QStringLiteral("LSWLZD_DWBHF"), auxUnit)
        .set(QStringLiteral("LSWLZD_ZHXS"), QStringLiteral("7"));
    QVERIFY(m_service->save(f.request(true)).ok);
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select lswlzd_zhxs::text from lswlzd where lswlzd_wlbh = '010150'"))
                 .toString()
                 .toDouble(),
             factor.toDouble());
}

void tst_CGoodsService::refusedSavesWriteNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("pictureSize");
    QTest::addColumn<QString>("message");
    QTest::newRow("illegal code") << "LSWLZD_WLBH"
                                  << "01 01" << 0 << QString::fromUtf8(CMasterItemService::kBadChars);
    QTest::newRow("chinese code") << "LSWLZD_WLBH"
                                  << "钢01" << 0 << QString::fromUtf8(CMasterItemService::kBadChars);
    QTest::newRow("duplicate code") << "LSWLZD_WLBH"
                                    << "010101" << 0 << QString::fromUtf8(CMasterItemService::kDuplicateCode);
    QTest::newRow("empty code") << "LSWLZD_WLBH"
                                << "" << 0 << "物料编号不能为空!";
    QTest::newRow("empty name") << "LSWLZD_WLMC"
                                << "" << 0 << "物料名称不能为空!";
    QTest::newRow("no unit") << "LSWLZD_DWBH"
                             << "" << 0 << "单位不能为空!";
    QTest::newRow("picture one byte over") << "LSWLZD_WLMC"
                                           << "x" << 1048577 << QString::fromUtf8(CMasterItemService::kPictureTooBig);
}

void tst_CGoodsService::refusedSavesWriteNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, pictureSize);
    QFETCH(QString, message);
    MasterItemForm f = form(QStringLiteral("010160"), QStringLiteral("新料"));
    f.set(field, value);
    CMasterItemSave request = f.request(true);
    if (pictureSize > 0) {
        request.picture = QByteArray(pictureSize, 'p');
    }
    const int before = count(QStringLiteral("select count(*) from lswlzd"));
    const CResultOf<qint64> r = m_service->save(request);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd")), before);
}

void tst_CGoodsService::usedMaterialKeepsItsUnitAtSave()
{
    const qint64 id = idOf(QStringLiteral("010101"));
    QVERIFY(!m_service->load(id).value.used);
    // another user orders it while the sheet is open
    CDatabase other(m_book.params());
    other.executeScript(
        QStringLiteral("insert into cgdd1 (cgdd1_lsbh, cgdd1_pjlx, cgdd1_ywrq) values (1, 'C1', '20260101');\n"
                       "insert into cgdd2 (cgdd2_lsbh, cgdd2_wlbh) values (1, '010101');"));

    MasterItemForm f = form(QStringLiteral("010101"), QStringLiteral("Steel Plate"));
    f.set(QStringLiteral("LSWLZD_DWBH"), QStringLiteral("公斤"))
        .set(QStringLiteral("LSWLZD_HSFSBH"), QStringLiteral("全月一次加权平均"));
    const CResultOf<qint64> r = m_service->save(f.request(false, id));
    QCOMPARE(r.message, QString::fromUtf8(CGoodsService::kUsageLocked));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd where lswlzd_id = ? and lswlzd_dwbh = '01'"), {id}), 1);

    // documents name it by its code, so the code stays too
    MasterItemForm renamed = form(QStringLiteral("010199"), QStringLiteral("Steel Plate"));
    QCOMPARE(m_service->save(renamed.request(false, id)).message, QString::fromUtf8(CMasterItemService::kCodeLocked));
    QCOMPARE(idOf(QStringLiteral("010101")), id);

    // the same sheet without the unit change saves, and a reload shows the lock
    f.set(QStringLiteral("LSWLZD_DWBH"), QStringLiteral("个"))
        .set(QStringLiteral("LSWLZD_HSFSBH"), QStringLiteral("全月一次加权平均"))
        .set(QStringLiteral("LSWLZD_WLMC"), QStringLiteral("钢板"));
    const CResultOf<qint64> ok = m_service->save(f.request(false, id));
    QVERIFY2(ok.ok, qPrintable(ok.message));
    QVERIFY(m_service->load(id).value.used);
}

void tst_CGoodsService::deleteChecksStockThenOtherDocuments()
{
    m_book.db().executeScript(
        QStringLiteral("insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq) values (1, 'A2', '20260101');\n"
                       "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh) values (1, '010101');\n"
                       "insert into cgdd1 (cgdd1_lsbh, cgdd1_pjlx, cgdd1_ywrq) values (1, 'C1', '20260101');\n"
                       "insert into cgdd2 (cgdd2_lsbh, cgdd2_wlbh) values (1, '010101'), (1, '010102');"));
    QCOMPARE(m_service->remove(QStringLiteral("010101")).message, QString::fromUtf8(CGoodsService::kUsedInStock));
    QCOMPARE(m_service->remove(QStringLiteral("010102")).message, QString::fromUtf8(CGoodsService::kUsedInDocuments));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd where lswlzd_wlbh in ('010101', '010102')")), 2);
    QVERIFY(m_service->remove(QStringLiteral("010201")).ok);
    QCOMPARE(idOf(QStringLiteral("010201")), 0);
}

void tst_CGoodsService::invoiceLinesKeepTheirMaterials_data()
{
    QTest::addColumn<QString>("invoice");
    QTest::newRow("purchase invoice")
        << "insert into cgfp1 (cgfp1_lsbh, cgfp1_pjlx, cgfp1_ywrq) values (1, 'F1', '20260101');\n"
           "insert into cgfp2 (cgfp2_lsbh, cgfp2_wlbh) values (1, '020001');";
    QTest::newRow("sales invoice")
        << "insert into xsfp1 (xsfp1_lsbh, xsfp1_pjlx, xsfp1_ywrq) values (1, 'F3', '20260101');\n"
           "insert into xsfp2 (xsfp2_lsbh, xsfp2_wlbh) values (1, '020001');";
}

void tst_CGoodsService::invoiceLinesKeepTheirMaterials()
{
    QFETCH(QString, invoice);
    m_book.db().executeScript(invoice);
    QCOMPARE(m_service->remove(QStringLiteral("020001")).message, QString::fromUtf8(CGoodsService::kUsedInDocuments));
    QVERIFY(idOf(QStringLiteral("020001")) > 0);
    QVERIFY(m_service->remove(QStringLiteral("010201")).ok); // a material no invoice names
}

void tst_CGoodsService::enableAndDisableSayWhenNothingChanges()
{
    const QString code = QStringLiteral("010102");
    QCOMPARE(m_service->setEnabled(code, true).message, QStringLiteral("该物料已启用"));
    QVERIFY(m_service->setEnabled(code, false).ok);
    QCOMPARE(count(QStringLiteral("select lswlzd_yxbz from lswlzd where lswlzd_wlbh = ?"), {code}), 0);
    QCOMPARE(m_service->setEnabled(code, false).message, QStringLiteral("该物料已禁用"));
    QVERIFY(m_service->setEnabled(code, true).ok);
    QCOMPARE(count(QStringLiteral("select lswlzd_yxbz from lswlzd where lswlzd_wlbh = ?"), {code}), 1);
}

void tst_CGoodsService::rowDeletedMeanwhileIsReported()
{
    const qint64 id = idOf(QStringLiteral("010102"));
    CDatabase other(m_book.params());
    other.execute(QStringLiteral("delete from lswlzd where lswlzd_id = ?"), {id});
    const QString gone = QString::fromUtf8(CMasterItemService::kGone);
    QCOMPARE(m_service->setEnabled(QStringLiteral("010102"), true).message, gone);
    QCOMPARE(m_service->remove(QStringLiteral("010102")).message, gone);
    QCOMPARE(m_service->save(form(QStringLiteral("010102"), QStringLiteral("圆钢")).request(false, id)).message, gone);
    QCOMPARE(m_service->load(id).message, gone);
    QCOMPARE(idOf(QStringLiteral("010102")), 0);
}

void tst_CGoodsService::twoUsersSavingOneNewCodeGetOneRow()
{
    // the first user's insert is held open, so that the second passes the duplicate check first
    CDatabase first(m_book.params());
    first.begin();
    first.execute(QStringLiteral("insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc) values ('010170', '甲')"));

    CDatabase secondDb(m_book.params());
    CGoodsService second(secondDb);
    second.headerStatement(); // dictionary read here, not on the thread
    const MasterItemForm f = form(QStringLiteral("010170"), QStringLiteral("乙"));
    CResultOf<qint64> r;
    std::thread t([&] { r = second.save(f.request(true)); });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 &&
           count(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                "and wait_event_type = 'Lock'")) < 1) {
        QThread::msleep(20);
    }
    first.commit();
    t.join();
    QCOMPARE(r.message, QString::fromUtf8(CMasterItemService::kDuplicateCode));
    QCOMPARE(count(QStringLiteral("select count(*) from lswlzd where lswlzd_wlbh = '010170'")), 1);
}

void tst_CGoodsService::pictureUpToOneMebibyteIsStoredWhole()
{
    const qint64 id = idOf(QStringLiteral("010101"));
    QByteArray picture(CMasterItemService::kPictureLimit, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i) {
        picture[i] = char(i * 7);
    }
    QVERIFY(m_service->storePicture(id, picture).ok);
    QCOMPARE(m_service->picture(id).value, picture);
    QCOMPARE(m_service->storePicture(id, picture + 'x').message, QString::fromUtf8(CMasterItemService::kPictureTooBig));
    QVERIFY(m_service->storePicture(id, QByteArray()).ok);
    QVERIFY(m_service->picture(id).value.isEmpty());
}

void tst_CGoodsService::walkPassesOverDisabledMaterials_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<int>("expected");
    // rows 1..5 with 启用 1, 0, 0, 1, 0
    QTest::newRow("next skips two") << 1 << 1 << true << 4;
    QTest::newRow("previous skips two") << 4 << -1 << true << 1;
    QTest::newRow("next stops at the last") << 4 << 1 << true << 5;
    QTest::newRow("partners do not skip") << 1 << 1 << false << 2;
    QTest::newRow("previous on the first") << 1 << -1 << true << 1;
    QTest::newRow("next on the last") << 5 << 1 << true << 5;
}

void tst_CGoodsService::walkPassesOverDisabledMaterials()
{
    QFETCH(int, current);
    QFETCH(int, step);
    QFETCH(bool, skip);
    QFETCH(int, expected);
    QStandardItemModel grid(6, 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("物料编号"), QStringLiteral("启用")});
    const QStringList flags{"", "1", "0", "0", "1", "0"};
    for (int r = 1; r < 6; ++r) {
        grid.setData(grid.index(r, 1), flags.at(r));
    }
    QCOMPARE(CMasterItemService::walk(&grid, current, step, skip), expected);
}

QTEST_GUILESS_MAIN(tst_CGoodsService)
#include "tst_CGoodsService.moc"
