#pragma once

#include "CGridListView.h"

// The auxiliary data (accounts, income and expense items...) by category, edited in the grid.
class CBaseFZ : public CGridListView
{
    Q_OBJECT
public:
    explicit CBaseFZ(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);
};
