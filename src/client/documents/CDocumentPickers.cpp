#include "CDocumentPickers.h"

#include "CBaseItemTree.h"
#include "CChooseSupply.h"

#include <QApplication>

namespace {
// A picker opened without a window of its own belongs to the active one.
QWidget *owner(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

std::optional<QString> CDocumentPickers::openPartnerPicker(const QString &filter, QWidget *parent)
{
    CChooseSupply dialog(owner(parent));
    dialog.m_strFilter = filter;
    if (dialog.Run() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_strPartnerName;
}

std::optional<QString> CDocumentPickers::openItemPicker(const QString &lookupCode, bool tree, QWidget *parent)
{
    return openItemPickerWhere(lookupCode, tree, {}, parent);
}

std::optional<QString> CDocumentPickers::openItemPickerWhere(const QString &lookupCode, bool tree,
                                                             const QString &condition, QWidget *parent)
{
    CBaseItemTree dialog(owner(parent));
    dialog.m_strLookupCode = lookupCode;
    dialog.m_strFilter = condition;
    dialog.m_bTree = tree;
    if (dialog.Run() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_strResultName;
}

void CDocumentPickers::install()
{
    static CDocumentPickers pickers;
    setInstance(&pickers);
}
