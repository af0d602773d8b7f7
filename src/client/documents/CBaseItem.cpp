#include "CBaseItem.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CLookupPickService.h"
#include "CPickerView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int kNameWidth = 2000; // twips
} // namespace

CBaseItem::CBaseItem(QWidget *parent)
    : QDialog(parent)
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        m_db = app->m_pConnection.get();
    }
    setWindowTitle(QStringLiteral("基础项"));
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_select = m_toolbar->addAction(QStringLiteral("选择"));
    m_grid = CPickerView::MakeList(this);
    CPickerView::ChooseOnEnter(m_grid, [this] { OnSelect(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_grid, 1);
    resize(CPickerView::DialogSize(font(), QSize(226, 244)));

    connect(m_select, &QAction::triggered, this, &CBaseItem::OnSelect);
    connect(m_grid, &CVSFlexGrid::cellDoubleClicked, this, [this](int row, int) {
        m_grid->gridModel()->setRow(row);
        OnSelect();
    });
}

CBaseItem::~CBaseItem() = default;

int CBaseItem::Run()
{
    if (!LoadList()) {
        return QDialog::Rejected;
    }
    return CPrompts::instance().exec(this);
}

bool CBaseItem::LoadList()
{
    setWindowTitle(m_strLookupName);
    if (!m_db) {
        return false;
    }
    try {
        const CLookupPickService::Definition def = m_strLookupCode.trimmed().isEmpty()
            ? CLookupPickService::definitionByName(*m_db, m_strLookupName)
            : CLookupPickService::definitionByCode(*m_db, m_strLookupCode);
        if (!def.isValid()) {
            return false;
        }
        m_strKeyField = def.keyField;
        m_strNameField = def.nameField;
        m_strTable = def.table;
        m_strFilter = def.filter;
        const CSqlStatement s = CLookupPickService::listStatement(def, m_strCondition);
        CGridModel *model = m_grid->gridModel();
        CGridFill fill(*m_db);
        if (!fill.FillGridHeader(s.sql, model, 0, false, false, 0, s.values) ||
            !fill.FillGrid(s.sql, model, 0, CGridFill::Replace, false, false, s.values)) {
            return false;
        }
        model->setColWidth(1, kNameWidth);
        CPickerView::FitList(m_grid);
        // Enter takes the first line until the user moves
        model->setRow(model->fixedRows());
        return true;
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        return false;
    }
}

bool CBaseItem::OnSelect()
{
    if (!CPickerView::LineAt(m_grid, m_grid->gridModel()->row(), QStringLiteral("编号"), QStringLiteral("名称"),
                             m_strResultCode, m_strResult)) {
        return false;
    }
    accept();
    return true;
}

void CBaseItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnSelect();
        return;
    }
    QDialog::keyPressEvent(event);
}
