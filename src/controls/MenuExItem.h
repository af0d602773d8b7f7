#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class CMenuEx;
class QAction;

// The record behind one entry of a CMenuEx.
class MenuExItem
{
public:
    static constexpr int PopupId = -1; // the command id a pop-up entry carries

    QString text;
    int commandId = 0;                                      // 0 for a separator
    QSize baseSize;                                         // without the image
    QList<QPixmap> normalImages, disabledImages, hotImages; // shared with the menu's lists
    int imageIndex = -1;
    bool popup = false;
    CMenuEx *subMenu = nullptr; // owned by the entry's menu
    QAction *action = nullptr;

    bool isSeparator() const { return commandId == 0 && !popup; }
};
