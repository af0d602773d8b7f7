#pragma once

#include "CDatabase.h"
#include "CDbParams.h"

#include <QString>
#include <QtTest>

// The database server of the tests, named by PGTEST_HOST/PORT/USER/PASSWORD.
// Without them a database test skips, except under CI=true where it fails.
#define QV_REQUIRE_DB()                                                                                                \
    do {                                                                                                               \
        if (!CTestBook::haveServer()) {                                                                                \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                   \
                QFAIL("PGTEST_* not set: the database tests need the test cluster");                                   \
            QSKIP("PGTEST_* not set");                                                                                 \
        }                                                                                                              \
    } while (0)

// A fresh account book for one test: a copy of a template made once from db/ (the template is
// rebuilt whenever the scripts change). The copy is dropped when the object goes.
class CTestBook
{
public:
    CTestBook() = default;
    ~CTestBook();
    CTestBook(const CTestBook &) = delete;
    CTestBook &operator=(const CTestBook &) = delete;

    static bool haveServer();
    // Connection parameters of the test server for a database (default: the maintenance database).
    static CDbParams serverParams(const QString &database = QStringLiteral("postgres"));
    // The read-only role free SQL logs in as (PGTEST_READER_USER, else PGTEST_USER followed by
    // "_reader"; PGTEST_READER_PASSWORD), on a database of the test server.
    static CDbParams readerParams(const QString &database);

    // Creates the book "<prefix>_<pid>_<n>"; demo adds the demonstration data. Throws CDbError.
    void create(const QString &prefix, bool demo = false);
    void drop();
    const QString &name() const { return m_name; }
    CDbParams params() const { return serverParams(m_name); }
    CDbParams readerParams() const { return readerParams(m_name); }
    // A connection of this test to the book, opened on first use.
    CDatabase &db();

    // A unique database name for tests that make databases themselves.
    static QString uniqueName(const QString &prefix);

private:
    static QString templateFor(bool demo);
    QString m_name;
    std::unique_ptr<CDatabase> m_db;
};
