#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class CDatabase;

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
        bool demo = false;                      // add the demonstration data
    };

    explicit CBookTemplate(const QString &root = defaultRoot());

    // db/ beside the program, else the one named by QV_DB_DIR, else the source tree's.
    static QString defaultRoot();
    const QString &root() const { return m_root; }
    QStringList scripts(Scripts which) const; // ordered file paths
    QString version() const;                  // the schema version the book scripts make

    static bool databaseExists(CDatabase &server, const QString &name);
    // server: any open connection to the same server (register or maintenance database).
    void createBook(CDatabase &server, const QString &name, const BookOptions &options) const;
    // The copy of an existing database (the template must have no other connections).
    static void copyDatabase(CDatabase &server, const QString &templateName, const QString &name);
    static void dropDatabase(CDatabase &server, const QString &name);
    // Runs the register scripts on the register database (they are safe to run again).
    void createRegister(CDatabase &registerDb) const;
    // Runs the given scripts inside the caller's transaction (year/demo set-up included for Book).
    void runScripts(CDatabase &db, Scripts which) const;

private:
    static QString readScript(const QString &path);
    QString m_root;
};
