#pragma once

#include <QList>
#include <QPointer>
#include <QTabWidget>

// A tab control that hosts the pages of a property-sheet-like dialog: the owner adds its pages
// with their titles, then Show() inserts the tabs; the page shown always follows the selected tab.
// Pages are owned by the control once added.
class TabSheet : public QTabWidget
{
    Q_OBJECT
public:
    static constexpr int MaxPages = 16;

    explicit TabSheet(QWidget *parent = nullptr);
    ~TabSheet() override;

    // Refused (false) once 16 pages are added. The template id is kept as data only.
    bool AddPage(const QString &title, QWidget *page, int templateId = 0);
    // Inserts a tab for every added page, shows page 0 and hides the others.
    void Show();
    // Lays the pages out below the tabs and shows the current one.
    void SetRect();
    // -1 for an index outside the pages; otherwise switches and returns the previous index.
    int SetCurSel(int index);
    // The index of the tab the control reports as selected.
    int GetCurrentPage() const;

    int PageCount() const { return int(m_pages.size()); }
    QWidget *Page(int index) const;
    QString Title(int index) const;
    int TemplateId(int index) const;
    bool IsShown() const { return m_shown; }

    // Where the pages go: from the left of tab 0 and one pixel below it, 2 pixels short of the
    // client's right and bottom edges.
    static QRect PageRect(const QRect &firstTab, const QSize &client);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void tabInserted(int index) override;

private:
    void onCurrentChanged(int index);
    void placePages();

    struct Entry
    {
        QString title;
        QPointer<QWidget> page;
        int templateId = 0;
    };
    QList<Entry> m_pages;
    int m_current = 0;
    bool m_shown = false;
    bool m_placing = false;
};
