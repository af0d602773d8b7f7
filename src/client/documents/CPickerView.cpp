#include "CPickerView.h"

#include "CDrawTools.h"
#include "CGridForm.h"
#include "CGridModel.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {
constexpr int kCaptionHeight = 330; // twips
constexpr int kLeft = 1;            // left, centred vertically
constexpr int kRight = 7;
constexpr int kCellMargins = 14; // pixels, both sides of a cell and the grid line

class CEnterFilter : public QObject
{
public:
    CEnterFilter(QObject *parent, std::function<void()> choose)
        : QObject(parent)
        , m_choose(std::move(choose))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_choose();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_choose;
};
} // namespace

CGridForm *CPickerView::MakeList(QWidget *parent, int fixedCols)
{
    auto *list = new CGridForm(parent);
    CGridModel *model = list->gridModel();
    model->setRows(1);
    model->setCols(1);
    model->setFixedRows(1);
    model->setFixedCols(fixedCols);
    model->setRowHeight(0, kCaptionHeight);
    model->setEditable(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

void CPickerView::FitList(CGridForm *list)
{
    CGridModel *model = list->gridModel();
    const QFontMetrics cells(list->font());
    const QFontMetrics captions(list->horizontalHeader()->font());
    const int dpi = list->logicalDpiX();
    for (int c = 0; c < model->cols(); ++c) {
        const int type = model->colDataType(c);
        model->setColAlignment(c, type == CGridModel::TypeDecimal || type == CGridModel::TypeDouble ? kRight : kLeft);
        int pixels = 0;
        for (int r = 0; r < model->rows(); ++r) {
            pixels = qMax(pixels,
                          r < model->fixedRows() ? captions.horizontalAdvance(model->text(r, c))
                                                 : cells.horizontalAdvance(model->displayText(r, c)));
        }
        const int twips = (pixels + kCellMargins) * 1440 / qMax(1, dpi) + 1;
        model->setColWidth(c, qMax(model->colWidth(c), twips));
    }
}

bool CPickerView::LineAt(const CGridForm *list, int row, const QString &codeCaption, const QString &nameCaption,
                         QString &code, QString &name)
{
    const CGridModel *model = list->gridModel();
    const int codeCol = model->findCol(codeCaption);
    const int nameCol = model->findCol(nameCaption);
    if (row < model->fixedRows() || row >= model->rows() || codeCol < 0 || nameCol < 0 ||
        model->text(row, codeCol).isEmpty()) {
        return false;
    }
    code = model->text(row, codeCol);
    name = model->text(row, nameCol);
    return true;
}

void CPickerView::ChooseOnEnter(CGridForm *list, std::function<void()> choose)
{
    list->installEventFilter(new CEnterFilter(list, std::move(choose)));
}

void CPickerView::FillTree(QTreeWidget *tree, const QList<CLookupPickService::Node> &nodes)
{
    tree->clear();
    QList<QTreeWidgetItem *> items;
    for (const CLookupPickService::Node &n : nodes) {
        auto *item = n.parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(items.at(n.parent));
        item->setText(0, n.code + QLatin1Char(' ') + n.name);
        item->setData(0, CodeRole, n.code);
        item->setData(0, NameRole, n.name);
        items << item;
    }
    tree->expandAll();
}

void CPickerView::FillTree(QTreeWidget *tree, const QList<CMaterialPickerService::Category> &categories)
{
    QHash<QString, int> index;
    QList<CLookupPickService::Node> nodes;
    for (const CMaterialPickerService::Category &c : categories) {
        CLookupPickService::Node node;
        node.code = c.code;
        node.name = c.name;
        node.parent = index.value(c.parentCode, -1);
        if (node.parent >= 0) {
            nodes[node.parent].hasChildren = true;
        }
        index.insert(c.code, int(nodes.size()));
        nodes << node;
    }
    FillTree(tree, nodes);
}

QSize CPickerView::DialogSize(const QFont &font, const QSize &units)
{
    return CDrawTools::DialogUnitsToPixels(font, units).expandedTo(QSize(units.width() * 2, units.height() * 13 / 8));
}
