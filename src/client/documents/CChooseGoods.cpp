#include "CChooseGoods.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"
#include "CPickerView.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kLeadWidth = 300; // twips, the blank first column
const QString kCode = QStringLiteral("物料编号");
const QString kAux = QStringLiteral("辅数");
const QString kQuantity = QStringLiteral("数量");
const QString kActualAux = QStringLiteral("实际辅数");
const QString kActualQuantity = QStringLiteral("实际数量");
} // namespace

CChooseGoods::CChooseGoods(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择物料"));
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("编号、名称或规格型号"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_goods = CPickerView::MakeList(this);
    m_stock = CPickerView::MakeList(this);
    m_stock->setVisible(false);

    m_add = new QPushButton(QStringLiteral("添加到单据"), this);
    m_add->setAutoDefault(false);
    m_add->setVisible(false);
    auto *quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setAutoDefault(false);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("查找"), right));
    searchRow->addWidget(m_search, 1);
    rightLayout->addLayout(searchRow);
    rightLayout->addWidget(m_goods, 1);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch();
    rightLayout->addLayout(addRow);
    // below the tree as well: the stock lines have more columns than the material list
    m_stockBox = new QGroupBox(QStringLiteral("库存信息-双击添加到单据"), this);
    auto *stockLayout = new QVBoxLayout(m_stockBox);
    stockLayout->addWidget(m_stock);
    m_stockBox->setVisible(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_stockBox, 1);
    layout->addLayout(buttons);
    resize(CPickerView::DialogSize(font(), QSize(361, 289)));
    splitter->setSizes({width() / 4, width() - width() / 4});

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { OnCategorySelected(item); });
    connect(m_search, &QLineEdit::textChanged, this, &CChooseGoods::SearchGoods);
    connect(m_goods, &CVSFlexGrid::cellClicked, this, &CChooseGoods::OnGoodsClick);
    connect(m_stock, &CVSFlexGrid::cellDoubleClicked, this, [this](int row, int) { AddToDocument(m_stock, row); });
    connect(m_add, &QPushButton::clicked, this, [this] { AddToDocument(m_stock, m_stock->gridModel()->row()); });
    connect(m_stock, &CVSFlexGrid::keyInEditor, this, [](int, int, int &key) {
        if (key != Qt::Key_Backspace && key != 8 && !QStringLiteral("0123456789.").contains(QChar(key))) {
            key = 0;
        }
    });
    connect(m_stock, &CVSFlexGrid::afterEdit, this, [this](int row, int col) {
        m_stock->gridModel()->setRow(row);
        if (CQVSoftApp *app = CQVSoftApp::instance()) {
            app->ConvertAuxQuantity(kActualQuantity, kActualAux, col, m_stock->gridModel());
        }
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

CChooseGoods::~CChooseGoods() = default;

bool CChooseGoods::Open()
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection) {
        return false;
    }
    m_service = std::make_unique<CMaterialPickerService>(
        *app->m_pConnection,
        CStatementBuilder::Decimals{app->m_nAuxQtyDecimals, app->m_nQtyDecimals, app->m_nPriceDecimals});
    m_stock->setVisible(m_nMode == 2);
    m_stockBox->setVisible(m_nMode == 2);
    m_add->setVisible(m_nMode == 2);
    QList<CMaterialPickerService::Category> categories;
    CSqlStatement header;
    try {
        categories = m_service->categories();
        // the list's columns without reading a material: it stays empty until narrowed
        header = m_service->categoryMaterials(QString());
        header.sql = QStringLiteral("select * from (%1) h where false").arg(header.sql);
    } catch (const CDbError &e) {
        showDbError(e.userText());
        return false;
    }
    CPickerView::FillTree(m_tree, categories);
    CGridModel *goods = m_goods->gridModel();
    if (!app->FillGridHeader(header.sql, goods, 1, true, false, 0, header.values) ||
        !app->SetupGridColumns(CMaterialPickerService::ListName, goods, 2)) {
        return false;
    }
    goods->setText(0, 0, QString());
    goods->setColWidth(0, kLeadWidth);
    CPickerView::FitList(m_goods);
    if (m_nMode == 2) {
        // the stock list's columns before any line, so that the dialog opens wide enough for them
        CSqlStatement stockHeader;
        try {
            stockHeader = m_service->stockLines(QString());
        } catch (const CDbError &e) {
            showDbError(e.userText());
            return false;
        }
        stockHeader.sql = QStringLiteral("select * from (%1) h where false").arg(stockHeader.sql);
        CGridModel *stock = m_stock->gridModel();
        if (!app->FillGridHeader(stockHeader.sql, stock, 1, true, false, 0, stockHeader.values) ||
            !app->SetupGridColumns(CMaterialPickerService::StockName, stock, 2)) {
            return false;
        }
        stock->setText(0, 0, QString());
        stock->setColWidth(0, kLeadWidth);
        CPickerView::FitList(m_stock);
    }
    return true;
}

int CChooseGoods::stockOverflow() const
{
    const CGridModel *stock = m_stock->gridModel();
    int columns = 0;
    for (int c = 0; c < stock->cols(); ++c) {
        if (!stock->colHidden(c)) {
            columns += CGridModel::twipsToPixels(stock->colWidth(c), m_stock->logicalDpiX());
        }
    }
    // room for a vertical scroll bar, which many lines bring
    columns += m_stock->verticalScrollBar()->sizeHint().width();
    return columns - m_stock->viewport()->width();
}

void CChooseGoods::fitStockList()
{
    const int overflow = stockOverflow();
    if (overflow <= 0) {
        return;
    }
    // as wide as the columns need, within the screen; past that the list scrolls
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    const int frame = frameGeometry().width() - width();
    int wanted = width() + overflow;
    if (room.isValid()) {
        wanted = qMin(wanted, room.width() - frame);
    }
    if (wanted > width()) {
        resize(wanted, height());
        if (room.isValid() && frameGeometry().right() > room.right()) {
            move(qMax(room.left(), room.right() + 1 - frameGeometry().width()), y());
        }
    }
}

void CChooseGoods::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_nMode == 2) {
        fitStockList();
    }
}

void CChooseGoods::showDbError(const QString &text)
{
    CPrompts::instance().warning(text, QStringLiteral("运行错误"));
}

bool CChooseGoods::fill(CGridForm *list, const CSqlStatement &statement)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app ||
        !app->FillGrid(statement.sql, list->gridModel(), 1, CGridFill::Replace, false, true, statement.values)) {
        return false;
    }
    CPickerView::FitList(list);
    return true;
}

void CChooseGoods::OnCategorySelected(QTreeWidgetItem *item)
{
    if (!item || !m_service) {
        return;
    }
    m_strCategoryCode = item->data(0, Qt::UserRole).toString();
    m_strCategoryName = item->data(0, Qt::UserRole + 1).toString();
    try {
        fill(m_goods, m_service->categoryMaterials(m_strCategoryCode));
    } catch (const CDbError &e) {
        showDbError(e.userText());
    }
}

void CChooseGoods::SearchGoods(const QString &text)
{
    if (text.isEmpty() || !m_service) {
        return;
    }
    try {
        fill(m_goods, m_service->searchMaterials(text));
    } catch (const CDbError &e) {
        showDbError(e.userText());
    }
}

void CChooseGoods::OnGoodsClick(int row, int col)
{
    Q_UNUSED(col);
    CGridModel *goods = m_goods->gridModel();
    const int codeCol = goods->findCol(kCode);
    if (row < goods->fixedRows() || row >= goods->rows() || codeCol < 0) {
        return;
    }
    m_strGoodsCode = goods->text(row, codeCol);
    if (m_nMode == 0) {
        accept();
    } else if (m_nMode == 1) {
        AddToDocument(m_goods, row);
    } else if (m_nMode == 2) {
        loadStock(m_strGoodsCode);
    }
}

void CChooseGoods::loadStock(const QString &material)
{
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !m_service) {
        return;
    }
    CGridModel *stock = m_stock->gridModel();
    CSqlStatement statement;
    try {
        statement = m_service->stockLines(material);
    } catch (const CDbError &e) {
        showDbError(e.userText());
        return;
    }
    m_stock->setUpdatesEnabled(false);
    if (app->FillGrid(statement.sql, stock, 1, CGridFill::Replace, true, true, statement.values)) {
        app->SetupGridColumns(CMaterialPickerService::StockName, stock, 2);
        CQVSoftApp::AutoSizeGridColumns(stock);
        stock->setText(0, 0, QString());
        stock->setColWidth(0, kLeadWidth);
        CPickerView::FitList(m_stock);
        if (isVisible()) {
            fitStockList(); // longer names than the captions widen their columns
        }
        stock->setEditable(true);
        for (int c = 0; c < stock->cols(); ++c) {
            const QString caption = stock->text(0, c);
            stock->setColReadOnly(c, caption != kActualAux && caption != kActualQuantity);
        }
    }
    m_stock->setUpdatesEnabled(true);
}

bool CChooseGoods::AddToDocument(CGridForm *source, int row)
{
    if (m_nMode == 0 || !m_pTargetGrid || !m_service || row < source->gridModel()->fixedRows() ||
        row >= source->gridModel()->rows()) {
        return false;
    }
    CQVSoftApp &app = *CQVSoftApp::instance();
    const QString rate = app.GetFieldValue(QStringLiteral("LSZTXX"), QStringLiteral("1"), QStringLiteral("1"),
                                           QStringLiteral("LSZTXX_MRSL"));
    if (rate.isEmpty()) {
        return false;
    }
    CGridModel *model = source->gridModel();
    const QString code = model->text(row, model->findCol(kCode));
    CMaterialPickerService::Values values;
    try {
        values = m_service->materialValues(code, rate);
    } catch (const CDbError &e) {
        showDbError(e.userText());
        return false;
    }
    if (values.isEmpty()) {
        return true; // no longer in the book: nothing to write for this line
    }
    if (source == m_stock) {
        // the stock line's own values; what the user wants taken is carried as the line's quantities
        for (int c = 1; c < model->cols(); ++c) {
            QString caption = model->text(0, c);
            if (caption == kActualAux) {
                caption = kAux;
            } else if (caption == kActualQuantity) {
                caption = kQuantity;
            }
            const QVariant value(model->text(row, c));
            auto it = std::find_if(values.begin(), values.end(), [&](const auto &v) { return v.first == caption; });
            if (it != values.end()) {
                it->second = value;
            } else {
                values << qMakePair(caption, value);
            }
        }
    }
    if (source != m_stock) {
        // whatever an emptied line kept of a former material goes: the feature item and batch are the user's to give
        for (const QString &caption : {QStringLiteral("特征项"), QStringLiteral("批号")}) {
            if (std::none_of(values.cbegin(), values.cend(), [&](const auto &v) { return v.first == caption; })) {
                values << qMakePair(caption, QVariant(QString()));
            }
        }
    }
    CMaterialPickerService::sortForCarrying(values);

    CGridModel *target = m_pTargetGrid->gridModel();
    int line = m_pTargetGrid->FindFirstEmptyRow(kCode);
    if (line < 0) {
        return false;
    }
    if (line == 0) {
        CQVSoftApp::InsertRowBeforeLast(target);
        line = target->rows() - 2;
    }
    target->setRow(line);
    for (const auto &[caption, value] : std::as_const(values)) {
        const int col = target->findCol(caption);
        if (col < 0 || value.isNull() || !CMaterialPickerService::isCarried(caption)) {
            continue;
        }
        target->setText(line, col, value.toString());
        target->setCol(col);
        target->commitCell(line, col);
    }
    return true;
}

void CChooseGoods::keyPressEvent(QKeyEvent *event)
{
    // while adding lines the dialog ends only through 退出 or its close box; a code pick may be
    // cancelled with Escape
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter || (m_nMode != 0 && event->key() == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
