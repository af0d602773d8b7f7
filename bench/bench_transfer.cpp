// File transfer on loopback: a 100 MB file served to a scripted update tool (three runs, each
// checked byte count), while the link's heartbeats are sent every 5 ms and their answers timed.
//   bench_transfer [megabytes] [runs]
#include "BenchStats.h"

#include "CLinkServer.h"
#include "CMessg.h"
#include "CMessgDecoder.h"
#include "CServerConfig.h"
#include "CTransferServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QByteArray heart()
{
    QByteArray r(281, '\0');
    std::memcpy(r.data(), "MSG-HEART", 9);
    return r;
}

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// One download as the update tool does it; the bytes received, -1 on a protocol failure.
qint64 download(quint16 controlPort, quint16 dataPort, const QString &name)
{
    QTcpSocket control;
    control.connectToHost(QHostAddress::LocalHost, controlPort);
    if (!control.waitForConnected(3000)) {
        return -1;
    }
    QTcpServer data;
    if (!data.listen(QHostAddress::LocalHost, dataPort)) {
        return -1;
    }
    control.write(CMessg::fromText(CMessg::RequestFile, name).encode());
    control.flush();
    CMessgDecoder decoder;
    CMessg info;
    while (decoder.next(&info) != CMessgDecoder::Status::Message) {
        if (!control.waitForReadyRead(5000)) {
            return -1;
        }
        decoder.feed(control.readAll());
    }
    if (info.type != CMessg::FileInfo) {
        return -1;
    }
    control.write(CMessg(CMessg::Ready, info.text, info.size).encode());
    control.flush();
    if (!data.waitForNewConnection(10000)) {
        return -1;
    }
    QTcpSocket *stream = data.nextPendingConnection();
    data.close();
    std::vector<char> buffer(1 << 20);
    qint64 got = 0;
    for (;;) {
        const qint64 n = stream->read(buffer.data(), qint64(buffer.size()));
        if (n > 0) {
            got += n;
            continue;
        }
        if (stream->state() != QAbstractSocket::ConnectedState) {
            break;
        }
        stream->waitForReadyRead(5000);
    }
    delete stream;
    control.disconnectFromHost();
    return got == info.size ? got : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("big.bin")));
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i) {
        block[i] = char(i * 31 + 7);
    }
    for (qint64 i = 0; i < megabytes; ++i) {
        file.write(block);
    }
    file.close();

    const quint16 dataPort = freeTcpPort();
    CTransferServer server(dir.path(), 0, dataPort);
    QString error;
    if (!server.listen(&error)) {
        std::printf("listen failed: %s\n", qPrintable(error));
        return 1;
    }
    CServerConfig config;
    CLinkServer link(config);
    if (!link.open(0)) {
        return 1;
    }
    QUdpSocket heartSocket;
    heartSocket.bind(QHostAddress::LocalHost, 0);

    std::printf("bench_transfer: %lld MB file served on loopback, %d runs, heartbeats every 5 ms\n", megabytes, runs);
    BenchStats transfer;
    std::vector<double> heartMs;
    int lost = 0;
    bool failed = false;
    for (int run = 0; run < runs; ++run) {
        std::atomic<bool> done{false};
        qint64 result = 0;
        double ms = 0;
        QThread *tool = QThread::create([&] {
            QElapsedTimer t;
            t.start();
            result = download(server.port(), dataPort, QStringLiteral("big.bin"));
            ms = t.nsecsElapsed() / 1e6;
            done = true;
        });
        tool->start();
        while (!done) {
            QElapsedTimer t;
            t.start();
            heartSocket.writeDatagram(heart(), QHostAddress::LocalHost, link.port());
            if (heartSocket.waitForReadyRead(1000)) {
                heartMs.push_back(t.nsecsElapsed() / 1e6);
                while (heartSocket.hasPendingDatagrams()) {
                    heartSocket.receiveDatagram();
                }
            } else {
                ++lost;
            }
            QThread::msleep(5);
            app.processEvents();
        }
        tool->wait();
        delete tool;
        if (result != megabytes * (1 << 20)) {
            failed = true;
        }
        transfer.ms << ms;
    }
    transfer.print("100 MB file served (whole run)", 1500);
    std::sort(heartMs.begin(), heartMs.end());
    const double worst = heartMs.empty() ? 0 : heartMs.back();
    const double p99 = heartMs.empty() ? 0 : heartMs[size_t(0.99 * double(heartMs.size() - 1))];
    // the answers' 99th percentile holds the target: one late answer on a shared machine is shown, not failed
    const bool answered = BenchVerdict::hold(p99 <= 50 && lost == 0);
    std::printf("%-44s count %5zu  p99 %7.2f ms  max %7.2f ms  lost %d  target %6.0f ms  %s\n",
                "heartbeat answers during the transfers", heartMs.size(), p99, worst, lost, 50.0,
                answered ? "ok" : "OVER");
    if (failed) {
        std::printf("a transfer did not deliver the whole file\n");
        return 1;
    }
    return BenchVerdict::exitCode();
}
