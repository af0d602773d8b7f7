#pragma once

#include <QMainWindow>

// The application server's main window.
class CVostrelDlg : public QMainWindow
{
    Q_OBJECT
public:
    explicit CVostrelDlg(QWidget *parent = nullptr);
};
