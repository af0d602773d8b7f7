#include "OdMenuToolBar.h"

#include "CControlResources.h"
#include "OdMenu.h"

#include <QtEndian>

QByteArray OdMenuToolBar::Build(int imageWidth, int imageHeight, const QList<int> &commandIds)
{
    QByteArray b;
    auto word = [&b](int w) {
        char buf[2];
        qToLittleEndian<quint16>(quint16(w), buf);
        b.append(buf, 2);
    };
    word(1);
    word(imageWidth);
    word(imageHeight);
    word(int(commandIds.size()));
    for (int id : commandIds) {
        word(id);
    }
    return b;
}

bool OdMenuToolBar::Parse(const QByteArray &bytes)
{
    auto word = [&bytes](int i) { return int(qFromLittleEndian<quint16>(bytes.constData() + 2 * i)); };
    if (bytes.size() < 8 || word(0) != 1) {
        return false;
    }
    const int count = word(3);
    if (bytes.size() < 8 + 2 * count) {
        return false;
    }
    m_iconWidth = word(1);
    m_iconHeight = word(2);
    m_ids.clear();
    for (int i = 0; i < count; ++i) {
        m_ids.append(word(4 + i));
    }
    return true;
}

bool OdMenuToolBar::Load(int resourceId)
{
    if (!Parse(CControlResources::ToolbarTemplate(resourceId))) {
        return false;
    }
    m_bitmap = OdMenu::LoadMappedBitmap(resourceId);
    if (m_bitmap.isNull()) {
        m_bitmap = CControlResources::Image(resourceId);
    }
    return !m_bitmap.isNull();
}

int OdMenuToolBar::ButtonIndex(int commandId) const
{
    if (commandId == 0) {
        return -1;
    }
    return int(m_ids.indexOf(commandId));
}

int OdMenuToolBar::ImageIndex(int buttonIndex) const
{
    if (buttonIndex < 0 || buttonIndex >= m_ids.size() || m_ids.at(buttonIndex) == 0) {
        return -1;
    }
    int image = 0;
    for (int i = 0; i < buttonIndex; ++i) {
        if (m_ids.at(i) != 0) {
            ++image;
        }
    }
    return image;
}
