#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class CCommandTable;

// The one road every command of the main window takes, whatever started it (menu, toolbar, help
// key, navigation tree, a command the window posts to itself): the rights check under the item's
// text, then the enabled check, then the handler. A command nobody handles yet is disabled.
class CCommandDispatcher : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        Done,
        Refused,
        Disabled,
        Unknown
    };
    using Handler = std::function<void()>;
    using Predicate = std::function<bool()>;
    using RightsCheck = std::function<bool(const QString &key)>; // shows its own refusal

    CCommandDispatcher(const CCommandTable &table, RightsCheck rights, Predicate bookOpened, QObject *parent = nullptr);

    // enabled: an extra condition of the command (in addition to the book's state), may be empty.
    void setHandler(int id, Handler handler, Predicate enabled = {});
    void removeHandler(int id);
    bool hasHandler(int id) const { return m_handlers.contains(id); }
    bool isEnabled(int id) const;
    // Whether the command has a handler whose own condition holds, whatever the book's state: the
    // screen commands' condition is that their screen is registered.
    bool isProvided(int id) const;

    // Why the command is disabled now, as the user is told ("" when it is enabled): the book's
    // state (initialisation ended or not) or a screen that is not there yet.
    QString disabledReason(int id) const;
    static const char *const kDisabled;       // "该功能在账套当前状态下不能使用!": the lead of every reason
    static const char *const kOpeningEnded;   // the command's name: only before initialisation ends
    static const char *const kAlreadyEnded;   // 结束初始化 once more
    static const char *const kNotEnded;       // 反初始化 before the end
    static const char *const kNoScreen;       // no handler, or its screen is not registered

    Result execute(int id);
    // Runs a function by name (a navigation node's text): Unknown when no item is called so.
    Result executeByName(const QString &name);
    // Queues the command for the event loop (the watchdog's re-login); it passes the gate then.
    void post(int id);

    const CCommandTable &table() const { return m_table; }

signals:
    void refused(int id);
    void disabled(int id);
    void executed(int id);

private:
    struct Entry
    {
        Handler handler;
        Predicate enabled;
    };
    const CCommandTable &m_table;
    RightsCheck m_rights;
    Predicate m_bookOpened;
    QHash<int, Entry> m_handlers;
};
