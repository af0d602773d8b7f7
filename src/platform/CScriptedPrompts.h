#pragma once

#include "CPrompts.h"

#include <QList>
#include <functional>

// The prompts of tests: records every text and answers questions and dialogs from a script.
// It installs itself for its lifetime.
class CScriptedPrompts : public CPrompts
{
public:
    struct Entry
    {
        Kind kind;
        QString title;
        QString text;
    };

    CScriptedPrompts();
    ~CScriptedPrompts() override;

    // Answers for the coming questions, in order; when the script runs out, defaultAnswer holds.
    void answer(Answer a) { m_answers << a; }
    void answerYes() { answer(Answer::Yes); }
    void answerNo() { answer(Answer::No); }
    void setDefaultAnswer(Answer a) { m_default = a; }
    // Handles modal dialogs: fill it in and return its result. Without one, dialogs are rejected (0).
    void setDialogHandler(std::function<int(QDialog *)> handler) { m_dialogHandler = std::move(handler); }

    const QList<Entry> &entries() const { return m_entries; }
    QStringList texts() const;
    QString lastText() const { return m_entries.isEmpty() ? QString() : m_entries.last().text; }
    int count(Kind kind) const;
    void clear() { m_entries.clear(); }

protected:
    Answer show(Kind kind, const QString &title, const QString &text, bool withCancel) override;
    int showDialog(QDialog *dialog) override;

private:
    QList<Entry> m_entries;
    QList<Answer> m_answers;
    Answer m_default = Answer::No;
    std::function<int(QDialog *)> m_dialogHandler;
};
