#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariant>

class QWidget;

// What the selection controls of a report's band hold: the text of each line edit and combo
// box, the date of each date box, the state of each check box. A report keeps the state its grid
// was computed from, so a double click on a line reads the range of that grid and not what the
// user has typed since.
class CBandState
{
public:
    CBandState() = default;
    static CBandState capture(const QWidget *band);
    bool isEmpty() const { return m_values.isEmpty(); }
    // Puts the values back into the controls, their signals blocked.
    void apply() const;

    // Shows a state in the band for as long as it lives, then what the controls held before.
    class Scope;

private:
    QList<QPair<QPointer<QWidget>, QVariant>> m_values;
};

class CBandState::Scope
{
public:
    Scope(const QWidget *band, const CBandState &state);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    CBandState m_before;
};
