#pragma once

#include <QDialog>

// The update tool's about box: its icon, its name with the build's version and OK.
class CQvUpdateAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CQvUpdateAboutDlg(QWidget *parent = nullptr);

    static QString versionLine(); // "QvUpdate <version> 版"
};
