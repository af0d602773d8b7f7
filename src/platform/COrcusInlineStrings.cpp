#include "COrcusInlineStrings.h"

#include "COrcusReferences.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QXmlStreamReader>

#include <vector>

void COrcusInlineStrings::read(const QByteArray &content, const Cell &cell)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(content.constData()),
                                          std::size_t(content.size()));
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> bytes;
    if (!archive.read_file_entry("xl/worksheets/sheet1.xml", bytes)) {
        return;
    }
    QXmlStreamReader xml(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    COrcusReferences a1;
    QString ref;
    QString text;
    bool inlineCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            inlineCell = xml.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
            text.clear();
        } else if (inlineCell && xml.isStartElement() && xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (inlineCell && xml.isEndElement() && xml.name() == QLatin1String("c")) {
            const auto a = a1.resolve_address(ref.toStdString());
            cell(int(a.row), int(a.column), text);
            inlineCell = false;
        }
    }
}
