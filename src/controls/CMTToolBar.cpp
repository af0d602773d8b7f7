#include "CMTToolBar.h"

#include "CControlResources.h"
#include "OdMenuToolBar.h"
#include "TrueColorToolBar.h"

CMTToolBar::CMTToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

QString CMTToolBar::ButtonText(int commandId)
{
    const QString text = CControlResources::String(commandId);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    return newline < 0 ? QString() : text.mid(newline + 1);
}

bool CMTToolBar::LoadToolBarWithText(int resourceId)
{
    OdMenuToolBar bar;
    if (!bar.Load(resourceId)) {
        return false;
    }
    // resource bitmaps paint their background light grey, as the menus' images do
    const QList<QPixmap> images = TrueColorToolBar::CutImages(bar.Bitmap(), bar.IconWidth(), QColor(192, 192, 192));
    clear();
    setIconSize(QSize(bar.IconWidth(), bar.IconHeight()));
    const QList<int> &ids = bar.CommandIds();
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i) == 0) {
            addSeparator();
            continue;
        }
        QAction *action = addAction(ButtonText(ids.at(i)));
        action->setData(ids.at(i));
        const int image = bar.ImageIndex(i);
        if (image >= 0 && image < images.size()) {
            action->setIcon(QIcon(images.at(image)));
        }
    }
    return true;
}
