// qvbook: creates the register database and account books from the scripts under db/.
//   qvbook [--host H] [--port P] [--user U] [--register master] [--db-dir DIR] <command> ...
//   register                         create the register database and its table when absent
//   create NAME [--number N] [--title T] [--demo] [--year Y] [--period P]
//                                    create a book database and list it in the register
//   drop NAME                        drop a book database and its register row
//   exists NAME                      exit status 0 when the database exists
// The password is taken from the environment variable PGPASSWORD.
// Commands for the start script, without a database:
//   get FILE SECTION KEY             print a value of qvConfig.vor (exit 1 when absent)
//   set FILE SECTION KEY=VALUE...    write keys of one section, keeping every other line
//   probe HOST PORT [--wait MS]      exit 0 when the application server answers a log-on record
//   free-udp PORT                    print PORT, or the next port up to 6000 that can be bound
#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CLinkRecord.h"
#include "CProfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTextStream>
#include <QUdpSocket>

namespace {
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

bool udpFree(quint16 port)
{
    QUdpSocket s;
    return s.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
}

// The same record a client sends at log-on: only a MSG-LINK answer shows that the server hands
// out the database log-in, whatever else listens on the port.
bool probe(const QString &host, quint16 port, int waitMs)
{
    QHostAddress address(host);
    if (address.isNull()) {
        for (const QHostAddress &a : QHostInfo::fromName(host).addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                address = a;
                break;
            }
        }
    }
    QUdpSocket s;
    if (address.isNull() || !s.bind(QHostAddress::AnyIPv4, 0)) {
        return false;
    }
    CLinkRecord r;
    r.tag = QString::fromLatin1(CLinkRecord::TagClient);
    r.hostName = QStringLiteral("qvbook");
    if (s.writeDatagram(r.toBytes(), address, port) != CLinkRecord::Size) {
        return false;
    }
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (!s.hasPendingDatagrams() && !s.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            continue;
        }
        while (s.hasPendingDatagrams()) {
            QByteArray d(int(s.pendingDatagramSize()), Qt::Uninitialized);
            d.resize(s.readDatagram(d.data(), d.size()));
            if (d.size() == CLinkRecord::Size && CLinkRecord::hasTag(d, CLinkRecord::TagLink)) {
                return true;
            }
        }
    }
    return false;
}

int configCommand(const QString &command, const QStringList &args)
{
    if (command == QLatin1String("get") && args.size() == 4) {
        const CProfile profile(args.at(1));
        if (!profile.contains(args.at(2), args.at(3))) {
            return 1;
        }
        out() << profile.readString(args.at(2), args.at(3)) << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("set") && args.size() >= 4) {
        QList<QPair<QString, QString>> values;
        for (const QString &pair : args.mid(3)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0) {
                return 2;
            }
            values.append({pair.left(eq), pair.mid(eq + 1)});
        }
        CProfile profile(args.at(1));
        if (profile.writeStrings(args.at(2), values)) {
            return 0;
        }
        err() << "qvbook: " << profile.errorString() << Qt::endl;
        return 1;
    }
    if (command == QLatin1String("free-udp") && args.size() == 2) {
        for (int port = args.at(1).toInt(); port > 0 && port <= 6000; ++port) {
            if (udpFree(quint16(port))) {
                out() << port << Qt::endl;
                return 0;
            }
        }
        return 1;
    }
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("qvbook"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("host"), QStringLiteral("server host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    parser.addOption(
        {QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port"), QStringLiteral("5432")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("log-in role"), QStringLiteral("user"),
                      qEnvironmentVariable("PGUSER")});
    parser.addOption({QStringLiteral("register"), QStringLiteral("register database"), QStringLiteral("name"),
                      QStringLiteral("master")});
    parser.addOption({QStringLiteral("db-dir"), QStringLiteral("script folder"), QStringLiteral("dir"),
                      CBookTemplate::defaultRoot()});
    parser.addOption(
        {QStringLiteral("number"), QStringLiteral("book number"), QStringLiteral("n"), QStringLiteral("001")});
    parser.addOption({QStringLiteral("title"), QStringLiteral("book name"), QStringLiteral("t"), QString()});
    parser.addOption({QStringLiteral("year"), QStringLiteral("first year"), QStringLiteral("y"), QString()});
    parser.addOption({QStringLiteral("period"), QStringLiteral("first period"), QStringLiteral("p"), QString()});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("add the demonstration data")});
    parser.addOption({QStringLiteral("wait"), QStringLiteral("probe: ms to wait for the answer"), QStringLiteral("ms"),
                      QStringLiteral("500")});
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("register | create NAME | drop NAME | exists NAME | get | set | probe | free-udp"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        parser.showHelp(2);
    }
    const QString command = args.at(0);
    if (command == QLatin1String("probe") && args.size() == 3) {
        return probe(args.at(1), quint16(args.at(2).toUInt()), parser.value(QStringLiteral("wait")).toInt()) ? 0 : 1;
    }
    for (const char *name : {"get", "set", "free-udp"}) {
        if (command == QLatin1String(name)) {
            const int code = configCommand(command, args);
            if (code == 2) {
                parser.showHelp(2);
            }
            return code;
        }
    }

    CDbParams base;
    base.host = parser.value(QStringLiteral("host"));
    base.port = parser.value(QStringLiteral("port")).toInt();
    base.user = parser.value(QStringLiteral("user"));
    base.password = qEnvironmentVariable("PGPASSWORD");
    base.database = QStringLiteral("postgres");
    base.applicationName = QStringLiteral("qvbook");
    const QString registerName = parser.value(QStringLiteral("register"));
    const CBookTemplate tpl(parser.value(QStringLiteral("db-dir")));
    const QString name = args.value(1);

    try {
        CDatabase maintenance(base);
        if (command == QLatin1String("register")) {
            tpl.ensureRegister(base, registerName);
            return 0;
        }
        if (name.isEmpty()) {
            parser.showHelp(2);
        }
        if (command == QLatin1String("exists")) {
            return CBookTemplate::databaseExists(maintenance, name) ? 0 : 1;
        }
        if (command == QLatin1String("create")) {
            tpl.ensureRegister(base, registerName);
            CBookTemplate::BookOptions opt;
            opt.demo = parser.isSet(QStringLiteral("demo"));
            if (!parser.value(QStringLiteral("year")).isEmpty()) {
                opt.year = parser.value(QStringLiteral("year")).toInt();
            }
            if (!parser.value(QStringLiteral("period")).isEmpty()) {
                opt.period = parser.value(QStringLiteral("period")).toInt();
            }
            CDbParams p = base;
            p.database = registerName;
            CDatabase reg(p);
            const QString title =
                parser.value(QStringLiteral("title")).isEmpty() ? name : parser.value(QStringLiteral("title"));
            tpl.createRegisteredBook(reg, {parser.value(QStringLiteral("number")), title, name}, opt);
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
