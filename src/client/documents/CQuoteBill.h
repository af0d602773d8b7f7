#pragma once

#include "CBillFindDialog.h"
#include "CColumnDef.h"
#include "CQVSoftApp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CGridModel;

// The picker that writes source lines straight into a calling form: the candidate lines of the
// source type's query source (<S>查询), at most 200, for a reference (CZ, 参照单据) or a reversal
// (CX, 冲销单据), narrowed by the filter dialog. Each ticked line goes, on 确定引用, into its own
// line of the target grid by caption; values the grid has no column for go into the form's header
// controls through the header definitions (单据来源 thus reaches <H>_DJLY). The caller sets the
// inputs, calls OnInitDialog and runs the dialog (or uses quote()). No pointer is owned.
class CQuoteBill : public CBillFindDialog
{
    Q_OBJECT
public:
    explicit CQuoteBill(QWidget *parent = nullptr);

    // The money form's reversal and other callers: sets the inputs, opens and runs the dialog
    // through CPrompts. The dialog's result.
    struct Target
    {
        QString type;                                      // may be empty
        QList<CColumnDef> headerDefs;                      // the form's header rows (表头=1)
        CGridModel *grid = nullptr;                        // the form's document grid
        QWidget *view = nullptr;                           // the form, as parent
        const QHash<QString, QObject *> *fields = nullptr; // field name -> bound control
        QString mode;                                      // "1" for a new document
        QString keyCaption = QStringLiteral("物料编号");   // the grid column a line exists by
    };
    static int quote(const QString &operation, const QString &sourceType, const QString &condition,
                     const Target &target);

    void OnInitDialog(); // caption and first load, after the inputs are set
    bool LoadCandidates() override;
    void OnConfirm() override;
    // Writes candidate line row into the first free target line after afterRow. The row written;
    // afterRow when the line gave nothing; -1 when nothing more can be added (shown).
    int AddSourceLine(int row, int afterRow = 0);

    QString queryName() const { return m_strSourceType + QStringLiteral("查询"); }

    QString m_strSourceType;
    QString m_strTargetType;
    QString m_strCondition; // program text, " and ..." or empty; never a user's value unquoted
    QList<CColumnDef> m_pColumnDefs;
    CGridModel *m_pTargetGrid = nullptr;
    QWidget *m_pTargetView = nullptr;
    const QHash<QString, QObject *> *m_pFieldMap = nullptr;
    QString m_strTargetMode;
    QString m_strOperation;                               // "CZ" or "CX"
    QString m_strKeyCaption = QStringLiteral("物料编号"); // the target grid's line key

protected:
    QString filterTable() const override { return queryName(); }
    bool canTick() const override; // a reference or a reversal only

private:
    bool isReversal() const { return m_strOperation == QLatin1String("CX"); }
    QObject *fieldControl(const QString &field) const;
    void clearTargetLines();
    // The line to carry for candidate row, in carry order; nothing after an error (shown).
    std::optional<CQVSoftApp::ReferenceLine> sourceLine(int row);

    QStringList m_captions;
};
