#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CGoodsService.h"
#include "CPartnerService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "MasterItemForm.h"

#include <QtTest>

// Every statement the builders make for the material and partner forms runs on a fresh book:
// the list's header, a category list, the root, a search, a row, and the insert and update of a
// sheet filled in every field.
class tst_CMasterItemService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStatementOfTheFormRuns_data();
    void everyStatementOfTheFormRuns();
    void formWhoseLookupsNameTwoTablesIsNotSaved();
    void textsThatDoNotFitAreRefused_data();
    void textsThatDoNotFitAreRefused();

private:
    // Every field of the form, each with a value its type and lookup accept.
    MasterItemForm fullForm(const CMasterItemService &service);

    CTestBook m_book;
};

void tst_CMasterItemService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_mditems"));
    m_book.db().executeScript(QStringLiteral("insert into lsjldw (lsjldw_bh, lsjldw_mc) values ('01', '个');\n"
                                             "insert into lswllb (lswllb_bh, lswllb_mc) values ('01', '原材料');\n"
                                             "insert into zwdwlb (zwdwlb_bh, zwdwlb_mc) values ('01', '供货单位');\n"
                                             "insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('01', '颜色');"));
}

MasterItemForm tst_CMasterItemService::fullForm(const CMasterItemService &service)
{
    CDatabase &db = m_book.db();
    MasterItemForm f;
    for (const CColumnDef &row : CColumnDictionary::shared().columns(db, service.names().form)) {
        if (row.key) {
            continue;
        }
        if (row.lookupValue) {
            const QString shown = db.scalar(QStringLiteral("select %1 from %2 order by 1 limit 1")
                                                .arg(row.lookupShownColumn, row.lookupTable))
                                      .toString();
            if (shown.isEmpty()) {
                qWarning("no value for %s", qPrintable(row.caption));
            }
            f.set(row.field, shown);
        } else if (row.type == CColumnDef::Type::Check) {
            f.check(row.field, true);
        } else if (row.isNumeric()) {
            f.set(row.field, QStringLiteral("3"));
        } else {
            f.set(row.field, QStringLiteral("V") + QString::number(row.order));
        }
    }
    f.set(service.names().codeColumn, QStringLiteral("0101"));
    return f;
}

void tst_CMasterItemService::everyStatementOfTheFormRuns_data()
{
    QTest::addColumn<bool>("goods");
    QTest::newRow("物料信息") << true;
    QTest::newRow("往来户信息") << false;
}

void tst_CMasterItemService::everyStatementOfTheFormRuns()
{
    QFETCH(bool, goods);
    CDatabase &db = m_book.db();
    std::unique_ptr<CMasterItemService> service;
    if (goods) {
        service = std::make_unique<CGoodsService>(db);
    } else {
        service = std::make_unique<CPartnerService>(db);
    }
    const auto &names = service->names();

    MasterItemForm f = fullForm(*service);
    const QList<CColumnDef> rows = CColumnDictionary::shared().columns(db, names.form);
    QVERIFY(rows.size() >= 17);

    const CResultOf<qint64> inserted = service->save(f.request(true));
    QVERIFY2(inserted.ok, qPrintable(inserted.message));
    f.set(names.nameColumn, QStringLiteral("改"));
    const CResultOf<qint64> updated = service->save(f.request(false, inserted.value));
    QVERIFY2(updated.ok, qPrintable(updated.message));

    CRecordset header = db.query(service->headerStatement());
    QCOMPARE(header.fieldCount(), rows.size());
    QCOMPARE(header.size(), 0);
    for (const CColumnDef &row : rows) {
        QVERIFY2(header.indexOf(row.caption) >= 0, qPrintable(row.caption));
    }
    const auto rowsOf = [&](const CSqlStatement &s) { return db.query(s.sql, s.values).size(); };
    QCOMPARE(rowsOf(service->listStatement(QStringLiteral("01"))), 1);
    QCOMPARE(rowsOf(service->listStatement(QString())), 0);
    QCOMPARE(rowsOf(service->searchStatement(QStringLiteral("改"))), 1);
    QCOMPARE(rowsOf(service->rowStatement(inserted.value)), 1);

    const CResultOf<CMasterItem> loaded = service->load(inserted.value);
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.value.fields.value(names.nameColumn.toUpper()), QStringLiteral("改"));
}

void tst_CMasterItemService::formWhoseLookupsNameTwoTablesIsNotSaved()
{
    CDatabase &db = m_book.db();
    db.execute(QStringLiteral("insert into iojcbdzd (iojcbdzd_bh, iojcbdzd_bzbh, iojcbdzd_mc, iojcbdzd_table, "
                              "iojcbdzd_vkey, iojcbdzd_byzd) values (990, 'ZZBZ', '往来户信息', 'LSWLZD', "
                              "'LSWLZD_WLBH', 'LSWLZD_WLMC')"));
    CPartnerService service(db);
    MasterItemForm f;
    f.set(QStringLiteral("ZWDWZD_DWBH"), QStringLiteral("Z1"))
        .set(QStringLiteral("ZWDWZD_DWMC"), QStringLiteral("甲"))
        .set(QStringLiteral("ZWDWZD_LBBH"), QStringLiteral("供货单位"))
        .set(QStringLiteral("ZWDWZD_XZBH"), QStringLiteral("供应商"));
    const CResultOf<qint64> r = service.save(f.request(true));
    db.execute(QStringLiteral("delete from iojcbdzd where iojcbdzd_bh = 990"));
    QCOMPARE(r.message, QStringLiteral("往来户信息的数据表不唯一,不能保存!"));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from zwdwzd where zwdwzd_dwbh = 'Z1'")).toInt(), 0);
}

void tst_CMasterItemService::textsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<bool>("goods");
    QTest::addColumn<bool>("edit"); // the text goes into a stored item
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: saved whole
    const QString nul = QString(QChar(0));
    QTest::newRow("material name, NUL in the middle")
        << true << false << "LSWLZD_WLMC" << (QStringLiteral("六角") + nul + QStringLiteral("螺栓"))
        << "物料名称 不能包含空字符(\\0)";
    QTest::newRow("material name, NUL at the end")
        << true << false << "LSWLZD_WLMC" << (QStringLiteral("六角螺栓") + nul) << "物料名称 不能包含空字符(\\0)";
    // 200 GBK bytes in a varchar(100)
    QTest::newRow("material name at its limit, Chinese")
        << true << false << "LSWLZD_WLMC" << QString(100, QChar(0x87BA)) << "";
    QTest::newRow("material name one over") << true << false << "LSWLZD_WLMC" << QString(101, QChar(0x87BA))
                                            << "物料名称 最长 100 个字符,现有 101 个字符";
    QTest::newRow("material code one over") << true << false << "LSWLZD_WLBH" << QString(41, QLatin1Char('1'))
                                            << "物料编号 最长 40 个字符,现有 41 个字符";
    QTest::newRow("partner full name at its limit") << false << false << "ZWDWZD_DWQC" << QString(200, QLatin1Char('x'))
                                                    << "";
    QTest::newRow("partner full name one over") << false << false << "ZWDWZD_DWQC" << QString(201, QLatin1Char('x'))
                                                << "全称 最长 200 个字符,现有 201 个字符";
    QTest::newRow("stored partner renamed with a NUL")
        << false << true << "ZWDWZD_DWMC" << (QStringLiteral("改") + nul) << "名称 不能包含空字符(\\0)";
    QTest::newRow("stored material renamed one over") << true << true << "LSWLZD_WLMC" << QString(101, QChar(0x6539))
                                                      << "物料名称 最长 100 个字符,现有 101 个字符";
}

void tst_CMasterItemService::textsThatDoNotFitAreRefused()
{
    QFETCH(bool, goods);
    QFETCH(bool, edit);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    CDatabase &db = m_book.db();
    std::unique_ptr<CMasterItemService> service;
    if (goods) {
        service = std::make_unique<CGoodsService>(db);
    } else {
        service = std::make_unique<CPartnerService>(db);
    }
    const auto &names = service->names();
    db.execute(QStringLiteral("delete from %1").arg(names.table));
    MasterItemForm f = fullForm(*service);
    qint64 id = 0;
    if (edit) {
        const CResultOf<qint64> stored = service->save(f.request(true));
        QVERIFY2(stored.ok, qPrintable(stored.message));
        id = stored.value;
    }
    const auto rows = [&]() {
        return db.scalar(QStringLiteral("select coalesce(string_agg(t::text, '|'), '') from %1 t").arg(names.table))
            .toString();
    };
    const QString before = rows();
    f.set(field, text);
    const CResultOf<qint64> r = service->save(f.request(!edit, id));
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(db.scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(field, names.table, names.idColumn),
                           {r.value})
                     .toString(),
                 text);
        return;
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(rows(), before);
}

QTEST_GUILESS_MAIN(tst_CMasterItemService)
#include "tst_CMasterItemService.moc"
