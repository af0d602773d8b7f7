#pragma once

#include <QByteArray>
#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QString>

// The controls' resources by numeric id: icons, bitmaps and cursors (image files in the
// resource tree), menu and toolbar templates (in their binary layouts) and strings.
// Programs register their own; the library's artwork is there from the start.
class CControlResources
{
public:
    enum Id {
        IconNetworkSettings = 524,
        IconApply = 138,
        CursorHand = 219,
    };

    static void RegisterImage(int id, const QString &path);
    static void RegisterImage(int id, const QPixmap &pixmap);
    static void RegisterCursor(int id, const QString &path, const QPoint &hotSpot);
    static void RegisterMenu(int id, const QByteArray &layout);
    static void RegisterToolbar(int id, const QByteArray &layout);
    static void RegisterString(int id, const QString &text);
    static void Unregister(int id);

    // Empty when the id is not registered.
    static QImage Image(int id);
    static QPixmap Pixmap(int id);
    static bool HasCursor(int id);
    static QCursor Cursor(int id);
    static QByteArray MenuTemplate(int id);
    static QByteArray ToolbarTemplate(int id);
    static QString String(int id);
};
