#include "CMasterItemSheet.h"

#include "CColumnDictionary.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CFormControls.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CMasterItemService.h"
#include "CMyBCGPToolBar.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"
#include "TabSheet.h"

#include <QAction>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

namespace {
const QString kTitlePrompt = QStringLiteral("提示");
const QString kTitleError = QStringLiteral("运行错误");
} // namespace

CMasterItemSheet::CMasterItemSheet(CGridForm *grid, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_pGrid(grid)
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        m_db = app->m_pConnection.get();
    }
    setWindowTitle(caption);
    m_toolBar = new CMyBCGPToolBar(this);
    QStyle *s = style();
    const auto add = [&](Command id, const QString &text, QStyle::StandardPixmap icon, std::function<void()> run) {
        QAction *a = m_toolBar->addAction(s->standardIcon(icon), text);
        a->setData(int(id));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    };
    add(New, QStringLiteral("新增"), QStyle::SP_FileDialogNewFolder, [this] { OnNew(); });
    add(Save, QStringLiteral("保存"), QStyle::SP_DialogSaveButton, [this] { OnSave(); });
    add(Cancel, QStringLiteral("取消"), QStyle::SP_DialogCancelButton, [this] { OnCancel(); });
    add(Previous, QStringLiteral("前单"), QStyle::SP_ArrowBack, [this] { OnPrevious(); });
    add(Next, QStringLiteral("后单"), QStyle::SP_ArrowForward, [this] { OnNext(); });
    add(Exit, QStringLiteral("退出"), QStyle::SP_DialogCloseButton, [this] { reject(); });
    m_tabs = new TabSheet(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tabs, 1);
}

CMasterItemSheet::~CMasterItemSheet() = default;

void CMasterItemSheet::setDatabase(CDatabase *db)
{
    m_db = db;
    m_service.reset();
}

CDataEdit *CMasterItemSheet::newEdit(QWidget *page, int controlId)
{
    auto *edit = new CDataEdit(page);
    edit->setProperty(CControlValue::kControlIdProperty, controlId);
    return edit;
}

void CMasterItemSheet::addPage(QWidget *page, int templateId)
{
    m_page = page;
    m_tabs->AddPage(QStringLiteral("基本信息"), page, templateId);
    m_tabs->Show();
    CControlBinding::MapControlsToFields(page, m_fields);
}

QAction *CMasterItemSheet::action(Command command) const
{
    for (QAction *a : m_toolBar->actions()) {
        if (a->data().toInt() == int(command)) {
            return a;
        }
    }
    return nullptr;
}

QWidget *CMasterItemSheet::control(int controlId) const
{
    if (!m_page) {
        return nullptr;
    }
    for (QWidget *w : m_page->findChildren<QWidget *>()) {
        if (CControlValue::controlId(w) == controlId) {
            return w;
        }
    }
    return nullptr;
}

QObject *CMasterItemSheet::fieldControl(const QString &field) const
{
    return CControlBinding::controlOf(m_fields, field);
}

CMasterItemService &CMasterItemSheet::service()
{
    if (!m_service) {
        m_service = makeService(*m_db);
    }
    return *m_service;
}

qint64 CMasterItemSheet::key()
{
    QObject *c = fieldControl(service().names().idColumn);
    return c ? CControlValue::text(c).trimmed().toLongLong() : 0;
}

CStatementBuilder::Decimals CMasterItemSheet::bookDecimals()
{
    CStatementBuilder::Decimals d;
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        d = {app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals};
    }
    return d;
}

void CMasterItemSheet::setKey(const QString &id)
{
    CControlValue::setText(fieldControl(service().names().idColumn), id);
    m_strId = id;
}

void CMasterItemSheet::showResult(const CResult &result)
{
    if (result.ok) {
        return;
    }
    if (result.failure) {
        CPrompts::instance().error(result.message, kTitleError);
    } else if (refusalsWarn()) {
        CPrompts::instance().warning(result.message, kTitlePrompt);
    } else {
        CPrompts::instance().information(result.message, kTitlePrompt);
    }
}

int CMasterItemSheet::exec()
{
    ensureOpened();
    return QDialog::exec();
}

void CMasterItemSheet::ensureOpened()
{
    if (!m_opened) {
        OnInitDialog();
    }
}

bool CMasterItemSheet::OnInitDialog()
{
    m_opened = true;
    m_openedOk = false;
    if (!m_db) {
        CPrompts::instance().error(QStringLiteral("没有打开的账套"), kTitleError);
        return false;
    }
    try {
        m_rows = CColumnDictionary::shared().columns(*m_db, service().names().form);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), kTitleError);
        updateActions();
        return false;
    }
    CFormControls::InitFormControls(m_page, service().names().form, m_rows);
    m_openedOk = true;
    if (isNewMode()) {
        GenerateNextCode();
    } else {
        setKey(m_strId);
        LoadRecord();
    }
    updateActions();
    return true;
}

void CMasterItemSheet::updateActions()
{
    action(New)->setEnabled(m_openedOk && !isNewMode());
    action(Save)->setEnabled(m_openedOk);
    action(Cancel)->setEnabled(m_openedOk && isNewMode());
    action(Previous)->setEnabled(m_openedOk);
    action(Next)->setEnabled(m_openedOk);
}

void CMasterItemSheet::setUsed(bool used)
{
    for (int id : lockedControls()) {
        if (QWidget *w = control(id)) {
            w->setEnabled(!used);
        }
    }
}

void CMasterItemSheet::GenerateNextCode()
{
    ensureOpened();
    const CMasterItemService::Names &names = service().names();
    CControlValue::setText(fieldControl(names.categoryColumn), m_strCategoryName);
    const CResultOf<QString> next = service().nextCode(m_strCategoryName);
    if (!next.ok) {
        showResult(next);
        return;
    }
    if (next.value.isEmpty()) {
        return;
    }
    CControlValue::setText(fieldControl(names.codeColumn), next.value);
    if (auto *name = qobject_cast<QWidget *>(fieldControl(names.nameColumn))) {
        name->setFocus();
    }
}

bool CMasterItemSheet::LoadRecord()
{
    ensureOpened();
    const qint64 id = key();
    if (id <= 0) {
        return false;
    }
    const CResultOf<CMasterItem> item = service().load(id);
    if (!item.ok) {
        showResult(item);
        return false;
    }
    for (auto it = item.value.fields.cbegin(); it != item.value.fields.cend(); ++it) {
        CControlValue::setText(fieldControl(it.key()), it.value());
    }
    setUsed(item.value.used);
    afterLoad(item.value);
    if (isNewMode()) {
        CControlValue::setText(fieldControl(service().names().categoryColumn), m_strCategoryName);
    }
    m_strMode = QStringLiteral("2");
    updateActions();
    return true;
}

void CMasterItemSheet::OnNew()
{
    ensureOpened();
    if (!m_openedOk) {
        return;
    }
    QDate bookDate = QDate::currentDate();
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        bookDate = app->m_dtBookDate.date();
    }
    CControlBinding::ResetControlsByMetadata(m_rows, m_fields, nullptr, bookDate);
    setKey(QString());
    setUsed(false);
    m_strMode = QStringLiteral("1");
    afterNew();
    GenerateNextCode();
    updateActions();
}

bool CMasterItemSheet::OnSave()
{
    ensureOpened();
    if (!m_openedOk) {
        return false;
    }
    const bool isNew = isNewMode();
    if (!isNew && m_strMode.trimmed() != QLatin1String("2")) {
        m_strMode = QStringLiteral("2");
        updateActions();
        return false;
    }
    CMasterItemSave request;
    request.isNew = isNew;
    request.id = isNew ? 0 : key();
    request.controls = m_fields;
    if (!isNew && request.id <= 0) {
        return false;
    }
    addToSave(request);
    const CResultOf<qint64> saved = service().save(request);
    if (!saved.ok) {
        showResult(saved);
        return false;
    }
    afterSave();
    putIntoGrid(saved.value, isNew);
    setKey(QString::number(saved.value));
    LoadRecord();
    m_strMode = QStringLiteral("2");
    updateActions();
    return true;
}

void CMasterItemSheet::putIntoGrid(qint64 id, bool append)
{
    CGridModel *model = m_pGrid ? m_pGrid->gridModel() : nullptr;
    if (!model) {
        return;
    }
    int row = -1;
    if (!append) {
        // the row of the saved item, which the walk left current
        const int col = CControlBinding::captionColumn(model, service().names().idCaption);
        if (col >= 0) {
            row = model->text(model->row(), col).trimmed() == QString::number(id)
                ? model->row()
                : model->findRow(QString::number(id), model->fixedRows(), col, true, true);
        }
        if (row < model->fixedRows()) {
            return;
        }
        model->setRow(row);
    }
    const CSqlStatement s = service().rowStatement(id);
    CGridFill(*m_db).FillGrid(s.sql, model, 1, append ? CGridFill::Append : CGridFill::Overwrite, false, false,
                              s.values);
    if (append) {
        // the new item becomes the current row, so that its next save rewrites it
        model->setRow(model->rows() - 1);
    }
}

void CMasterItemSheet::OnCancel()
{
    ensureOpened();
    CGridModel *model = m_pGrid ? m_pGrid->gridModel() : nullptr;
    if (!model || model->row() < model->fixedRows()) {
        return;
    }
    moveTo(model->row());
}

void CMasterItemSheet::moveTo(int row)
{
    CGridModel *model = m_pGrid->gridModel();
    model->setRow(row);
    const int col = CControlBinding::captionColumn(model, service().names().idCaption);
    if (col < 0) {
        return;
    }
    const QString id = model->text(row, col).trimmed();
    if (id.isEmpty()) {
        return;
    }
    setKey(id);
    LoadRecord();
}

void CMasterItemSheet::OnPrevious()
{
    ensureOpened();
    CGridModel *model = m_pGrid ? m_pGrid->gridModel() : nullptr;
    if (!model) {
        return;
    }
    const int row = CMasterItemService::walk(model, model->row(), -1, skipsDisabled());
    if (row != model->row()) {
        moveTo(row);
    }
}

void CMasterItemSheet::OnNext()
{
    ensureOpened();
    CGridModel *model = m_pGrid ? m_pGrid->gridModel() : nullptr;
    if (!model) {
        return;
    }
    const int row = CMasterItemService::walk(model, model->row(), 1, skipsDisabled());
    if (row != model->row()) {
        moveTo(row);
    }
}
