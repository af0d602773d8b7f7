#include "CReportDesigner.h"

#include "CPrompts.h"
#include "CReportDesignCommand.h"
#include "CReportDesignItem.h"
#include "CReportRenderer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
using Doc = CReportDocument;

const double kStripGap = 0.3; // cm between two band strips on the canvas
const double kLabelWidth = 2.2;

const char *const kAlignTexts[] = {"左", "中", "右"};

QString kindText(Doc::ControlKind kind)
{
    switch (kind) {
    case Doc::ControlKind::Text:
        return QStringLiteral("文本");
    case Doc::ControlKind::Field:
        return QStringLiteral("字段");
    case Doc::ControlKind::Total:
        return QStringLiteral("合计");
    case Doc::ControlKind::Line:
        return QStringLiteral("线");
    case Doc::ControlKind::Rect:
        return QStringLiteral("框");
    }
    return QString();
}

QString controlText(const Doc::Control &c)
{
    switch (c.kind) {
    case Doc::ControlKind::Text:
        return c.text;
    case Doc::ControlKind::Field:
        return QStringLiteral("[%1]").arg(c.field);
    case Doc::ControlKind::Total:
        return QStringLiteral("∑[%1]").arg(c.field);
    case Doc::ControlKind::Line:
    case Doc::ControlKind::Rect:
        break;
    }
    return QString();
}

// The canvas shows a stretched text where it prints; a box moved, resized or edited here keeps that
// place and from then on prints where it is put.
Doc::Control asPrinted(const Doc &doc, const Doc::Control &c)
{
    Doc::Control placed = doc.placed(c);
    placed.stretch = false;
    return placed;
}

QDoubleSpinBox *lengthBox(QWidget *parent, double max = 100)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setRange(0, max);
    box->setSingleStep(0.1);
    return box;
}

QComboBox *alignBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (const char *text : kAlignTexts) {
        box->addItem(QString::fromUtf8(text));
    }
    return box;
}

double round2(double value)
{
    return qRound(value * 100) / 100.0;
}
} // namespace

CReportDesigner::CReportDesigner(QWidget *parent)
    : QWidget(parent)
    , m_undo(new QUndoStack(this))
    , m_scene(new QGraphicsScene(this))
{
    m_ppcm = logicalDpiX() / 2.54;
    for (int i = 0; i <= s_detailBand; ++i) {
        m_bandTops << -1;
    }

    auto *toolBar = new QToolBar(this);
    QAction *addText = toolBar->addAction(QStringLiteral("添加文本"));
    QAction *addField = toolBar->addAction(QStringLiteral("添加字段"));
    QAction *addTotal = toolBar->addAction(QStringLiteral("添加合计"));
    QAction *addLine = toolBar->addAction(QStringLiteral("添加线"));
    QAction *addRect = toolBar->addAction(QStringLiteral("添加框"));
    QAction *remove = toolBar->addAction(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("deleteControl"));
    toolBar->addSeparator();
    QAction *undo = m_undo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(this, QStringLiteral("重做"));
    redo->setShortcut(QKeySequence::Redo);
    toolBar->addAction(undo);
    toolBar->addAction(redo);
    toolBar->addSeparator();
    QAction *previewAction = toolBar->addAction(QStringLiteral("预览"));
    connect(addText, &QAction::triggered, this, [this]() { addOfKind(Doc::ControlKind::Text); });
    connect(addField, &QAction::triggered, this, [this]() { addOfKind(Doc::ControlKind::Field); });
    connect(addTotal, &QAction::triggered, this, [this]() { addOfKind(Doc::ControlKind::Total); });
    connect(addLine, &QAction::triggered, this, [this]() { addOfKind(Doc::ControlKind::Line); });
    connect(addRect, &QAction::triggered, this, [this]() { addOfKind(Doc::ControlKind::Rect); });
    connect(remove, &QAction::triggered, this, &CReportDesigner::deleteSelected);
    connect(previewAction, &QAction::triggered, this, &CReportDesigner::preview);

    m_view = new QGraphicsView(m_scene, this);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundBrush(QColor(0xE0, 0xE0, 0xE0));

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderLabel(QStringLiteral("报表结构"));
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_loading || item == nullptr) {
            return;
        }
        selectControl(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
    });

    auto *panel = new QWidget(this);
    m_form = new QFormLayout(panel);
    m_text = new QLineEdit(panel);
    m_text->setObjectName(QStringLiteral("controlText"));
    m_field = new QLineEdit(panel);
    m_format = new QLineEdit(panel);
    m_fontSize = lengthBox(panel, 200);
    m_bold = new QCheckBox(panel);
    m_color = new QLineEdit(panel);
    m_color->setInputMask(QStringLiteral("\\#HHHHHH"));
    m_align = alignBox(panel);
    m_left = lengthBox(panel);
    m_top = lengthBox(panel);
    m_width = lengthBox(panel);
    m_height = lengthBox(panel);
    m_bandHeight = lengthBox(panel);
    m_form->addRow(QStringLiteral("文本"), m_text);
    m_form->addRow(QStringLiteral("字段"), m_field);
    m_form->addRow(QStringLiteral("格式"), m_format);
    m_form->addRow(QStringLiteral("字号"), m_fontSize);
    m_form->addRow(QStringLiteral("粗体"), m_bold);
    m_form->addRow(QStringLiteral("颜色"), m_color);
    m_form->addRow(QStringLiteral("对齐"), m_align);
    m_form->addRow(QStringLiteral("左"), m_left);
    m_form->addRow(QStringLiteral("上"), m_top);
    m_form->addRow(QStringLiteral("宽"), m_width);
    m_form->addRow(QStringLiteral("高"), m_height);
    m_form->addRow(QStringLiteral("区高"), m_bandHeight);
    for (QLineEdit *edit : {m_text, m_field, m_format, m_color}) {
        connect(edit, &QLineEdit::editingFinished, this, &CReportDesigner::applyProperties);
    }
    for (QDoubleSpinBox *box : {m_fontSize, m_left, m_top, m_width, m_height}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &CReportDesigner::applyProperties);
    }
    connect(m_bold, &QCheckBox::toggled, this, &CReportDesigner::applyProperties);
    connect(m_align, &QComboBox::currentIndexChanged, this, &CReportDesigner::applyProperties);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        if (!m_loading && validBand(m_selBand)) {
            setBandHeight(m_selBand, height);
        }
    });

    auto *side = new QSplitter(Qt::Vertical, this);
    side->addWidget(m_tree);
    side->addWidget(panel);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(side);
    split->addWidget(m_view);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(split);

    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (m_wasModified != !clean) {
            m_wasModified = !clean;
            emit modifiedChanged(m_wasModified);
        }
    });
    showDocument(m_doc);
}

CReportDesigner::~CReportDesigner()
{
    // the commands hold callbacks into this object
    m_undo->clear();
}

void CReportDesigner::setDocument(const CReportDocument &document)
{
    m_undo->clear();
    m_selBand = -1;
    m_selIndex = -1;
    showDocument(document);
    m_undo->setClean();
}

bool CReportDesigner::isModified() const
{
    return !m_undo->isClean();
}

void CReportDesigner::setClean()
{
    m_undo->setClean();
}

void CReportDesigner::changeDocument(const CReportDocument &document, const QString &text)
{
    if (document == m_doc) {
        return;
    }
    m_undo->push(
        new CReportDesignCommand(text, m_doc, document, [this](const CReportDocument &d) { showDocument(d); }));
}

bool CReportDesigner::validControl(int band, int index) const
{
    return validBand(band) && index >= 0 && index < m_doc.bands[band].controls.size();
}

int CReportDesigner::addControl(int band, const CReportDocument::Control &control)
{
    if (!validBand(band)) {
        return -1;
    }
    CReportDocument d = m_doc;
    Doc::Band &b = d.bands[band];
    if (!b.present) {
        b.present = true;
        b.height = qMax(b.height, control.top + control.height);
    }
    b.controls << control;
    const int index = int(b.controls.size()) - 1;
    changeDocument(d, QStringLiteral("添加%1").arg(kindText(control.kind)));
    selectControl(band, index);
    return index;
}

bool CReportDesigner::setControl(int band, int index, const CReportDocument::Control &control)
{
    if (!validControl(band, index)) {
        return false;
    }
    CReportDocument d = m_doc;
    d.bands[band].controls[index] = control;
    changeDocument(d, QStringLiteral("修改属性"));
    return true;
}

bool CReportDesigner::moveControl(int band, int index, double left, double top)
{
    if (!validControl(band, index)) {
        return false;
    }
    Doc::Control c = asPrinted(m_doc, m_doc.bands[band].controls[index]);
    c.left = qMax(0.0, round2(left));
    c.top = qMax(0.0, round2(top));
    CReportDocument d = m_doc;
    d.bands[band].controls[index] = c;
    changeDocument(d, QStringLiteral("移动"));
    return true;
}

bool CReportDesigner::resizeControl(int band, int index, double width, double height)
{
    if (!validControl(band, index)) {
        return false;
    }
    CReportDocument d = m_doc;
    Doc::Control &c = d.bands[band].controls[index];
    c = asPrinted(m_doc, c);
    c.width = qMax(0.0, round2(width));
    c.height = qMax(0.0, round2(height));
    changeDocument(d, QStringLiteral("改变大小"));
    return true;
}

bool CReportDesigner::deleteControl(int band, int index)
{
    if (!validControl(band, index)) {
        return false;
    }
    CReportDocument d = m_doc;
    d.bands[band].controls.removeAt(index);
    m_selIndex = -1;
    changeDocument(d, QStringLiteral("删除"));
    return true;
}

bool CReportDesigner::setBandHeight(int band, double height)
{
    if (!validBand(band) || height < 0) {
        return false;
    }
    CReportDocument d = m_doc;
    d.bands[band].present = true;
    d.bands[band].height = round2(height);
    changeDocument(d, QStringLiteral("区高"));
    return true;
}

void CReportDesigner::selectControl(int band, int index)
{
    m_selBand = band;
    m_selIndex = validControl(band, index) ? index : -1;
    m_loading = true;
    m_scene->clearSelection();
    if (CReportDesignItem *item = itemOf(m_selBand, m_selIndex)) {
        item->setSelected(true);
    }
    m_loading = false;
    loadProperties();
}

CReportDesignItem *CReportDesigner::itemOf(int band, int index) const
{
    for (CReportDesignItem *item : m_items) {
        if (item->band() == band && item->index() == index) {
            return item;
        }
    }
    return nullptr;
}

double CReportDesigner::bandTop(int band) const
{
    return band >= 0 && band < m_bandTops.size() ? m_bandTops.at(band) : -1;
}

QString CReportDesigner::bandTitle(int band)
{
    switch (band) {
    case Doc::Title:
        return QStringLiteral("标题");
    case Doc::Parameters:
        return QStringLiteral("参数");
    case Doc::Header:
        return QStringLiteral("表头");
    case Doc::PageHeader:
        return QStringLiteral("页眉");
    case Doc::Totals:
        return QStringLiteral("合计");
    case Doc::PageFooter:
        return QStringLiteral("页脚");
    default:
        break;
    }
    return QStringLiteral("明细");
}

// ---------------------------------------------------------------- showing

void CReportDesigner::showDocument(const CReportDocument &document)
{
    m_doc = document;
    if (!validControl(m_selBand, m_selIndex)) {
        m_selIndex = -1;
    }
    rebuildScene();
    rebuildTree();
    loadProperties();
}

void CReportDesigner::rebuildScene()
{
    m_items.clear();
    m_scene->clear();
    const double width = m_doc.page.printableWidth() * m_ppcm;
    const double label = kLabelWidth * m_ppcm;
    const QFont labelFont(CReportRenderer::fallbackFamily(), 9);
    double y = 0;
    // the strips in printing order, the detail grid between the page header and the totals
    const int order[] = {Doc::Title,   Doc::Parameters, Doc::Header,    Doc::PageHeader,
                         s_detailBand, Doc::Totals,     Doc::PageFooter};
    QHash<QString, QPair<double, double>> columnSpans; // column name -> left and width on the canvas
    for (int band : order) {
        m_bandTops[band] = -1;
        double height = 0;
        if (band == s_detailBand) {
            if (!m_doc.grid.present) {
                continue;
            }
            height = (m_doc.grid.titleHeight + m_doc.grid.rowHeight) * m_ppcm;
        } else {
            if (!m_doc.bands[band].present) {
                continue;
            }
            height = m_doc.bands[band].height * m_ppcm;
        }
        m_bandTops[band] = y;
        auto *strip =
            m_scene->addRect(QRectF(label, y, width, qMax(height, 2.0)), QPen(Qt::gray, 0), QBrush(Qt::white));
        strip->setZValue(-2);
        auto *name = m_scene->addSimpleText(bandTitle(band), labelFont);
        name->setPos(2, y);
        if (band == s_detailBand) {
            double total = 0;
            for (const Doc::Column &c : m_doc.grid.columns) {
                total += c.visible ? c.width : 0;
            }
            double x = label;
            const double titleH = m_doc.grid.titleHeight * m_ppcm;
            for (const Doc::Column &c : m_doc.grid.columns) {
                if (!c.visible || total <= 0) {
                    continue;
                }
                const double w = width * c.width / total;
                m_scene->addRect(QRectF(x, y, w, titleH), QPen(Qt::black, 0))->setZValue(-1);
                m_scene->addRect(QRectF(x, y + titleH, w, height - titleH), QPen(Qt::black, 0))->setZValue(-1);
                auto *t = m_scene->addSimpleText(c.title, labelFont);
                t->setPos(x + 2, y + 1);
                auto *f = m_scene->addSimpleText(QStringLiteral("[%1]").arg(c.field), labelFont);
                f->setPos(x + 2, y + titleH + 1);
                columnSpans.insert(c.name, {x, w});
                x += w;
            }
        } else {
            const QList<Doc::Control> &controls = m_doc.bands[band].controls;
            for (int i = 0; i < controls.size(); ++i) {
                const Doc::Control c = asPrinted(m_doc, controls.at(i));
                QRectF r(label + c.left * m_ppcm, y + c.top * m_ppcm, qMax(c.width * m_ppcm, 1.0),
                         qMax(c.height * m_ppcm, 1.0));
                // a total aligned to a column prints under it, whatever its own box says
                if (c.kind == Doc::ControlKind::Total && columnSpans.contains(c.alignTo)) {
                    const auto [spanLeft, spanWidth] = columnSpans.value(c.alignTo);
                    r = QRectF(spanLeft, r.top(), spanWidth, r.height());
                }
                auto *item = new CReportDesignItem(r, band, i);
                item->setPen(QPen(QColor(c.color), 0, c.kind == Doc::ControlKind::Rect ? Qt::SolidLine : Qt::DotLine));
                m_scene->addItem(item);
                const QString text = controlText(c);
                if (!text.isEmpty()) {
                    QFont font = CReportRenderer::deviceFont(c.hasFont ? c.font : m_doc.page.font);
                    font.setPixelSize(
                        qMax(1, qRound((c.hasFont ? c.font.size : m_doc.page.font.size) / 72.0 * 2.54 * m_ppcm)));
                    auto *t = new QGraphicsSimpleTextItem(text, item);
                    t->setFont(font);
                    t->setBrush(QColor(c.color));
                    // placed in its box as the printout places it
                    const QRectF box = item->rect();
                    const double room = box.width() - t->boundingRect().width();
                    const double x = c.align == Doc::Align::Center ? room / 2 : c.align == Doc::Align::Right ? room : 0;
                    t->setPos(qMax(0.0, x), qMax(0.0, (box.height() - t->boundingRect().height()) / 2));
                }
                item->setOnPressed(
                    [this](CReportDesignItem *pressed) { selectControl(pressed->band(), pressed->index()); });
                item->setOnPlaced(
                    [this](CReportDesignItem *placed, const QRectF &sceneRect) { onPlaced(placed, sceneRect); });
                if (band == m_selBand && i == m_selIndex) {
                    item->setSelected(true);
                }
                m_items << item;
            }
        }
        y += height + kStripGap * m_ppcm;
    }
    m_scene->setSceneRect(QRectF(0, 0, label + width + 10, y + 10));
}

void CReportDesigner::rebuildTree()
{
    m_loading = true;
    m_tree->clear();
    QTreeWidgetItem *current = nullptr;
    for (int band = 0; band <= s_detailBand; ++band) {
        const bool present = band == s_detailBand ? m_doc.grid.present : m_doc.bands[band].present;
        auto *top = new QTreeWidgetItem(m_tree, {bandTitle(band) + (present ? QString() : QStringLiteral(" (无)"))});
        top->setData(0, Qt::UserRole, band);
        top->setData(0, Qt::UserRole + 1, -1);
        if (band == m_selBand && m_selIndex < 0) {
            current = top;
        }
        if (band == s_detailBand) {
            for (const Doc::Column &c : m_doc.grid.columns) {
                auto *child = new QTreeWidgetItem(top, {c.title});
                child->setData(0, Qt::UserRole, band);
                child->setData(0, Qt::UserRole + 1, -1);
            }
            continue;
        }
        const QList<Doc::Control> &controls = m_doc.bands[band].controls;
        for (int i = 0; i < controls.size(); ++i) {
            const QString text =
                QStringLiteral("%1 %2").arg(kindText(controls.at(i).kind), controlText(controls.at(i)));
            auto *child = new QTreeWidgetItem(top, {text});
            child->setData(0, Qt::UserRole, band);
            child->setData(0, Qt::UserRole + 1, i);
            if (band == m_selBand && i == m_selIndex) {
                current = child;
            }
        }
    }
    m_tree->expandAll();
    if (current != nullptr) {
        m_tree->setCurrentItem(current);
    }
    m_loading = false;
}

void CReportDesigner::loadProperties()
{
    m_loading = true;
    const bool haveControl = validControl(m_selBand, m_selIndex);
    const Doc::Control c = haveControl
        ? asPrinted(m_doc, m_doc.bands[m_selBand].controls.at(m_selIndex))
        : Doc::Control();
    const bool texty = haveControl && c.kind != Doc::ControlKind::Line && c.kind != Doc::ControlKind::Rect;
    const bool bound = haveControl && (c.kind == Doc::ControlKind::Field || c.kind == Doc::ControlKind::Total);
    m_form->setRowVisible(m_text, haveControl && c.kind == Doc::ControlKind::Text);
    m_form->setRowVisible(m_field, bound);
    m_form->setRowVisible(m_format, bound);
    for (QWidget *w :
         {static_cast<QWidget *>(m_fontSize), static_cast<QWidget *>(m_bold), static_cast<QWidget *>(m_align)}) {
        m_form->setRowVisible(w, texty);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_color), static_cast<QWidget *>(m_left), static_cast<QWidget *>(m_top),
                       static_cast<QWidget *>(m_width), static_cast<QWidget *>(m_height)}) {
        m_form->setRowVisible(w, haveControl);
    }
    m_form->setRowVisible(m_bandHeight, validBand(m_selBand) && !haveControl);
    const Doc::Font &font = c.hasFont ? c.font : m_doc.page.font;
    m_text->setText(c.text);
    m_field->setText(c.field);
    m_format->setText(c.format);
    m_fontSize->setValue(font.size);
    m_bold->setChecked(font.bold);
    m_color->setText(c.color);
    m_align->setCurrentIndex(int(c.align));
    m_left->setValue(c.left);
    m_top->setValue(c.top);
    m_width->setValue(c.width);
    m_height->setValue(c.height);
    m_bandHeight->setValue(validBand(m_selBand) ? m_doc.bands[m_selBand].height : 0);
    m_loading = false;
}

void CReportDesigner::applyProperties()
{
    if (m_loading || !validControl(m_selBand, m_selIndex)) {
        return;
    }
    const Doc::Control shown = asPrinted(m_doc, m_doc.bands[m_selBand].controls.at(m_selIndex));
    Doc::Control c = shown;
    c.text = m_text->text();
    c.field = m_field->text().trimmed();
    c.format = m_format->text().trimmed();
    const Doc::Font &font = c.hasFont ? c.font : m_doc.page.font;
    if (m_fontSize->value() > 0 && (m_fontSize->value() != font.size || m_bold->isChecked() != font.bold)) {
        c.font = font;
        c.font.size = m_fontSize->value();
        c.font.bold = m_bold->isChecked();
        c.hasFont = true;
    }
    if (QColor(m_color->text()).isValid()) {
        c.color = m_color->text().toUpper();
    }
    c.align = Doc::Align(m_align->currentIndex());
    c.left = round2(m_left->value());
    c.top = round2(m_top->value());
    c.width = round2(m_width->value());
    c.height = round2(m_height->value());
    if (c == shown) {
        return; // leaving a box unedited keeps it, stretched or not
    }
    setControl(m_selBand, m_selIndex, c);
}

void CReportDesigner::onPlaced(CReportDesignItem *item, const QRectF &sceneRect)
{
    const int band = item->band();
    const int index = item->index();
    if (!validControl(band, index)) {
        return;
    }
    const Doc::Control c = asPrinted(m_doc, m_doc.bands[band].controls.at(index));
    const double left = (sceneRect.left() - kLabelWidth * m_ppcm) / m_ppcm;
    const double top = (sceneRect.top() - bandTop(band)) / m_ppcm;
    const double width = sceneRect.width() / m_ppcm;
    const double height = sceneRect.height() / m_ppcm;
    if (!qFuzzyCompare(round2(width) + 1, c.width + 1) || !qFuzzyCompare(round2(height) + 1, c.height + 1)) {
        resizeControl(band, index, width, height);
    } else {
        moveControl(band, index, left, top);
    }
}

void CReportDesigner::addOfKind(CReportDocument::ControlKind kind)
{
    int band = validBand(m_selBand) ? m_selBand : int(Doc::Header);
    Doc::Control c;
    c.kind = kind;
    c.width = kind == Doc::ControlKind::Line ? 4 : 3;
    c.height = kind == Doc::ControlKind::Line ? 0 : 0.6;
    if (kind == Doc::ControlKind::Text) {
        c.text = QStringLiteral("文本");
    } else if (kind == Doc::ControlKind::Field || kind == Doc::ControlKind::Total) {
        c.field = m_fieldList.isEmpty() ? (m_doc.fields.isEmpty() ? QString() : m_doc.fields.first().name)
                                        : m_fieldList.first().name;
        if (kind == Doc::ControlKind::Total) {
            c.align = Doc::Align::Right;
            band = Doc::Totals;
        }
    }
    addControl(band, c);
}

void CReportDesigner::deleteSelected()
{
    deleteControl(m_selBand, m_selIndex);
}

void CReportDesigner::preview()
{
    QPrinter printer(QPrinter::HighResolution);
    CReportRenderer renderer(m_doc, m_previewData);
    renderer.setupDevice(&printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("预览"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&renderer](QPrinter *target) { renderer.print(target); });
    CPrompts::instance().exec(&dialog);
}

// ---------------------------------------------------------------- numbered actions

bool CReportDesigner::executeAction(int action)
{
    switch (action) {
    case FieldsFromQuery: {
        if (m_fieldList.isEmpty()) {
            return false;
        }
        CReportDocument d = m_doc;
        d.fields = m_fieldList;
        const bool changed = !(d == m_doc);
        changeDocument(d, QStringLiteral("根据查询生成字段"));
        return changed;
    }
    case ColumnsFromFields: {
        const QList<Doc::Field> &fields = m_doc.fields.isEmpty() ? m_fieldList : m_doc.fields;
        if (fields.isEmpty()) {
            return false;
        }
        CReportDocument d = m_doc;
        d.grid.present = true;
        d.grid.columns.clear();
        for (const Doc::Field &f : fields) {
            Doc::Column c;
            c.name = f.name;
            c.title = f.name;
            c.field = f.name;
            if (f.type == Doc::FieldType::Number) {
                c.align = Doc::Align::Right;
            } else if (f.type == Doc::FieldType::Bool) {
                c.align = Doc::Align::Center;
                c.format = QStringLiteral("bool");
            }
            d.grid.columns << c;
        }
        const bool changed = !(d == m_doc);
        changeDocument(d, QStringLiteral("根据字段生成列"));
        return changed;
    }
    case PageSetup:
        return pageSetup();
    case ParameterNames:
        return parameterNames();
    case ColumnLayout:
        return columnLayout();
    case ParameterStatement:
        showText(QStringLiteral("参数数据库查询"), m_parameterNames.join(QLatin1Char('\n')));
        return false;
    case ShowDataStatement:
        showText(QStringLiteral("明细数据库查询"), m_statementText);
        return false;
    default:
        break;
    }
    return false;
}

bool CReportDesigner::pageSetup()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("pageSetup"));
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout(&dialog);
    auto *paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paper"));
    paper->addItems({QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"),
                     QStringLiteral("Letter"), QStringLiteral("Legal")});
    if (paper->findText(m_doc.page.paper) < 0) {
        paper->addItem(m_doc.page.paper);
    }
    paper->setCurrentText(m_doc.page.paper);
    auto *orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    orientation->setCurrentIndex(m_doc.page.orientation == Doc::Orientation::Landscape ? 1 : 0);
    QDoubleSpinBox *margins[4];
    const char *const names[4] = {"marginLeft", "marginTop", "marginRight", "marginBottom"};
    const double values[4] = {m_doc.page.marginLeft, m_doc.page.marginTop, m_doc.page.marginRight,
                              m_doc.page.marginBottom};
    const char *const labels[4] = {"左边距", "上边距", "右边距", "下边距"};
    form->addRow(QStringLiteral("纸张"), paper);
    form->addRow(QStringLiteral("方向"), orientation);
    for (int i = 0; i < 4; ++i) {
        margins[i] = lengthBox(&dialog, 20);
        margins[i]->setObjectName(QString::fromLatin1(names[i]));
        margins[i]->setValue(values[i]);
        form->addRow(QString::fromUtf8(labels[i]), margins[i]);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return false;
    }
    CReportDocument d = m_doc;
    d.page.paper = paper->currentText();
    d.page.orientation = orientation->currentIndex() == 1 ? Doc::Orientation::Landscape : Doc::Orientation::Portrait;
    d.page.marginLeft = round2(margins[0]->value());
    d.page.marginTop = round2(margins[1]->value());
    d.page.marginRight = round2(margins[2]->value());
    d.page.marginBottom = round2(margins[3]->value());
    const CResult valid = d.validate();
    if (!valid.ok) {
        CPrompts::instance().warning(valid.message, QStringLiteral("提示"));
        return false;
    }
    const bool changed = !(d == m_doc);
    changeDocument(d, QStringLiteral("页面设置"));
    return changed;
}

bool CReportDesigner::parameterNames()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("parameterNames"));
    dialog.setWindowTitle(QStringLiteral("参数集合"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new QPlainTextEdit(&dialog);
    edit->setObjectName(QStringLiteral("names"));
    edit->setPlainText(m_doc.parameters.join(QLatin1Char('\n')));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(new QLabel(QStringLiteral("每行一个参数名"), &dialog));
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return false;
    }
    QStringList names;
    for (const QString &line : edit->toPlainText().split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !names.contains(name)) {
            names << name;
        }
    }
    CReportDocument d = m_doc;
    d.parameters = names;
    const bool changed = !(d == m_doc);
    changeDocument(d, QStringLiteral("参数集合"));
    return changed;
}

bool CReportDesigner::columnLayout()
{
    enum {
        Name,
        Title,
        Width,
        TitleAlign,
        Align,
        Visible,
        Format,
        ColumnCount
    };
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("columnLayout"));
    dialog.setWindowTitle(QStringLiteral("标题列布局"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *table = new QTableWidget(int(m_doc.grid.columns.size()), ColumnCount, &dialog);
    table->setObjectName(QStringLiteral("columns"));
    table->setHorizontalHeaderLabels({QStringLiteral("列名"), QStringLiteral("标题"), QStringLiteral("宽度"),
                                      QStringLiteral("标题对齐"), QStringLiteral("对齐"), QStringLiteral("显示"),
                                      QStringLiteral("格式")});
    auto fillRow = [table](int row, const Doc::Column &c) {
        auto *name = new QTableWidgetItem(c.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        table->setItem(row, Name, name);
        table->setItem(row, Title, new QTableWidgetItem(c.title));
        table->setItem(row, Width, new QTableWidgetItem(QString::number(c.width)));
        table->setItem(row, TitleAlign, new QTableWidgetItem(QString::fromUtf8(kAlignTexts[int(c.titleAlign)])));
        table->setItem(row, Align, new QTableWidgetItem(QString::fromUtf8(kAlignTexts[int(c.align)])));
        auto *visible = new QTableWidgetItem();
        visible->setFlags((visible->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        visible->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        table->setItem(row, Visible, visible);
        table->setItem(row, Format, new QTableWidgetItem(c.format));
    };
    for (int row = 0; row < m_doc.grid.columns.size(); ++row) {
        fillRow(row, m_doc.grid.columns.at(row));
    }
    auto swapRows = [table](int a, int b) {
        if (a < 0 || b < 0 || a >= table->rowCount() || b >= table->rowCount()) {
            return;
        }
        for (int col = 0; col < table->columnCount(); ++col) {
            QTableWidgetItem *x = table->takeItem(a, col);
            QTableWidgetItem *y = table->takeItem(b, col);
            table->setItem(a, col, y);
            table->setItem(b, col, x);
        }
        table->setCurrentCell(b, table->currentColumn() < 0 ? 0 : table->currentColumn());
    };
    auto *up = new QPushButton(QStringLiteral("上移"), &dialog);
    up->setObjectName(QStringLiteral("up"));
    auto *down = new QPushButton(QStringLiteral("下移"), &dialog);
    down->setObjectName(QStringLiteral("down"));
    connect(up, &QPushButton::clicked, &dialog, [=]() { swapRows(table->currentRow(), table->currentRow() - 1); });
    connect(down, &QPushButton::clicked, &dialog, [=]() { swapRows(table->currentRow(), table->currentRow() + 1); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->addButton(up, QDialogButtonBox::ActionRole);
    buttons->addButton(down, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(table);
    layout->addWidget(buttons);
    if (CPrompts::instance().exec(&dialog) != QDialog::Accepted) {
        return false;
    }
    auto alignOf = [](const QString &text, Doc::Align fallback) {
        for (int i = 0; i < 3; ++i) {
            if (text.trimmed() == QString::fromUtf8(kAlignTexts[i])) {
                return Doc::Align(i);
            }
        }
        return fallback;
    };
    CReportDocument d = m_doc;
    d.grid.columns.clear();
    for (int row = 0; row < table->rowCount(); ++row) {
        const int at = m_doc.grid.columnIndex(table->item(row, Name)->text());
        Doc::Column c = m_doc.grid.columns.at(at);
        c.title = table->item(row, Title)->text();
        bool ok = false;
        const double width = table->item(row, Width)->text().toDouble(&ok);
        if (ok && width > 0) {
            c.width = round2(width);
        }
        c.titleAlign = alignOf(table->item(row, TitleAlign)->text(), c.titleAlign);
        c.align = alignOf(table->item(row, Align)->text(), c.align);
        c.visible = table->item(row, Visible)->checkState() == Qt::Checked;
        const QString format = table->item(row, Format)->text().trimmed();
        if (Doc::isKnownFormat(format)) {
            c.format = format;
        }
        d.grid.columns << c;
    }
    const bool changed = !(d == m_doc);
    changeDocument(d, QStringLiteral("标题列布局"));
    return changed;
}

void CReportDesigner::showText(const QString &title, const QString &text)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("readOnlyText"));
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new QPlainTextEdit(text, &dialog);
    edit->setObjectName(QStringLiteral("text"));
    edit->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    CPrompts::instance().exec(&dialog);
}
