#include "CVostrelDlg.h"

CVostrelDlg::CVostrelDlg(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("岚沃应用服务器"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    resize(560, 420);
}
