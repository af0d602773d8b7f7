#include "CDatabase.h"
#include "CFlatListService.h"
#include "CRecordset.h"
#include "CTestBook.h"
#include "LockRace.h"

#include <QtTest>

using Kind = CFlatListService::Kind;
Q_DECLARE_METATYPE(CFlatListService::Kind)

// The grid-edited lists on a real book: add, rename, delete, enable and disable over the four
// tables, the usage refusals, and two users adding at once.
class tst_CFlatListService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void entryLivesThroughAddRenameDelete_data();
    void entryLivesThroughAddRenameDelete();
    void deleteRefusesAnEntryDocumentsName_data();
    void deleteRefusesAnEntryDocumentsName();
    void enableWritesOnlyWhenTheFlagDiffers_data();
    void enableWritesOnlyWhenTheFlagDiffers();
    void listAndSearchBindTheirTexts();
    void twoUsersAddingAtOnceEndWithDistinctCodes();
    void textsThatDoNotFitAreRefused_data();
    void textsThatDoNotFitAreRefused();

private:
    QString entries(const CFlatListService &s); // "code:name" in code order
    QStringList listed(const CSqlStatement &statement, const QString &caption);

    CTestBook m_book;
};

void tst_CFlatListService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("qv_flatlists"));
}

void tst_CFlatListService::init()
{
    QV_REQUIRE_DB();
    m_book.db().executeScript(QStringLiteral(R"(
delete from kcrkd1; delete from kcckd1; delete from cgdd1; delete from xsdd1; delete from cgfp1; delete from xsfp1;
delete from fkd1; delete from skd1; delete from yfkd1; delete from yskd1;
delete from lswlzd; delete from lsmb; delete from lsmblb; delete from lsfzzlzd; delete from lsckzd; delete from lsjldw;
insert into lsmblb (lsmblb_bh, lsmblb_mc) values ('01', '颜色'), ('02', '尺码');
)"));
}

QString tst_CFlatListService::entries(const CFlatListService &s)
{
    const auto &d = s.description();
    return m_book.db()
        .scalar(QStringLiteral("select coalesce(string_agg(%2 || ':' || %3, ',' order by %2), '') from %1")
                    .arg(d.table, d.codeColumn, d.nameColumn))
        .toString();
}

QStringList tst_CFlatListService::listed(const CSqlStatement &statement, const QString &caption)
{
    CRecordset rs = m_book.db().query(statement.sql, statement.values);
    QStringList out;
    while (rs.next()) {
        out << rs.text(caption);
    }
    return out;
}

void tst_CFlatListService::entryLivesThroughAddRenameDelete_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("category");
    QTest::newRow("auxiliary data under the root") << Kind::Auxiliary << "";
    QTest::newRow("auxiliary data in a category") << Kind::Auxiliary << "01";
    QTest::newRow("code tables") << Kind::CodeTable << "02";
    QTest::newRow("warehouses") << Kind::Warehouse << "";
    QTest::newRow("units") << Kind::Unit << "";
}

void tst_CFlatListService::entryLivesThroughAddRenameDelete()
{
    QFETCH(Kind, kind);
    QFETCH(QString, category);
    CFlatListService s(m_book.db(), CFlatListService::describe(kind));
    const QString gone = QString::fromUtf8(CFlatListService::kGone);

    QCOMPARE(s.nextCode().value, QStringLiteral("001"));
    CResultOf<QString> added = s.add(QStringLiteral("001"), QStringLiteral("O'Neil;-- 甲  "), category);
    QVERIFY2(added.ok, qPrintable(added.message));
    QCOMPARE(s.nextCode().value, QStringLiteral("002"));
    added = s.add(QStringLiteral("002"), QStringLiteral("O'Neil;-- 甲"), category);
    QVERIFY(!added.ok && !added.failure);
    QCOMPARE(added.message, QStringLiteral("名称重复!"));
    QCOMPARE(s.add(QStringLiteral("002"), QStringLiteral("  "), category).message, QStringLiteral("内容不能为空"));
    QCOMPARE(entries(s), QStringLiteral("001:O'Neil;-- 甲")); // trailing blanks dropped, nothing else written
    if (!s.description().categoryColumn.isEmpty()) {
        QCOMPARE(
            m_book.db()
                .scalar(QStringLiteral("select %1 from %2").arg(s.description().categoryColumn, s.description().table))
                .toString(),
            category);
    }

    QVERIFY(s.rename(QStringLiteral("001"), QStringLiteral("乙")).ok);
    QCOMPARE(s.rename(QStringLiteral("001"), QString()).message, QStringLiteral("内容不能为空"));
    QCOMPARE(s.rename(QStringLiteral("009"), QStringLiteral("丙")).message, gone);
    QCOMPARE(entries(s), QStringLiteral("001:乙"));

    QVERIFY(s.remove(QStringLiteral("001")).ok);
    QCOMPARE(s.remove(QStringLiteral("001")).message, gone);
    QCOMPARE(entries(s), QString());
}

void tst_CFlatListService::deleteRefusesAnEntryDocumentsName_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("refusal");
    const QString stock = QString::fromUtf8(CFlatListService::kUsedInStock);
    const QString system = QString::fromUtf8(CFlatListService::kUsedInSystem);
    const QString receipt = QStringLiteral(
        "insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh) values (1, 'A1', '20240105', '%1');\n"
        "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_wlbh, kcrkd2_mbbh) values (1, 'M1', '%2');");
    QTest::newRow("warehouse receiving stock")
        << Kind::Warehouse << receipt.arg(QStringLiteral("U"), QString()) << stock;
    QTest::newRow("warehouse issuing stock") << Kind::Warehouse
                                             << "insert into kcckd1 (kcckd1_lsbh, kcckd1_pjlx, kcckd1_ywrq, "
                                                "kcckd1_ckcbh) values (1, 'B1', '20240105', 'U');\n"
                                                "insert into kcckd2 (kcckd2_lsbh, kcckd2_wlbh) values (1, 'M1');"
                                             << stock;
    QTest::newRow("unit of a material") << Kind::Unit
                                        << "insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_dwbh) "
                                           "values ('M1', '轴', 'U');"
                                        << stock;
    QTest::newRow("auxiliary unit of a material")
        << Kind::Unit << "insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_dwbhf) values ('M1', '轴', 'U');"
        << stock;
    QTest::newRow("feature item of a stock line")
        << Kind::CodeTable << receipt.arg(QStringLiteral("01"), "U") << system;
    QTest::newRow("feature item of an order line")
        << Kind::CodeTable
        << "insert into xsdd1 (xsdd1_lsbh, xsdd1_pjlx, xsdd1_ywrq) values (1, 'X1', '20240105');\n"
           "insert into xsdd2 (xsdd2_lsbh, xsdd2_wlbh, xsdd2_mbbh) values (1, 'M1', 'U');"
        << system;
    QTest::newRow("feature item of a purchase invoice line")
        << Kind::CodeTable
        << "insert into cgfp1 (cgfp1_lsbh, cgfp1_pjlx, cgfp1_ywrq) values (1, 'F1', '20240105');\n"
           "insert into cgfp2 (cgfp2_lsbh, cgfp2_wlbh, cgfp2_mbbh) values (1, 'M1', 'U');"
        << system;
    QTest::newRow("feature item of a sales invoice line")
        << Kind::CodeTable
        << "insert into xsfp1 (xsfp1_lsbh, xsfp1_pjlx, xsfp1_ywrq) values (1, 'F3', '20240105');\n"
           "insert into xsfp2 (xsfp2_lsbh, xsfp2_wlbh, xsfp2_mbbh) values (1, 'M1', 'U');"
        << system;
    QTest::newRow("account of a payment")
        << Kind::Auxiliary
        << "insert into fkd1 (fkd1_lsbh, fkd1_pjlx, fkd1_ywrq, fkd1_zhbh) values (1, 'W1', '20240105', 'U');" << system;
    QTest::newRow("account of a receipt's line")
        << Kind::Auxiliary
        << "insert into skd1 (skd1_lsbh, skd1_pjlx, skd1_ywrq) values (1, 'W3', '20240105');\n"
           "insert into skd2 (skd2_lsbh, skd2_zhbh) values (1, 'U');"
        << system;
    QTest::newRow("expense item of a payable")
        << Kind::Auxiliary
        << "insert into yfkd1 (yfkd1_lsbh, yfkd1_pjlx, yfkd1_ywrq) values (1, 'W2', '20240105');\n"
           "insert into yfkd2 (yfkd2_lsbh, yfkd2_zcxm) values (1, 'U');"
        << system;
    QTest::newRow("income item of a receivable")
        << Kind::Auxiliary
        << "insert into yskd1 (yskd1_lsbh, yskd1_pjlx, yskd1_ywrq) values (1, 'W4', '20240105');\n"
           "insert into yskd2 (yskd2_lsbh, yskd2_srxm) values (1, 'U');"
        << system;
}

void tst_CFlatListService::deleteRefusesAnEntryDocumentsName()
{
    QFETCH(Kind, kind);
    QFETCH(QString, use);
    CFlatListService s(m_book.db(), CFlatListService::describe(kind));
    QVERIFY(s.add(QStringLiteral("U"), QStringLiteral("用"), QStringLiteral("01")).ok);
    QVERIFY(s.add(QStringLiteral("F"), QStringLiteral("闲"), QStringLiteral("01")).ok);
    m_book.db().executeScript(use);

    const CResult r = s.remove(QStringLiteral("U"));
    QVERIFY(!r.ok && !r.failure);
    QTEST(r.message, "refusal");
    QVERIFY(s.remove(QStringLiteral("F")).ok); // the other entry is free
    QCOMPARE(entries(s), QStringLiteral("U:用"));
}

void tst_CFlatListService::enableWritesOnlyWhenTheFlagDiffers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("warehouses") << Kind::Warehouse;
    QTest::newRow("units") << Kind::Unit;
}

void tst_CFlatListService::enableWritesOnlyWhenTheFlagDiffers()
{
    QFETCH(Kind, kind);
    CFlatListService s(m_book.db(), CFlatListService::describe(kind));
    const auto &d = s.description();
    QVERIFY(s.add(QStringLiteral("001"), QStringLiteral("甲")).ok);
    const auto flag = [&] {
        return m_book.db()
            .scalar(QStringLiteral("select %1 from %2 where %3 = '001'").arg(d.enableColumn, d.table, d.codeColumn))
            .toInt();
    };
    QCOMPARE(flag(), 1); // a new entry is enabled

    const struct
    {
        bool enable;
        bool changed;
        int flag;
    } steps[] = {{true, false, 1}, {false, true, 0}, {false, false, 0}, {true, true, 1}};
    for (const auto &step : steps) {
        const CResultOf<bool> r = s.setEnabled(QStringLiteral("001"), step.enable);
        QVERIFY(r.ok);
        QCOMPARE(r.value, step.changed);
        QCOMPARE(flag(), step.flag);
    }
    m_book.db().execute(QStringLiteral("update %1 set %2 = 7").arg(d.table, d.enableColumn));
    QCOMPARE(s.setEnabled(QStringLiteral("001"), true).value, false); // any non-zero flag is enabled
    QCOMPARE(s.setEnabled(QStringLiteral("009"), false).message, QString::fromUtf8(CFlatListService::kGone));
}

void tst_CFlatListService::listAndSearchBindTheirTexts()
{
    m_book.db().executeScript(QStringLiteral(R"(
insert into lsmb (lsmb_mbbh, lsmb_lbbh, lsmb_mbmc) values
    ('003', '01', '红色'), ('001', '01', 'Dark''Red'), ('002', '02', 'XL'), ('004', '', '无类');
)"));
    CFlatListService s(m_book.db(), CFlatListService::describe(Kind::CodeTable));
    const QString code = QStringLiteral("码表编号");
    QCOMPARE(listed(s.listStatement(QStringLiteral("01")), code), (QStringList{"001", "003"}));
    QCOMPARE(listed(s.listStatement(QString()), code), QStringList{"004"});
    QCOMPARE(listed(s.listStatement(QStringLiteral("01' or ''='")), code), QStringList());
    QCOMPARE(listed(s.listStatement(QStringLiteral("01")), QStringLiteral("类别")), (QStringList{"颜色", "颜色"}));
    QCOMPARE(listed(s.searchStatement(QStringLiteral("K'r")), code), QStringList{"001"});
    QCOMPARE(listed(s.searchStatement(QStringLiteral("00")), code), (QStringList{"001", "002", "003", "004"}));
    QCOMPARE(listed(s.searchStatement(QStringLiteral("xl")), code), QStringList{"002"});

    CFlatListService units(m_book.db(), CFlatListService::describe(Kind::Unit));
    QVERIFY(units.add(QStringLiteral("001"), QStringLiteral("个")).ok);
    QCOMPARE(listed(units.listStatement(QStringLiteral("ignored")), QStringLiteral("名称")), QStringList{"个"});
}

void tst_CFlatListService::twoUsersAddingAtOnceEndWithDistinctCodes()
{
    CDatabase first(m_book.params());
    CDatabase second(m_book.params());
    CFlatListService firstService(first, CFlatListService::describe(Kind::Warehouse));
    CFlatListService secondService(second, CFlatListService::describe(Kind::Warehouse));
    // both are shown the same proposal
    QCOMPARE(firstService.nextCode().value, QStringLiteral("001"));
    QCOMPARE(secondService.nextCode().value, QStringLiteral("001"));

    first.begin();
    QVERIFY(firstService.add(QStringLiteral("001"), QStringLiteral("原料仓")).ok);
    CResultOf<QString> secondResult;
    QVERIFY(LockRace::commitWhileWaiting(first, m_book.db(), [&] {
        secondResult = secondService.add(QStringLiteral("001"), QStringLiteral("成品仓"));
    }));

    QVERIFY(!secondResult.ok && !secondResult.failure);
    QCOMPARE(secondResult.message, QStringLiteral("编号 001 已被占用,已改为 002,请再次保存。"));
    QCOMPARE(secondResult.value, QStringLiteral("002"));
    QVERIFY(secondService.add(secondResult.value, QStringLiteral("成品仓")).ok);
    QCOMPARE(entries(firstService), QStringLiteral("001:原料仓,002:成品仓"));
}

void tst_CFlatListService::textsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("rename"); // of a stored entry, else an add
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: saved whole
    QTest::addColumn<QString>("field");
    const QString nul = QString(QChar(0));
    QTest::newRow("warehouse name, NUL in the middle")
        << Kind::Warehouse << false << "001" << (QStringLiteral("原料") + nul + QStringLiteral("仓"))
        << "仓库名称 不能包含空字符(\\0)"
        << "仓库名称";
    QTest::newRow("warehouse name, NUL at the end") << Kind::Warehouse << false << "001"
                                                    << (QStringLiteral("原料仓") + nul) << "仓库名称 不能包含空字符(\\0)"
                                                    << "仓库名称";
    // 200 GBK bytes in a varchar(100)
    QTest::newRow("warehouse name at its limit, Chinese")
        << Kind::Warehouse << false << "001" << QString(100, QChar(0x4ED3)) << "" << "";
    QTest::newRow("warehouse name one over") << Kind::Warehouse << false << "001" << QString(101, QChar(0x4ED3))
                                             << "仓库名称 最长 100 个字符,现有 101 个字符"
                                             << "仓库名称";
    QTest::newRow("unit code one over") << Kind::Unit << false << QString(41, QLatin1Char('1')) << "个"
                                        << "编号 最长 40 个字符,现有 41 个字符"
                                        << "编号";
    QTest::newRow("unit code at its limit") << Kind::Unit << false << QString(40, QLatin1Char('1')) << "个" << ""
                                            << "";
    QTest::newRow("unit code, NUL") << Kind::Unit << false << (QStringLiteral("01") + nul) << "个"
                                    << "编号 不能包含空字符(\\0)"
                                    << "编号";
    QTest::newRow("code table renamed one over") << Kind::CodeTable << true << "001" << QString(101, QLatin1Char('x'))
                                                 << "码表名称 最长 100 个字符,现有 101 个字符"
                                                 << "码表名称";
    QTest::newRow("auxiliary data renamed with a NUL")
        << Kind::Auxiliary << true << "001" << (QStringLiteral("现金") + nul) << "名称 不能包含空字符(\\0)"
        << "名称";
}

void tst_CFlatListService::textsThatDoNotFitAreRefused()
{
    QFETCH(Kind, kind);
    QFETCH(bool, rename);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const auto category = kind == Kind::CodeTable || kind == Kind::Auxiliary ? QStringLiteral("01") : QString();
    CFlatListService s(m_book.db(), CFlatListService::describe(kind));
    if (rename) {
        QVERIFY(s.add(code, QStringLiteral("旧名"), category).ok);
    }
    const QString before = entries(s);
    const CResult r = rename ? s.rename(code, name) : s.add(code, name, category);
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(entries(s), code + QLatin1Char(':') + name);
        return;
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.failure);
    QCOMPARE(r.message, message);
    QCOMPARE(r.field, field);
    QCOMPARE(entries(s), before);
}

QTEST_GUILESS_MAIN(tst_CFlatListService)
#include "tst_CFlatListService.moc"
