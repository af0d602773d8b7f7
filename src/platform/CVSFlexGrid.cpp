#include "CVSFlexGrid.h"

#include "CGridDelegate.h"
#include "CPrompts.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int kBorderGrip = 3; // pixels either side of a column border that start a resize

} // namespace

struct CVSFlexGrid::Private
{
    explicit Private(CVSFlexGrid *grid)
        : q(grid)
    {
    }

    CVSFlexGrid *q;
    CGridDelegate *delegate = nullptr;
    // The frozen areas lie over the scrolling view and show the same model: the fixed rows
    // scroll only sideways, the fixed columns only up and down, the corner never.
    QTableView *top = nullptr;
    QTableView *left = nullptr;
    QTableView *corner = nullptr;

    bool syncPending = false;
    bool geometryPending = false;
    bool spansPending = false;
    bool resetPending = false; // the model was reset: the view takes its current cell again
    bool merging = false;      // some row or column merges, so texts decide the spans
    bool syncing = false;
    bool followingModel = false; // the view takes the model's current cell
    bool pushingCurrent = false; // the model takes the view's
    bool pressCancelled = false; // beforeRowColChange refused a press: its drag and release do nothing

    // a column border dragged in the fixed rows
    int resizeCol = -1;
    int resizeStartX = 0;
    int resizeStartWidth = 0;
    // a press in a frozen area, for its click
    QTableView *pressView = nullptr;
    int pressRow = -1;
    int pressCol = -1;

    QList<QTableView *> overlays() const { return {top, left, corner}; }
    QTableView *makeOverlay(const QString &name);
    QTableView *overlayOf(QObject *viewport) const;

    int fixedRows() const { return qMin(q->m_model->fixedRows(), q->m_model->rowCount()); }
    int fixedCols() const { return qMin(q->m_model->fixedCols(), q->m_model->columnCount()); }
    int fixedHeight() const;
    int fixedWidth() const;

    void scheduleSync(bool geometry = true);
    void ensureSynced();
    void syncGeometry();
    void syncSpans();
    void layoutOverlays();
    void syncScroll();
    void applyColumnWidth(int col, int pixels);
    void followModel();

    QModelIndex dataCell(const QModelIndex &next, const QModelIndex &current, CursorAction action) const;
    int firstDataRow() const;
    int firstDataCol() const;
    bool askMove(const QModelIndex &from, const QModelIndex &to);
    void step(CursorAction action);
    QItemSelectionModel::SelectionFlags selectFlags() const;
    bool isEditable(const QModelIndex &index) const;
    void clearCell();
    void handleKey(QKeyEvent *event);
    void editorKey(int key);
    void editorFocusLost();

    bool viewportEvent(QEvent *event);
    bool overlayEvent(QTableView *view, QEvent *event);
    int borderAt(const QTableView *view, int x) const;
    QPoint toMainViewport(const QTableView *view, const QPoint &pos) const;
};

QTableView *CVSFlexGrid::Private::makeOverlay(const QString &name)
{
    auto *view = new QTableView(q);
    view->setObjectName(name);
    view->setModel(q->m_model);
    view->setItemDelegate(new CGridDelegate(q, view));
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(q->verticalHeader()->defaultSectionSize());
    view->horizontalHeader()->setDefaultSectionSize(q->horizontalHeader()->defaultSectionSize());
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // pixel offsets copied from the main view, whatever its own scroll mode
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFocusPolicy(Qt::NoFocus);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAutoScroll(false);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(q);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, q, [this] { syncScroll(); });
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, q, [this] { syncScroll(); });
    return view;
}

QTableView *CVSFlexGrid::Private::overlayOf(QObject *viewport) const
{
    for (QTableView *view : overlays()) {
        if (view && view->viewport() == viewport) {
            return view;
        }
    }
    return nullptr;
}

int CVSFlexGrid::Private::fixedHeight() const
{
    int height = 0;
    for (int r = 0, n = fixedRows(); r < n; ++r) {
        height += q->rowHeight(r);
    }
    return height;
}

int CVSFlexGrid::Private::fixedWidth() const
{
    int width = 0;
    for (int c = 0, n = fixedCols(); c < n; ++c) {
        width += q->columnWidth(c);
    }
    return width;
}

// Layout changes come in bursts (a form sets twenty widths, hides a thousand rows): they are
// applied once, when control returns to the event loop or something needs the geometry.
void CVSFlexGrid::Private::scheduleSync(bool geometry)
{
    geometryPending = geometryPending || geometry;
    spansPending = true;
    if (syncPending) {
        return;
    }
    syncPending = true;
    QMetaObject::invokeMethod(
        q, [this] { ensureSynced(); }, Qt::QueuedConnection);
}

void CVSFlexGrid::Private::ensureSynced()
{
    if (!syncPending || syncing) {
        return;
    }
    syncing = true;
    syncPending = false;
    if (geometryPending) {
        geometryPending = false;
        syncGeometry();
    }
    if (spansPending) {
        spansPending = false;
        syncSpans();
    }
    layoutOverlays();
    syncScroll();
    if (resetPending) {
        resetPending = false;
        followModel();
    }
    syncing = false;
}

void CVSFlexGrid::Private::syncGeometry()
{
    const CGridModel *model = q->m_model;
    const int dpiX = q->logicalDpiX();
    const int dpiY = q->logicalDpiY();
    const int rows = model->rowCount();
    const int cols = model->columnCount();
    const int nFixedRows = fixedRows();
    const int nFixedCols = fixedCols();

    // resizeSection() returns at once when nothing changes, and keeps the size of a hidden section
    // for when it shows again, so setting every section costs little
    const auto apply = [](QHeaderView *header, int section, int size, bool hidden) {
        header->resizeSection(section, size);
        if (header->isSectionHidden(section) != hidden) {
            header->setSectionHidden(section, hidden);
        }
    };
    for (int c = 0; c < cols; ++c) {
        const int width = CGridModel::twipsToPixels(model->colWidth(c), dpiX);
        const bool hidden = model->colHidden(c);
        apply(q->horizontalHeader(), c, width, hidden);
        apply(top->horizontalHeader(), c, width, hidden);
        if (c < nFixedCols) {
            apply(left->horizontalHeader(), c, width, hidden);
            apply(corner->horizontalHeader(), c, width, hidden);
        }
    }
    for (int r = 0; r < rows; ++r) {
        const int height = CGridModel::twipsToPixels(model->rowHeight(r), dpiY);
        const bool hidden = model->rowHidden(r);
        apply(q->verticalHeader(), r, height, hidden);
        apply(left->verticalHeader(), r, height, hidden);
        if (r < nFixedRows) {
            apply(top->verticalHeader(), r, height, hidden);
            apply(corner->verticalHeader(), r, height, hidden);
        }
    }
}

void CVSFlexGrid::Private::syncSpans()
{
    const CGridModel *model = q->m_model;
    merging = false;
    if (model->mergeCells() != CGridModel::MergeNever) {
        for (int c = 0, n = model->columnCount(); c < n && !merging; ++c) {
            merging = model->mergeCol(c);
        }
        for (int r = 0, n = fixedRows(); r < n && !merging; ++r) {
            merging = model->mergeRow(r);
        }
    }
    q->clearSpans();
    for (QTableView *view : overlays()) {
        view->clearSpans();
    }
    const int nFixedRows = fixedRows();
    const int nFixedCols = fixedCols();
    const QList<CGridModel::Span> spans = q->m_model->spans();
    for (const CGridModel::Span &s : spans) {
        q->setSpan(s.row, s.col, s.rowSpan, s.colSpan);
        if (s.row < nFixedRows) {
            top->setSpan(s.row, s.col, s.rowSpan, s.colSpan);
        }
        if (s.col < nFixedCols) {
            left->setSpan(s.row, s.col, s.rowSpan, s.colSpan);
            if (s.row < nFixedRows) {
                corner->setSpan(s.row, s.col, s.rowSpan, s.colSpan);
            }
        }
    }
}

void CVSFlexGrid::Private::layoutOverlays()
{
    const QRect area = q->viewport()->geometry();
    const int height = qMin(fixedHeight(), area.height());
    const int width = qMin(fixedWidth(), area.width());
    top->setGeometry(area.x(), area.y(), area.width(), height);
    left->setGeometry(area.x(), area.y(), width, area.height());
    corner->setGeometry(area.x(), area.y(), width, height);
    for (QTableView *view : overlays()) {
        view->setShowGrid(q->showGrid());
        view->setGridStyle(q->gridStyle());
    }
    top->setVisible(height > 0);
    left->setVisible(width > 0);
    corner->setVisible(width > 0 && height > 0);
}

void CVSFlexGrid::Private::syncScroll()
{
    top->horizontalScrollBar()->setValue(q->horizontalHeader()->offset());
    top->verticalScrollBar()->setValue(0);
    left->horizontalScrollBar()->setValue(0);
    left->verticalScrollBar()->setValue(q->verticalHeader()->offset());
    corner->horizontalScrollBar()->setValue(0);
    corner->verticalScrollBar()->setValue(0);
}

void CVSFlexGrid::Private::applyColumnWidth(int col, int pixels)
{
    q->setColumnWidth(col, pixels);
    top->setColumnWidth(col, pixels);
    if (col < fixedCols()) {
        left->setColumnWidth(col, pixels);
        corner->setColumnWidth(col, pixels);
    }
    layoutOverlays();
    syncScroll();
}

void CVSFlexGrid::Private::followModel()
{
    const QModelIndex at = q->m_model->index(q->m_model->row(), q->m_model->col());
    if (!at.isValid() || at == q->currentIndex()) {
        return;
    }
    followingModel = true;
    q->selectionModel()->setCurrentIndex(at, selectFlags());
    followingModel = false;
}

int CVSFlexGrid::Private::firstDataRow() const
{
    for (int r = fixedRows(), n = q->m_model->rowCount(); r < n; ++r) {
        if (!q->isRowHidden(r)) {
            return r;
        }
    }
    return -1;
}

int CVSFlexGrid::Private::firstDataCol() const
{
    for (int c = fixedCols(), n = q->m_model->columnCount(); c < n; ++c) {
        if (!q->isColumnHidden(c)) {
            return c;
        }
    }
    return -1;
}

// The view's move kept to data cells: a step into the fixed rows or columns stays at the edge of
// the data, a step back from the first data column goes on to the end of the row above.
QModelIndex CVSFlexGrid::Private::dataCell(const QModelIndex &next, const QModelIndex &current,
                                           CursorAction action) const
{
    if (!next.isValid()) {
        return {};
    }
    int row = next.row();
    int col = next.column();
    const int nFixedRows = fixedRows();
    const int nFixedCols = fixedCols();
    if (action == MovePrevious && col < nFixedCols && current.isValid() && current.row() == row) {
        int above = row - 1;
        while (above >= nFixedRows && q->isRowHidden(above)) {
            --above;
        }
        if (above >= nFixedRows) {
            row = above;
            col = q->m_model->columnCount() - 1;
            while (col >= nFixedCols && q->isColumnHidden(col)) {
                --col;
            }
        }
    }
    if (row < nFixedRows) {
        row = firstDataRow();
    }
    if (col < nFixedCols) {
        col = firstDataCol();
    }
    if (row < 0 || col < 0) {
        return {};
    }
    return q->m_model->index(row, col);
}

bool CVSFlexGrid::Private::askMove(const QModelIndex &from, const QModelIndex &to)
{
    if (!to.isValid() || (from.row() == to.row() && from.column() == to.column())) {
        return true;
    }
    bool cancel = false;
    emit q->beforeRowColChange(from.isValid() ? from.row() : -1, from.isValid() ? from.column() : -1, to.row(),
                               to.column(), cancel);
    return !cancel;
}

void CVSFlexGrid::Private::step(CursorAction action)
{
    const QModelIndex current = q->currentIndex();
    const QModelIndex next = q->moveCursor(action, Qt::NoModifier);
    if (next.isValid() && next != current) {
        q->selectionModel()->setCurrentIndex(next, selectFlags());
    }
}

QItemSelectionModel::SelectionFlags CVSFlexGrid::Private::selectFlags() const
{
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (q->selectionBehavior() == SelectRows) {
        flags |= QItemSelectionModel::Rows;
    } else if (q->selectionBehavior() == SelectColumns) {
        flags |= QItemSelectionModel::Columns;
    }
    return flags;
}

bool CVSFlexGrid::Private::isEditable(const QModelIndex &index) const
{
    return index.isValid() && (q->m_model->flags(index) & Qt::ItemIsEditable);
}

void CVSFlexGrid::Private::clearCell()
{
    const QModelIndex index = q->currentIndex();
    if (!isEditable(index) || q->m_model->isCheckCol(index.column())) {
        return;
    }
    bool cancel = false;
    emit q->beforeEdit(index.row(), index.column(), cancel);
    if (cancel) {
        return;
    }
    QString error;
    if (!q->m_model->commitEdit(index.row(), index.column(), QString(), &error) && !error.isEmpty()) {
        CPrompts::instance().warning(error);
    }
}

void CVSFlexGrid::Private::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            step(MoveDown); // and not the dialog's default button
            event->accept();
            return;
        }
        break;
    case Qt::Key_F2:
        q->editCell();
        event->accept();
        return;
    case Qt::Key_Delete:
        clearCell();
        event->accept();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && event->key() != Qt::Key_Space &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !isEditable(q->currentIndex())) {
        event->accept(); // typing on a read-only cell does nothing, and searches nothing
        return;
    }
    q->QTableView::keyPressEvent(event);
}

void CVSFlexGrid::Private::editorKey(int key)
{
    QWidget *editor = delegate->openEditor();
    if (!editor) {
        return;
    }
    if (key == Qt::Key_Escape) {
        q->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return;
    }
    if (!delegate->commitOpenEditor()) {
        return; // the refused text stays in the editor to be corrected
    }
    editor = delegate->openEditor(); // an afterEdit handler may have ended the edit
    if (editor) {
        q->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    step(key == Qt::Key_Tab ? MoveNext : key == Qt::Key_Backtab ? MovePrevious : MoveDown);
}

void CVSFlexGrid::Private::editorFocusLost()
{
    // closing an editor, the view leaves the editing state and then takes the focus back: that
    // focus change ends nothing more
    if (q->state() != EditingState || !delegate->openEditor()) {
        return;
    }
    delegate->commitOpenEditor(); // a refused text was shown; the cell keeps its value
    if (QWidget *editor = delegate->openEditor()) {
        q->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool CVSFlexGrid::Private::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        layoutOverlays();
        syncScroll();
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || q->state() == EditingState) {
            return false;
        }
        if (pressCancelled) {
            return true;
        }
        const QModelIndex target = q->indexAt(mouse->position().toPoint());
        if (target.isValid() && (q->m_model->isFixedRow(target.row()) || q->m_model->isFixedCol(target.column()))) {
            return true; // dragged under a frozen area: the selection never enters fixed cells
        }
        return !askMove(q->currentIndex(), target);
    }
    case QEvent::MouseButtonRelease:
        if (pressCancelled) {
            pressCancelled = false;
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        emit q->mouseDown(mouse->button(), pos.x(), pos.y());
        pressCancelled = !askMove(q->currentIndex(), q->indexAt(pos));
        return pressCancelled;
    }
    default:
        return false;
    }
}

QPoint CVSFlexGrid::Private::toMainViewport(const QTableView *view, const QPoint &pos) const
{
    return view->viewport()->mapTo(q, pos) - q->viewport()->pos();
}

// The column whose right border lies under x (within the grip), or -1.
int CVSFlexGrid::Private::borderAt(const QTableView *view, int x) const
{
    const int cols = q->m_model->columnCount();
    int col = view->columnAt(x);
    if (col < 0) { // past the last column: its border may still be in reach
        col = cols - 1;
        while (col >= 0 && view->isColumnHidden(col)) {
            --col;
        }
        if (col < 0) {
            return -1;
        }
    }
    const int leftEdge = view->columnViewportPosition(col);
    const int rightEdge = leftEdge + view->columnWidth(col);
    if (qAbs(rightEdge - x) <= kBorderGrip) {
        return col;
    }
    if (x - leftEdge <= kBorderGrip) {
        int before = col - 1;
        while (before >= 0 && view->isColumnHidden(before)) {
            --before;
        }
        return before;
    }
    return -1;
}

bool CVSFlexGrid::Private::overlayEvent(QTableView *view, QEvent *event)
{
    const bool captions = view == top || view == corner;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int x = mouse->position().toPoint().x();
        if (resizeCol >= 0) {
            applyColumnWidth(resizeCol, qMax(1, resizeStartWidth + x - resizeStartX));
        } else if (captions && borderAt(view, x) >= 0) {
            view->viewport()->setCursor(Qt::SplitHCursor);
        } else {
            view->viewport()->unsetCursor();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (captions && mouse->button() == Qt::LeftButton) {
            const int col = borderAt(view, pos.x());
            if (col >= 0) {
                resizeCol = col;
                resizeStartX = pos.x();
                resizeStartWidth = q->columnWidth(col);
                return true;
            }
        }
        const QPoint at = toMainViewport(view, pos);
        emit q->mouseDown(mouse->button(), at.x(), at.y());
        pressView = view;
        pressRow = view->rowAt(pos.y());
        pressCol = view->columnAt(pos.x());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (resizeCol >= 0) {
            // only the column the user sized gets new twips; the others keep theirs exactly
            const int col = resizeCol;
            resizeCol = -1;
            q->m_model->setColWidth(col, CGridModel::pixelsToTwips(q->columnWidth(col), q->logicalDpiX()));
            return true;
        }
        if (view == pressView && mouse->button() == Qt::LeftButton && pressRow >= 0 && pressCol >= 0 &&
            view->rowAt(pos.y()) == pressRow && view->columnAt(pos.x()) == pressCol) {
            emit q->cellClicked(pressRow, pressCol);
        }
        pressView = nullptr;
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (captions && mouse->button() == Qt::LeftButton) {
            const int col = borderAt(view, pos.x());
            if (col >= 0) {
                q->autoSize(col, col);
                return true;
            }
        }
        const QPoint at = toMainViewport(view, pos);
        emit q->mouseDown(mouse->button(), at.x(), at.y());
        const int row = view->rowAt(pos.y());
        const int col = view->columnAt(pos.x());
        if (row >= 0 && col >= 0) {
            emit q->cellDoubleClicked(row, col);
        }
        return true;
    }
    case QEvent::Wheel:
        QCoreApplication::sendEvent(q->viewport(), event);
        return true;
    default:
        return false;
    }
}

CVSFlexGrid::CVSFlexGrid(QWidget *parent)
    : QTableView(parent)
    , d(new Private(this))
    , m_model(new CGridModel(this))
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // one height for every row the model has not sized: QTableView then keeps no per-row state
    verticalHeader()->setDefaultSectionSize(CGridModel::twipsToPixels(CGridModel::kDefaultRowHeight, logicalDpiY()));
    horizontalHeader()->setDefaultSectionSize(CGridModel::twipsToPixels(CGridModel::kDefaultColWidth, logicalDpiX()));
    setModel(m_model);
    d->delegate = new CGridDelegate(this, this);
    setItemDelegate(d->delegate);
    setWordWrap(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(true);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);

    d->top = d->makeOverlay(QStringLiteral("fixedRows"));
    d->left = d->makeOverlay(QStringLiteral("fixedCols"));
    d->corner = d->makeOverlay(QStringLiteral("fixedCorner")); // made last: it lies over the other two
    viewport()->installEventFilter(this);

    const auto sync = [this] { d->scheduleSync(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        d->resetPending = true;
        d->scheduleSync();
    });
    connect(m_model, &CGridModel::layoutInfoChanged, this, sync);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, sync);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, sync);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, sync);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, sync);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, sync);
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (d->merging) {
            d->scheduleSync(false); // merges follow the texts
        }
    });
    connect(m_model, &CGridModel::afterEdit, this, &CVSFlexGrid::afterEdit);
    connect(m_model, &CGridModel::currentCellChanged, this, [this] {
        if (!d->pushingCurrent) {
            d->followModel();
        }
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { emit cellClicked(index.row(), index.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit cellDoubleClicked(index.row(), index.column()); });

    connect(d->delegate, &CGridDelegate::editRequested, this,
            [this](const QModelIndex &index, bool &cancel) { emit beforeEdit(index.row(), index.column(), cancel); });
    connect(d->delegate, &CGridDelegate::keyTyped, this,
            [this](const QModelIndex &index, int &key) { emit keyInEditor(index.row(), index.column(), key); });
    connect(d->delegate, &CGridDelegate::editorKey, this, [this](int key) { d->editorKey(key); });
    connect(d->delegate, &CGridDelegate::editorFocusLost, this, [this] { d->editorFocusLost(); });
    connect(d->delegate, &CGridDelegate::buttonClicked, this,
            [this](const QModelIndex &index) { emit cellButtonClicked(index.row(), index.column()); });

    d->scheduleSync();
    d->ensureSynced();
}

CVSFlexGrid::~CVSFlexGrid()
{
    delete d;
}

void CVSFlexGrid::editCell()
{
    d->ensureSynced();
    const QModelIndex index = currentIndex();
    if (!d->isEditable(index) || isEditing()) {
        return;
    }
    scrollTo(index);
    edit(index, AllEditTriggers, nullptr);
}

void CVSFlexGrid::finishEditing(bool cancel)
{
    if (!isEditing()) {
        return;
    }
    if (!cancel) {
        d->delegate->commitOpenEditor(); // a refused text was shown; the cell keeps its value
    }
    if (QWidget *editor = d->delegate->openEditor()) {
        closeEditor(editor, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
    }
}

bool CVSFlexGrid::isEditing() const
{
    return d->delegate->openEditor() != nullptr;
}

void CVSFlexGrid::autoSize(int firstCol, int lastCol)
{
    m_model->autoSize(firstCol, lastCol, unitWidth(fontMetrics()), logicalDpiX());
}

int CVSFlexGrid::cellWidthFor(const QString &text, bool bold) const
{
    QFont f = font();
    f.setBold(bold);
    // the item's text margins on both sides (QCommonStyle), the grid line and a pixel of rounding
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    return QFontMetrics(f).horizontalAdvance(text) + margins;
}

void CVSFlexGrid::fitFigureColumns()
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int totals = m_model->totalsRow();
    for (int c = m_model->fixedCols(); c < m_model->cols(); ++c) {
        const QStringList texts = m_model->figureTexts(c);
        int pixels = 0;
        for (const QString &t : texts) {
            pixels = qMax(pixels, cellWidthFor(t));
        }
        // the totals row's text comes last; it may be drawn bold
        if (totals >= 0 && !texts.isEmpty() && m_model->cellBold(totals, c)) {
            pixels = qMax(pixels, cellWidthFor(texts.last(), true));
        }
        // whole twips that give back at least those pixels
        const int twips = int((qint64(pixels) * 1440 + dpi - 1) / dpi);
        if (pixels > 0 && twips > m_model->colWidth(c)) {
            m_model->setColWidth(c, twips);
        }
    }
}

int CVSFlexGrid::unitWidth(const QFontMetrics &metrics)
{
    return qMax(1, qMax(metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('0'))));
}

int CVSFlexGrid::rowAtPoint(const QPoint &viewportPos) const
{
    return cellAtPoint(viewportPos).second;
}

int CVSFlexGrid::colAtPoint(const QPoint &viewportPos) const
{
    return cellAtPoint(viewportPos).first;
}

// (column, row) under a viewport point, read from the frozen area that lies over it where one does.
std::pair<int, int> CVSFlexGrid::cellAtPoint(const QPoint &viewportPos) const
{
    d->ensureSynced();
    if (!viewport()->rect().contains(viewportPos)) {
        return {-1, -1};
    }
    const QPoint inGrid = viewportPos + viewport()->pos();
    for (const QTableView *view : {d->corner, d->top, d->left}) {
        if (view->isVisible() && view->geometry().contains(inGrid)) {
            return {view->columnAt(inGrid.x() - view->x()), view->rowAt(inGrid.y() - view->y())};
        }
    }
    return {columnAt(viewportPos.x()), rowAt(viewportPos.y())};
}

void CVSFlexGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    d->ensureSynced();
    QTableView::scrollTo(index, hint);
    if (!index.isValid()) {
        return;
    }
    // the base view counts the cells under the frozen areas as visible: scroll back until the
    // cell clears them
    const auto uncover = [this, &index](QScrollBar *bar, ScrollMode mode, int edge, bool vertical) {
        for (int guard = 0; guard < 10000; ++guard) {
            const QRect rect = visualRect(index);
            const int hidden = edge - (vertical ? rect.top() : rect.left());
            if (hidden <= 0 || bar->value() <= bar->minimum()) {
                return;
            }
            bar->setValue(bar->value() - (mode == ScrollPerPixel ? hidden : 1));
        }
    };
    if (!m_model->isFixedRow(index.row())) {
        uncover(verticalScrollBar(), verticalScrollMode(), d->fixedHeight(), true);
    }
    if (!m_model->isFixedCol(index.column())) {
        uncover(horizontalScrollBar(), horizontalScrollMode(), d->fixedWidth(), false);
    }
}

bool CVSFlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport()) {
        if (d->viewportEvent(event)) {
            return true;
        }
    } else if (QTableView *overlay = d->overlayOf(watched)) {
        if (d->overlayEvent(overlay, event)) {
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void CVSFlexGrid::keyPressEvent(QKeyEvent *event)
{
    d->ensureSynced();
    int key = event->key();
    emit keyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    if (key != event->key()) {
        const QString text = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(key)) : QString();
        QKeyEvent replaced(QEvent::KeyPress, key, event->modifiers(), text);
        d->handleKey(&replaced);
        event->setAccepted(replaced.isAccepted());
        return;
    }
    d->handleKey(event);
}

void CVSFlexGrid::mousePressEvent(QMouseEvent *event)
{
    d->ensureSynced();
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), pos.x(), pos.y());
    d->pressCancelled = false;
    const QModelIndex target = indexAt(pos);
    if (target.isValid() && (m_model->isFixedRow(target.row()) || m_model->isFixedCol(target.column()))) {
        event->accept(); // a fixed cell the frozen areas do not cover (they are taller than the view)
        return;
    }
    if (!d->askMove(currentIndex(), target)) {
        d->pressCancelled = true;
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void CVSFlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    d->layoutOverlays();
    d->syncScroll();
}

void CVSFlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    d->syncScroll();
}

QModelIndex CVSFlexGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    d->ensureSynced();
    const QModelIndex current = currentIndex();
    const QModelIndex next = d->dataCell(QTableView::moveCursor(cursorAction, modifiers), current, cursorAction);
    if (!next.isValid()) {
        return current;
    }
    if (!d->askMove(current, next)) {
        return current;
    }
    return next;
}

void CVSFlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) {
        return;
    }
    if (!d->followingModel) {
        d->pushingCurrent = true;
        m_model->setRow(current.row());
        m_model->setCol(current.column());
        d->pushingCurrent = false;
    }
    emit afterRowColChange(previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1,
                           current.row(), current.column());
}
