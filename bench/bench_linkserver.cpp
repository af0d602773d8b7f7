// Link server under load: 20 clients on their own loopback addresses send MSG-HEART at a fixed
// total rate (default 1,000 per second for 5 s); every answer is checked byte by byte and
// timed. A second phase measures the most the server answers with 200 records in flight.
//   bench_linkserver [seconds] [rate]
#include "BenchVerdict.h"
#include "CClientTable.h"
#include "CLinkServer.h"
#include "CServerConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kClients = CClientTable::Capacity;

QByteArray heart()
{
    QByteArray r(281, '\0');
    std::memcpy(r.data(), "MSG-HEART", 9);
    return r;
}

struct Client
{
    std::unique_ptr<QUdpSocket> socket;
    std::deque<qint64> sentAt; // ns, answers come back in order on loopback
    quint64 sent = 0;
    quint64 answered = 0;
    quint64 wrong = 0;
};

struct Phase
{
    quint64 sent = 0;
    quint64 answered = 0;
    quint64 wrong = 0;
    std::vector<qint64> latencies; // ns
    double seconds = 0;
};

double percentile(std::vector<qint64> v, double p)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return double(v[i]) / 1000.0;
}

void printPhase(const char *name, const Phase &ph)
{
    double sum = 0;
    for (qint64 l : ph.latencies) {
        sum += double(l);
    }
    std::printf("%s\n", name);
    std::printf("  sent %llu, answered %llu, lost %llu, wrong bytes %llu\n", (unsigned long long)ph.sent,
                (unsigned long long)ph.answered, (unsigned long long)(ph.sent - ph.answered - ph.wrong),
                (unsigned long long)ph.wrong);
    std::printf("  %.2f s, %.0f records/s answered\n", ph.seconds, double(ph.answered) / ph.seconds);
    std::printf("  round trip us: mean %.1f, p50 %.1f, p99 %.1f, max %.1f\n",
                ph.latencies.empty() ? 0.0 : sum / double(ph.latencies.size()) / 1000.0, percentile(ph.latencies, 0.50),
                percentile(ph.latencies, 0.99), percentile(ph.latencies, 1.0));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int rate = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;

    CServerConfig config;
    config.setValues(
        {QStringLiteral("127.0.0.1,5432"), QStringLiteral("5000"), QStringLiteral("qvjxc"), QStringLiteral("pw"), {}});
    CLinkServer server(config);
    QString error;
    if (!server.open(0, &error)) {
        std::fprintf(stderr, "cannot open the link: %s\n", qPrintable(error));
        return 2;
    }
    const quint16 port = server.port();
    int logLines = 0;
    QObject::connect(&server, &CLinkServer::logLine, [&logLines](const QString &line) {
        if (++logLines <= 5) {
            std::fprintf(stderr, "log: %s", qPrintable(line));
        }
    });
    const QByteArray record = heart();
    const QByteArray expected = heart();

    QElapsedTimer clock;
    clock.start();
    Phase *current = nullptr;
    std::vector<Client> clients(kClients);
    for (int i = 0; i < kClients; ++i) {
        Client &c = clients[size_t(i)];
        c.socket = std::make_unique<QUdpSocket>();
        if (!c.socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 1)), 0)) {
            std::fprintf(stderr, "cannot bind client %d\n", i);
            return 2;
        }
        c.socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
        QObject::connect(c.socket.get(), &QUdpSocket::readyRead, [&c, &clock, &current, &expected] {
            QByteArray buf(2048, '\0');
            while (c.socket->hasPendingDatagrams()) {
                const qint64 n = c.socket->readDatagram(buf.data(), buf.size());
                const qint64 now = clock.nsecsElapsed();
                if (n < 0) {
                    break;
                }
                if (!c.sentAt.empty()) {
                    if (current) {
                        current->latencies.push_back(now - c.sentAt.front());
                    }
                    c.sentAt.pop_front();
                }
                if (QByteArray::fromRawData(buf.constData(), n) == expected) {
                    ++c.answered;
                    if (current) {
                        ++current->answered;
                    }
                } else {
                    ++c.wrong;
                    if (current) {
                        ++current->wrong;
                    }
                }
            }
        });
    }
    auto send = [&](int i) {
        Client &c = clients[size_t(i)];
        c.sentAt.push_back(clock.nsecsElapsed());
        c.socket->writeDatagram(record, QHostAddress::LocalHost, port);
        ++c.sent;
        ++current->sent;
    };

    // the ageing tick that the main window runs every 3 s, timed while the link is busy
    qint64 ageMax = 0;
    QTimer ageTimer;
    ageTimer.setInterval(3000);
    QObject::connect(&ageTimer, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        server.ageClients();
        ageMax = std::max(ageMax, t.nsecsElapsed());
    });
    ageTimer.start();

    // phase 1: a steady rate, spread evenly over the clients
    Phase steady;
    current = &steady;
    const qint64 total = qint64(seconds) * rate;
    const qint64 start = clock.nsecsElapsed();
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(2);
    int next = 0;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const qint64 due = std::min(total, (clock.nsecsElapsed() - start) * rate / 1000000000);
        while (qint64(steady.sent) < due) {
            send(next);
            next = (next + 1) % kClients;
        }
        if (qint64(steady.sent) >= total) {
            pace.stop();
        }
    });
    pace.start();
    QElapsedTimer wait;
    while (pace.isActive() ||
           (steady.answered + steady.wrong < steady.sent && wait.isValid() && wait.elapsed() < 1000) ||
           (!wait.isValid())) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!pace.isActive() && !wait.isValid()) {
            wait.start();
        }
    }
    steady.seconds = double(clock.nsecsElapsed() - start) / 1e9;
    const int used = server.clients().usedCount();

    // phase 2: as fast as the server answers, 200 records in flight
    for (Client &c : clients) {
        c.sentAt.clear();
    }
    Phase burst;
    current = &burst;
    const qint64 burstStart = clock.nsecsElapsed();
    const qint64 burstEnd = burstStart + 2000000000LL;
    int turn = 0;
    while (clock.nsecsElapsed() < burstEnd) {
        while (burst.sent - burst.answered - burst.wrong < 200) {
            send(turn);
            turn = (turn + 1) % kClients;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QElapsedTimer drain;
    drain.start();
    while (burst.answered + burst.wrong < burst.sent && drain.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    burst.seconds = double(clock.nsecsElapsed() - burstStart) / 1e9;

    // after the flood every client is still answered
    Phase after;
    current = &after;
    for (Client &c : clients) {
        c.sentAt.clear();
    }
    for (int i = 0; i < kClients; ++i) {
        send(i);
    }
    QElapsedTimer settle;
    settle.start();
    while (after.answered < after.sent && settle.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    current = nullptr;

    const CLinkHandler::Counters counters = server.counters();
    QElapsedTimer stopClock;
    stopClock.start();
    server.StopComm();
    const double stopMs = double(stopClock.nsecsElapsed()) / 1e6;

    std::printf("link server, %d clients on 127.0.0.1-127.0.0.%d, server port %u\n", kClients, kClients, port);
    printPhase(qPrintable(QStringLiteral("steady: %1 MSG-HEART per second for %2 s").arg(rate).arg(seconds)), steady);
    std::printf("  clients in the table: %d of %d\n", used, kClients);
    printPhase("saturation: 200 records in flight for 2 s", burst);
    std::printf("server counters: received %llu, answered %llu, dropped %llu\n", (unsigned long long)counters.received,
                (unsigned long long)counters.answered, (unsigned long long)counters.dropped);
    std::printf("still answering after saturation: %llu of %d clients\n", (unsigned long long)after.answered, kClients);
    std::printf("ageing tick on the owner's thread: max %.1f us; stop took %.1f ms; %d log lines\n",
                double(ageMax) / 1000.0, stopMs, logLines);
    const bool ok =
        steady.answered == steady.sent && steady.wrong == 0 && used == kClients && after.answered == quint64(kClients);
    std::printf("%s\n", ok ? "steady phase: all answered, none lost" : "steady phase: FAILED");
    if (!ok) {
        BenchVerdict::fail();
    }
    return BenchVerdict::exitCode();
}
