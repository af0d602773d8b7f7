#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>

// A toolbar description in its binary layout, little-endian words: version (1), image width,
// image height, button count, then one command id per button (0 = separator). The bitmap of
// the same id holds the button images side by side.
class OdMenuToolBar
{
public:
    static QByteArray Build(int imageWidth, int imageHeight, const QList<int> &commandIds);

    // False for a short description or a version other than 1.
    bool Parse(const QByteArray &bytes);
    // Reads the description and the bitmap registered under the id.
    bool Load(int resourceId);

    int IconWidth() const { return m_iconWidth; }
    int IconHeight() const { return m_iconHeight; }
    QSize ButtonSize() const { return QSize(m_iconWidth + 7, m_iconHeight + 7); }
    const QList<int> &CommandIds() const { return m_ids; }
    // The button of a command, counting separators too; -1 when it has none.
    int ButtonIndex(int commandId) const;
    // The image of a button: separators take no image.
    int ImageIndex(int buttonIndex) const;
    const QImage &Bitmap() const { return m_bitmap; }

private:
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    QList<int> m_ids;
    QImage m_bitmap;
};
