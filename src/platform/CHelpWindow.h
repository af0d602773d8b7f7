#pragma once

#include <QWidget>

class QTextBrowser;

// The program's own help window: HTML help pages of the program folder, their links followed
// inside it, so help needs no browser or URL launcher on the desktop. One window per program.
class CHelpWindow : public QWidget
{
    Q_OBJECT
public:
    static CHelpWindow *instance();

    explicit CHelpWindow(QWidget *parent = nullptr);

    // Shows the page in front; false when the file cannot be read.
    bool showFile(const QString &path);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
