#pragma once

#include "CQVSoftApp.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CGridForm;
class QPushButton;

// The reference picker 参照单据: the candidate lines of a reference or reversal under the columns
// of its list (参照<S> or 冲销<S>), all of them, narrowed by the filter dialog. A click in the
// tick column 选择 ticks a line or takes the tick off; 确定引用 hands back the ticked lines, top to
// bottom, as (caption, value) lists.
class CQBill : public QDialog
{
    Q_OBJECT
public:
    static inline const QString Tick = QStringLiteral("√");

    CQBill(const QString &columnTable, const QString &baseSql, QWidget *parent = nullptr);

    // The picker of CQVSoftApp::ApplyBillReference: runs the dialog through CPrompts.
    static std::optional<QList<CQVSoftApp::ReferenceLine>> pick(const QString &candidateSql, const QString &columnTable,
                                                                QWidget *parent);

    bool LoadCandidates(); // false when the list could not be read (shown); it keeps its lines then
    void toggleTick(int row);
    bool isTicked(int row) const;
    void setFilter(const QString &condition); // the filter dialog's condition; reloads
    void OnFilter();                          // 过滤
    void OnConfirm();                         // 确定引用

    CGridForm *grid() const { return m_grid; }
    const QList<CQVSoftApp::ReferenceLine> &chosenLines() const { return m_result; }

    QString m_strColumnTable;
    QString m_strBaseSql;
    QStringList m_filterState; // the filter dialog's ten lines, kept while the picker is open
    QString m_strFilter;

private:
    CGridForm *m_grid = nullptr;
    QPushButton *m_filterButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_returnButton = nullptr;
    QStringList m_captions;
    QList<CQVSoftApp::ReferenceLine> m_result;
};
