#include "CBaseItemMod.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridModel.h"
#include "CPrompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
} // namespace

CBaseItemMod::CBaseItemMod(QWidget *parent)
    : CCodeNameDialog(parent, QStringLiteral("编号："), QStringLiteral("名称："))
{
    connect(m_ok, &QPushButton::clicked, this, &CBaseItemMod::OnSave);
    // closing saves nothing, yet the list picker goes on as after a save
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

CBaseItemMod::~CBaseItemMod() = default;

int CBaseItemMod::Run()
{
    const bool adding = m_strMode == QLatin1String("1");
    setWindowTitle(m_definition.name + (adding ? QStringLiteral("-新增") : QStringLiteral("-修改")));
    m_code->setEnabled(adding);
    if (!adding) {
        m_code->setText(m_strOldCode);
        if (m_pGrid) {
            const int nameCol = m_pGrid->findCol(QStringLiteral("名称"));
            m_name->setText(m_pGrid->text(m_pGrid->row(), nameCol));
        }
    }
    return CPrompts::instance().exec(this);
}

bool CBaseItemMod::OnSave()
{
    const QString code = m_code->text().trimmed();
    const QString name = m_name->text().trimmed();
    if (code.isEmpty() || name.isEmpty()) {
        CPrompts::instance().information(QStringLiteral("编号或名称不能为空"), kTitlePrompt);
        return false;
    }
    if (!m_db) {
        return false;
    }
    const bool adding = m_strMode == QLatin1String("1");
    try {
        if ((adding || code != m_strOldCode) && CLookupPickService::codeExists(*m_db, m_definition, code)) {
            CPrompts::instance().information(QStringLiteral("编号不能重复!"), kTitlePrompt);
            return false;
        }
        if (adding) {
            CLookupPickService::insertItem(*m_db, m_definition, code, name);
        } else {
            CLookupPickService::updateItem(*m_db, m_definition, m_strOldCode, code, name);
        }
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        return false;
    }
    if (m_pGrid) {
        int row = m_pGrid->row();
        if (adding) {
            row = m_pGrid->rows();
            m_pGrid->setRows(row + 1);
        }
        m_pGrid->setText(row, m_pGrid->findCol(QStringLiteral("编号")), code);
        m_pGrid->setText(row, m_pGrid->findCol(QStringLiteral("名称")), name);
    }
    accept();
    return true;
}
