#pragma once

#include "CColumnDef.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

class CDatabase;

// The column dictionary of the open books: the rows of a logical table read once per connection
// and kept until the dictionary changes. A write to sys_tbcolumn or iojcbdzd, from any client,
// moves the book's change counter (sys_tbcolumn_ver, kept by triggers); each load reads that one
// number and drops what was kept for the connection when it has moved.
class CColumnDictionary
{
public:
    enum class Part {
        All,    // every row, in 顺序 order (a header row before a grid row of the same 顺序)
        Header, // 表头=1: the form's controls
        Grid,   // 表头=0: the grid columns
    };

    CColumnDictionary() = default;
    CColumnDictionary(const CColumnDictionary &) = delete;
    CColumnDictionary &operator=(const CColumnDictionary &) = delete;

    static CColumnDictionary &shared(); // the one the programs use

    // The rows of a logical table in 顺序 order; none for a name without rows. A bad row (unknown
    // type or alignment code, a shown field without its column, a lookup field whose lookup is not
    // defined) throws CDbError naming the table and the caption; nothing is kept then.
    QList<CColumnDef> columns(CDatabase &db, const QString &table, Part part = Part::All);
    // The same, only the rows keep accepts (a predicate, or a flag such as &CColumnDef::required).
    QList<CColumnDef> columns(CDatabase &db, const QString &table, Part part,
                              const std::function<bool(const CColumnDef &)> &keep);

    // Writers call this after they changed the dictionary through db; the counter would tell the
    // next load anyway, this also covers a book whose triggers are off.
    void invalidate(const CDatabase &db);
    void clear();

    int reads() const; // row queries run so far: what the cache saved

private:
    struct Book
    {
        qint64 version = -1; // the change counter the kept rows belong to
        quint64 lastUse = 0;
        QHash<QString, QList<CColumnDef>> tables;
    };

    static QList<CColumnDef> read(CDatabase &db, const QString &table);

    mutable QMutex m_mutex;
    QHash<quint64, Book> m_books; // by CDatabase::session()
    quint64 m_uses = 0;
    int m_reads = 0;
};
