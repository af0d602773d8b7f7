#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads one stream of an OLE compound file (the container of an .xls workbook) held whole in
// memory: the header, the sector chains of the allocation tables, the directory and the mini stream.
class CCompoundFile
{
public:
    // The stream of that name (compared without case); nullopt when the container is damaged or
    // holds no such stream.
    static std::optional<QByteArray> stream(const QByteArray &file, const QString &name);
};
