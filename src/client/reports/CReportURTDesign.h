#pragma once

#include "CMyFormView.h"
#include "CResult.h"
#include "CUserReportDesign.h"
#include "CUserReportPublishing.h"

#include <QHash>
#include <QString>
#include <QStringList>

class CGridForm;
class CMyBCGPToolBar;
class CUserReportSqlEdit;
class QAction;
class QLineEdit;
class QSplitter;

// 报表设计器: the user reports listed on the left, the one on screen on the right (name, up to six
// variables, the query). New and edited definitions are saved, deleted, published into the
// user-report tree and withdrawn through CUserReportDesign and CUserReportPublishing; the view
// gathers the screen, calls them and shows the outcome.
class CReportURTDesign : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Refresh = 32998,
        Save = 32869,
        Cancel = 32870,
        Add = 32867,
        Edit = 32868,
        Delete = 33068,
        Publish = 33130,
        Withdraw = 33137,
    };

    static const QString kFormName;     // 自定义报表: the variable grid's dictionary rows
    static const QString kTitle;        // 岚沃报表设计器
    static const QString kDeleteQuestion;
    static const QString kFolderLookup; // the folders of the user-report tree

    explicit CReportURTDesign(const CFormContext &context, QWidget *parent = nullptr);
    ~CReportURTDesign() override;

    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

    void runCommand(Command command);
    QAction *action(Command command) const { return m_actions.value(command); }
    CMyBCGPToolBar *toolBar() const { return m_toolBar; }
    CGridForm *reportList() const { return m_list; }
    CGridForm *variableGrid() const { return m_variables; }
    QLineEdit *searchBox() const { return m_search; }
    QLineEdit *nameBox() const { return m_name; }
    CUserReportSqlEdit *sqlBox() const { return m_sql; }
    int serialOnScreen() const { return m_serial; }

    void RefreshList();
    bool LoadReport(int serial);
    // The list's current data row, -1 when it has none.
    int currentListRow() const;
    // The 序号 of the list's current row, 0 when there is none.
    int currentListSerial() const;

private:
    void build();
    void setUpVariableGrid();
    void updateActions();
    void applyMode();
    void clearEditor();
    void onListClicked(int row);
    void onSearch(const QString &text);
    void onBeforeEdit(int row, int col, bool &cancel);
    QList<CUserReportDesign::Variable> gatheredRows() const;
    void showVariables(const QList<CUserReportDesign::Variable> &rows);
    void showOutcome(const CResult &result);
    void rewriteListRow(int serial);

    void OnSave();
    void OnCancel();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnPublish();
    void OnWithdraw();

    CUserReportDesign m_design;
    CUserReportPublishing m_publishing;
    QList<CUserReportDesign::Entry> m_entries; // the list as last read
    QString m_lookupList;                      // the 使用帮助 drop-down
    int m_serial = 0;                          // the report on screen, 0 for none

    CMyBCGPToolBar *m_toolBar = nullptr;
    QHash<int, QAction *> m_actions;
    QSplitter *m_splitter = nullptr;
    QLineEdit *m_search = nullptr;
    CGridForm *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    CGridForm *m_variables = nullptr;
    CUserReportSqlEdit *m_sql = nullptr;
};
