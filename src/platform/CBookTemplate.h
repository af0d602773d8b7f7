#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class CDatabase;
struct CDbParams;

// The account-book template: the SQL scripts under db/ that make the register, an empty book and
// the demonstration data. A book is one database; creating it runs every book script in one
// transaction and drops the database again when anything fails, so no half-made book remains.
class CBookTemplate
{
public:
    enum class Scripts {
        Register,
        Book,
        Demo
    };

    struct BookOptions
    {
        int year = QDate::currentDate().year(); // the book's first year
        int period = 1;                         // its first period, 1..12
        bool demo = false;                      // add the demonstration data
    };

    // A register row: the book's number, name and database.
    struct Registration
    {
        QString number;
        QString name;
        QString database;
    };

    enum class DropMode {
        Force,      // end the sessions that still use the database
        RefuseInUse // throw the server's refusal (SQLSTATE 55006) instead
    };

    explicit CBookTemplate(const QString &root = defaultRoot());

    // db/ beside the program, else the one named by QV_DB_DIR, else the source tree's.
    static QString defaultRoot();
    const QString &root() const { return m_root; }
    QStringList scripts(Scripts which) const; // ordered file paths
    QString version() const;                  // the schema version the book scripts make

    static bool databaseExists(CDatabase &server, const QString &name);
    // An empty database with the encoding and collation of every book (a restored dump carries none),
    // copied from the owner's book template where the server has one (CReaderRole::templateFor: the
    // catalog's functions that free SQL must not call closed), else from template0.
    static void createEmptyDatabase(CDatabase &server, const QString &name);
    // server: any open connection to the same server (register or maintenance database).
    void createBook(CDatabase &server, const QString &name, const BookOptions &options) const;
    // createBook, then the register row last, on registerDb (a connection to the register database,
    // which also serves as the server connection). A refused row drops the new database again.
    void createRegisteredBook(CDatabase &registerDb, const Registration &row, const BookOptions &options) const;
    // The copy of an existing database (the template must have no other connections).
    static void copyDatabase(CDatabase &server, const QString &templateName, const QString &name);
    static void dropDatabase(CDatabase &server, const QString &name, DropMode mode = DropMode::Force);
    // Runs the register scripts on the register database (they are safe to run again).
    void createRegister(CDatabase &registerDb) const;
    // Creates the register database from the maintenance database when it is missing, then runs the
    // register scripts on it. server: the log-in (its database is not used).
    void ensureRegister(const CDbParams &server, const QString &registerName) const;
    // Runs the given scripts inside the caller's transaction (year/demo set-up included for Book).
    void runScripts(CDatabase &db, Scripts which) const;
    // Grants the book's tables and views to the server's read-only role of free SQL (CReaderRole), as
    // the book's function qv_reader_grant() does; run last on a book made, restored or updated.
    // False when the server has no such role or the book no such function (nothing granted).
    static bool grantReader(CDatabase &book);

private:
    static QString readScript(const QString &path);
    QString m_root;
};
