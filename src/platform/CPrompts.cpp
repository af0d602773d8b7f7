#include "CPrompts.h"

#include <QGuiApplication>

namespace {
CPrompts *s_instance = nullptr;
QString s_programTitle;

// Used before a program installs its own prompts (and by command-line tools): writes to stderr.
class CConsolePrompts : public CPrompts
{
protected:
    Answer show(Kind, const QString &title, const QString &text, bool) override
    {
        qWarning("%s: %s", qPrintable(titleOrDefault(title)), qPrintable(text));
        return Answer::No;
    }
    int showDialog(QDialog *) override { return 0; }
};
} // namespace

CPrompts::~CPrompts()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

CPrompts &CPrompts::instance()
{
    static CConsolePrompts console;
    return s_instance ? *s_instance : console;
}

void CPrompts::setInstance(CPrompts *prompts)
{
    s_instance = prompts;
}

void CPrompts::setProgramTitle(const QString &title)
{
    s_programTitle = title;
}

QString CPrompts::programTitle()
{
    return s_programTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : s_programTitle;
}

QString CPrompts::titleOrDefault(const QString &title)
{
    return title.isEmpty() ? programTitle() : title;
}

CPrompts::Answer CPrompts::run(Kind kind, const QString &title, const QString &text, bool withCancel)
{
    ++m_depth;
    const Answer a = show(kind, titleOrDefault(title), text, withCancel);
    --m_depth;
    return a;
}

void CPrompts::information(const QString &text, const QString &title)
{
    run(Kind::Information, title, text, false);
}

void CPrompts::warning(const QString &text, const QString &title)
{
    run(Kind::Warning, title, text, false);
}

void CPrompts::error(const QString &text, const QString &title)
{
    run(Kind::Error, title, text, false);
}

bool CPrompts::question(const QString &text, const QString &title)
{
    return run(Kind::Question, title, text, false) == Answer::Yes;
}

CPrompts::Answer CPrompts::questionWithCancel(const QString &text, const QString &title)
{
    return run(Kind::Question, title, text, true);
}

int CPrompts::exec(QDialog *dialog)
{
    ++m_depth;
    const int r = showDialog(dialog);
    --m_depth;
    return r;
}
