#include "CTabCase.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

CTabCase::CTabCase(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(QStringLiteral("activityLog"));
    m_edit->setReadOnly(true);
    m_edit->setMaximumBlockCount(MaxLines);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_edit);
}

QString CTabCase::text() const
{
    return m_edit->toPlainText();
}

void CTabCase::appendText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QScrollBar *bar = m_edit->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(m_edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(t);
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
}
