#include "CBaseSubTypeMod.h"

#include "CCategoryService.h"
#include "CPrompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleWarning = QStringLiteral("警告");
const QString kTitleError = QStringLiteral("运行错误");
} // namespace

CBaseSubTypeMod::CBaseSubTypeMod(QWidget *parent)
    : CCodeNameDialog(parent, QStringLiteral("下级编号："), QStringLiteral("下级名称："))
{
    setWindowTitle(QStringLiteral("增加下级"));
    m_parent = new QComboBox(this);
    m_parent->setEditable(true);
    m_parent->setEnabled(false);
    m_form->insertRow(0, QStringLiteral("上级类别："), m_parent);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CBaseSubTypeMod::OnSave);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

CBaseSubTypeMod::~CBaseSubTypeMod() = default;

int CBaseSubTypeMod::Run()
{
    m_parent->clear();
    m_parent->addItem(m_strParent.trimmed());
    m_parent->setCurrentText(m_strParent.trimmed());
    m_code->setFocus();
    return CPrompts::instance().exec(this);
}

bool CBaseSubTypeMod::OnSave()
{
    const std::optional<CCategoryService::Kind> kind = CCategoryService::kindFromText(m_strKind);
    if (!m_db || !kind) {
        CPrompts::instance().error(
            m_db ? QStringLiteral("未知的类别: %1").arg(m_strKind) : QStringLiteral("没有打开的账套"), kTitleError);
        return false;
    }
    const CResult result =
        CCategoryService(*m_db).addSub(*kind, m_parent->currentText(), m_code->text(), m_name->text());
    if (!result.ok) {
        if (result.failure) {
            CPrompts::instance().error(result.message, kTitleError);
        } else if (result.message == QStringLiteral("该类中已存在明细,无法新增下级!")) {
            CPrompts::instance().warning(result.message, kTitleWarning);
        } else if (result.message == QStringLiteral("含有非法字符!")) {
            // the code check's own box, as everywhere else a code is typed
            CPrompts::instance().warning(result.message);
        } else {
            CPrompts::instance().information(result.message, kTitlePrompt);
        }
        (result.field == QLatin1String("name") ? m_name : m_code)->setFocus();
        return false;
    }
    accept();
    return true;
}
