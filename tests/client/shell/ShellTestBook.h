#pragma once

#include "CDatabase.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

// A book with the tables the main window reads (rights rows, users, book version, user reports)
// and an application object logged on to it as user "u1".
struct ShellTestBook
{
    CTestBook book;
    int m_added = 0;

    // The book's own rights rows stay; user u1 holds every right of them until a test takes one.
    void create(const QString &prefix)
    {
        book.create(prefix);
        m_added = 0; // a fresh book has none of the rows setRight added
        book.db().executeScript(
            QStringLiteral("alter table syswspace add column if not exists u1 smallint not null default 0;\n"
                           "update syswspace set u1 = 1;\n"
                           "insert into sysyhzd (sysyhzd_bh, sysyhzd_mc) values ('u1', '张三')\n"
                           "  on conflict (sysyhzd_bh) do nothing;\n"
                           "update lsztxx set lsztxx_ver = '2.3.1';\n"));
    }

    // Sets u1's right to a function, adding a row (a leaf of the user-report tree, as a published
    // report has) when it has none.
    void setRight(const QString &name, bool granted)
    {
        if (book.db().execute(QStringLiteral("update syswspace set u1 = ? where syswspace_mc = ?"),
                              {granted ? 1 : 0, name}) > 0) {
            return;
        }
        const QString code = QStringLiteral("30%1").arg(90 + ++m_added); // under the root "30"
        book.db().execute(
            QStringLiteral("insert into syswspace (syswspace_bh, syswspace_mc, syswspace_js, syswspace_mx,\n"
                           "  syswspace_loc, syswspace_btn, admin, u1) values (?, ?, 2, 1, 3, 0, 1, ?)"),
            {code, name, granted ? 1 : 0});
    }

    void removeFunction(const QString &name)
    {
        book.db().execute(QStringLiteral("delete from syswspace where syswspace_mc = ?"), {name});
    }

    // Logs the application object on to the book as the given user.
    void logOn(CQVSoftApp &app, const QString &userCode = QStringLiteral("u1"))
    {
        const CDbParams p = book.params();
        app.m_pConnection = std::make_unique<CDatabase>(p);
        const CDbParams reader = book.readerParams();
        app.m_linkState.setLogIn(
            {QStringLiteral("%1,%2").arg(p.host).arg(p.port), p.user, p.password, reader.user, reader.password});
        app.m_strDbName = p.database;
        app.m_strBookName = QStringLiteral("测试账套");
        app.m_strUserCode = userCode;
        app.m_strUserName = QStringLiteral("张三");
        app.m_strCurYear = QStringLiteral("2024");
        app.m_strCurPeriod = QStringLiteral("3");
        app.m_dtBookDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        app.m_strLinkStatus = QStringLiteral("正常");
    }

    // Ends the application's session from the server side, as a restart or an administrator would.
    void dropAppConnections()
    {
        // client sessions only: an autovacuum worker on the book may not be signalled by the test's role
        book.db().execute(QStringLiteral("select pg_terminate_backend(pid, 5000) from pg_stat_activity "
                                         "where datname = current_database() and pid <> pg_backend_pid() "
                                         "and backend_type = 'client backend'"));
    }
};
