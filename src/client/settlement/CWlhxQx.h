#pragma once

#include "CWriteOffService.h"
#include "CWriteOffCancelView.h"

// 往来核销取消: the partner's recorded current-account write-offs; 取消核销 asks "确定要取消核销吗?", then
// undoes the one of the current line, and the documents it settled get their open amounts back
// (CWriteOffService, which refuses a write-off of a closed period).
class CWlhxQx : public CWriteOffCancelView
{
    Q_OBJECT
public:
    explicit CWlhxQx(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);

protected:
    CResult partnerCodeOf(const QString &name, QString *code) override;
    CSqlStatement recordedOf(const QString &partner) override;
    CResult cancelOf(int serial) override;

private:
    CWriteOffService m_service;
};
