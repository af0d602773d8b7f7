#pragma once

#include <QDialog>

// The update tool's dialog.
class CQvUpdateDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CQvUpdateDlg(QWidget *parent = nullptr);
};
