#pragma once

#include "CColumnDef.h"
#include "CControlBinding.h"
#include "CMasterItem.h"
#include "CMasterItemSave.h"
#include "CStatementBuilder.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class CDataEdit;
class CDatabase;
class CGridForm;
class CMasterItemService;
class CMyBCGPToolBar;
class CResult;
class QAction;
class TabSheet;

// The edit sheet of one material or partner: a toolbar (新增 保存 取消 前单 后单 退出) over a tab
// control with one page whose controls carry their control ids. The page's controls are bound to
// the fields of the item's dictionary form; loads, next codes and saves go through the item's
// service, and the list grid of the view is the sheet's navigation list and is kept in step.
//
// The database work of opening runs once, from exec() or from the first command; a test or a
// scripted dialog handler may call OnInitDialog() itself.
class CMasterItemSheet : public QDialog
{
    Q_OBJECT
public:
    enum Command {
        New = 32867,
        Save = 32869,
        Cancel = 32870,
        Previous = 32875,
        Next = 32876,
        Exit = 33069,
    };

    ~CMasterItemSheet() override;

    QString m_strMode;         // "1" new, "2" edit
    QString m_strCategoryName; // the category selected in the list's tree
    QString m_strId;           // edit mode: the key of the grid's current row

    void setDatabase(CDatabase *db); // default: the application's book connection

    int exec() override;
    bool OnInitDialog(); // false when the form could not be read (shown)

    void OnNew();
    bool OnSave();
    void OnCancel();
    void OnPrevious();
    void OnNext();

    void GenerateNextCode();
    bool LoadRecord(); // the item whose key the key control holds

    QAction *action(Command command) const;
    CMyBCGPToolBar *toolBar() const { return m_toolBar; }
    TabSheet *tabSheet() const { return m_tabs; }
    QWidget *control(int controlId) const; // a control of the page, nullptr when none
    const CControlBinding::FieldMap &fieldMap() const { return m_fields; }

    // The entry edit of a page: it carries its control id, which binds it to its field.
    static CDataEdit *newEdit(QWidget *page, int controlId);

protected:
    CMasterItemSheet(CGridForm *grid, const QString &caption, QWidget *parent);

    // The sheet's one page with its template id; called by the subclass's constructor.
    void addPage(QWidget *page, int templateId);
    CMasterItemService &service();
    CDatabase *database() const { return m_db; }
    qint64 key();
    static CStatementBuilder::Decimals bookDecimals(); // the open book's, or the defaults

    virtual std::unique_ptr<CMasterItemService> makeService(CDatabase &db) const = 0;
    // The controls a used item keeps disabled.
    virtual QList<int> lockedControls() const = 0;
    // 前单/后单 pass over rows whose 启用 reads 0.
    virtual bool skipsDisabled() const = 0;
    // Refusals come as a notice (materials) or a warning (partners).
    virtual bool refusalsWarn() const = 0;
    virtual void afterLoad(const CMasterItem &) { }
    virtual void afterNew() { }
    virtual void addToSave(CMasterItemSave &) { }
    virtual void afterSave() { }

    void showResult(const CResult &result);

private:
    void ensureOpened();
    void updateActions();
    void setKey(const QString &id);
    void setUsed(bool used);
    bool isNewMode() const { return m_strMode.trimmed() == QLatin1String("1"); }
    QObject *fieldControl(const QString &field) const;
    void moveTo(int row);
    void putIntoGrid(qint64 id, bool append);

    CGridForm *m_pGrid = nullptr;
    CDatabase *m_db = nullptr;
    std::unique_ptr<CMasterItemService> m_service;
    CMyBCGPToolBar *m_toolBar = nullptr;
    TabSheet *m_tabs = nullptr;
    QWidget *m_page = nullptr;
    CControlBinding::FieldMap m_fields;
    QList<CColumnDef> m_rows;
    bool m_opened = false;
    bool m_openedOk = false;
};
