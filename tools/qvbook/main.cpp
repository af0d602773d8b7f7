// qvbook: creates the register database and account books from the scripts under db/.
//   qvbook [--host H] [--port P] [--user U] [--register master] [--db-dir DIR] <command> ...
//   register                         create the register database and its table when absent
//   create NAME [--number N] [--title T] [--demo] [--year Y]
//                                    create a book database and list it in the register
//   drop NAME                        drop a book database and its register row
//   exists NAME                      exit status 0 when the database exists
// The password is taken from the environment variable PGPASSWORD.
#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CSqlQuote.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

void ensureRegister(CDatabase &maintenance, const CDbParams &base, const QString &registerName,
                    const CBookTemplate &tpl)
{
    if (!CBookTemplate::databaseExists(maintenance, registerName))
        maintenance.execute(QStringLiteral("create database %1 template template0 encoding 'UTF8'")
                                .arg(CSqlQuote::quoted(registerName)));
    CDbParams p = base;
    p.database = registerName;
    CDatabase reg(p);
    tpl.createRegister(reg);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("qvbook"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("host"), QStringLiteral("server host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port"), QStringLiteral("5432")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("log-in role"), QStringLiteral("user"), qEnvironmentVariable("PGUSER")});
    parser.addOption({QStringLiteral("register"), QStringLiteral("register database"), QStringLiteral("name"), QStringLiteral("master")});
    parser.addOption({QStringLiteral("db-dir"), QStringLiteral("script folder"), QStringLiteral("dir"), CBookTemplate::defaultRoot()});
    parser.addOption({QStringLiteral("number"), QStringLiteral("book number"), QStringLiteral("n"), QStringLiteral("001")});
    parser.addOption({QStringLiteral("title"), QStringLiteral("book name"), QStringLiteral("t"), QString()});
    parser.addOption({QStringLiteral("year"), QStringLiteral("first year"), QStringLiteral("y"), QString()});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("add the demonstration data")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("register | create NAME | drop NAME | exists NAME"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        parser.showHelp(2);

    CDbParams base;
    base.host = parser.value(QStringLiteral("host"));
    base.port = parser.value(QStringLiteral("port")).toInt();
    base.user = parser.value(QStringLiteral("user"));
    base.password = qEnvironmentVariable("PGPASSWORD");
    base.database = QStringLiteral("postgres");
    base.applicationName = QStringLiteral("qvbook");
    const QString registerName = parser.value(QStringLiteral("register"));
    const CBookTemplate tpl(parser.value(QStringLiteral("db-dir")));
    const QString command = args.at(0);
    const QString name = args.value(1);

    try {
        CDatabase maintenance(base);
        if (command == QLatin1String("register")) {
            ensureRegister(maintenance, base, registerName, tpl);
            return 0;
        }
        if (name.isEmpty())
            parser.showHelp(2);
        if (command == QLatin1String("exists"))
            return CBookTemplate::databaseExists(maintenance, name) ? 0 : 1;
        if (command == QLatin1String("create")) {
            ensureRegister(maintenance, base, registerName, tpl);
            CBookTemplate::BookOptions opt;
            opt.demo = parser.isSet(QStringLiteral("demo"));
            if (!parser.value(QStringLiteral("year")).isEmpty())
                opt.year = parser.value(QStringLiteral("year")).toInt();
            tpl.createBook(maintenance, name, opt);
            try {
                CDbParams p = base;
                p.database = registerName;
                CDatabase reg(p);
                const QString title = parser.value(QStringLiteral("title")).isEmpty() ? name : parser.value(QStringLiteral("title"));
                reg.execute(QStringLiteral("insert into qvjxcbookinfo(fnumber, fname, fdbname) values (?, ?, ?)"),
                            {parser.value(QStringLiteral("number")), title, name});
            } catch (const CDbError &) {
                // a book the register refuses (number or name taken) must not stay behind unlisted
                CBookTemplate::dropDatabase(maintenance, name);
                throw;
            }
            return 0;
        }
        if (command == QLatin1String("drop")) {
            CBookTemplate::dropDatabase(maintenance, name);
            if (CBookTemplate::databaseExists(maintenance, registerName)) {
                CDbParams p = base;
                p.database = registerName;
                CDatabase reg(p);
                reg.execute(QStringLiteral("delete from qvjxcbookinfo where fdbname = ?"), {name});
            }
            return 0;
        }
        parser.showHelp(2);
    } catch (const CDbError &e) {
        err() << "qvbook: " << e.userText() << Qt::endl;
        return 1;
    }
    return 0;
}
