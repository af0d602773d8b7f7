#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

class QAction;
class QMenu;

// The record behind one entry of an OdMenu: its text, where its image comes from, its flags.
class OdMenuItem
{
public:
    QString text;
    int imageIndex = -1;       // into the private list, or the shared list
    int sharedImageIndex = -1; // into OdMenu's shared images
    int iconId = -1;           // icon resource id
    uint flags = 0;            // the entry's menu flags
    int commandId = 0;
    QMenu *subMenu = nullptr; // the pop-up behind a pop-up entry
    uint syncMark = 0;
    bool hasList = false;      // the private image list exists
    QList<QPixmap> images;     // the private image list
    QAction *action = nullptr; // the entry

    void dropList()
    {
        images.clear();
        hasList = false;
    }
};
