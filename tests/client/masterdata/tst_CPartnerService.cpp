#include "CDatabase.h"
#include "CPartnerService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "MasterItemForm.h"

#include <QtTest>

// The partner rules on a real book: any document keeps a partner, names are unique, and values
// with quotes and brackets travel intact.
class tst_CPartnerService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void savesAndFindsAwkwardNames_data();
    void savesAndFindsAwkwardNames();
    void refusedSavesWriteNothing_data();
    void refusedSavesWriteNothing();
    void anyDocumentKeepsAPartner_data();
    void anyDocumentKeepsAPartner();
    void enableAndDisableSayWhenNothingChanges();
    void rowDeletedMeanwhileIsReported();
    void usedPartnerKeepsItsCode();

private:
    MasterItemForm form(const QString &code, const QString &name) const;
    int count(const QString &sql, const QVariantList &values = {});

    CTestBook m_book;
    std::unique_ptr<CPartnerService> m_service;
};

void tst_CPartnerService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_partners"));
    m_book.db().execute(QStringLiteral("insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供货单位'), "
                                       "('0101', '本地'), ('02', '客户单位')"));
    m_service = std::make_unique<CPartnerService>(m_book.db());
}

void tst_CPartnerService::init()
{
    if (!CTestBook::haveServer()) {
        return;
    }
    m_book.db().executeScript(
        QStringLiteral("delete from kcckd1; delete from fkd1; delete from cgfp1; delete from xsfp1;\n"
                       "delete from zwdwzd;\n"
                       "insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh) values\n"
                       " ('010101', '钢铁公司', '0101', '01'), ('010102', '轴承厂', '0101', '01'), ('0201', "
                       "'机械公司', '02', '02');"));
}

MasterItemForm tst_CPartnerService::form(const QString &code, const QString &name) const
{
    MasterItemForm f;
    f.set(QStringLiteral("ZWDWZD_DWBH"), code)
        .set(QStringLiteral("ZWDWZD_DWMC"), name)
        .set(QStringLiteral("ZWDWZD_DWQC"), name + QStringLiteral("有限公司"))
        .set(QStringLiteral("ZWDWZD_LBBH"), QStringLiteral("本地"))
        .set(QStringLiteral("ZWDWZD_XZBH"), QStringLiteral("客户"))
        .set(QStringLiteral("ZWDWZD_XYED"), QStringLiteral("12345.678"))
        .set(QStringLiteral("ZWDWZD_EMAIL"), QStringLiteral("sales@example.com"));
    return f;
}

int tst_CPartnerService::count(const QString &sql, const QVariantList &values)
{
    return m_book.db().scalar(sql, values).toInt();
}

void tst_CPartnerService::savesAndFindsAwkwardNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("search");
    QTest::newRow("apostrophe") << "O'Brien"
                                << "o'b";
    QTest::newRow("brackets") << "华为(深圳)"
                              << "(深圳)";
}

void tst_CPartnerService::savesAndFindsAwkwardNames()
{
    QFETCH(QString, name);
    QFETCH(QString, search);
    MasterItemForm f = form(QStringLiteral("010103"), name);
    const CResultOf<qint64> saved = m_service->save(f.request(true));
    QVERIFY2(saved.ok, qPrintable(saved.message));
    CRecordset rs = m_book.db().query(
        QStringLiteral("select zwdwzd_dwmc, zwdwzd_lbbh, zwdwzd_xzbh, zwdwzd_xyed::text, zwdwzd_yxbz from zwdwzd "
                       "where zwdwzd_id = ?"),
        {saved.value});
    QVERIFY(rs.next());
    QCOMPARE(rs.text(0), name);
    QCOMPARE(rs.text(1), QStringLiteral("0101"));
    QCOMPARE(rs.text(2), QStringLiteral("02"));
    QCOMPARE(rs.text(3), QStringLiteral("12345.68"));
    QCOMPARE(rs.text(4), QStringLiteral("1"));

    const CSqlStatement s = m_service->searchStatement(search);
    CRecordset found = m_book.db().query(s.sql, s.values);
    QVERIFY(found.next());
    QCOMPARE(found.text(QStringLiteral("名称")), name);
    QCOMPARE(found.text(QStringLiteral("往来户ID")).toLongLong(), saved.value);
    QVERIFY(!found.next());

    // an edit that keeps its own code saves
    f.set(QStringLiteral("ZWDWZD_LXR"), name);
    QVERIFY(m_service->save(f.request(false, saved.value)).ok);
    QCOMPARE(m_service->load(saved.value).value.fields.value(QStringLiteral("ZWDWZD_LXR")), name);
}

void tst_CPartnerService::refusedSavesWriteNothing_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("new with a taken code") << true << "0201"
                                           << "新单位" << QString::fromUtf8(CMasterItemService::kDuplicateCode);
    QTest::newRow("edit to another's code") << false << "0201"
                                            << "钢铁公司" << QString::fromUtf8(CMasterItemService::kDuplicateCode);
    QTest::newRow("new with a taken name") << true << "0202"
                                           << "机械公司" << QString::fromUtf8(CMasterItemService::kDuplicateName);
    QTest::newRow("quote in the code") << true << "02'1"
                                       << "新单位" << QString::fromUtf8(CMasterItemService::kBadChars);
    QTest::newRow("no name") << true << "0202"
                             << ""
                             << "名称不能为空!";
}

void tst_CPartnerService::refusedSavesWriteNothing()
{
    QFETCH(bool, isNew);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const qint64 id =
        m_book.db().scalar(QStringLiteral("select zwdwzd_id from zwdwzd where zwdwzd_dwbh = '010101'")).toLongLong();
    const CResultOf<qint64> r = m_service->save(form(code, name).request(isNew, id));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(count(QStringLiteral("select count(*) from zwdwzd")), 3);
    QCOMPARE(
        count(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwbh = '010101' and zwdwzd_dwmc = '钢铁公司'")),
        1);
}

void tst_CPartnerService::anyDocumentKeepsAPartner_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("kept");
    QTest::newRow("stock issue") << "insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, kcckd1_dwbh) values "
                                    "(1, 'B2', '20260101', '010101');"
                                    "insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh) values (1, 'M1');"
                                 << true;
    QTest::newRow("payment without lines") << "insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh) values "
                                              "(1, 'W1', '20260101', '010101');"
                                           << true;
    QTest::newRow("purchase invoice") << "insert into cgfp1 (cgfp1_lsbh, cgfp1_pjlx, cgfp1_ywrq, cgfp1_dwbh) values "
                                         "(1, 'F1', '20260101', '010101');"
                                         "insert into cgfp2 (cgfp2_lsbh, cgfp2_wlbh) values (1, 'M1');"
                                      << true;
    QTest::newRow("sales invoice without lines")
        << "insert into xsfp1 (xsfp1_lsbh, xsfp1_pjlx, xsfp1_ywrq, xsfp1_dwbh) values (1, 'F3', '20260101', '010101');"
        << true;
    QTest::newRow("another partner's payment") << "insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh) "
                                                  "values (1, 'W1', '20260101', '0201');"
                                               << false;
}

void tst_CPartnerService::anyDocumentKeepsAPartner()
{
    QFETCH(QString, document);
    QFETCH(bool, kept);
    m_book.db().executeScript(document);
    const CResult r = m_service->remove(QStringLiteral("010101"));
    QCOMPARE(r.ok, !kept);
    QCOMPARE(r.message, kept ? QString::fromUtf8(CPartnerService::kUsed) : QString());
    QCOMPARE(count(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwbh = '010101'")), kept ? 1 : 0);
}

void tst_CPartnerService::enableAndDisableSayWhenNothingChanges()
{
    QCOMPARE(m_service->setEnabled(QStringLiteral("0201"), true).message, QStringLiteral("该单位已启用"));
    QVERIFY(m_service->setEnabled(QStringLiteral("0201"), false).ok);
    QCOMPARE(m_service->setEnabled(QStringLiteral("0201"), false).message, QStringLiteral("该单位已禁用"));
    QCOMPARE(count(QStringLiteral("select zwdwzd_yxbz from zwdwzd where zwdwzd_dwbh = '0201'")), 0);
}

void tst_CPartnerService::rowDeletedMeanwhileIsReported()
{
    const qint64 id =
        m_book.db().scalar(QStringLiteral("select zwdwzd_id from zwdwzd where zwdwzd_dwbh = '0201'")).toLongLong();
    CDatabase other(m_book.params());
    other.execute(QStringLiteral("delete from zwdwzd where zwdwzd_id = ?"), {id});
    const QString gone = QString::fromUtf8(CMasterItemService::kGone);
    QCOMPARE(m_service->save(form(QStringLiteral("0201"), QStringLiteral("机械公司")).request(false, id)).message,
             gone);
    QCOMPARE(m_service->setEnabled(QStringLiteral("0201"), false).message, gone);
    QCOMPARE(m_service->remove(QStringLiteral("0201")).message, gone);
    QCOMPARE(count(QStringLiteral("select count(*) from zwdwzd")), 2);
}

void tst_CPartnerService::usedPartnerKeepsItsCode()
{
    const qint64 id =
        m_book.db().scalar(QStringLiteral("select zwdwzd_id from zwdwzd where zwdwzd_dwbh = '010102'")).toLongLong();
    QVERIFY(m_service->save(form(QStringLiteral("010103"), QStringLiteral("轴承厂")).request(false, id)).ok);
    // another user pays it while the sheet is open
    CDatabase other(m_book.params());
    other.execute(QStringLiteral("insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_dwbh) values "
                                 "(1, 'W1', '20260101', '010103')"));
    QCOMPARE(m_service->save(form(QStringLiteral("010104"), QStringLiteral("轴承厂")).request(false, id)).message,
             QString::fromUtf8(CMasterItemService::kCodeLocked));
    QVERIFY(m_service->save(form(QStringLiteral("010103"), QStringLiteral("轴承总厂")).request(false, id)).ok);
    QCOMPARE(
        count(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwbh = '010103' and zwdwzd_dwmc = '轴承总厂'")),
        1);
}

QTEST_GUILESS_MAIN(tst_CPartnerService)
#include "tst_CPartnerService.moc"
