#include "CPrintDesign.h"

#include "CPrompts.h"
#include "CReportDesigner.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
const char *const kCaption = "打印设计";
const char *const kRunError = "运行错误";
const char *const kConfirm = "用户确认";
const char *const kAskSave = "保存当前修改吗?";
const char *const kNoRow = "找不到报表 %1 的打印模板记录,无法设计";
const char *const kDamaged = "打印模板 %1 无法读取:%2\n"
                             "将以空白报表开始设计,保存之前原模板保持不变。";
const char *const kNoStatement = "没有明细数据库查询,无法生成字段";
const char *const kNoFields = "明细数据库查询没有返回字段";

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

CReportDocument::FieldType typeOf(CPrintData::Kind kind)
{
    switch (kind) {
    case CPrintData::Kind::Number:
        return CReportDocument::FieldType::Number;
    case CPrintData::Kind::YesNo:
        return CReportDocument::FieldType::Bool;
    case CPrintData::Kind::Text:
        break;
    }
    return CReportDocument::FieldType::Text;
}
} // namespace

CPrintDesign::CPrintDesign(CDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_service(db)
{
    setWindowTitle(tr8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    m_designer = new CReportDesigner(this);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("保存"), this, [this]() { save(); });
    file->addSeparator();
    file->addAction(QStringLiteral("退出"), this, [this]() { close(); });
    QMenu *edit = menuBar->addMenu(QStringLiteral("编辑"));
    QMenu *report = menuBar->addMenu(QStringLiteral("报表"));
    const struct
    {
        QMenu *menu;
        const char *text;
        int action;
    } items[] = {
        {edit, "根据查询生成字段(&F)", CReportDesigner::FieldsFromQuery},
        {edit, "根据字段生成列(&G)", CReportDesigner::ColumnsFromFields},
        {report, "页面设置(&P)", CReportDesigner::PageSetup},
        {report, "参数集合(&V)", CReportDesigner::ParameterNames},
        {report, "标题列布局", CReportDesigner::ColumnLayout},
        {report, "参数数据库查询(&R)", CReportDesigner::ParameterStatement},
        {report, "明细数据库查询(&Q)", CReportDesigner::ShowDataStatement},
    };
    for (const auto &item : items) {
        if (item.action == CReportDesigner::ParameterStatement) {
            report->addSeparator();
        }
        const int action = item.action;
        item.menu->addAction(tr8(item.text), this, [this, action]() { runAction(action); });
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_designer);
}

bool CPrintDesign::start()
{
    if (m_slot == CPrintService::Slot::None) {
        QDialog::reject();
        return false;
    }
    const CResultOf<CPrintService::TemplateRead> read = m_service.readTemplate(m_reportName, m_slot);
    if (!read.ok) {
        CPrompts::instance().error(read.message, tr8(kRunError));
        QDialog::reject();
        return false;
    }
    if (!read.value.rowExists) {
        CPrompts::instance().warning(tr8(kNoRow).arg(m_reportName), QStringLiteral("提示"));
        QDialog::reject();
        return false;
    }
    CReportDocument document;
    if (!read.value.bytes.isEmpty()) {
        const CResultOf<CReportDocument> loaded = CReportDocument::load(read.value.bytes);
        if (loaded.ok) {
            document = loaded.value;
        } else {
            CPrompts::instance().warning(tr8(kDamaged).arg(m_reportName, loaded.message), QStringLiteral("提示"));
        }
    }
    if (document.name.isEmpty()) {
        document.name = m_reportName;
    }
    document.grid.present = true;
    m_designer->setParameterNames(m_parameterNames);
    m_designer->setDataStatementText(m_statement.sql);
    m_designer->setDocument(document);
    setWindowState(windowState() | Qt::WindowMaximized);
    m_started = true;
    return true;
}

int CPrintDesign::exec()
{
    if (!m_started && !start()) {
        return result();
    }
    return QDialog::exec();
}

bool CPrintDesign::isModified() const
{
    return m_designer->isModified();
}

bool CPrintDesign::save()
{
    const CResult saved = m_service.saveTemplate(m_reportName, m_slot, m_designer->document().save());
    if (!saved.ok) {
        CPrompts::instance().error(saved.message, tr8(kRunError));
        return false;
    }
    m_designer->setClean();
    return true;
}

bool CPrintDesign::runAction(int action)
{
    if (action == CReportDesigner::FieldsFromQuery) {
        if (m_statement.isEmpty()) {
            CPrompts::instance().information(tr8(kNoStatement), QStringLiteral("提示"));
            return false;
        }
        const CResultOf<CPrintData> fields = m_service.fieldsOf(m_statement);
        if (!fields.ok) {
            CPrompts::instance().error(fields.message, tr8(kRunError));
            return false;
        }
        QList<CReportDocument::Field> list;
        for (int i = 0; i < fields.value.columns.size(); ++i) {
            list << CReportDocument::Field{fields.value.columns.at(i), typeOf(fields.value.kinds.value(i))};
        }
        if (list.isEmpty()) {
            CPrompts::instance().information(tr8(kNoFields), QStringLiteral("提示"));
            return false;
        }
        m_designer->setFieldList(list);
    }
    return m_designer->executeAction(action);
}

bool CPrintDesign::mayClose()
{
    if (!isModified()) {
        return true;
    }
    if (!CPrompts::instance().question(tr8(kAskSave), tr8(kConfirm))) {
        return true;
    }
    // a failed save keeps the dialog and the design
    return save();
}

void CPrintDesign::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::reject();
    event->accept();
    m_closing = false;
}

void CPrintDesign::reject()
{
    // Escape goes the way of the close button
    if (mayClose()) {
        QDialog::reject();
    }
}
