#pragma once

#include <QString>

#include <optional>

class QWidget;

// The pickers an entry edit opens for its lookup: they live with the documents, which register an
// implementation at start-up. Without one, a lookup field's browse does nothing.
class CEntryPickers
{
public:
    virtual ~CEntryPickers() = default;

    // The trading-partner picker with the lookup's filter (SQL text of the dictionary); the picked
    // partner's name, or nothing when the user cancels.
    virtual std::optional<QString> openPartnerPicker(const QString &filter, QWidget *parent) = 0;
    // The code/name picker of a lookup (tree: shown as a tree of codes); the picked item's name
    // (its text after the code), or nothing when the user cancels.
    virtual std::optional<QString> openItemPicker(const QString &lookupCode, bool tree, QWidget *parent) = 0;
    // The same with the caller's extra condition (program text, " and ...") ahead of the lookup's
    // own filter, such as the feature class of a line's material.
    virtual std::optional<QString> openItemPickerWhere(const QString &lookupCode, bool tree, const QString &condition,
                                                       QWidget *parent)
    {
        Q_UNUSED(condition);
        return openItemPicker(lookupCode, tree, parent);
    }

    static CEntryPickers *instance() { return s_instance; }
    static void setInstance(CEntryPickers *pickers) { s_instance = pickers; } // not owned

private:
    static inline CEntryPickers *s_instance = nullptr;
};
