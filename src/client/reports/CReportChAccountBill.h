#pragma once

#include "CMyFormView.h"
#include "CQueryListService.h"
#include "CResult.h"
#include "CSqlStatement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStyle>

class CDataEdit;
class CGridForm;
class CMyBCGPToolBar;
class CPrintView;
class QAction;
class QLabel;
class QWidget;

// 单据查询: the lines of one document type's documents (the list named after the type with 查询),
// at most 500 by 日期 and 单据号 under the user's filter. From the list the user opens, deletes,
// summarises, exports, prints and lays out the columns; the order lists also stop and resume
// orders. What a list shows and every change it makes are CQueryListService's; the view gathers
// the row and the user's answers and shows the outcome.
class CReportChAccountBill : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Filter = 33065,
        Refresh = 32998,
        DeleteBill = 33068,
        QuickSum = 33142,
        ShowBill = 33064,
        Export = 33009,
        Columns = 33066,
        Print = 32879,
        Exit = 33069,
        OrderStop = 33139,
        OrderResume = 33140,
        ToggleTree = 33134,
    };

    // What has been loaded: nothing yet, a list, or a quick summary.
    enum class State {
        Empty,
        List,
        Summary
    };

    explicit CReportChAccountBill(const CFormContext &context, QWidget *parent = nullptr);
    ~CReportChAccountBill() override;

    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

    CMyBCGPToolBar *toolBar() const { return m_toolBar; }
    QAction *action(Command command) const { return m_actions.value(command); }
    CGridForm *grid() const { return m_grid; }
    CDataEdit *rangeEdit() const { return m_range; }
    const CQueryListService::List &list() const { return m_list; }
    State state() const { return m_state; }
    // The statement of the last list or summary, the print source; empty before the first.
    const CSqlStatement &lastStatement() const { return m_statement; }

    // Runs a command as its button does.
    void runCommand(Command command);
    // What the filter dialog hands back on 确定: the range shows the words, the condition applies
    // from the next refresh on.
    void setFilter(const QString &display, const CSqlStatement &condition);
    // The print preview as 打印 sets it up; false while nothing has been queried.
    bool setUpPrint(CPrintView &view) const;

    static const QString kNoFilterQuestion;
    static const QString kDeleteQuestion;
    static const QString kOrderQuestion;
    static const QString kNoSerialColumn;

protected:
    // The overview's list part shares the list view's parts; tree and toolbar are its own.
    CReportChAccountBill(int templateId, const CFormContext &context, QWidget *parent);

    QAction *addCommand(Command command, const QString &text, QStyle::StandardPixmap icon);
    void addSeparator();
    // The range line and the grid, one widget for the layout of either view.
    QWidget *listPart() const { return m_listPart; }
    // Takes a prepared list: the columns of its definition, no rows.
    void takeList(const CQueryListService::List &list);
    void prepareHeadings();
    // Delete and show document act on the documents of the prepared list.
    virtual bool actsOnDocuments() const;
    void updateActions();

    virtual void OnRefresh();
    void OnFilter();
    void OnDeleteBill();
    virtual void OnShowBill();
    void OnQuickSum();
    void OnExport();
    void OnColumns();
    void OnPrint();
    void OnExit();
    void OnOrderChange(CQueryListService::OrderChange change);
    virtual void OnToggleTree() { }

    CDatabase &db() const;
    // The serial of the current row's document, 0 when the row has none.
    qint64 currentSerial() const;
    void showRefusal(const CResult &result, const QString &failureTitle);

    CQueryListService m_service;
    CQueryListService::List m_list;
    bool m_listReady = false;
    bool m_overview = false;
    State m_state = State::Empty;
    CSqlStatement m_filter;
    QStringList m_filterRows;
    CSqlStatement m_statement;
    // the filter of the rows the grid shows, put back when a refresh is refused
    QString m_shownRange;
    CSqlStatement m_shownFilter;
    QStringList m_groupColumns;
    QStringList m_sumColumns;

private:
    void build();

    CMyBCGPToolBar *m_toolBar = nullptr;
    QHash<int, QAction *> m_actions;
    QWidget *m_listPart = nullptr;
    QLabel *m_rangeLabel = nullptr;
    CDataEdit *m_range = nullptr;
    CGridForm *m_grid = nullptr;
};
