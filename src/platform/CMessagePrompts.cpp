#include "CMessagePrompts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

CMessagePrompts::CMessagePrompts(QWidget *parent)
    : m_parent(parent)
{
}

CPrompts::Answer CMessagePrompts::show(Kind kind, const QString &title, const QString &text, bool withCancel)
{
    QWidget *parent = m_parent ? m_parent : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Question:
    case Kind::Dialog:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (kind == Kind::Question) {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel) {
            buttons |= QMessageBox::Cancel;
        }
        box.setStandardButtons(buttons);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        if (withCancel) {
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        }
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    const int r = box.exec();
    if (kind != Kind::Question) {
        return Answer::Yes;
    }
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

int CMessagePrompts::showDialog(QDialog *dialog)
{
    return dialog ? dialog->exec() : 0;
}
