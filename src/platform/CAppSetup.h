#pragma once

#include <QString>

class QApplication;

// What every program sets up before its first window: name, the Chinese locale and Qt texts, font substitutes
// for the old Windows font names, and the message-box prompts.
class CAppSetup
{
public:
    static void initUi(QApplication &app, const QString &programName);
};
