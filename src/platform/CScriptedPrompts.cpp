#include "CScriptedPrompts.h"

CScriptedPrompts::CScriptedPrompts()
{
    CPrompts::setInstance(this);
}

CScriptedPrompts::~CScriptedPrompts()
{
    CPrompts::setInstance(nullptr);
}

QStringList CScriptedPrompts::texts() const
{
    QStringList out;
    for (const Entry &e : m_entries) {
        out << e.text;
    }
    return out;
}

int CScriptedPrompts::count(Kind kind) const
{
    int n = 0;
    for (const Entry &e : m_entries) {
        n += e.kind == kind ? 1 : 0;
    }
    return n;
}

CPrompts::Answer CScriptedPrompts::show(Kind kind, const QString &title, const QString &text, bool withCancel)
{
    m_entries << Entry{kind, title, text};
    if (kind != Kind::Question) {
        return Answer::Yes;
    }
    Answer a = m_answers.isEmpty() ? m_default : m_answers.takeFirst();
    if (a == Answer::Cancel && !withCancel) {
        a = Answer::No;
    }
    return a;
}

int CScriptedPrompts::showDialog(QDialog *dialog)
{
    m_entries << Entry{Kind::Dialog, QString(), QString()};
    return m_dialogHandler ? m_dialogHandler(dialog) : 0;
}
