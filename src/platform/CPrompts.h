#pragma once

#include <QString>
#include <QStringList>

class QDialog;

// Every message box, question and modal dialog of the programs goes through here, so that tests
// can answer them by script. The programs install CMessagePrompts; tests install CScriptedPrompts.
class CPrompts
{
public:
    enum class Kind {
        Information,
        Warning,
        Error,
        Question,
        Dialog
    };
    enum class Answer {
        Yes,
        No,
        Cancel
    };

    virtual ~CPrompts();

    // An empty title shows the program's title (setProgramTitle), never its file name.
    void information(const QString &text, const QString &title = {});
    void warning(const QString &text, const QString &title = {});
    void error(const QString &text, const QString &title = {});
    bool question(const QString &text, const QString &title = {}); // Yes/No, true for Yes
    Answer questionWithCancel(const QString &text, const QString &title = {});
    int exec(QDialog *dialog); // a modal dialog's result

    // A prompt of this object is on screen (timers check it so they do not stack boxes).
    bool isShowing() const { return m_depth > 0; }

    static CPrompts &instance();
    static void setInstance(CPrompts *prompts); // not owned; nullptr restores the default
    // The name users know the program by, for boxes without a title of their own. Kept apart from
    // the application's display name, which the desktop would add to every window title.
    static void setProgramTitle(const QString &title);
    static QString programTitle();

protected:
    virtual Answer show(Kind kind, const QString &title, const QString &text, bool withCancel) = 0;
    virtual int showDialog(QDialog *dialog) = 0;
    static QString titleOrDefault(const QString &title);

private:
    Answer run(Kind kind, const QString &title, const QString &text, bool withCancel);
    int m_depth = 0;
};
