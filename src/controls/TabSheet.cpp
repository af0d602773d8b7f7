#include "TabSheet.h"

#include <QStackedWidget>
#include <QTabBar>

TabSheet::TabSheet(QWidget *parent)
    : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &TabSheet::onCurrentChanged);
}

TabSheet::~TabSheet() = default;

bool TabSheet::AddPage(const QString &title, QWidget *page, int templateId)
{
    if (m_pages.size() >= MaxPages || !page) {
        return false;
    }
    // owned from here on, so a sheet that never shows its pages does not leak them
    if (page->parentWidget() != this) {
        page->hide();
        page->setParent(this);
    }
    page->hide();
    m_pages.append({title, page, templateId});
    return true;
}

void TabSheet::Show()
{
    for (const Entry &e : std::as_const(m_pages)) {
        if (e.page && indexOf(e.page) < 0) {
            addTab(e.page, e.title);
        }
    }
    m_shown = true;
    m_current = 0;
    if (count() > 0) {
        setCurrentIndex(0);
    }
    SetRect();
}

void TabSheet::SetRect()
{
    placePages();
    for (int i = 0; i < count(); ++i) {
        if (QWidget *w = widget(i)) {
            w->setVisible(i == currentIndex());
        }
    }
}

int TabSheet::SetCurSel(int index)
{
    if (index < 0 || index >= m_pages.size()) {
        return -1;
    }
    const int previous = m_current;
    if (index != m_current) {
        m_current = index;
        if (m_shown && index < count()) {
            setCurrentIndex(index);
        }
    }
    return previous;
}

int TabSheet::GetCurrentPage() const
{
    return currentIndex();
}

QWidget *TabSheet::Page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).page.data() : nullptr;
}

QString TabSheet::Title(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).title : QString();
}

int TabSheet::TemplateId(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).templateId : 0;
}

QRect TabSheet::PageRect(const QRect &firstTab, const QSize &client)
{
    const int left = firstTab.left();
    const int top = firstTab.bottom() + 1 + 1;
    return QRect(left, top, client.width() - left - 2, client.height() - top - 2);
}

void TabSheet::onCurrentChanged(int index)
{
    // keyboard, mouse and SetCurSel all land here: the page follows every selection change
    if (index >= 0) {
        m_current = index;
    }
    placePages();
}

void TabSheet::placePages()
{
    if (m_placing || count() == 0 || tabPosition() != QTabWidget::North) {
        return;
    }
    auto *stack = findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly);
    if (!stack) {
        return;
    }
    m_placing = true;
    const QRect tab0 = tabBar()->tabRect(0).translated(tabBar()->geometry().topLeft());
    const QRect area = PageRect(tab0, size());
    if (area.width() > 0 && area.height() > 0) {
        stack->setGeometry(area);
    }
    m_placing = false;
}

void TabSheet::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    placePages();
}

void TabSheet::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    placePages();
}

bool TabSheet::event(QEvent *event)
{
    const bool handled = QTabWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        placePages();
    }
    return handled;
}

void TabSheet::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    placePages();
}
