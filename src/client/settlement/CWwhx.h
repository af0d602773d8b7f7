#pragma once

#include "COutsourcingWriteOffService.h"
#include "CWriteOffView.h"

class QSplitter;

// 委外核销: a processor's outsourcing returns not yet written off (one row per line, 选择 in front)
// and its issue lines with quantity still open, the quantity to write off typed into 本次核销数量;
// 确认核销 hands every listed return with its mark and every issue line to
// COutsourcingWriteOffService, which records the write-off of the marked returns in one
// transaction. A click on 选择 marks a return with "√" (on each of its lines) or takes the mark off.
class CWwhx : public CWriteOffView
{
    Q_OBJECT
public:
    explicit CWwhx(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);

    CDataEdit *dateEdit() const { return m_date; }
    CGridForm *returnsGrid() const { return m_returns; }
    CGridForm *issuesGrid() const { return m_issues; }
    QSplitter *splitter() const { return m_splitter; }

    // The mark of the return of a row, on all its rows: "√" on, "" off; nothing on the caption or
    // totals row.
    void toggleMark(int row);

protected:
    void refresh() override;
    void confirm() override;

private:
    void buildGrids(const QString &partner);

    COutsourcingWriteOffService m_service;
    CDataEdit *m_date = nullptr;
    CGridForm *m_returns = nullptr;
    CGridForm *m_issues = nullptr;
    QSplitter *m_splitter = nullptr;
};
