#pragma once

#include "CWriteOffService.h"
#include "CWriteOffView.h"

class QComboBox;
class QSplitter;

// 往来核销: the open payments, receipts, payables and receivables of one partner in two grids, one
// per side of the chosen type, the amount to settle now typed into 本次核销, and 确认核销 hands
// every listed document with its entry to CWriteOffService, which checks and records the
// write-off in one transaction. The grids show what the last type choice or refresh left.
class CWlhx : public CWriteOffView
{
    Q_OBJECT
public:
    explicit CWlhx(const CFormContext &context, QWidget *parent = nullptr);

    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

    QComboBox *typeBox() const { return m_type; }
    CDataEdit *dateEdit() const { return m_date; }
    CGridForm *grid(int group) const { return group == 1 ? m_grid1 : m_grid2; }
    QSplitter *splitter() const { return m_splitter; }
    // The chosen type; nullptr before any choice.
    const CWriteOffService::Type *type() const { return m_chosen; }

    // Builds both grids, empty, with the columns of the type's forms; another text keeps the type.
    void chooseType(const QString &name);

protected:
    void refresh() override;
    void confirm() override;

private:
    // The grid's data rows as the service takes them; false (told) when a key column is missing.
    bool entriesOf(CGridForm *grid, QList<CWriteOffService::Entry> *entries);

    CWriteOffService m_service;
    const CWriteOffService::Type *m_chosen = nullptr;
    QComboBox *m_type = nullptr;
    CDataEdit *m_date = nullptr;
    CGridForm *m_grid1 = nullptr;
    CGridForm *m_grid2 = nullptr;
    QSplitter *m_splitter = nullptr;
};
