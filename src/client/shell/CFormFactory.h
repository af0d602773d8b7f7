#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// What the main window hands the creator of a form: the command, and for the views that serve
// several forms the layout template, the form name (document type or list name) and a list's extra
// condition. The template and the name are also in g_nFormTemplateID and g_strFormName while the
// creator runs (a form that has a template or a name sets them; the others leave them alone).
struct CFormRequest
{
    int commandId = 0;
    QString view;
    int templateId = 0;
    QString formName;
    QString condition;          // SQL text (" and ..."): only text the program itself writes, never a user's value
    QString title;
};

// Where screens register themselves with the main window. A command whose screen is not
// registered stays disabled. Register in CShellForms::registerAll (the one place the client fills),
// by command for a single screen, by view class for a view that serves several commands (CBill
// serves every stock document), or as an action for a modal screen or a run.
//
// A form created here is shown in its own child window, one per form; the main window deletes it
// with the window. The window talks to it through Qt's meta-object system, so forms need no header
// of the shell:
//   property "mode" (QString)            "1" adding, "2" editing: unsaved input, asked before it is
//                                         replaced or dropped; anything else is browsing
//   Q_INVOKABLE bool LoadBill(QString)   drill-down: load the document with this serial
//   Q_INVOKABLE void setCheck(int, bool) tick a box by control id (1700 期初暂估, 1701 期初未结算)
// A creator that cannot set its form up shows its own message and returns nullptr.
class CFormFactory
{
public:
    using Creator = std::function<QWidget *(const CFormRequest &)>;
    using Action = std::function<void(QWidget *window)>;

    static constexpr const char *ModeProperty = "mode";
    static constexpr const char *LoadBillMethod = "LoadBill";
    static constexpr const char *SetCheckMethod = "setCheck";

    static CFormFactory &instance();

    void registerForm(int commandId, Creator creator);
    void registerView(const QString &viewClass, Creator creator);
    void registerAction(int commandId, Action action);
    void unregisterForm(int commandId) { m_forms.remove(commandId); }
    void unregisterView(const QString &viewClass) { m_views.remove(viewClass); }
    void unregisterAction(int commandId) { m_actions.remove(commandId); }

    // The creator for a command's form: its own first, else its view's; empty when none.
    Creator creator(int commandId, const QString &viewClass) const;
    Action action(int commandId) const { return m_actions.value(commandId); }

    // The form protocol, tolerant of forms that do not take part.
    static bool hasUnsavedInput(const QWidget *form);
    static bool loadBill(QWidget *form, const QString &serial);   // false when refused or unsupported
    static bool setCheck(QWidget *form, int controlId, bool checked);

private:
    QHash<int, Creator> m_forms;
    QHash<QString, Creator> m_views;
    QHash<int, Action> m_actions;
};
