#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGridModel.h"
#include "CSysFieldShowService.h"
#include "CTestBook.h"
#include "SysFieldShowFixture.h"

#include <QtTest>

using Column = CSysFieldShowService::Column;
using namespace SysFieldShowFixture;

// The column choice against a real book: which columns are listed, what a save writes (every
// listed row, nothing else), the form's grid following at once, the kept dictionary told, and a
// failing row that stops the save there.
class tst_CSysFieldShowService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listsTheConfigurableGridColumnsInOrder();
    void anEmptyNameListsNothing();
    void saveWritesEveryListedRowAndNothingElse();
    void clearedBoxHidesTheColumnForLaterOpenings();
    void aFailingRowStopsTheSaveThere();

private:
    CTestBook m_book;
    CGridModel m_owner;
};

void tst_CSysFieldShowService::initTestCase()
{
    QV_REQUIRE_DB();
    m_book.create(QStringLiteral("tst_csysfieldshowservice"));
    addLog(m_book.db());
}

void tst_CSysFieldShowService::init()
{
    QV_REQUIRE_DB();
    fill(m_book.db());
    resetOwner(m_owner);
}

void tst_CSysFieldShowService::cleanupTestCase()
{
    m_book.drop();
}

void tst_CSysFieldShowService::listsTheConfigurableGridColumnsInOrder()
{
    const auto loaded = CSysFieldShowService(m_book.db()).load(kTable);
    QVERIFY2(loaded.ok, qPrintable(loaded.message));
    const QList<Column> expected{{QStringLiteral("物料编号"), true, 1},
                                 {QStringLiteral("物料名称"), true, 2},
                                 {QStringLiteral("数量"), false, 4},
                                 {QStringLiteral("金额"), true, 5}};
    QCOMPARE(loaded.value, expected);
}

void tst_CSysFieldShowService::anEmptyNameListsNothing()
{
    const auto loaded = CSysFieldShowService(m_book.db()).load(QString());
    QVERIFY(loaded.ok);
    QVERIFY(loaded.value.isEmpty());
    QCOMPARE(CSysFieldShowService(m_book.db()).load(QStringLiteral("无此表")).value.size(), 0);
}

void tst_CSysFieldShowService::saveWritesEveryListedRowAndNothingElse()
{
    CSysFieldShowService service(m_book.db());
    const QList<Column> columns = service.load(kTable).value;
    const CResult saved = service.save(kTable, columns, &m_owner);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(updatesLogged(m_book.db()), 4); // unchanged rows are written too
    QCOMPARE(m_book.db()
                 .scalar(QStringLiteral("select count(*) from test_tbcolumn_log where 表名 <> ? or 表头 <> 0 "
                                        "or 顺序 = 3"),
                         {kTable})
                 .toInt(),
             0);
    QCOMPARE(shownInBook(m_book.db()), (QList<int>{1, 1, 0, 0, 1}));
    QCOMPARE(
        m_book.db().scalar(QStringLiteral("select 显示 from sys_tbcolumn where 表名 = '别的表' and 顺序 = 2")).toInt(),
        0);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(m_owner.colHidden(c), c == 4);
    }
}

void tst_CSysFieldShowService::clearedBoxHidesTheColumnForLaterOpenings()
{
    CDatabase &db = m_book.db();
    // a book whose counter trigger is off: only the save's own word tells the kept dictionary
    db.executeScript(QStringLiteral("alter table sys_tbcolumn disable trigger sys_tbcolumn_changed"));
    auto shownOf = [&](int order) {
        for (const CColumnDef &d : CColumnDictionary::shared().columns(db, kTable, CColumnDictionary::Part::Grid)) {
            if (d.order == order) {
                return d.shown;
            }
        }
        return false;
    };
    QVERIFY(shownOf(2));
    QVERIFY(!shownOf(4));

    CSysFieldShowService service(db);
    QList<Column> columns = service.load(kTable).value;
    columns[1].shown = false; // 物料名称
    columns[2].shown = true;  // 数量
    const CResult saved = service.save(kTable, columns, &m_owner);
    db.executeScript(QStringLiteral("alter table sys_tbcolumn enable trigger sys_tbcolumn_changed"));
    QVERIFY2(saved.ok, qPrintable(saved.message));

    QCOMPARE(shownInBook(m_book.db()), (QList<int>{1, 0, 0, 1, 1}));
    QVERIFY(m_owner.colHidden(2));
    QVERIFY(!m_owner.colHidden(4));
    QVERIFY(!shownOf(2)); // the next opening of the form reads the new choice
    QVERIFY(shownOf(4));
    QCOMPARE(service.load(kTable).value.at(1).shown, false);
}

void tst_CSysFieldShowService::aFailingRowStopsTheSaveThere()
{
    CDatabase &db = m_book.db();
    db.executeScript(QStringLiteral(R"(
create function test_refuse_order4() returns trigger language plpgsql as $$
begin
    if new.顺序 = 4 and new.表头 = 0 then
        raise exception '列配置已被锁定';
    end if;
    return new;
end $$;
create trigger test_refuse_order4 before update on sys_tbcolumn for each row execute function test_refuse_order4();
)"));
    CSysFieldShowService service(db);
    QList<Column> columns = service.load(kTable).value;
    for (Column &c : columns) {
        c.shown = !c.shown;
    }
    const CResult saved = service.save(kTable, columns, &m_owner);
    db.executeScript(
        QStringLiteral("drop trigger test_refuse_order4 on sys_tbcolumn; drop function test_refuse_order4();"));
    QVERIFY(!saved.ok);
    QCOMPARE(saved.message, QStringLiteral("列配置已被锁定"));
    // rows before the failure keep their new choice, in the book and in the form's grid
    QCOMPARE(shownInBook(m_book.db()), (QList<int>{0, 0, 0, 0, 1}));
    QVERIFY(m_owner.colHidden(1));
    QVERIFY(m_owner.colHidden(2));
    QVERIFY(m_owner.colHidden(4));
    QVERIFY(!m_owner.colHidden(5));
}

QTEST_GUILESS_MAIN(tst_CSysFieldShowService)
#include "tst_CSysFieldShowService.moc"
