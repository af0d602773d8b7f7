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

    // The book's database version, read without any message: a failed read (the database gone,
    // a form's transaction open) gives no version and the probe timer alone speaks up.
    static bool readVersion(CDatabase *db, QString *version);
    static QStringList texts(const CQVSoftApp &app, const QString &version);
    // Per pane the longest text it can show for this book and user: the panes are sized from it.
    static QStringList widestTexts(const CQVSoftApp &app, const QString &version);
    // The period as the book keeps it, two digits ("3" and "03" both give "03").
    static QString periodText(const QString &period);
};
