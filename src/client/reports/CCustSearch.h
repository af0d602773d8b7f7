#pragma once

#include "CMyFormView.h"

#include <QString>

#include <memory>

class CDatabase;
class CGridForm;
class CReadOnlyQuery;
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
    void OnRunQuery();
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
    CGridForm *m_grid = nullptr;

private:
    void UpdateData();
    CDatabase *book() const;
    void showRows(const CQueryRows &rows);

    std::unique_ptr<CReadOnlyQuery> m_runner; // opened on the first run
};
