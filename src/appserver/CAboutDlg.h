#pragma once

#include <QDialog>

namespace vostrel {

// The server's about box: picture, program name with the build's version, legal notice. Its own
// namespace keeps it apart from the client's CAboutDlg.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    static QString versionLine(); // "岚沃应用管理器 V<version>"
};

} // namespace vostrel
