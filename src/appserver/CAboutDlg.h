#pragma once

#include <QDialog>

// The about box: picture, program name with the build's version, legal notice.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    static QString versionLine();   // "岚沃应用管理器 V<version>"
};
