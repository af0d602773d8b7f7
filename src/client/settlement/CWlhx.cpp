#include "CWlhx.h"

#include "CControlValue.h"
#include "CDataEdit.h"
#include "CGridColumns.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>

namespace {
const QString kForm = QStringLiteral("往来核销");
const QString kNoColumn = QStringLiteral("不能定位关键字段!操作已取消。");
const QString kNoType = QStringLiteral("请先选择核销类型。");
// the columns the write-off reads in each grid
const char *const kKeyCaptions[] = {"未核销", "本次核销", "流水号", "凭证编号", "业务日期", "单据号"};

} // namespace

CMyFormView *CWlhx::create(const CFormContext &context)
{
    return bookIsOpen() ? new CWlhx(context) : nullptr;
}

CWlhx::CWlhx(const CFormContext &context, QWidget *parent)
    : CWriteOffView(664, context, kForm, parent)
    , m_service(db())
{
    addCommand(Refresh, QStringLiteral("刷新未核销记录"), false);
    addCommand(Confirm, QStringLiteral("确认核销"), true);

    makePartnerEdit(1770);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->setProperty(CControlValue::kControlIdProperty, 1728);
    for (const CWriteOffService::Type &t : CWriteOffService::types()) {
        m_type->addItem(t.name);
    }
    m_type->setCurrentIndex(-1);
    connect(m_type, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        guarded([&] { chooseType(name); });
    });
    m_date = makeDateEdit(1769);

    m_grid1 = makeGrid(QStringLiteral("group1"));
    m_grid2 = makeGrid(QStringLiteral("group2"));
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(makeGroup(QStringLiteral("核销组1"), 1174, m_grid1));
    m_splitter->addWidget(makeGroup(QStringLiteral("核销组2"), 1175, m_grid2));
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("往来户名称"), this));
    fields->addWidget(partnerEdit(), 2);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(QStringLiteral("核销类型"), this));
    fields->addWidget(m_type, 1);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(QStringLiteral("核销日期"), this));
    fields->addWidget(m_date);
    fields->addStretch(1);

    layOut(fields, m_splitter);
}

void CWlhx::chooseType(const QString &name)
{
    const CWriteOffService::Type *type = CWriteOffService::typeNamed(name);
    if (!type) {
        return;
    }
    m_chosen = type;
    // the grids take the forms' columns over the tables, and no rows
    buildColumns(m_grid1, type->form1, m_service.openItems(type->form1, type->table1, QString()), 1, true);
    buildColumns(m_grid2, type->form2, m_service.openItems(type->form2, type->table2, QString()), 1, true);
    CGridColumns::AutoSizeGridColumns(m_grid2->gridModel());
}

void CWlhx::refresh()
{
    if (!m_chosen) {
        CPrompts::instance().information(kNoType, kNotice);
        return;
    }
    QString partner;
    if (!partnerCode([this](const QString &name, QString *code) { return m_service.partnerCode(name, code); },
                     &partner)) {
        return;
    }
    const CWriteOffService::Type &t = *m_chosen;
    if (buildColumns(m_grid1, t.form1, m_service.openItems(t.form1, t.table1, partner), 1, true)) {
        fillRows(m_grid1, m_service.openItems(t.form1, t.table1, partner), 1, true);
    }
    if (buildColumns(m_grid2, t.form2, m_service.openItems(t.form2, t.table2, partner), 1, true)) {
        fillRows(m_grid2, m_service.openItems(t.form2, t.table2, partner), 1, true);
    }
}

bool CWlhx::entriesOf(CGridForm *grid, QList<CWriteOffService::Entry> *entries)
{
    const CGridModel *g = grid->gridModel();
    if (m_chosen) {
        for (const char *caption : kKeyCaptions) {
            if (grid->FindColumn(QString::fromUtf8(caption)) < 0) {
                CPrompts::instance().warning(kNoColumn, kError);
                return false;
            }
        }
    }
    const int serial = grid->FindColumn(QStringLiteral("流水号"));
    const int amount = grid->FindColumn(QStringLiteral("本次核销"));
    if (serial < 0 || amount < 0) {
        return true; // no type: the service names what is missing
    }
    for (int r = firstDataRow(); r <= lastDataRow(grid); ++r) {
        entries->append({r, g->text(r, serial).trimmed().toInt(), g->text(r, amount).trimmed()});
    }
    return true;
}

void CWlhx::confirm()
{
    m_grid1->finishEditing(false);
    m_grid2->finishEditing(false);
    const QString typeName = m_type->currentText();
    QString partner;
    if (CWriteOffService::typeNamed(typeName) &&
        !partnerCode([this](const QString &name, QString *code) { return m_service.partnerCode(name, code); },
                     &partner)) {
        return;
    }
    QList<CWriteOffService::Entry> group1;
    QList<CWriteOffService::Entry> group2;
    if (!entriesOf(m_grid1, &group1) || !entriesOf(m_grid2, &group2)) {
        return;
    }
    const CResult r = CResult::guarded(
        [&] { return m_service.writeOff(typeName, partner, m_date->text(), group1, group2); });
    showResult(r, {m_grid1, m_grid2});
    if (r.ok) {
        refresh();
    }
}
