#include "CAppVersion.h"
#include "CQvUpdateApp.h"
#include "CUpdateFiles.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Versions, stamps and markers of installed files, and putting fetched files in place.
class tst_CUpdateFiles : public QObject
{
    Q_OBJECT
private slots:
    void compareVersion_data();
    void compareVersion();
    void readsTheMarker_data();
    void readsTheMarker();
    void hourStamps_data();
    void hourStamps();
    void installsAtomically_data();
    void installsAtomically();
    void failedInstallLeavesTheFile_data();
    void failedInstallLeavesTheFile();
    void keepsTheFileInUse();
    void selfReplacement_data();
    void selfReplacement();
};

namespace {

QByteArray marker(const QByteArray &version)
{
    return QByteArrayLiteral("QVFILEVERSION=") + version + '\0';
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void tst_CUpdateFiles::compareVersion_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("older");
    QTest::newRow("third field smaller") << "1.0.0.7"
                                         << "1.0.1.0" << 1;
    QTest::newRow("same") << "1.0.1.0"
                          << "1.0.1.0" << 0;
    QTest::newRow("larger first field protects") << "2.0.0.5"
                                                 << "1.9.9.9" << 0;
    QTest::newRow("two fields") << "1.2"
                                << "1.2.0.0" << 0;
    QTest::newRow("two fields, older") << "1.2"
                                       << "1.2.0.1" << 1;
    QTest::newRow("one field") << "5"
                               << "5.0.0.0" << 0;
    QTest::newRow("one field, newer") << "4.9.9.9"
                                      << "5" << 1;
    QTest::newRow("leading digits") << "3rc1"
                                    << "3.0.0.0" << 0;
    QTest::newRow("leading digits, older") << "3rc1.0.0.0"
                                           << "3.0.0.1" << 1;
    QTest::newRow("no marker") << ""
                               << "0.0.0.1" << 1;
    QTest::newRow("no marker against zero") << ""
                                            << "0.0.0.0" << 0;
    QTest::newRow("numbers, not text") << "1.0.0.10"
                                       << "1.0.0.9" << 0;
}

void tst_CUpdateFiles::compareVersion()
{
    QFETCH(QString, installed);
    QFETCH(QString, index);
    QFETCH(int, older);
    QCOMPARE(CUpdateFiles::CompareVersion(installed, index), older);
}

void tst_CUpdateFiles::readsTheMarker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("version");
    const qsizetype chunk = CUpdateFiles::ScanChunk;
    QTest::newRow("none") << QByteArray(1000, 'x') << "";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("between other bytes") << QByteArray("\x7f"
                                                       "ELF") +
            marker("1.0.1.0") + "tail"
                                         << "1.0.1.0";
    QTest::newRow("the scanner's pattern text is skipped")
        << QByteArray("abc") + marker("") + marker("x") + marker("1.2.3.4") << "1.2.3.4";
    QTest::newRow("not a version") << marker("1.2;rm") + marker("1..2") << "";
    QTest::newRow("no end before the file ends") << QByteArray("QVFILEVERSION=1.2.3.4") << "";
    QTest::newRow("far beyond the first chunk") << QByteArray(3 * chunk + 7, 'x') + marker("7.6.5.4") << "7.6.5.4";
    QTest::newRow("marker split by the chunk boundary") << QByteArray(chunk - 5, 'x') + marker("1.0.0.1") << "1.0.0.1";
    QTest::newRow("marker ends at the boundary") << QByteArray(chunk - 14, 'x') + marker("1.0.0.2") << "1.0.0.2";
    QTest::newRow("version split by the boundary") << QByteArray(chunk - 17, 'x') + marker("1.0.0.3") << "1.0.0.3";
    QTest::newRow("end mark after the boundary") << QByteArray(chunk - 21, 'x') + marker("1.0.0.4") << "1.0.0.4";
}

void tst_CUpdateFiles::readsTheMarker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, version);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("program"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(CUpdateFiles::GetFileVersionText(path), version);
    QCOMPARE(CUpdateFiles::markerMatches(path, QStringLiteral("1.0.0.1")), version == QLatin1String("1.0.0.1"));
}

void tst_CUpdateFiles::hourStamps_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("older");
    // the file was last written at 10:59:59 on 14 March 2026, local time
    QTest::newRow("the same hour") << "2026031410" << false;
    QTest::newRow("the next hour") << "2026031411" << true;
    QTest::newRow("the hour before") << "2026031409" << false;
    QTest::newRow("the next day") << "2026031500" << true;
}

void tst_CUpdateFiles::hourStamps()
{
    QFETCH(QString, stamp);
    QFETCH(bool, older);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("数据.dat"));
    QVERIFY(!CUpdateFiles::IsFileOlderThan(path, stamp)); // missing
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 3, 14), QTime(10, 59, 59)), QFileDevice::FileModificationTime));
    f.close();
    QCOMPARE(CUpdateFiles::IsFileOlderThan(path, stamp), older);
}

void tst_CUpdateFiles::installsAtomically_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<int>("oldMode"); // 0: nothing installed yet
    QTest::addColumn<int>("mode");
    QTest::newRow("new program") << true << 0 << 0755;
    QTest::newRow("program over a non-executable copy") << true << 0600 << 0755;
    QTest::newRow("new data file") << false << 0 << 0644;
    QTest::newRow("data file keeps its mode") << false << 0640 << 0640;
}

void tst_CUpdateFiles::installsAtomically()
{
    QFETCH(bool, program);
    QFETCH(int, oldMode);
    QFETCH(int, mode);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("update")));
    const QString fetched = folder.filePath(QStringLiteral("update/LiraSoft"));
    const QString installed = folder.filePath(QStringLiteral("LiraSoft"));
    QVERIFY(QFile::copy(QStringLiteral(QV_STANDIN_V2), fetched));

    // an old copy held open, as a running program holds its file
    QFile running(installed);
    if (oldMode != 0) {
        QVERIFY(writeFile(installed, QByteArray("old program") + marker("1.0.0.0")));
        QVERIFY(::chmod(QFile::encodeName(installed).constData(), mode_t(oldMode)) == 0);
        QVERIFY(running.open(QIODevice::ReadOnly));
    }
    const ino_t oldInode = inodeOf(installed);

    QString error;
    QVERIFY2(CUpdateFiles::installFile(fetched, installed, program, &error), qPrintable(error));
    QCOMPARE(readFile(installed), readFile(fetched));
    QCOMPARE(modeOf(installed), mode_t(mode));
    if (oldMode != 0) {
        QVERIFY(inodeOf(installed) != oldInode);
        QCOMPARE(running.readAll(), QByteArray("old program") + marker("1.0.0.0"));
    }
    const QStringList left = folderEntries(folder.path());
    if (program) {
        QCOMPARE(readFile(installed + QStringLiteral(".manifest")), QByteArray("LiraSoft=2.0.0.0\n"));
        QCOMPARE(left, (QStringList{"LiraSoft", "LiraSoft.manifest", "update"}));
    } else {
        QCOMPARE(left, (QStringList{"LiraSoft", "update"}));
    }
}

void tst_CUpdateFiles::failedInstallLeavesTheFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("fetched file missing") << "missing";
    QTest::newRow("disk refuses the copy") << "limit";
    QTest::newRow("folder not writable") << "readonly";
}

void tst_CUpdateFiles::failedInstallLeavesTheFile()
{
    QFETCH(QString, how);
    QTemporaryDir folder;
    const QString fetched = folder.filePath(QStringLiteral("fetched"));
    const QString installed = folder.filePath(QStringLiteral("Vostrel"));
    const QByteArray old = QByteArray("old program") + marker("1.0.0.0");
    QVERIFY(writeFile(installed, old));
    QVERIFY(writeFile(installed + QStringLiteral(".manifest"), "Vostrel=1.0.0.0\n"));
    if (how != QLatin1String("missing")) {
        QVERIFY(writeFile(fetched, QByteArray(4 << 20, 'n') + marker("2.0.0.0")));
    }

    QString error;
    bool ok = true;
    if (how == QLatin1String("limit")) {
        // a full disk, as far as this process is concerned: writes past 1 MiB fail
        struct rlimit saved;
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        struct rlimit small = saved;
        small.rlim_cur = 1 << 20;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        ok = CUpdateFiles::installFile(fetched, installed, true, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    } else if (how == QLatin1String("readonly")) {
        if (::geteuid() == 0) {
            QSKIP("the superuser writes into read-only folders");
        }
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        ok = CUpdateFiles::installFile(fetched, installed, true, &error);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        ok = CUpdateFiles::installFile(fetched, installed, true, &error);
    }
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(installed), old);
    QCOMPARE(readFile(installed + QStringLiteral(".manifest")), QByteArray("Vostrel=1.0.0.0\n"));
    QStringList expected{"Vostrel", "Vostrel.manifest"};
    if (how != QLatin1String("missing")) {
        expected.append(QStringLiteral("fetched"));
    }
    QCOMPARE(folderEntries(folder.path()), expected);
}

void tst_CUpdateFiles::keepsTheFileInUse()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("QvUpdate"));
    QVERIFY(CUpdateFiles::ReplaceFileInUse(path)); // nothing there: nothing to keep
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".tmp")));

    QVERIFY(writeFile(path, "current"));
    QVERIFY(writeFile(path + QStringLiteral(".tmp"), "older leftover"));
    QString error;
    QVERIFY2(CUpdateFiles::ReplaceFileInUse(path, &error), qPrintable(error));
    QCOMPARE(readFile(path + QStringLiteral(".tmp")), QByteArray("current"));
    QCOMPARE(inodeOf(path + QStringLiteral(".tmp")), inodeOf(path));
}

void tst_CUpdateFiles::selfReplacement_data()
{
    QTest::addColumn<QString>("newCopy"); // "v2", "garbage" (cannot start) or "missing"
    QTest::addColumn<bool>("ok");
    QTest::newRow("replaced and started") << "v2" << true;
    QTest::newRow("new copy cannot start") << "garbage" << false;
    QTest::newRow("new copy missing") << "missing" << false;
}

void tst_CUpdateFiles::selfReplacement()
{
    QFETCH(QString, newCopy);
    QFETCH(bool, ok);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("update")));
    const QString running = folder.filePath(QStringLiteral("QvUpdate"));
    const QString fetched = folder.filePath(QStringLiteral("update/QvUpdate"));
    const QString out = folder.filePath(QStringLiteral("started.txt"));
    QVERIFY(QFile::copy(QStringLiteral(QV_STANDIN_V1), running));
    QVERIFY(QFile::setPermissions(running, QFile::permissions(running) | QFile::ExeOwner));
    const QByteArray v1 = readFile(running);
    QVERIFY(writeFile(running + QStringLiteral(".manifest"), "QvUpdate=1.0.0.0\n"));
    if (newCopy == QLatin1String("v2")) {
        QVERIFY(QFile::copy(QStringLiteral(QV_STANDIN_V2), fetched));
    } else if (newCopy == QLatin1String("garbage")) {
        QVERIFY(writeFile(fetched, QByteArray("not a program ") + marker("2.0.0.0")));
    }
    qputenv("QV_STANDIN_OUT", QFile::encodeName(out));

    QString error;
    QCOMPARE(CUpdateFiles::selfReplace(fetched, running, true, &error), ok);
    qunsetenv("QV_STANDIN_OUT");
    QCOMPARE(error.isEmpty(), ok);
    if (ok) {
        QCOMPARE(readFile(running), readFile(fetched));
        QCOMPARE(modeOf(running), mode_t(0755));
        QCOMPARE(readFile(running + QStringLiteral(".tmp")), v1);
        QCOMPARE(CAppVersion::fromManifest(folder.path(), QStringLiteral("QvUpdate")), QStringLiteral("2.0.0.0"));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(out).startsWith("2.0.0.0 "), 10000);
        // the next start removes the predecessor
        CQvUpdateApp::RemoveLeftover(running);
        QVERIFY(!QFileInfo::exists(running + QStringLiteral(".tmp")));
        QCOMPARE(readFile(running), readFile(fetched));
    } else {
        QCOMPARE(readFile(running), v1);
        QVERIFY(!QFileInfo::exists(running + QStringLiteral(".tmp")));
        QVERIFY(QFileInfo(running).isExecutable());
        QCOMPARE(CAppVersion::fromManifest(folder.path(), QStringLiteral("QvUpdate")), QStringLiteral("1.0.0.0"));
        QVERIFY(!QFileInfo::exists(out));
    }
}

QTEST_GUILESS_MAIN(tst_CUpdateFiles)
#include "tst_CUpdateFiles.moc"
