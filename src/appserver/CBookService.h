#pragma once

#include "CBookTemplate.h"
#include "CDbParams.h"
#include "CPgDump.h"
#include "CRecordset.h"
#include "CResultOf.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CDatabase;

// The account books of the server: the register (a table in the register database), new books,
// deletion, backup and restore through the PostgreSQL tools, and a book's start period.
//
// Widget-free: the dialogs run it on a worker thread. It opens its register connection on first
// use, in the calling thread, so one object serves one thread. Every operation on one book holds
// the session advisory lock (3, hashtext(database)) on the register connection, so two servers
// working on the same book at once do not interleave: the second is told to wait.
class CBookService
{
public:
    struct Book
    {
        QString number;
        QString name;
        QString database;
        bool operator==(const Book &) const = default;
    };
    // The new-book dialog's values as typed.
    struct NewBook
    {
        QString number;
        QString name;
        QString database;
        QString year;
        QString period;
    };
    struct Attributes
    {
        bool found = false; // the book has its parameter row
        int year = 0;
        int period = 0;
        bool locked = false; // in business (registered as started or initialised): read-only
    };

    static constexpr int FirstYear = 2000;
    static constexpr int LastYear = 2050; // taken, as the refusal says "2000至2050"
    static constexpr int MaxNumber = 30; // characters, as the register holds them
    static constexpr int MaxName = 100;
    static constexpr int MaxDatabase = 63; // bytes
    static constexpr int TerminateWaitMs = 10000;
    static constexpr int MaxBackupsPerSecond = CPgDump::MaxBackupsPerSecond; // of one book, under one name and its suffixes

    static const char *const DemoDatabase;     // "qvsample"
    static const char *const BackupFolderName; // "QVBackUp"

    // login: server and log-in (its database is not used); folder: the program folder, under which
    // the backups live.
    explicit CBookService(const CDbParams &login, const QString &registerName = QStringLiteral("master"),
                          const QString &folder = {}, const CBookTemplate &scripts = CBookTemplate());
    ~CBookService();
    CBookService(const CBookService &) = delete;
    CBookService &operator=(const CBookService &) = delete;

    // The demonstration book's database (DemoDatabase unless set).
    void setDemoDatabase(const QString &name) { m_demoDatabase = name; }
    // Where pg_dump and pg_restore are taken from; empty: PATH.
    void setToolFolder(const QString &folder) { m_toolFolder = folder; }
    const QString &registerName() const { return m_registerName; }
    QString backupFolder(const QString &database) const;

    // Creates the register database and its table when missing. The value: the register is empty.
    CResultOf<bool> openRegister();
    CResultOf<QList<Book>> books();
    // The register's books as the book page lists them.
    static const char *const ListSql;
    // Runs a query on the register connection (the book page reads its grid so).
    CResultOf<CRecordset> select(const QString &sql);
    CResultOf<bool> databaseExists(const QString &database);
    // The demonstration book: never replaces a database of its name.
    CResult addDemoBook();
    // The row of a book whose database is gone.
    CResult removeRegistration(const QString &database);
    // Drops the book's database and its row; a book in use or a system database is refused.
    CResult deleteBook(const QString &database);

    // The dialog's checks, in its order; done when the values may be tried on the server.
    static CResult checkNewBook(const NewBook &book);
    // The database name the dialog proposes at a moment.
    static QString proposedDatabase(const QDateTime &at);
    CResult createBook(const NewBook &book);

    // One archive per database under backupFolder(db), all with the stamp of at; the value is the
    // summary, one line per book naming its file. An archive never replaces another. Stops at the first book that
    // fails, naming it.
    CResultOf<QString> backup(const QStringList &databases, const QDateTime &at);
    // "<db>(y-mm-dd-h-m-s)"; a name already taken gets "_2", "_3", ... before ".bak"
    static QString backupBaseName(const QString &database, const QDateTime &at); // without ".bak"
    QStringList backupFiles(const QString &database) const;                      // names in the book's folder, sorted
    // Restores a file of the book's folder (a plain name) into a fresh database and swaps it in for
    // the book, ending the book's sessions; until the swap commits the book stays as it was.
    CResult restore(const QString &database, const QString &fileName);

    CResultOf<Attributes> attributes(const QString &database);
    // Sets start and current year and period of an unlocked book, then marks it started.
    CResult setAttributes(const QString &database, const QString &year, const QString &period);

    // Not empty, no separator, NUL or control character, not "." or ".." or starting with ".".
    static bool isPlainName(const QString &name);
    static bool isSystemDatabase(const QString &name, const QString &registerName);

private:
    class BookLock;
    CDatabase &reg();
    CDbParams paramsFor(const QString &database) const;
    CPgDump tools() const { return CPgDump(m_login, m_toolFolder); }
    void restoreInto(const QString &copy, const QString &path, const QString &fileName);
    void swapIn(const QString &database, const QString &copy, const QString &old);

    CDbParams m_login;
    QString m_registerName;
    QString m_folder;
    QString m_toolFolder;
    QString m_demoDatabase = QLatin1String(DemoDatabase);
    CBookTemplate m_scripts;
    std::unique_ptr<CDatabase> m_reg;
};
