#include "CQvUpdateDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CQvUpdateDlg::CQvUpdateDlg(CQvUpdateApp *app, QWidget *parent)
    : QDialog(parent)
{
    Q_UNUSED(app);
    setWindowTitle(QStringLiteral("在线升级工具"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("升级程序"), this));
}
