#include "CQvUpdateDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CQvUpdateDlg::CQvUpdateDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("岚沃升级程序"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("升级程序"), this));
}
