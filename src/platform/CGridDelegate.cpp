#include "CGridDelegate.h"

#include "CGridModel.h"
#include "CPrompts.h"
#include "CVSFlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Marks the widgets of an editor, so their events never reach the base delegate's filter, which
// would take an inner line edit for an editor of its own.
const char *const kEditorPart = "qvGridEditorPart";

// Every prefix of an acceptable entry passes, so typing is never blocked half-way; whether the
// whole text is a number or a date is the model's check at commit.
const QString kNumberPattern = QStringLiteral("[-+]?[0-9]*\\.?[0-9]*");
const QString kDatePattern = QStringLiteral("[0-9]{0,8}|[0-9]{4}[.-][0-9]{0,2}([.-][0-9]{0,2})?");

bool isChecked(const CGridModel *model, const QModelIndex &index)
{
    const QVariant state = index.data(Qt::CheckStateRole);
    if (state.isValid()) {
        return state.toInt() == Qt::Checked;
    }
    return !model->value(index.row(), index.column()).isZero();
}

} // namespace

CGridDelegate::CGridDelegate(CVSFlexGrid *grid, QObject *parent)
    : QStyledItemDelegate(parent ? parent : grid)
    , m_grid(grid)
    , m_model(grid->gridModel())
{
}

bool CGridDelegate::commitOpenEditor()
{
    return m_editor && store(m_editor, m_editorIndex);
}

QString CGridDelegate::editorText(const QWidget *editor)
{
    if (!editor) {
        return {};
    }
    if (const auto *line = qobject_cast<const QLineEdit *>(editor)) {
        return line->text();
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(editor)) {
        return combo->currentText();
    }
    if (const auto *line = editor->findChild<QLineEdit *>()) {
        return line->text();
    }
    return {};
}

QRect CGridDelegate::checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    // general alignment would put a flag's "0"/"1" at the right; a lone box sits in the middle
    const Qt::Alignment align = m_model->colAlignment(index.column()) == 9 ? Qt::AlignCenter : opt.displayAlignment;
    return QStyle::alignedRect(opt.direction, align, box.size(), option.rect);
}

void CGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // text, alignment, colours, bold and the check state come from the model's roles
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_model->isFixedRow(index.row()) || m_model->isFixedCol(index.column())) {
        if (!index.data(Qt::BackgroundRole).isValid()) {
            option->backgroundBrush = option->palette.button();
        }
        if (!index.data(Qt::ForegroundRole).isValid()) {
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::ButtonText));
        }
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
    if (option->features & QStyleOptionViewItem::HasCheckIndicator) {
        option->text.clear(); // the box says it
    }
}

void CGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_model->isFixedRow(index.row()) || !m_model->isCheckCol(index.column())) {
        QStyledItemDelegate::paint(painter, option, index); // the common case: one pass over the roles
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // the style would put the box at the left; it goes where the column aligns (flags: centred)
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel(opt);
    panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);
    QStyleOptionViewItem box(opt);
    box.rect = checkRect(option, index);
    box.state &= ~QStyle::State_HasFocus;
    box.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool CGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (m_model->isFixedRow(index.row()) || !m_model->isCheckCol(index.column())) {
        return false;
    }
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !checkRect(option, index).contains(mouse->position().toPoint())) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            return true; // its release toggles; no editor on a check box
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) {
            return false;
        }
        break;
    }
    default:
        return false;
    }
    bool cancel = false;
    emit editRequested(index, cancel);
    if (cancel) {
        return true;
    }
    QString error;
    const QString text = isChecked(m_model, index) ? QStringLiteral("0") : QStringLiteral("1");
    if (!m_model->commitEdit(index.row(), index.column(), text, &error) && !error.isEmpty()) {
        CPrompts::instance().warning(error);
    }
    return true;
}

QWidget *CGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (m_model->isCheckCol(index.column())) {
        return nullptr;
    }
    auto *self = const_cast<CGridDelegate *>(this);
    bool cancel = false;
    emit self->editRequested(index, cancel);
    if (cancel) {
        return nullptr;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);

    // forms set the list in beforeEdit, so it is read only now
    const QString list = m_grid->comboList();
    QWidget *editor = nullptr;
    QLineEdit *line = nullptr;
    if (list == QLatin1String("...")) {
        auto *box = new QWidget(parent);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        line = new QLineEdit(box);
        auto *button = new QToolButton(box);
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus); // a click must not take the focus and end the edit
        button->setCursor(Qt::ArrowCursor);
        layout->addWidget(line, 1);
        layout->addWidget(button);
        box->setFocusProxy(line);
        box->setAutoFillBackground(true);
        const QPersistentModelIndex at(index);
        connect(button, &QToolButton::clicked, self, [self, at] { emit self->buttonClicked(at); });
        editor = box;
    } else if (!list.isEmpty()) {
        const bool typing = list.startsWith(QLatin1Char('|'));
        auto *combo = new QComboBox(parent);
        combo->setEditable(typing);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems((typing ? list.mid(1) : list).split(QLatin1Char('|')));
        line = combo->lineEdit();
        editor = combo;
    } else {
        line = new QLineEdit(parent);
        editor = line;
    }
    if (line) {
        line->setFrame(false);
        line->setAlignment((opt.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        const int type = m_model->colDataType(index.column());
        QString pattern;
        if (type == CGridModel::TypeDouble || type == CGridModel::TypeDecimal ||
            (type != CGridModel::TypeDate && !m_model->colFormat(index.column()).isEmpty())) {
            pattern = kNumberPattern;
        } else if (type == CGridModel::TypeDate) {
            pattern = kDatePattern;
        }
        if (!pattern.isEmpty()) {
            // the validator also undoes a paste of other text; input methods would bypass it
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
            line->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        line->setProperty(kEditorPart, true);
        if (line != editor) {
            line->installEventFilter(self);
        }
    }
    editor->setProperty(kEditorPart, true);
    m_editor = editor;
    m_editorIndex = index;
    return editor;
}

void CGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(CGridModel::TextRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
        if (combo->isEditable()) {
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
        }
        return;
    }
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        line = editor->findChild<QLineEdit *>();
    }
    if (line) {
        line->setText(text);
        line->selectAll();
    }
}

void CGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    store(editor, index);
}

bool CGridDelegate::store(QWidget *editor, const QModelIndex &index) const
{
    if (m_committing || !index.isValid()) {
        return false;
    }
    QString error;
    m_committing = true; // the message box takes the focus; that is no reason to commit again
    const bool ok = m_model->commitEdit(index.row(), index.column(), editorText(editor), &error);
    if (!ok && !error.isEmpty()) {
        CPrompts::instance().warning(error);
    }
    m_committing = false;
    return ok;
}

bool CGridDelegate::isEditorPart(QObject *watched) const
{
    return watched->property(kEditorPart).toBool();
}

bool CGridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEditorPart(watched)) {
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    if (!m_editor) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return editorKeyPress(watched, static_cast<QKeyEvent *>(event));
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept(); // Esc ends the edit, not the dialog
            return true;
        }
        return false;
    case QEvent::FocusOut:
        checkFocusLeft(event);
        return false;
    default:
        return false;
    }
}

bool CGridDelegate::editorKeyPress(QObject *watched, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            return false;
        }
        emit editorKey(event->key());
        return true;
    default:
        break;
    }
    if (m_forwarding) {
        return false;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    const QChar typed = text.at(0);
    if (!typed.isPrint()) {
        return false;
    }
    int key = typed.unicode();
    emit keyTyped(m_editorIndex, key);
    if (key == 0) {
        return true;
    }
    if (key != typed.unicode()) {
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(QChar(key)));
        m_forwarding = true;
        QCoreApplication::sendEvent(watched, &replaced);
        m_forwarding = false;
        return true;
    }
    return false;
}

void CGridDelegate::checkFocusLeft(QEvent *event)
{
    if (m_committing || !m_editor || !m_editor->isVisible()) {
        return;
    }
    // a drop-down list or a dialog of the form (a picker behind "...") leaves the edit open
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        return;
    }
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == m_editor) {
            return;
        }
    }
    emit editorFocusLost(); // the view knows whether it is closing the editor itself
}
