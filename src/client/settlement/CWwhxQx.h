#pragma once

#include "COutsourcingWriteOffService.h"
#include "CWriteOffCancelView.h"

// 委外核销取消: the processor's recorded outsourcing write-offs; 取消核销 undoes the one of the current line:
// its returns are open again and its issue lines lose its quantities (COutsourcingWriteOffService).
class CWwhxQx : public CWriteOffCancelView
{
    Q_OBJECT
public:
    explicit CWwhxQx(const CFormContext &context, QWidget *parent = nullptr);

    static CMyFormView *create(const CFormContext &context);

protected:
    CResult partnerCodeOf(const QString &name, QString *code) override;
    CSqlStatement recordedOf(const QString &partner) override;
    CResult cancelOf(int serial) override;

private:
    COutsourcingWriteOffService m_service;
};
