#pragma once

#include "CWriteOffView.h"

// What the two cancellations share: the partner's recorded write-offs listed one row per line
// through a list of the dictionary (刷新已核销记录), and 取消核销 of the write-off of the current
// line, whichever of its lines that is, after the view's question where it has one (No changes
// nothing); success refreshes the list.
class CWriteOffCancelView : public CWriteOffView
{
    Q_OBJECT
public:
    CGridForm *grid() const { return m_grid; }

protected:
    // question: asked (用户确认, Yes/No) before 取消核销; empty for none.
    CWriteOffCancelView(const CFormContext &context, const QString &title, const QString &list,
                        const QString &question, QWidget *parent);

    // The service's part: the partner's code by name, the list's statement, the cancellation.
    virtual CResult partnerCodeOf(const QString &name, QString *code) = 0;
    virtual CSqlStatement recordedOf(const QString &partner) = 0;
    virtual CResult cancelOf(int serial) = 0;

    // The list's columns, no rows: called once the derived view's service is there.
    void buildList();
    void refresh() override;
    void cancel() override;

private:
    QString m_list;
    QString m_question;
    CGridForm *m_grid = nullptr;
};
