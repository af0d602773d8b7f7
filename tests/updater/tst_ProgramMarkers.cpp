#include "CAppVersion.h"
#include "CUpdateFiles.h"

#include <QtTest>

// Every program the build makes carries its version where the update tool reads it.
class tst_ProgramMarkers : public QObject
{
    Q_OBJECT
private slots:
    void programsCarryTheBuildVersion_data();
    void programsCarryTheBuildVersion();
};

void tst_ProgramMarkers::programsCarryTheBuildVersion_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("LiraSoft") << QStringLiteral(QV_PROGRAM_LIRASOFT);
    QTest::newRow("Vostrel") << QStringLiteral(QV_PROGRAM_VOSTREL);
    QTest::newRow("QvUpdate") << QStringLiteral(QV_PROGRAM_QVUPDATE);
}

void tst_ProgramMarkers::programsCarryTheBuildVersion()
{
    QFETCH(QString, path);
    const QString version = CUpdateFiles::GetFileVersionText(path);
    QCOMPARE(version.split(QLatin1Char('.')).size(), 4);
    QCOMPARE(CAppVersion::compare(version, CAppVersion::current()), 0);
    // the manifest beside the program says the same
    const QFileInfo info(path);
    QCOMPARE(CAppVersion::fromManifest(info.absolutePath(), info.fileName()), version);
}

QTEST_GUILESS_MAIN(tst_ProgramMarkers)
#include "tst_ProgramMarkers.moc"
