#pragma once

#include "CMyFormView.h"

#include <QString>

#include <memory>

class CDatabase;
class CGridForm;
class CReadOnlyQuery;
class CReadOnlyQueryJob;
struct CQueryRows;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "自定义查询": a statement the user types, run read-only into the grid, and kept under a name to be
// loaded, overwritten or deleted later. No command opens it; code opens it by its class name.
class CCustSearch : public CMyFormView
{
    Q_OBJECT

public:
    static constexpr int Template = 290;

    static CMyFormView *create(const CFormContext &context);
    explicit CCustSearch(const CFormContext &context = CFormContext(), QWidget *parent = nullptr);
    ~CCustSearch() override;

    void OnInitialUpdate(); // fills the name list and names the frame
    void OnRunQuery();    // starts the run; the window answers while it goes on
    void OnCancelQuery(); // 取消 or Esc while a query runs
    bool isRunning() const;
    // Waits (events processed) until the run going on has ended and been shown; false after ms.
    bool waitForRun(int ms);
    void OnSelchangeQuery();
    void OnSaveQuery();
    void OnDeleteQuery();
    void OnExport();
    void FillNameList();

    // The controls' values as last read (UpdateData): the statement and the list's selected name.
    QString m_strQuerySQL;
    QString m_strQueryName;

    QPlainTextEdit *m_sqlEdit = nullptr;
    QComboBox *m_names = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_status = nullptr; // what the run is doing, and how it ended when the user stopped it
    CGridForm *m_grid = nullptr;

private:
    void UpdateData();
    CDatabase *book() const;
    void showRows(const CQueryRows &rows);
    void onRunFinished();
    void setRunning(bool running);

    std::unique_ptr<CReadOnlyQuery> m_runner; // opened on the first run, as the book's reader
    std::unique_ptr<CReadOnlyQueryJob> m_job; // runs it off this thread; goes before the runner
};
