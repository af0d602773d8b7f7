#pragma once

#include "CFormContext.h"
#include "CMyFormView.h"

#include <QHash>
#include <QString>

#include <concepts>
#include <functional>

class QWidget;

// Where screens register themselves with the main window. A command whose screen is not
// registered stays disabled. Register in CShellForms::registerAll (the one place the client fills),
// by command for a single screen, by view class for a view that serves several commands (CBill
// serves every stock document), or as an action for a modal screen or a run.
//
// Every form is a CMyFormView built from its CFormContext: registerForm<T>/registerView<T> take
// only such classes, so a screen that is no form is refused when it is registered. A creator that
// cannot set its form up shows its own message and returns nullptr. The main window shows each
// form in its own frame and deletes it with the frame.
class CFormFactory
{
public:
    using Creator = std::function<CMyFormView *(const CFormContext &)>;
    using Action = std::function<void(QWidget *window)>;

    // A class the main window can open as a form.
    template <class T>
    static constexpr bool IsForm =
        std::derived_from<T, CMyFormView> && std::constructible_from<T, const CFormContext &>;

    static CFormFactory &instance();

    template <class T>
        requires IsForm<T>
    void registerForm(int commandId)
    {
        registerForm(commandId, [](const CFormContext &context) -> CMyFormView * { return new T(context); });
    }
    template <class T>
        requires IsForm<T>
    void registerView(const QString &viewClass)
    {
        registerView(viewClass, [](const CFormContext &context) -> CMyFormView * { return new T(context); });
    }
    // A creator of its own, for a form that needs more than its context or may fail to set up.
    void registerForm(int commandId, Creator creator);
    void registerView(const QString &viewClass, Creator creator);
    void registerAction(int commandId, Action action);
    void unregisterForm(int commandId) { m_forms.remove(commandId); }
    void unregisterView(const QString &viewClass) { m_views.remove(viewClass); }
    void unregisterAction(int commandId) { m_actions.remove(commandId); }

    // The creator for a command's form: its own first, else its view's; empty when none.
    Creator creator(int commandId, const QString &viewClass) const;
    Action action(int commandId) const { return m_actions.value(commandId); }

private:
    QHash<int, Creator> m_forms;
    QHash<QString, Creator> m_views;
    QHash<int, Action> m_actions;
};
