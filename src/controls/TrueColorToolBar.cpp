#include "TrueColorToolBar.h"

#include <QActionEvent>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QToolButton>
#include <QtEndian>

namespace {
// BITMAPFILEHEADER (14 bytes), then the header size and, for the usual header, width and height.
constexpr int kBmpInfoOffset = 14;
constexpr int kBmpCoreHeaderSize = 12;

// Whether a BMP file stores its rows top-down; false for any other file.
bool storedTopDown(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(kBmpInfoOffset + 12);
    if (head.size() < kBmpInfoOffset + 12 || !head.startsWith("BM")) {
        return false;
    }
    const char *info = head.constData() + kBmpInfoOffset;
    if (qFromLittleEndian<quint32>(info) == kBmpCoreHeaderSize) {
        return false; // the old header has an unsigned height: always bottom-up
    }
    return qFromLittleEndian<qint32>(info + 8) < 0;
}
} // namespace

TrueColorToolBar::TrueColorToolBar(QWidget *parent)
    : QToolBar(parent)
{
}

TrueColorToolBar::~TrueColorToolBar() = default;

bool TrueColorToolBar::LoadTrueColorToolBar(int imageWidth, const QString &normal, const QString &hot,
                                            const QString &disabled)
{
    if (!LoadImageList(NormalList, normal, imageWidth)) {
        return false;
    }
    if (!hot.isEmpty() && !LoadImageList(HotList, hot, imageWidth)) {
        return false;
    }
    return disabled.isEmpty() || LoadImageList(DisabledList, disabled, imageWidth);
}

bool TrueColorToolBar::LoadTrueColorToolBar(int imageWidth, const QImage &normal, const QImage &hot,
                                            const QImage &disabled)
{
    if (!LoadImageList(NormalList, normal, imageWidth)) {
        return false;
    }
    if (!hot.isNull() && !LoadImageList(HotList, hot, imageWidth)) {
        return false;
    }
    return disabled.isNull() || LoadImageList(DisabledList, disabled, imageWidth);
}

bool TrueColorToolBar::LoadImageList(ImageList list, const QString &path, int imageWidth)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QImage strip = reader.read();
    if (strip.isNull()) {
        return false;
    }
    return setList(list, strip, KeyColor(path, strip), imageWidth);
}

bool TrueColorToolBar::LoadImageList(ImageList list, const QImage &strip, int imageWidth)
{
    return setList(list, strip, KeyColor(strip), imageWidth);
}

bool TrueColorToolBar::setList(ImageList list, const QImage &strip, const QColor &key, int imageWidth)
{
    QList<QPixmap> images = CutImages(strip, imageWidth, key);
    if (images.isEmpty()) {
        return false;
    }
    m_lists[list] = std::move(images);
    if (list == NormalList) {
        setIconSize(QSize(imageWidth, strip.height()));
    }
    applyImages();
    return true;
}

QList<QPixmap> TrueColorToolBar::CutImages(const QImage &strip, int imageWidth, const QColor &key)
{
    QList<QPixmap> images;
    if (strip.isNull() || imageWidth <= 0) {
        return images;
    }
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key.rgb() & 0xFFFFFF;
    const int count = strip.width() / imageWidth;
    for (int i = 0; i < count; ++i) {
        QImage image = argb.copy(i * imageWidth, 0, imageWidth, argb.height());
        if (key.isValid()) {
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if ((line[x] & 0xFFFFFF) == keyRgb) {
                        line[x] = 0;
                    }
                }
            }
        }
        images.append(QPixmap::fromImage(image));
    }
    return images;
}

QColor TrueColorToolBar::KeyColor(const QImage &strip)
{
    if (strip.isNull() || strip.hasAlphaChannel()) {
        return QColor();
    }
    return strip.pixelColor(0, strip.height() - 1);
}

QColor TrueColorToolBar::KeyColor(const QString &path, const QImage &strip)
{
    if (strip.isNull() || strip.hasAlphaChannel()) {
        return QColor();
    }
    return strip.pixelColor(0, storedTopDown(path) ? 0 : strip.height() - 1);
}

void TrueColorToolBar::applyImages()
{
    if (m_lists[NormalList].isEmpty()) {
        return;
    }
    int image = 0;
    for (QAction *action : actions()) {
        if (action->isSeparator() || !qobject_cast<QToolButton *>(widgetForAction(action))) {
            continue;
        }
        QIcon icon;
        const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Active, QIcon::Disabled};
        for (int list = NormalList; list <= DisabledList; ++list) {
            if (image < m_lists[list].size()) {
                icon.addPixmap(m_lists[list].at(image), modes[list]);
            }
        }
        action->setIcon(icon);
        ++image;
    }
}

void TrueColorToolBar::actionEvent(QActionEvent *event)
{
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved) {
        applyImages();
    }
}

QAction *TrueColorToolBar::CommandAction(int commandId) const
{
    for (QAction *action : actions()) {
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == commandId) {
            return action;
        }
    }
    return nullptr;
}

bool TrueColorToolBar::AddMenuButton(QWidget *owner, int commandId, QMenu *menu)
{
    QAction *action = CommandAction(commandId);
    auto *button = action ? qobject_cast<QToolButton *>(widgetForAction(action)) : nullptr;
    if (!button || !menu) {
        return false;
    }
    if (!menu->parent()) {
        menu->setParent(owner ? owner : this, menu->windowFlags());
    }
    for (qsizetype i = 0; i < m_dropDowns.size(); ++i) {
        if (m_dropDowns.at(i).commandId == commandId) {
            if (m_dropDowns.at(i).menu) {
                disconnect(m_dropDowns.at(i).menu, nullptr, this, nullptr);
            }
            m_dropDowns.removeAt(i);
            break;
        }
    }
    action->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(menu, &QMenu::triggered, this, [this](QAction *picked) {
        if (picked->data().isValid()) {
            emit menuCommand(picked->data().toInt());
        }
    });
    m_dropDowns.append({commandId, menu, owner});
    return true;
}

QMenu *TrueColorToolBar::DropDownMenu(int commandId) const
{
    for (const DropDown &d : m_dropDowns) {
        if (d.commandId == commandId) {
            return d.menu;
        }
    }
    return nullptr;
}
