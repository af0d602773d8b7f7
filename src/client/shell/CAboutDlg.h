#pragma once

#include <QDialog>

class QLabel;

// The about box: product, version and the notices of the program.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The compiled version as three numbers and a blank: "1.0.1 ".
    static QString versionLine();
    QString shownVersion() const;

private:
    QLabel *m_version = nullptr;
};
