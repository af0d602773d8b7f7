#include "CBaseItemtype.h"

#include "CCategoryService.h"
#include "CPrompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleError = QStringLiteral("运行错误");
const QString kTemplateCaption = QStringLiteral("仓库资料维护");
} // namespace

CBaseItemtype::CBaseItemtype(QWidget *parent)
    : CCodeNameDialog(parent, QStringLiteral("编号："), QStringLiteral("名称："))
{
    setWindowTitle(kTemplateCaption);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CBaseItemtype::OnSave);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

CBaseItemtype::~CBaseItemtype() = default;

int CBaseItemtype::Run()
{
    m_code->clear();
    m_name->clear();
    m_code->setEnabled(adding());
    if (adding()) {
        setWindowTitle(m_strKind + QStringLiteral("新增"));
    } else {
        m_code->setText(m_strCode);
        setWindowTitle(kTemplateCaption);
        if (m_db) {
            const CResultOf<CCategoryService::Entry> entry = CCategoryService(*m_db).load(m_strTable, m_strCode);
            if (!entry.ok) {
                CPrompts::instance().error(entry.message, entry.failure ? kTitleError : kTitlePrompt);
            } else if (entry.value.found) {
                m_name->setText(entry.value.name);
                setWindowTitle(m_strKind + QStringLiteral("修改"));
            }
        }
    }
    return CPrompts::instance().exec(this);
}

bool CBaseItemtype::OnSave()
{
    if (!m_db) {
        CPrompts::instance().error(QStringLiteral("没有打开的账套"), kTitleError);
        return false;
    }
    CCategoryService service(*m_db);
    const CResult result = adding() ? service.add(m_strTable, m_code->text(), m_name->text())
                                    : service.rename(m_strTable, m_code->text(), m_name->text());
    if (!result.ok) {
        if (result.failure) {
            CPrompts::instance().error(result.message, kTitleError);
        } else {
            CPrompts::instance().information(result.message, kTitlePrompt);
        }
        QLineEdit *culprit = result.field == QLatin1String("name") || !adding() ? m_name : m_code;
        culprit->setFocus();
        return false;
    }
    accept();
    return true;
}
