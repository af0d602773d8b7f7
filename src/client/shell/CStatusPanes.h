#pragma once

#include <QString>
#include <QStringList>

class CDatabase;
class CQVSoftApp;

// The seven texts of the main window's status bar. A text that starts with a tab is centred.
class CStatusPanes
{
public:
    static constexpr int Count = 7;
    static const int Widths[Count];            // pixels per pane

    // The book's database version, read without any message: a failed read (the database gone,
    // a form's transaction open) gives no version and the probe timer alone speaks up.
    static bool readVersion(CDatabase *db, QString *version);
    static QStringList texts(const CQVSoftApp &app, const QString &version);
};
