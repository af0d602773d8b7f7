#pragma once

#include <QToolBar>

// A toolbar that shows each command's text under its image. Its buttons come from a toolbar
// description (OdMenuToolBar) and the strings of their commands.
class CMTToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit CMTToolBar(QWidget *parent = nullptr);

    // One action per command of the description (data() = command id), a separator for id 0; the
    // text is what follows the first "\n" of the command's string, further "\n" breaking lines.
    // False when the description or its bitmap is missing.
    bool LoadToolBarWithText(int resourceId);
    // The text shown under a command's image.
    static QString ButtonText(int commandId);
};
