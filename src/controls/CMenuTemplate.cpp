#include "CMenuTemplate.h"

#include <QMenu>
#include <QtEndian>

#include <functional>

namespace {
bool readWord(const QByteArray &b, int &pos, quint16 &out)
{
    if (pos + 2 > b.size()) {
        return false;
    }
    out = qFromLittleEndian<quint16>(b.constData() + pos);
    pos += 2;
    return true;
}

void writeWord(QByteArray &b, quint16 w)
{
    char buf[2];
    qToLittleEndian<quint16>(w, buf);
    b.append(buf, 2);
}
} // namespace

bool CMenuTemplate::Parse(const QByteArray &bytes, QList<Entry> *entries)
{
    entries->clear();
    int pos = 0;
    quint16 version = 0, offset = 0;
    if (!readWord(bytes, pos, version) || !readWord(bytes, pos, offset)) {
        return false;
    }
    pos = 4 + offset;
    QList<bool> ending{false}; // one mark per open level: its last entry has been read
    while (!ending.isEmpty()) {
        Entry e;
        if (!readWord(bytes, pos, e.flags)) {
            return false;
        }
        if (!(e.flags & Popup) && !readWord(bytes, pos, e.id)) {
            return false;
        }
        for (;;) {
            quint16 ch = 0;
            if (!readWord(bytes, pos, ch)) {
                return false;
            }
            if (ch == 0) {
                break;
            }
            e.caption.append(QChar(ch));
        }
        e.depth = int(ending.size()) - 1;
        entries->append(e);
        if (e.flags & End) {
            ending.last() = true;
        }
        if (e.flags & Popup) {
            ending.append(false);
        } else {
            while (!ending.isEmpty() && ending.last()) {
                ending.removeLast();
            }
        }
    }
    return true;
}

CMenuTemplate &CMenuTemplate::Item(const QString &caption, quint16 id, quint16 flags)
{
    Node n;
    n.entry.caption = caption;
    n.entry.id = id;
    n.entry.flags = quint16(flags & ~(Popup | End));
    m_nodes.append(n);
    const int idx = int(m_nodes.size()) - 1;
    if (m_stack.isEmpty()) {
        m_top.append(idx);
    } else {
        m_nodes[m_stack.last()].children.append(idx);
    }
    return *this;
}

CMenuTemplate &CMenuTemplate::Separator()
{
    return Item(QString(), 0, 0);
}

CMenuTemplate &CMenuTemplate::BeginPopup(const QString &caption, quint16 flags)
{
    Item(caption, 0, flags);
    const int idx = int(m_nodes.size()) - 1;
    m_nodes[idx].entry.flags |= Popup;
    m_stack.append(idx);
    return *this;
}

CMenuTemplate &CMenuTemplate::EndPopup()
{
    if (!m_stack.isEmpty()) {
        m_stack.removeLast();
    }
    return *this;
}

QByteArray CMenuTemplate::ToBytes() const
{
    QByteArray b;
    writeWord(b, 0);
    writeWord(b, 0);
    std::function<void(const QList<int> &)> level = [&](const QList<int> &items) {
        for (int i = 0; i < items.size(); ++i) {
            const Node &n = m_nodes.at(items.at(i));
            quint16 flags = n.entry.flags;
            if (i == items.size() - 1) {
                flags |= End;
            }
            writeWord(b, flags);
            if (!(flags & Popup)) {
                writeWord(b, n.entry.id);
            }
            for (QChar c : n.entry.caption) {
                writeWord(b, c.unicode());
            }
            writeWord(b, 0);
            if (flags & Popup) {
                level(n.children);
            }
        }
    };
    level(m_top);
    return b;
}

bool CMenuTemplate::Fill(QMenu *menu, const QByteArray &bytes)
{
    QList<Entry> entries;
    if (!menu || bytes.isEmpty() || !Parse(bytes, &entries)) {
        return false;
    }
    QList<QMenu *> stack{menu};
    for (const Entry &e : std::as_const(entries)) {
        while (stack.size() > e.depth + 1) {
            stack.removeLast();
        }
        QMenu *top = stack.last();
        if (e.flags & Popup) {
            QMenu *sub = top->addMenu(e.caption);
            sub->menuAction()->setEnabled(!(e.flags & (Grayed | Disabled)));
            stack.append(sub);
        } else if (e.id == 0 && e.caption.isEmpty()) {
            top->addSeparator();
        } else {
            QAction *a = top->addAction(e.caption);
            a->setData(int(e.id));
            a->setEnabled(!(e.flags & (Grayed | Disabled)));
            if (e.flags & Checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
    return true;
}
