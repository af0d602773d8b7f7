#pragma once

#include "CDatabase.h"
#include "CDbParams.h"
#include "CTestBook.h"

#include <QString>
#include <QStringList>

// A fresh book with 2,000 syswspace rows and 50 users, each holding about half of the rows, for the
// benchmarks of the rights editor and the navigation trees, on the test cluster (PGTEST_*). Folder
// 3010 of the user-report tree holds a subtree of 500 rows. The book is dropped when the object
// goes; failures throw CDbError.
class CBenchRightsBook
{
public:
    static constexpr int kRows = 2000;
    static constexpr int kUsers = 50;
    static constexpr const char *kBigFolder = "3010"; // 500 rows with the folder itself

    void create(const QString &prefix);
    CDatabase &db() { return m_book.db(); }
    const QString &name() const { return m_book.name(); }
    CDbParams params() const { return m_book.params(); }
    const QStringList &users() const { return m_users; }

private:
    CTestBook m_book;
    QStringList m_users;
};
