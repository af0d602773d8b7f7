#pragma once

#include "CColumnDef.h"
#include "CMyFormView.h"
#include "CResult.h"
#include "CSqlStatement.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class CDataEdit;
class CDatabase;
class CGridForm;
class QAction;
class QLabel;
class QLayout;
class QToolBar;

// What the four write-off views share: the toolbar of two commands with their texts, the partner
// edit (lookup DWBZ), the grids whose columns come from a form of the dictionary (顺序 = grid
// column, entry columns only where 只读=0), and the answers of the services shown with the titles
// users know: 提示 for notices, 错误 for a row or the totals at fault, 运行错误 for a failure.
class CWriteOffView : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Refresh = 32998,
        Confirm = 32869,
        Cancel = 32870
    };

    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(Command command) const { return m_actions.value(command); }
    CDataEdit *partnerEdit() const { return m_partner; }

    void runCommand(Command command);

    // The first data row and the row before the totals row (the last row without one).
    static int firstDataRow() { return 1; }
    static int lastDataRow(const CGridForm *grid);

protected:
    CWriteOffView(int templateId, const CFormContext &context, const QString &title, QWidget *parent);

    virtual void refresh() = 0;
    virtual void confirm() {}
    virtual void cancel() {}

    CDatabase &db() const;
    // Runs work; a database failure (a statement the dictionary cannot build, a lost connection) is
    // shown under 运行错误 and ends it.
    static void guarded(const std::function<void()> &work);
    QAction *addCommand(Command command, const QString &text, bool primary);
    CDataEdit *makePartnerEdit(int controlId);
    CDataEdit *makeDateEdit(int controlId);
    CGridForm *makeGrid(const QString &objectName);
    QLabel *makeLabel(const QString &text, int controlId);
    // A grid under its label, one half of the splitter.
    QWidget *makeGroup(const QString &label, int labelId, CGridForm *grid);
    // The toolbar on top, below it the row of fields and the content taking the rest.
    void layOut(QLayout *fields, QWidget *content);

    // The grid's columns from the statement's field list (no rows read), laid out from the form's
    // rows (header rows: the open-item grids; all rows: the lists); offset 1 keeps column 0 for
    // the row numbers. Errors are shown; false then.
    bool buildColumns(CGridForm *grid, const QString &form, const CSqlStatement &statement, int offset,
                      bool headerRows);
    // The statement's rows into the built grid, the totals row of the form's 合计 columns and the
    // widths fitted.
    bool fillRows(CGridForm *grid, const CSqlStatement &statement, int offset, bool totals);
    // The partner's code by the text of the partner edit; the service's refusal is shown.
    bool partnerCode(const std::function<CResult(const QString &, QString *)> &lookup, QString *code);

    // A service's answer: success and notices under 提示, a row's or the totals' fault under 错误
    // (the row made current when the field names "G:N"), failures under 运行错误.
    void showResult(const CResult &result, const QList<CGridForm *> &groups = {});
    // The "G:N" of a refusal: the grid of group G (1-based) and row N; false when it names none.
    static bool rowOfField(const QString &field, int *group, int *row);

    static const QString kNotice;
    static const QString kError;
    static const QString kRunError;

private:
    QToolBar *m_toolBar = nullptr;
    CDataEdit *m_partner = nullptr;
    QHash<int, QAction *> m_actions;
};
