#pragma once

#include "CGridListView.h"

// The warehouses, added, renamed, deleted, enabled and disabled in their grid.
class CBaseStock : public CGridListView
{
    Q_OBJECT
public:
    explicit CBaseStock(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);
};
