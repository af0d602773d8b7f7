#include "CPlainBillForm.h"

#include "CColumnDef.h"
#include "CControlBinding.h"
#include "CGridColumns.h"
#include "CGridFill.h"

CPlainBillForm::CPlainBillForm(CDatabase &db, const QString &formName, const CBillService::Context &context, int lines)
    : m_db(db)
    , m_service(db, context)
{
    const CResult set = m_service.setup(formName);
    if (!set.ok) {
        m_problem = set.message.isEmpty() ? QStringLiteral("the book has no complete dictionary for %1").arg(formName)
                                          : set.message;
        return;
    }
    for (const CColumnDef &row : m_service.type().headRows) {
        auto control = std::make_unique<QObject>();
        if (row.type == CColumnDef::Type::Check) {
            control->setProperty("checked", false);
        } else {
            control->setProperty("text", QString());
        }
        m_fields.insert(row.field, control.get());
        m_captions.insert(row.caption, control.get());
        m_controls.push_back(std::move(control));
    }
    if (!CGridFill(db).FillGridHeader(m_service.columnsQuery(), &m_grid, 1, false, true, 0)) {
        m_problem = QStringLiteral("the line columns of %1 cannot be made").arg(formName);
        return;
    }
    m_grid.setRows(1 + lines);
    CGridColumns::AddTotalsRow(m_service.type().lineRows, &m_grid);
}

int CPlainBillForm::lineEnd() const
{
    return m_grid.totalsRow() >= 0 ? m_grid.totalsRow() : m_grid.rows();
}

void CPlainBillForm::removeLine(int line)
{
    const int key = m_grid.findCol(QStringLiteral("fid"));
    const QString stored = key >= 0 ? m_grid.text(line, key).trimmed() : QString();
    if (!stored.isEmpty()) {
        m_removedLines << stored.toInt();
    }
    m_grid.removeItem(line);
}

void CPlainBillForm::clearLines()
{
    m_removedLines.clear();
    for (int r = 1; r < lineEnd(); ++r) {
        for (int c = 1; c < m_grid.cols(); ++c) {
            m_grid.setText(r, c, QString());
        }
    }
}

void CPlainBillForm::startNew(const QHash<QString, QString> &header)
{
    for (QObject *c : std::as_const(m_captions)) {
        if (c->property("checked").isValid()) {
            c->setProperty("checked", false);
        } else {
            c->setProperty("text", QString());
        }
    }
    QHash<QString, QString> values = header;
    values.insert(QStringLiteral("单据类型"), m_service.type().formName);
    values.insert(QStringLiteral("制单"), m_service.context().userName);
    values.insert(QStringLiteral("单据号"), m_service.proposeNumber().value);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        setHeader(it.key(), it.value());
    }
    clearLines();
}

void CPlainBillForm::setLine(int line, const QHash<QString, QString> &cells)
{
    while (line >= lineEnd()) {
        CGridColumns::InsertRowBeforeLast(&m_grid);
    }
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const int c = m_grid.findCol(it.key());
        if (c >= 0) {
            m_grid.setText(line, c, it.value());
        }
    }
}

QString CPlainBillForm::header(const QString &caption) const
{
    const QObject *c = m_captions.value(caption);
    return c ? c->property("text").toString() : QString();
}

void CPlainBillForm::setHeader(const QString &caption, const QString &text)
{
    if (QObject *c = m_captions.value(caption)) {
        c->setProperty("text", text);
    }
}

void CPlainBillForm::setChecked(const QString &caption, bool checked)
{
    if (QObject *c = m_captions.value(caption)) {
        c->setProperty("checked", checked);
    }
}

bool CPlainBillForm::load(int serial)
{
    clearLines();
    if (!CControlBinding::LoadRecordToControls(m_db, m_service.headerQuery(), {serial}, m_fields,
                                               m_service.type().headRows)) {
        return false;
    }
    m_grid.setRow(1);
    return CGridFill(m_db).FillGrid(m_service.linesQuery(), &m_grid, 1, CGridFill::InsertAboveTotals, false, false,
                                    {serial});
}

int CPlainBillForm::saveNewAndAudit(bool audit, const QString &what)
{
    const auto saved = saveNew();
    if (!saved.ok) {
        qWarning("saving %s: %s", qPrintable(what), qPrintable(saved.message));
        return 0;
    }
    if (audit) {
        if (const CResult a = m_service.audit(saved.value.serial); !a.ok) {
            qWarning("auditing %s: %s", qPrintable(what), qPrintable(a.message));
            return 0;
        }
    }
    return saved.value.serial;
}
