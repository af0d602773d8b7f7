#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The client's vocabulary of functions: the main menu with its command ids and item texts exactly
// as the rights rows name them, the two keys taken from an item's text and the text-to-command map
// through which the navigation trees run commands by name.
class CCommandTable
{
public:
    struct Node
    {
        enum class Kind {
            Popup,
            Item,
            Separator
        };
        Kind kind = Kind::Item;
        int id = 0;           // command id of an item
        QString text;         // raw text, blanks and "&" included
        QList<Node> children; // items of a popup
    };

    // When a command may run, by the state of the book's initialisation.
    enum class BookState {
        Any,
        BeforeOpened,
        AfterOpened
    };

    static constexpr int MaxCommands = 300;      // entries of the command-id table
    static constexpr int HelpKeyCommand = 57670; // the help key: no item, key ""

    // The commands the main window handles itself, and those that code runs by id.
    static constexpr int WorkspaceBarCommand = 121;
    static constexpr int BaseInfoBarCommand = 122;
    static constexpr int UserReportBarCommand = 33131;
    static constexpr int ReloginCommand = 32855;
    static constexpr int ChangePasswordCommand = 32964;
    static constexpr int ExitCommand = 1089;
    static constexpr int EndInitCommand = 32924; // 结束初始化
    static constexpr int CascadeCommand = 57650;
    static constexpr int TileCommand = 57651;
    static constexpr int ArrangeIconsCommand = 57649;
    static constexpr int HelpContentsCommand = 33045;
    static constexpr int AboutCommand = 32856;
    static constexpr int OverviewCommand = 32983; // 业务单据总览, also on the toolbar

    static const CCommandTable &instance();
    // A table over another menu (tests, or a menu that outgrows the id table).
    explicit CCommandTable(QList<Node> menu);

    const QList<Node> &menu() const { return m_menu; }
    QList<int> commandIds() const { return m_nCommandIds; } // items in menu order, at most MaxCommands
    int itemCount() const;                                  // command items of the menu (all of them)

    // Raw text of the first item with this id in menu order; "" when no item has it.
    QString rawText(int id) const;
    bool hasItem(int id) const;
    // What the rights gate asks for: the raw text of the id cut before its first blank.
    QString rightsKey(int id) const { return rightsKeyOf(rawText(id)); }
    // Command of a function name (a tree node's text); 0 when the map does not know it.
    int commandForName(const QString &name) const;
    QList<QString> names() const { return m_mapCommandText.keys(); }

    static QString rightsKeyOf(const QString &rawText);
    static QString mapKeyOf(const QString &rawText);
    // The text a menu shows: padding blanks dropped, an accelerator note after a tab.
    static QString displayText(const QString &rawText);

    static BookState bookState(int id);

private:
    void BuildCommandMap(const QList<Node> &nodes); // the id table and the name map, once

    QList<Node> m_menu;
    QList<int> m_nCommandIds;
    QHash<QString, int> m_mapCommandText;
    int m_itemCount = 0;
};
