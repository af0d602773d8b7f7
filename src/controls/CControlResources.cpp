#include "CControlResources.h"

#include <QHash>
#include <QImage>

static void initControlsResources()
{
    Q_INIT_RESOURCE(controls);
}

namespace {
struct Registry
{
    QHash<int, QImage> images;
    QHash<int, QPair<QString, QPoint>> cursors;
    QHash<int, QByteArray> menus;
    QHash<int, QByteArray> toolbars;
    QHash<int, QString> strings;

    Registry()
    {
        initControlsResources();
        images.insert(CControlResources::IconNetworkSettings, QImage(QStringLiteral(":/controls/icon524.xpm")));
        images.insert(CControlResources::IconApply, QImage(QStringLiteral(":/controls/icon138.xpm")));
        // the fingertip of the hand
        cursors.insert(CControlResources::CursorHand, {QStringLiteral(":/controls/cursor219.xpm"), QPoint(5, 0)});
    }
};

Registry &registry()
{
    static Registry r;
    return r;
}
} // namespace

void CControlResources::RegisterImage(int id, const QString &path)
{
    registry().images.insert(id, QImage(path));
}

void CControlResources::RegisterImage(int id, const QPixmap &pixmap)
{
    registry().images.insert(id, pixmap.toImage());
}

void CControlResources::RegisterCursor(int id, const QString &path, const QPoint &hotSpot)
{
    registry().cursors.insert(id, {path, hotSpot});
}

void CControlResources::RegisterMenu(int id, const QByteArray &layout)
{
    registry().menus.insert(id, layout);
}

void CControlResources::RegisterToolbar(int id, const QByteArray &layout)
{
    registry().toolbars.insert(id, layout);
}

void CControlResources::RegisterString(int id, const QString &text)
{
    registry().strings.insert(id, text);
}

void CControlResources::Unregister(int id)
{
    Registry &r = registry();
    r.images.remove(id);
    r.cursors.remove(id);
    r.menus.remove(id);
    r.toolbars.remove(id);
    r.strings.remove(id);
}

QImage CControlResources::Image(int id)
{
    return registry().images.value(id);
}

QPixmap CControlResources::Pixmap(int id)
{
    const QImage image = Image(id);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

bool CControlResources::HasCursor(int id)
{
    return registry().cursors.contains(id);
}

QCursor CControlResources::Cursor(int id)
{
    const auto it = registry().cursors.constFind(id);
    if (it == registry().cursors.constEnd()) {
        return QCursor();
    }
    const QPixmap pixmap(it->first);
    if (pixmap.isNull()) {
        return QCursor();
    }
    return QCursor(pixmap, it->second.x(), it->second.y());
}

QByteArray CControlResources::MenuTemplate(int id)
{
    return registry().menus.value(id);
}

QByteArray CControlResources::ToolbarTemplate(int id)
{
    return registry().toolbars.value(id);
}

QString CControlResources::String(int id)
{
    return registry().strings.value(id);
}
