#pragma once

#include "CDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

// A book with 1,000,000 audited stock lines (bench/stock_1m_lines.sql on a fresh book) for the
// document benchmarks, on the test cluster (PGTEST_*), or the book other generator scripts of
// bench/ make, run in their order. The generated book is kept on the server as a template named after the scripts
// that made it, so only the first run waits for it; every benchmark works on a copy of its own,
// dropped when the object goes. Failures throw CDbError.
class CBenchStockBook
{
public:
    CBenchStockBook() = default;
    // generator: a script of bench/; stem: its templates' name, qvbench_<stem>_<hash>
    CBenchStockBook(const QString &generator, const QString &stem);
    // generators: scripts of bench/, each on what the ones before it made
    CBenchStockBook(const QStringList &generators, const QString &stem);
    ~CBenchStockBook();
    CBenchStockBook(const CBenchStockBook &) = delete;
    CBenchStockBook &operator=(const CBenchStockBook &) = delete;

    void create(const QString &prefix);
    CDatabase &db() { return *m_db; }
    const QString &name() const { return m_name; }

    static const int kLines = 1000000;

private:
    QString templateName() const;
    void ensureTemplate(const QString &name) const;

    QStringList m_generators = {QStringLiteral("stock_1m_lines.sql")};
    QString m_stem = QStringLiteral("stock1m");
    QString m_name;
    std::unique_ptr<CDatabase> m_db;
};
