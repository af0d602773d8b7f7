#pragma once

#include "CMasterDataView.h"

// The trading partners (往来户) by category.
class CBaseCust : public CMasterDataView
{
    Q_OBJECT
public:
    explicit CBaseCust(const CFormContext &context, QWidget *parent = nullptr);
    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

protected:
    void runSheet(const QString &mode, const QString &id) override;
};
