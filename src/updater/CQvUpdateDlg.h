#pragma once

#include <QDialog>

class CQvUpdateApp;

// The update tool's dialog: the two sources, the list of files and status rows, 开始升级 and 退出.
class CQvUpdateDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CQvUpdateDlg(CQvUpdateApp *app, QWidget *parent = nullptr);
};
