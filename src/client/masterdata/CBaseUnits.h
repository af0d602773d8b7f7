#pragma once

#include "CGridListView.h"

// The units of measure, added, renamed, deleted, enabled and disabled in their grid.
class CBaseUnits : public CGridListView
{
    Q_OBJECT
public:
    explicit CBaseUnits(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);
};
