#pragma once

#include "CBillFindDialog.h"
#include "CQVSoftApp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The reference picker 参照单据: the candidate lines of a reference or reversal under the columns
// of its list (参照<S> or 冲销<S>), all of them, narrowed by the filter dialog. 确定引用 hands back
// the ticked lines, top to bottom, as (caption, value) lists.
class CQBill : public CBillFindDialog
{
    Q_OBJECT
public:
    CQBill(const QString &columnTable, const QString &baseSql, QWidget *parent = nullptr);

    // The picker of CQVSoftApp::ApplyBillReference: runs the dialog through CPrompts.
    static std::optional<QList<CQVSoftApp::ReferenceLine>> pick(const QString &candidateSql, const QString &columnTable,
                                                                QWidget *parent);

    bool LoadCandidates() override;
    void OnConfirm() override;

    const QList<CQVSoftApp::ReferenceLine> &chosenLines() const { return m_result; }

    QString m_strColumnTable;
    QString m_strBaseSql;

protected:
    QString filterTable() const override { return m_strColumnTable; }

private:
    QStringList m_captions;
    QList<CQVSoftApp::ReferenceLine> m_result;
};
