#pragma once

#include "CGridListView.h"

// The code tables (feature items of materials) by category, edited in the grid; categories are added here too.
class CBaseMB : public CGridListView
{
    Q_OBJECT
public:
    explicit CBaseMB(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);

protected:
    void addCategory() override;
};
