// The LAN update on loopback: 20 files of 10 MB each fetched from the application server's file
// transfer, their counts checked, and installed into an empty program folder, pacing off.
//   bench_lanupdate [files] [megabytes per file]
#include "BenchVerdict.h"
#include "CGbk.h"
#include "CLanUpdate.h"
#include "CTransferServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

QByteArray sha(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 20;
    const qint64 mb = argc > 2 ? std::atoi(argv[2]) : 10;
    QTemporaryDir served;
    QTemporaryDir prog;
    if (!served.isValid() || !prog.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    QString index = QStringLiteral("[exeUpdate]\r\n[FileUpdate]\r\n");
    QByteArray block(mb * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("data%1.bin").arg(i + 1, 2, 10, QLatin1Char('0'));
        QRandomGenerator gen(quint32(i + 1));
        gen.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        QFile f(served.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(block) != block.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        index += QStringLiteral("newestFile%1=%2,2099010100\r\n").arg(i + 1).arg(name);
    }
    QFile indexFile(served.filePath(QStringLiteral("jxcupdate.ini")));
    if (!indexFile.open(QIODevice::WriteOnly) || indexFile.write(CGbk::encode(index)) < 0) {
        return 1;
    }
    indexFile.close();

    const quint16 dataPort = freeTcpPort();
    CTransferServer server(served.path(), 0, dataPort);
    QString error;
    if (!server.listen(&error)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(error));
        return 1;
    }

    CUpdateSettings s;
    s.programFolder = prog.path() + QLatin1Char('/');
    s.runningProgram = prog.filePath(QStringLiteral("QvUpdate"));
    s.serverIp = QStringLiteral("127.0.0.1");
    s.controlPort = server.port();
    s.dataPort = dataPort;
    s.pacing = false;
    s.tickMs = 10; // the queue's rhythm; a second per file in the program
    s.startReplacement = false;

    CLanUpdate road(s);
    bool ok = false;
    QObject::connect(&road, &CUpdateRoad::finished, [&ok](bool result) { ok = result; });
    QElapsedTimer timer;
    timer.start();
    road.run();
    QDeadlineTimer deadline(120000);
    while (!road.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const qint64 ms = timer.elapsed();

    int verified = 0;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("data%1.bin").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QByteArray installed = sha(prog.filePath(name));
        verified += !installed.isEmpty() && installed == sha(served.filePath(name)) ? 1 : 0;
    }
    const double total = double(files) * double(mb);
    std::printf("bench_lanupdate: %d files, %.0f MB fetched and installed in %.2f s (%.0f MB/s); run %s, %d/%d "
                "installed files equal the server's\n",
                files, total, ms / 1000.0, total * 1000.0 / double(qMax<qint64>(1, ms)), ok ? "ok" : "FAILED", verified,
                files);
    if (!ok || verified != files) {
        BenchVerdict::fail();
    }
    return BenchVerdict::exitCode();
}
