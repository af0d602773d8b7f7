#include "CUserReportSqlEdit.h"

#include "CUserReportDesign.h"

#include <QFontDatabase>
#include <QTextCursor>

CUserReportSqlEdit::CUserReportSqlEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(17);
    font.setWeight(QFont::Normal);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CUserReportSqlEdit::keyPressEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyPressEvent(event);
    if (!isReadOnly()) {
        applyCasing();
    }
}

void CUserReportSqlEdit::insertFromMimeData(const QMimeData *source)
{
    QPlainTextEdit::insertFromMimeData(source);
    applyCasing();
}

void CUserReportSqlEdit::applyCasing()
{
    const QString text = toPlainText();
    const QString cased = CUserReportDesign::capitalised(text);
    if (cased == text) {
        return;
    }
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == cased.at(first)) {
        ++first;
    }
    qsizetype last = text.size() - 1;
    while (last > first && text.at(last) == cased.at(last)) {
        --last;
    }
    const int position = textCursor().position();
    QTextCursor c(document());
    c.joinPreviousEditBlock();
    c.setPosition(int(first));
    c.setPosition(int(last + 1), QTextCursor::KeepAnchor);
    c.insertText(cased.mid(first, last - first + 1));
    c.endEditBlock();
    QTextCursor back = textCursor();
    back.setPosition(position);
    setTextCursor(back);
}
