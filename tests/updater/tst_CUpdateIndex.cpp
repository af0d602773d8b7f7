#include "CGbk.h"
#include "CUpdateIndex.h"

#include <QtTest>

// Reading the update index and the status each entry gets against the program folder.
class tst_CUpdateIndex : public QObject
{
    Q_OBJECT
private slots:
    void readsTheIndex_data();
    void readsTheIndex();
    void unreadableIndex();
    void statusAgainstTheInstalledFile_data();
    void statusAgainstTheInstalledFile();

private:
    QString writeIndex(const QString &text);
    QTemporaryDir m_folder;
};

namespace {

QString numbered(const QString &prefix, int from, int to, const QString &value)
{
    QString text;
    for (int i = from; i <= to; ++i) {
        text += QStringLiteral("%1%2=%3\n").arg(prefix).arg(i).arg(value.arg(i));
    }
    return text;
}

QStringList described(const QList<CUpdateEntry> &entries)
{
    QStringList out;
    for (const CUpdateEntry &e : entries) {
        out << QStringLiteral("%1 %2 %3")
                   .arg(e.kind == CUpdateEntry::Program ? QStringLiteral("P") : QStringLiteral("F"), e.name, e.version);
    }
    return out;
}

QStringList range(const QString &pattern, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) {
        out << pattern.arg(i);
    }
    return out;
}

} // namespace

QString tst_CUpdateIndex::writeIndex(const QString &text)
{
    const QString path = m_folder.filePath(QStringLiteral("jxcupdate.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(CGbk::encode(text)) < 0) {
        return QString();
    }
    return path;
}

void tst_CUpdateIndex::readsTheIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("invalid");
    QTest::addColumn<QStringList>("fit");
    QTest::addColumn<QString>("scriptError");

    QTest::newRow("programs before data files, blanks trimmed")
        << "[FileUpdate]\nnewestFile1 = 数据字典.dat , 2026010203\n"
           "[exeUpdate]\nnewestApp1=LiraSoft,1.0.1.0\nnewestApp2=QvUpdate, 1.0.2.0\n"
        << QStringList{"P LiraSoft 1.0.1.0", "P QvUpdate 1.0.2.0", "F 数据字典.dat 2026010203"} << QStringList()
        << QStringList() << QString();
    QTest::newRow("a gap ends the section")
        << "[exeUpdate]\nnewestApp1=a,1\nnewestApp2=b,2\nnewestApp4=d,4\n[FileUpdate]\nnewestFile2=x,1\n"
        << QStringList{"P a 1", "P b 2"} << QStringList() << QStringList() << QString();
    QTest::newRow("an empty key ends the section")
        << "[exeUpdate]\nnewestApp1=a,1\nnewestApp2=\nnewestApp3=c,3\n"
        << QStringList{"P a 1"} << QStringList() << QStringList() << QString();
    QTest::newRow("twenty files of each kind") << "[exeUpdate]\n" + numbered("newestApp", 1, 22, "p%1,1.0.0.%1") +
            "[FileUpdate]\n" + numbered("newestFile", 1, 22, "f%1,20260101%1")
                                               << range("P p%1 1.0.0.%1", 1, 20) + range("F f%1 20260101%1", 1, 20)
                                               << QStringList() << QStringList() << QString();
    QTest::newRow("entries without a comma are skipped")
        << "[exeUpdate]\nnewestApp1=LiraSoft\nnewestApp2=Vostrel,1.0.1.0\n[FileUpdate]\nnewestFile1=a.dat\n"
        << QStringList{"P Vostrel 1.0.1.0"} << QStringList() << QStringList() << QString();
    QTest::newRow("names that are not plain")
        << "[exeUpdate]\nnewestApp1=,1.0.0.0\nnewestApp2=../x,1\nnewestApp3=a/b,1\nnewestApp4=ok,1\n"
           "[FileUpdate]\nnewestFile1=.x,2026010100\nnewestFile2=a\\b,2026010100\n"
        << QStringList{"P ok 1"} << QStringList{"", "../x", "a/b", ".x", "a\\b"} << QStringList() << QString();
    const QString longName = QString(80, QLatin1Char('n')) + QStringLiteral("长名");
    QTest::newRow("long values are read in full")
        << "[exeUpdate]\nnewestApp1=" + longName + ",1.0.0.0" + QString(60, QLatin1Char('0')) + "\n"
        << QStringList{"P " + longName + " 1.0.0.0" + QString(60, QLatin1Char('0'))} << QStringList() << QStringList()
        << QString();
    QTest::newRow("script versions up to 49, the text before the first comma")
        << "[SqlUpdate]\n" + numbered("fitversion", 1, 50, "1.0.%1, 升级到下一版, 其他") << QStringList()
        << QStringList() << range("1.0.%1", 1, 49) << QString();
    QTest::newRow("script versions are kept as written and must name a plain script file")
        << "[SqlUpdate]\nfitversion1=../../etc/x,a\nfitversion2=1.0.1 ,b\nfitversion3=,c\nfitversion4=1.0.2,d\n"
        << QStringList() << QStringList{"../../etc/x", ""} << QStringList{"1.0.1 ", "1.0.2"} << QString();
    QTest::newRow("a script entry without a comma refuses the scripts")
        << "[exeUpdate]\nnewestApp1=a,1\n[SqlUpdate]\nfitversion1=1.0.0,x\nfitversion2=1.0.1\nfitversion3=1.0.2,y\n"
        << QStringList{"P a 1"} << QStringList() << QStringList() << "1.0.1";
}

void tst_CUpdateIndex::readsTheIndex()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, invalid);
    QFETCH(QStringList, fit);
    QFETCH(QString, scriptError);
    const CUpdateIndex index = CUpdateIndex::read(writeIndex(text));
    QVERIFY(index.isReadable());
    QCOMPARE(described(index.entries()), entries);
    QCOMPARE(index.invalidNames(), invalid);
    QCOMPARE(index.fitVersions(), fit);
    QCOMPARE(index.scriptFormatError(), scriptError);
    QCOMPARE(index.hasScriptFormatError(), !scriptError.isEmpty());
}

void tst_CUpdateIndex::unreadableIndex()
{
    const CUpdateIndex index = CUpdateIndex::read(m_folder.filePath(QStringLiteral("missing.ini")));
    QVERIFY(!index.isReadable());
    QVERIFY(index.entries().isEmpty());
}

void tst_CUpdateIndex::statusAgainstTheInstalledFile_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<QByteArray>("installed"); // empty: not installed
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("status");
    const QByteArray v1007 = QByteArray("\x7f"
                                        "ELF...QVFILEVERSION=1.0.0.7\0...",
                                        32);
    QTest::newRow("program missing") << true << QByteArray() << "1.0.1.0" << CUpdateIndex::kNew;
    QTest::newRow("program older") << true << v1007 << "1.0.1.0" << CUpdateIndex::kUpdate;
    QTest::newRow("program same") << true << v1007 << "1.0.0.7" << CUpdateIndex::kCurrent;
    QTest::newRow("program newer in the first field")
        << true << QByteArray("QVFILEVERSION=2.0.0.5\0", 22) << "1.9.9.9" << CUpdateIndex::kCurrent;
    QTest::newRow("program without a marker")
        << true << QByteArray("plain bytes") << "0.0.0.1" << CUpdateIndex::kUpdate;
    QTest::newRow("data file missing") << false << QByteArray() << "2026010100" << CUpdateIndex::kNew;
    QTest::newRow("data file of the same hour") << false << QByteArray("d") << "2026031410" << CUpdateIndex::kCurrent;
    QTest::newRow("index stamp of the next hour") << false << QByteArray("d") << "2026031411" << CUpdateIndex::kUpdate;
}

void tst_CUpdateIndex::statusAgainstTheInstalledFile()
{
    QFETCH(bool, program);
    QFETCH(QByteArray, installed);
    QFETCH(QString, version);
    QFETCH(QString, status);
    QTemporaryDir folder;
    const CUpdateEntry entry{program ? CUpdateEntry::Program : CUpdateEntry::DataFile, QStringLiteral("文件"), version};
    if (!installed.isEmpty()) {
        QFile f(folder.filePath(entry.name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(installed), installed.size());
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(QDateTime(QDate(2026, 3, 14), QTime(10, 59, 59)), QFileDevice::FileModificationTime));
    }
    QCOMPARE(CUpdateIndex::statusOf(folder.path(), entry), status);
}

QTEST_GUILESS_MAIN(tst_CUpdateIndex)
#include "tst_CUpdateIndex.moc"
