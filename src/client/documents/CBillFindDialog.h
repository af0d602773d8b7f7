#pragma once

#include "CSqlStatement.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class CGridForm;
class QPushButton;

// The dialog 单据查找设置 that the reference pickers share: the candidate lines under a caption
// row with the tick column 选择 at column 0, and the buttons 过滤, 确定引用 (the default) and 返回.
// A click in the tick column ticks a line or takes the tick off; the filter dialog's lines are
// kept while the picker is open, and its condition reloads the candidates.
class CBillFindDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString Tick = QStringLiteral("√");

    explicit CBillFindDialog(QWidget *parent = nullptr);

    virtual bool LoadCandidates() = 0; // false when the list could not be read (shown); it keeps its lines then
    virtual void OnConfirm() = 0;      // 确定引用
    void toggleTick(int row);
    bool isTicked(int row) const;
    void setFilter(const CSqlStatement &condition); // the filter dialog's condition; reloads
    void OnFilter();                          // 过滤

    CGridForm *grid() const { return m_grid; }

    QStringList m_filterState; // the filter dialog's condition store, kept while the picker is open
    CSqlStatement m_filter;    // empty or " and ...", values bound

protected:
    virtual QString filterTable() const = 0; // the dictionary name the filter offers the captions of
    virtual bool canTick() const { return true; }
    // After a fill: the tick column captioned and tickWidth twips wide, the columns fitted.
    void finishList(int tickWidth);

    CGridForm *m_grid = nullptr;
    QPushButton *m_filterButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_returnButton = nullptr;
};
