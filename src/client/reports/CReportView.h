#pragma once

#include "CBandState.h"
#include "CMyFormView.h"
#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CDatabase;
class CGridForm;
class CMyBCGPToolBar;
class CPrintView;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// What the fixed reports share: the toolbar (过滤 刷新 栏目设置 导出 打印 退出, or 打印 as a button
// whose menu holds 打印预览 and 打印调整), the band of selection controls the report fills, the
// read-only filter line and the grid under it. A report is computed only on 刷新: the subclass's
// build runs in one transaction (CReportRefresh) and hands back the statement the grid is filled
// from; that statement is what 打印 prints, and only once it has filled the grid. A refresh that is
// refused or fails before the fill leaves the last good one whole: its grid, the parameters 打印
// prints, the filter line and condition, and the band's values a double click reads. A refresh that
// finds nothing empties the grid and leaves nothing to print or open. The title is
// the report's key: the frame's caption, the 表名 of its dictionary rows and its print templates.
//
// A subclass passes its options to the constructor, fills the band in setUpTopBand() and is
// made by make<V>(), which runs the set-up once the object is whole.
class CReportView : public CMyFormView
{
    Q_OBJECT
public:
    enum Command {
        Filter = 33065,
        Refresh = 32998,
        Columns = 33066,
        Export = 33009,
        Print = 32879,
        PrintPreview = 33029,
        PrintDesign = 33031,
        Exit = 33069
    };
    enum class PrintButton {
        Plain,
        Menu // 打印 drops down 打印预览 and 打印调整 and still prints when pressed
    };
    enum class Fill {
        Rows,        // into the columns the set-up laid out
        CaptionRow,  // columns made from the statement's field list, one caption row
        TwoRowHeader // the same in two caption rows that group quantity and amount columns
    };
    enum class Totals {
        None,
        ByCaption,   // every column whose caption holds 数量, 金额, 单价 or 辅数
        ByDictionary // the grid's dictionary rows marked 合计
    };
    // The grid's place under the reference control: left a, top its bottom + b, width the view's
    // less c, height down to the view's bottom less d.
    struct GridMargins
    {
        int a = 8;
        int b = 8;
        int c = 16;
        int d = 16;
    };
    struct Options
    {
        QString title;
        QString tableName; // the working table's word: rpt_<tableName>
        int templateId = NoTemplate;
        PrintButton printButton = PrintButton::Plain;
        bool filterLine = true;
        QString filterCaption = QStringLiteral("其他过滤"); // or 过滤条件
        GridMargins margins;
        Fill fill = Fill::CaptionRow;
        Totals totals = Totals::ByCaption;
        bool useTemplate = true; // false: 打印 lays the report out by itself
        bool colouredHeader = true;
        bool whiteBackground = true;
    };

    static const QColor kHeaderColour; // the grid's caption rows
    static const QColor kBlueStatic;   // static 1357
    static const QColor kRedStatic;    // static 1373
    static const QString kRunError;
    static const QString kNotice;
    static constexpr int kBlueStaticId = 1357;
    static constexpr int kRedStaticId = 1373;
    static constexpr int kFilterCaptionId = 1175;
    static constexpr int kFilterEditId = 1550;
    static constexpr int kGridId = 1031;

    template <typename V>
    static V *make(const CFormContext &context)
    {
        if (!bookIsOpen()) {
            return nullptr;
        }
        auto *view = new V(context);
        view->SetupForm();
        return view;
    }

    const QString &title() const { return m_options.title; }
    const Options &options() const { return m_options; }
    CMyBCGPToolBar *toolBar() const { return m_toolBar; }
    QAction *action(Command command) const { return m_actions.value(command); }
    QToolButton *printButton() const; // the button of 打印
    QWidget *topBand() const { return m_band; }
    QLabel *filterCaption() const { return m_filterCaption; }
    QLineEdit *filterEdit() const { return m_filterEdit; } // null without a filter line
    CGridForm *grid() const { return m_grid; }

    // The filter as the dialog hands it over: the words for the filter line and the condition,
    // empty or " and ...", naming the report's captions, values bound. Used from the next refresh on;
    // a refused refresh puts back the filter of the last good one.
    void setFilter(const QString &display, const CSqlStatement &condition);
    const CSqlStatement &filterCondition() const { return m_condition; }
    QStringList &conditionStore() { return m_conditionStore; }
    // The statement that filled the grid; empty before the first good refresh.
    const CSqlStatement &reportStatement() const { return m_reportStatement; }
    QString workingTable() const;

    void runCommand(Command command);
    // True when the grid shows the new figures.
    bool OnRefresh();
    void OnFilter();
    void OnColumns();
    void OnExport();
    void OnPrint();
    void OnPrintPreview();
    void OnPrintDesign();
    void OnExit();
    void OnGridDblClick(int row, int col);

    // What 打印 hands the print preview; false (and nothing set) while nothing was computed.
    bool preparePrint(CPrintView *view) const;

    // "yyyy-MM-dd" as the report's parameters show a date, "yyyyMMdd" as its SQL compares them.
    static QString shownDate(const QDateEdit *edit);
    static QString sqlDate(const QDateEdit *edit);

protected:
    CReportView(const Options &options, const CFormContext &context, QWidget *parent = nullptr);

    // Map, band, grid and toolbar, once; make() calls it.
    void SetupForm();

    // ---- what a report adds ----
    // Puts the report's selection controls into the band (the helpers below).
    virtual void setUpTopBand(QHBoxLayout *band) { Q_UNUSED(band); }
    // The grid before the first refresh (the dictionary views lay out their columns here).
    virtual void setUpGrid();
    // Makes the working table and returns the statement of the grid's rows, or a refusal. It
    // runs inside the refresh transaction: no prompts. The filter is applied around it.
    virtual CResultOf<CSqlStatement> build(CDatabase &db) = 0;
    // The outer select's order (captions quoted), since the filter wraps the built statement.
    virtual QString orderBy() const { return QString(); }
    // The parameters of 打印 by name, as the controls show them; taken at each refresh and printed
    // as the last good refresh took them.
    virtual QList<QPair<QString, QString>> printParameters() const;
    // The printed caption of each column of the last good fill, in order, where it is not the
    // statement's column name ("": the name).
    virtual QStringList printTitles() const { return {}; }
    // The group of each column of the last good fill, in order ("": none): a group's columns print
    // on one page.
    virtual QStringList printGroups() const { return {}; }
    // After a good fill, before the caption rows are coloured: a report may set its captions here.
    virtual void filled() {}
    // The band's values the last good refresh computed from; empty before it.
    const CBandState &shownBand() const { return m_shownBand; }
    // A double click on a data row; the band shows the values of the last good refresh meanwhile.
    virtual void drillDown(int row) { Q_UNUSED(row); }
    // Whether the view serves a command; the others' buttons stay greyed.
    virtual bool handles(Command command) const;
    // How a refusal of the build is shown (提示 by default).
    virtual void showRefusal(const CResult &refusal);

    // The grid's columns from the report's dictionary rows (表头=0): captions from a blank row of
    // them, widths, formats and visibility from the rows, which also name the 合计 columns.
    // False (shown) when the dictionary has no usable rows.
    bool layOutFromDictionary();

    // ---- helpers for the band ----
    QDateEdit *addDate(QHBoxLayout *band, const QString &caption, int controlId);
    QCheckBox *addCheck(QHBoxLayout *band, const QString &text, int controlId, bool checked = false);
    QComboBox *addCombo(QHBoxLayout *band, const QString &caption, int controlId, const QStringList &items);
    QLabel *addStatic(QHBoxLayout *band, const QString &text, int controlId);
    static void paintStatic(QLabel *label, const QColor &colour);
    // The control of the band by its id; null for none.
    QWidget *control(int controlId) const { return m_controls.value(controlId); }

    CDatabase &db() const;

    void resizeEvent(QResizeEvent *event) override;

private:
    // One row of typed blanks under the report's grid captions; throws CDbError without rows.
    QString blankRowSelect() const;
    void buildToolBar();
    QAction *addCommand(Command command, const QString &text, int icon);
    // Caption rows, rows and totals of the statement; false (grid emptied) when it failed.
    bool fill(const CSqlStatement &statement);
    // Columns made from a statement: those of quantities and amounts take numbers.
    void numberColumns();
    void emptyGrid();
    // Empty as a refresh that found nothing leaves it: no line, no totals.
    void clearGrid();
    void colourHeader();
    void layOut();
    void registerControl(QWidget *widget, int controlId);

    Options m_options;
    CMyBCGPToolBar *m_toolBar = nullptr;
    QHash<int, QAction *> m_actions;
    QWidget *m_band = nullptr;
    QLabel *m_filterCaption = nullptr;
    QLineEdit *m_filterEdit = nullptr;
    CGridForm *m_grid = nullptr;
    QHash<int, QWidget *> m_controls;
    QStringList m_conditionStore;
    CSqlStatement m_condition;
    CSqlStatement m_reportStatement;
    // what the last good refresh computed from
    QString m_shownFilter;
    CSqlStatement m_shownCondition;
    QList<QPair<QString, QString>> m_shownParameters;
    CBandState m_shownBand;
};
