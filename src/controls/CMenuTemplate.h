#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMenu;

// A menu template in the classic binary layout: a header of two words (version, offset of the
// entries), then per entry a word of flags, a word of command id unless the entry is a pop-up,
// and the caption as null-terminated UTF-16; the end flag marks the last entry of a level.
// Parses such bytes and builds them, so menus can be authored in code.
class CMenuTemplate
{
public:
    enum Flags : quint16 {
        Grayed = 0x1,
        Disabled = 0x2,
        Checked = 0x8,
        Popup = 0x10,
        End = 0x80
    };

    struct Entry
    {
        quint16 flags = 0;
        quint16 id = 0;
        QString caption;
        int depth = 0; // nesting level, 0 = top
    };

    // The entries in order; false for truncated or malformed bytes.
    static bool Parse(const QByteArray &bytes, QList<Entry> *entries);

    // Fills a plain menu with the template's entries (command id in each action's data).
    static bool Fill(QMenu *menu, const QByteArray &bytes);

    // Builder: add entries level by level; End flags are set by ToBytes().
    CMenuTemplate &Item(const QString &caption, quint16 id, quint16 flags = 0);
    CMenuTemplate &Separator();
    CMenuTemplate &BeginPopup(const QString &caption, quint16 flags = 0);
    CMenuTemplate &EndPopup();
    QByteArray ToBytes() const;

private:
    struct Node
    {
        Entry entry;
        QList<int> children; // indices into m_nodes
    };
    QList<Node> m_nodes;
    QList<int> m_top;
    QList<int> m_stack;
};
