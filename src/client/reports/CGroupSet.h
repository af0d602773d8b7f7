#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class CGridForm;
class QPushButton;

// 快速分组汇总: the user ticks, for one list, the captions to group by and the captions to sum. The
// caller lends its two caption lists; they pre-tick the grids and, after 确定返回, hold the ticked
// captions in grid order (both non-empty). 退出 and Esc leave them as they were; Enter confirms.
class CGroupSet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ColCaption = 0;
    static constexpr int ColTick = 1;

    explicit CGroupSet(QWidget *parent = nullptr);

    QString m_strTable;                    // the list name (表名); set by the caller
    QStringList *m_pGroupFields = nullptr; // the caller's group captions
    QStringList *m_pSumFields = nullptr;   // the caller's sum captions

    CGridForm *groupGrid() const { return m_groupGrid; }
    CGridForm *sumGrid() const { return m_sumGrid; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *quitButton() const { return m_quit; }

    // Fills both lists and pre-ticks; runs by itself when the dialog is first shown.
    void OnInitDialog();
    // A click on a data row's tick cell.
    void toggle(CGridForm *grid, int row);
    void OnClear();

    static const QString kTick;
    static const QString kNothingChosen;

public slots:
    void accept() override; // 确定返回

protected:
    void showEvent(QShowEvent *event) override;

private:
    CGridForm *makeGrid(const QString &objectName);
    void fill(CGridForm *grid, bool sums, int tickWidth);
    static QStringList ticked(const CGridForm *grid);

    CGridForm *m_groupGrid = nullptr;
    CGridForm *m_sumGrid = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_quit = nullptr;
    bool m_initialised = false;
};
