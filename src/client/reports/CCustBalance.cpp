#include "CCustBalance.h"

#include "CChooseSupply.h"
#include "CDatabase.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kConfirm = QStringLiteral("用户确认");
const QString kRunError = QStringLiteral("运行错误");
const QString kAskDelete = QStringLiteral("确定要删除吗?");
const QString kSaved = QStringLiteral("保存成功!");
const QString kNoBook = QStringLiteral("没有打开的账套!");
constexpr int kFirstRow = 1;
// the picker lists customers only, as base_cust does
const QString kCustomers = QStringLiteral(" and zwdwzd_xzbh in ('02','03')");
} // namespace

CCustBalance::CCustBalance(QWidget *parent)
    : QDialog(parent)
{
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        m_db = app->m_pConnection.get();
    }
    setWindowTitle(QStringLiteral("客户期初余额表"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    m_title = new QLabel(QStringLiteral("客户期初余额表"), this);
    m_title->setObjectName(QStringLiteral("title"));
    QFont font = m_title->font();
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("楷体"), font.family()});
    font.setPixelSize(19);
    font.setWeight(QFont::Black);
    m_title->setFont(font);
    m_title->setAlignment(Qt::AlignCenter);

    m_grid = new CGridForm(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    CGridModel *model = m_grid->gridModel();
    model->setCols(3);
    model->setFixedRows(1);
    model->setFixedCols(0);
    model->setRows(kFirstRow);
    model->setText(0, ColNid, QStringLiteral("编号"));
    model->setText(0, ColCustomer, QStringLiteral("客户名称"));
    model->setText(0, ColBalance, QStringLiteral("期初余额"));
    model->setColWidth(ColNid, 900);
    model->setColWidth(ColCustomer, 4200);
    model->setColWidth(ColBalance, 1800);
    model->setColDataType(ColBalance, CGridModel::TypeDecimal);
    model->setColAlignment(ColBalance, 7);
    model->setEditable(true);
    model->setColReadOnly(ColNid, true);

    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setDefault(true);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_addRow = new QPushButton(QStringLiteral("增行"), this);
    m_deleteRow = new QPushButton(QStringLiteral("删行"), this);
    for (QPushButton *b : {m_save, m_close, m_addRow, m_deleteRow}) {
        b->setMinimumWidth(88);
    }

    // the grid keeps 8 pixels on the left and 10 below; the buttons a column of their own on the right
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 12, 10);
    layout->setSpacing(16);
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addSpacing(20);
    left->addWidget(m_title);
    left->addSpacing(20);
    left->addWidget(m_grid, 1);
    layout->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addSpacing(72);
    for (QPushButton *b : {m_save, m_close}) {
        right->addWidget(b);
    }
    right->addSpacing(24);
    for (QPushButton *b : {m_addRow, m_deleteRow}) {
        right->addWidget(b);
    }
    right->addStretch(1);
    layout->addLayout(right);
    resize(760, 520);

    connect(m_save, &QPushButton::clicked, this, &CCustBalance::OnOK);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addRow, &QPushButton::clicked, this, &CCustBalance::OnAddRow);
    connect(m_deleteRow, &QPushButton::clicked, this, &CCustBalance::OnDeleteRow);
    connect(m_grid, &CVSFlexGrid::beforeEdit, this, [this](int, int col, bool &) {
        m_grid->setComboList(col == ColCustomer ? QStringLiteral("...") : QString());
    });
    connect(m_grid, &CVSFlexGrid::cellButtonClicked, this, &CCustBalance::OnCellButtonClick);
    // a click on a customer shows its "..." at once
    connect(m_grid, &CVSFlexGrid::cellClicked, this, [this](int row, int col) {
        if (row >= kFirstRow && col == ColCustomer) {
            m_grid->editCell();
        }
    });
}

int CCustBalance::Run()
{
    OnInitDialog();
    return CPrompts::instance().exec(this);
}

bool CCustBalance::OnInitDialog()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    if (!m_db) {
        CPrompts::instance().warning(kNoBook, kRunError);
        return false;
    }
    const CResultOf<QList<CCustBalanceService::Row>> loaded = CCustBalanceService(*m_db).load();
    if (!loaded.ok) {
        showResult(loaded);
        return false;
    }
    m_grid->gridModel()->setRows(kFirstRow);
    showRows(loaded.value);
    return true;
}

void CCustBalance::OnAddRow()
{
    CGridModel *model = m_grid->gridModel();
    m_grid->finishEditing(false);
    model->setRows(model->rows() + 1);
    model->setRow(model->rows() - 1);
    model->setCol(ColCustomer);
    m_grid->setCurrentIndex(model->index(model->rows() - 1, ColCustomer));
}

void CCustBalance::OnDeleteRow()
{
    CGridModel *model = m_grid->gridModel();
    const int row = model->row();
    if (row < kFirstRow || row >= model->rows() || !m_db) {
        return;
    }
    if (!CPrompts::instance().question(kAskDelete, kConfirm)) {
        return;
    }
    m_grid->finishEditing(true);
    const CResult r = CCustBalanceService(*m_db).remove(model->text(row, ColNid).toLongLong());
    if (!r.ok) {
        showResult(r);
        return;
    }
    model->removeItem(row);
}

void CCustBalance::OnCellButtonClick(int row, int col)
{
    Q_UNUSED(col);
    CGridModel *model = m_grid->gridModel();
    if (row < kFirstRow || row >= model->rows()) {
        return;
    }
    m_grid->finishEditing(true);
    CChooseSupply picker(this);
    picker.m_strFilter = kCustomers;
    if (picker.Run() == QDialog::Accepted) {
        model->setText(model->row(), ColCustomer, picker.m_strPartnerName);
    }
}

void CCustBalance::OnOK()
{
    if (!m_db) {
        return;
    }
    m_grid->finishEditing(false);
    QList<CCustBalanceService::Row> rows = gridRows();
    int failedRow = -1;
    const CResult r = CCustBalanceService(*m_db).save(rows, &failedRow);
    // the rows saved before a refusal keep their keys, so a second save updates them
    showRows(rows);
    if (!r.ok) {
        if (failedRow >= 0) {
            CGridModel *model = m_grid->gridModel();
            m_grid->setCurrentIndex(model->index(kFirstRow + failedRow, ColCustomer));
        }
        showResult(r);
        return;
    }
    CPrompts::instance().information(kSaved);
}

void CCustBalance::accept()
{
    OnOK();
}

QList<CCustBalanceService::Row> CCustBalance::gridRows() const
{
    const CGridModel *model = m_grid->gridModel();
    QList<CCustBalanceService::Row> rows;
    for (int r = kFirstRow; r < model->rows(); ++r) {
        rows.append({model->text(r, ColNid).toLongLong(), model->text(r, ColCustomer), model->text(r, ColBalance)});
    }
    return rows;
}

void CCustBalance::showRows(const QList<CCustBalanceService::Row> &rows)
{
    CGridModel *model = m_grid->gridModel();
    if (model->rows() < kFirstRow + int(rows.size())) {
        model->setRows(kFirstRow + int(rows.size()));
    }
    for (int i = 0; i < rows.size(); ++i) {
        const CCustBalanceService::Row &row = rows.at(i);
        model->setText(kFirstRow + i, ColNid, row.nid == 0 ? QString() : QString::number(row.nid));
        model->setText(kFirstRow + i, ColCustomer, row.customer);
        model->setText(kFirstRow + i, ColBalance, row.balance);
    }
}

void CCustBalance::showResult(const CResult &r)
{
    if (r.failure) {
        CPrompts::instance().warning(r.message, kRunError);
    } else {
        CPrompts::instance().warning(r.message);
    }
}
