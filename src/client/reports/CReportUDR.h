#pragma once

#include "CMyFormView.h"
#include "CQueryRows.h"
#include "CSqlStatement.h"
#include "CUserReportRunner.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class CDataEdit;
class CGridForm;
class CMyBCGPToolBar;
class CPrintView;
class CReadOnlyQueryJob;
class QAction;
class QLabel;
class QLineEdit;

// 用户自定义报表: runs one published user report. A box per variable of the report (two rows of
// three, by entry number), the rows of the query built from their texts read through the
// read-only runner into the grid on 刷新, narrowed by 过滤 over the result's columns, exported and
// printed from the rows read. 刷新 and 打印 ask for the user's right to the report each time.
class CReportUDR : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Filter = 33065,
        Refresh = 32998,
        Export = 33009,
        Print = 32879,
        Exit = 33069,
        Cancel = 33070 // stops the run going on (also Esc)
    };
    static constexpr int kGridId = 1031;
    static constexpr int kBoxIdBase = 50000; // + entry number
    static const QColor kBackground;
    static const char *const kCut; // %1: the rows kept

    explicit CReportUDR(const CFormContext &context, QWidget *parent = nullptr);
    ~CReportUDR() override;
    static CMyFormView *create(const CFormContext &context);

    const CUserReportRunner::Definition &definition() const { return m_definition; }
    CUserReportRunner &service() { return *m_service; }
    CDataEdit *box(int entry) const { return m_boxes.value(entry); }
    QLabel *label(int entry) const { return m_labels.value(entry); }
    CGridForm *grid() const { return m_grid; }
    QLineEdit *filterEdit() const { return m_filterEdit; }
    QLabel *statusLabel() const { return m_status; }
    CMyBCGPToolBar *toolBar() const { return m_toolBar; }
    QAction *action(Command command) const { return m_actions.value(command); }
    // The rows of the last good 刷新 (none before it).
    bool hasRows() const { return m_hasRows; }
    const CQueryRows &rows() const { return m_rows; }

    // The filter as the dialog hands it over; used from the next refresh on.
    void setFilter(const QString &display, const CSqlStatement &condition);
    QStringList &conditionStore() { return m_conditionStore; }

    // The texts of the boxes by variable name.
    CUserReportRunner::Texts texts() const;
    // What 打印 hands the print preview; false (nothing set) before a good refresh.
    bool preparePrint(CPrintView *view) const;

    void OnFilter();
    void OnRefresh(); // starts the run; the rows fill the grid when it ends, the window answers meanwhile
    void OnCancel();
    bool isRunning() const;
    // Waits (events processed) until the run going on has ended and been shown; false after ms.
    bool waitForRun(int ms);
    void OnExport();
    void OnPrint();
    void OnExit();

private:
    void SetupForm();
    void buildToolBar();
    // The user holds the report now; the refusal is shown.
    bool holdsRight() const;
    QAction *addCommand(Command command, const QString &text, int icon);
    void onRunFinished();
    void setRunning(bool running);

    std::unique_ptr<CUserReportRunner> m_service;
    std::unique_ptr<CReadOnlyQueryJob> m_job; // runs the service's runner off this thread
    CUserReportRunner::Definition m_definition;
    CMyBCGPToolBar *m_toolBar = nullptr;
    QHash<int, QAction *> m_actions;
    QHash<int, QLabel *> m_labels;   // by entry number, all six
    QHash<int, CDataEdit *> m_boxes; // by entry number, one per variable
    QLineEdit *m_filterEdit = nullptr;
    QLabel *m_status = nullptr;
    CGridForm *m_grid = nullptr;
    QStringList m_conditionStore;
    CSqlStatement m_condition;
    CQueryRows m_rows;
    bool m_hasRows = false;
};
