#pragma once

#include "CColumnDef.h"
#include "CMyEdit2.h"

#include <QColor>
#include <QString>

class QContextMenuEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

// The edit box of a dictionary-bound field. In date mode it holds "yyyy.mm.dd" typed over a fixed
// mask, with the calendar on a right click; in number mode it takes digits, one "." and one "-";
// in lookup mode a right click opens the picker of its lookup code. Until a mode is set it is a
// plain edit. Date and number modes take no pasted or composed (IME) text, which would bypass
// the typing rules. The field is light blue in every mode. A lookup field bound to its dictionary
// row also takes a typed code or name: leaving the field or Enter shows the item's name, and an
// unknown text is refused there (CLookupEntry).
class CDataEdit : public CMyEdit2
{
    Q_OBJECT
public:
    enum Mode {
        ModePlain = 0,
        ModeDate = 1,
        ModeLookup = 2,
        ModeNumber = 3,
    };
    static const QColor kFieldColor;    // RGB(167,196,243)
    static const char *const kDateMask; // "    .  .  "

    explicit CDataEdit(QWidget *parent = nullptr);

    // Date mode limits the text to 10 characters and shows the mask when the edit is empty.
    void SetEditMode(int mode);
    int GetEditMode() const { return m_mode; }
    void SetTableName(const QString &table) { m_table = table; }
    QString GetTableName() const { return m_table; }
    void SetLookupCode(const QString &code) { m_lookupCode = code; }
    QString GetLookupCode() const { return m_lookupCode; }
    // The dictionary row of the field, for the typed values of a lookup field.
    void SetLookupField(const CColumnDef &row) { m_lookupField = row; }
    // Turns what the user typed since the last call (or pick) into the item's name; false, with
    // the refusal shown and the text kept, when no item has that code or name. True when nothing
    // was typed, the field is read-only or takes no typed lookups.
    bool ResolveTypedLookup();
    // Shows (or hides) the browse button at the end of the edit; hidden at first.
    void EnableBrowseButton(bool enable = true, const QString &caption = QStringLiteral("..."));
    bool IsBrowseButtonEnabled() const;

    // Runs the picker of the lookup code (tree: as a tree of codes) and writes the picked name into
    // the edit; false when nothing was picked or no pickers are registered.
    bool OpenLookup(const QString &lookupCode, bool tree);

    // The date text a field keeps when it loses the focus: year, month and day read as numbers
    // (blanks and empty parts as 0) and written "%04d.%02d.%02d".
    static QString NormalisedDate(const QString &text);

protected:
    void OnBrowse() override; // a right click at the edit's top-left corner
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool filtersTyping() const { return m_mode == ModeDate || m_mode == ModeNumber; }
    void rightClick(const QPoint &pos);
    void dateKey(QKeyEvent *event);
    void numberKey(QKeyEvent *event);
    bool resolvesTyping() const;

    QString m_table;
    QString m_lookupCode;
    int m_mode = ModePlain;
    CColumnDef m_lookupField;
    bool m_lookupTyped = false; // the user typed since the text was last resolved or picked
    bool m_resolving = false;   // the refusal's box takes the focus: no second check meanwhile
};
