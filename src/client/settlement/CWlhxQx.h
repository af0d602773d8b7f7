#pragma once

#include "CWriteOffService.h"
#include "CWriteOffCancelView.h"

// 取消往来核销: the partner's recorded current-account write-offs; 取消核销 undoes the one of the current line, and
// the documents it settled get their open amounts back (CWriteOffService).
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
