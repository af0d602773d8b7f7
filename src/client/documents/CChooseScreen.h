#pragma once

#include "CFilterConditions.h"
#include "CSqlStatement.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class CGridForm;
class QAction;
class QListWidget;
class QPushButton;
class QToolBar;

// 过滤设置: the conditions a report, a query list or a picker narrows its rows by, a row each of
// logic (同时/或者), column caption, relation and value, over the columns the caller's form offers
// to the filter (筛选=1); and the form's saved schemes of such rows, shared by the book's users.
// The caller constructs it without parent, sets m_pConditions and m_strTable, runs it through
// CPrompts and, when accepted, shows m_strDisplay and applies m_condition. A cancel changes
// nothing.
class CChooseScreen : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kConditionRows = 8; // the grid's rows at least; it grows for longer stores
    enum Column {
        ColNumber = 0,
        ColLogic = 1,
        ColField = 2,
        ColRelation = 3,
        ColValue = 4,
        ColCount = 5
    };

    explicit CChooseScreen(QWidget *parent = nullptr);

    // The callers' protocol in one call: runs the dialog over the store for the form name; when
    // it is confirmed, display and condition take its results and true is returned.
    // captions: the columns offered in place of the form's dictionary rows (a free query's names).
    static bool ask(const QString &table, QStringList *store, QString *display, CSqlStatement *condition,
                    const QStringList &captions = {});

    QStringList *m_pConditions = nullptr; // the caller's condition store, four texts a row
    QString m_strTable;                   // the form or list name (表名, SYSFILTERSET_TBNAME)
    QStringList m_offeredCaptions;        // when set: the columns offered, in place of the dictionary's
    QString m_strDisplay;                 // on OK: the conditions in words
    CSqlStatement m_condition;            // on OK: empty or " and ...", values bound

    QString m_strScheme;    // the scheme chosen in the list
    QString m_strFields;    // the captions offered, joined with "|"
    QString m_strRelations; // the relations offered, joined with "|"
    bool m_bReady = false;  // set-up done: the cursor rule applies

    // Reads the offered columns and the schemes and shows the caller's store; done once, when the
    // dialog is first shown or first used.
    void OnInitDialog();
    // Fills condition row line (0 for the first) as the user would, growing the grid for it.
    void setLine(int line, const QString &logic, const QString &caption, const QString &relation,
                 const QString &value);
    // The grid's conditions up to the first row without 字段.
    QList<CFilterConditions::Row> conditionRows() const;

    void OnDeleteCondition(); // 删除条件: the cursor's row
    void OnClearConditions(); // 清除条件
    void OnSaveScheme();      // 保存方案, under a name asked by CAddPlan
    void OnDeleteScheme();    // 删除方案: m_strScheme, after asking
    void OnLoadScheme();      // m_strScheme into the grid
    void OnValuePicker();     // the picker of the current row's column into its 值

    CGridForm *grid() const { return m_grid; }
    QListWidget *schemeList() const { return m_schemes; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *m_saveSchemeAction = nullptr;
    QAction *m_deleteSchemeAction = nullptr;
    QAction *m_clearAction = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpGrid();
    void fillSchemes();
    void showRows(const QList<CFilterConditions::Row> &rows);
    void growTo(int conditionRows);
    void renumber();
    void beforeMove(int oldRow, int oldCol, int newRow, int newCol, bool &cancel);
    void beforeEdit(int row, int col, bool &cancel);
    void failed(const QString &message);

    // Every row of the grid, empty ones too.
    QList<CFilterConditions::Row> gridRows() const;

    bool m_bSetUp = false;
    QHash<QString, QString> m_known; // the form's captions and types; empty: not checked
    QToolBar *m_toolBar = nullptr;
    QListWidget *m_schemes = nullptr;
    CGridForm *m_grid = nullptr;
};
