// The web road from the local test web source: 20 programs totalling 200 MB fetched, their version
// markers checked and installed into an empty program folder, pacing off.
//   bench_webupdate [megabytes] [runs]
#include "BenchStats.h"

#include "CUpdateHttpServer.h"
#include "CWebUpdate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFiles = 20;
const QString kVersion = QStringLiteral("2.0.0.1");

QString nameOf(int i)
{
    return QStringLiteral("prog%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (file.open(QIODevice::ReadOnly)) {
        hash.addData(&file);
    }
    return hash.result();
}

bool writeProgram(const QString &path, qint64 size, quint32 seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(1 << 20, '\0');
    const QByteArray marker = "QVFILEVERSION=" + kVersion.toLatin1() + '\0';
    quint32 x = seed | 1;
    for (qint64 written = 0; written < size;) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            std::memcpy(block.data() + i, &x, 4);
        }
        if (written == 0) {
            block.replace(64, marker.size(), marker);
        }
        const qint64 n = qMin<qint64>(block.size(), size - written);
        if (file.write(block.constData(), n) != n) {
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    for (const char *name : {"http_proxy", "HTTP_PROXY"}) {
        qunsetenv(name);
    }

    QTemporaryDir dir;
    const QString jxc = dir.path() + QStringLiteral("/web/update/jxc/");
    QDir().mkpath(jxc);
    QByteArray index = "[exeUpdate]\n";
    QList<QByteArray> hashes;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = nameOf(i);
        if (!writeProgram(jxc + name, megabytes * 1024 * 1024 / kFiles, quint32(i + 1) * 2654435761u)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(jxc + name));
            return 1;
        }
        hashes << hashOf(jxc + name);
        index += QStringLiteral("newestApp%1=%2,%3\n").arg(i + 1).arg(name, kVersion).toLatin1();
    }
    QFile indexFile(jxc + QStringLiteral("jxcupdate.ini"));
    if (!indexFile.open(QIODevice::WriteOnly) || indexFile.write(index) != index.size()) {
        return 1;
    }
    indexFile.close();

    CUpdateHttpServer server(QStringLiteral(QV_SOURCE_DIR));
    if (!server.start(dir.path() + QStringLiteral("/web"))) {
        std::fprintf(stderr, "the web source did not start: %s\n", qPrintable(server.error()));
        return 1;
    }

    BenchStats stats;
    for (int run = 0; run < runs; ++run) {
        const QString programs = dir.path() + QStringLiteral("/programs%1/").arg(run);
        QDir().mkpath(programs);
        CUpdateSettings settings;
        settings.programFolder = programs;
        settings.runningProgram = programs + QStringLiteral("QvUpdate");
        settings.configPath = programs + QStringLiteral("qvConfig.vor");
        settings.webBase = server.base();
        settings.pacing = false;
        settings.startReplacement = false;

        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        {
            CWebUpdate road(settings);
            QObject::connect(&road, &CUpdateRoad::finished, [&ok](bool done) { ok = done; });
            road.run();
        }
        stats.ms << timer.nsecsElapsed() / 1e6;
        for (int i = 0; ok && i < kFiles; ++i) {
            ok = hashOf(programs + nameOf(i)) == hashes.at(i);
        }
        if (!ok) {
            std::fprintf(stderr, "run %d did not install every file whole\n", run + 1);
            return 1;
        }
        QDir(programs).removeRecursively();
    }
    char what[80];
    std::snprintf(what, sizeof what, "web update, %d files, %lld MB", kFiles, qlonglong(megabytes));
    stats.print(what, 10000);
    return BenchVerdict::exitCode();
}
