#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF as pdftotext lays it out (-layout): what a printout says, for tests to read
// back. Empty when the file cannot be read.
inline QString pdfText(const QString &pdf)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}
