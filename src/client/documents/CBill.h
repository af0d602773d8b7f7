#pragma once

#include "CBillService.h"
#include "CDecimal.h"
#include "CMyFormView.h"
#include "CStockWarning.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CDataEdit;
class CGridForm;
class CGridModel;
class CMyBCGPToolBar;
class CResult;
class QAction;
class QActionGroup;
class QCheckBox;
class QIcon;
class QLabel;
class QMenu;

// The one form of the fifteen stock and order documents. It knows no type in advance: the type's
// name picks its tables, header fields, grid columns and formulas from the dictionary, and the
// header is built from the 表头=1 rows. The form shows one document at a time, read-only until
// 新增 or 编辑; every rule and every statement is CBillService's, the form gathers its controls and
// grid for it and shows the outcome.
class CBill : public CMyFormView
{
    Q_OBJECT
public:
    // The commands of the two toolbars and their drop-down menus, by the ids they always had.
    enum Command {
        Print = 32879,
        PrintPreview = 33029,
        DirectPrint = 33030,
        DesignTemplate1 = 33031,
        DesignTemplate2 = 33151,
        ToggleDefaultTemplate = 33152,
        Save = 32869,
        Cancel = 32870,
        New = 32867,
        Copy = 32942,
        Edit = 32868,
        DeleteEntry = 32955,
        Refresh = 32998,
        Previous = 32875,
        Next = 32876,
        Blue = 32932,
        Red = 32933,
        Audit = 32877,
        Unaudit = 33119,
        Reference = 33093,
        RedReference = 33102,
        Other = 33108,
        SaveColumnWidths = 32937,
        ColumnConfig = 33051,
        ImportExcel = 33109,
        Export = 33009,
        FindBill = 33158,
    };
    Q_ENUM(Command)

    // Control ids of the form's own widgets that no field names.
    static constexpr int kGridId = 1565;
    static constexpr int kAuditStampId = 1434;
    static constexpr int kMakerLabelId = 1477;
    static constexpr int kMemoLabelId = 1360;
    static constexpr int kAuditorLabelId = 1478;
    static constexpr int kHeaderPanelId = 30001;

    // The six reference commands a reference relation may name (menu 参照单据).
    static const QList<QPair<int, QString>> &referenceCommands();

    // A command as the rights gate knows it: the word that follows the type name in its rights key
    // (empty: the key is the type name alone, the right to open the form), its button text, and the
    // menu button whose word is asked first for the items of its drop-down menu (0: none).
    struct CommandRight
    {
        int id = 0;
        QString word;
        QString text;
        int menu = 0;
    };
    static const QList<CommandRight> &commandRights();
    static const CommandRight *commandRight(int id); // nullptr for an id the form does not carry

    // Sets itself up for the context's form name (g_strFormName when the context has none) on the
    // application's book connection; isSetUp() tells whether it could.
    explicit CBill(const CFormContext &context, QWidget *parent = nullptr);
    ~CBill() override;

    // The creator the main window registers: nullptr when the form cannot be set up (a database
    // error has been shown; an unknown type or an incomplete dictionary is not worth a message).
    static CMyFormView *create(const CFormContext &context);

    bool isSetUp() const { return m_bSetUp; }
    bool LoadBill(const QString &serial) override;
    void setCheck(int controlId, bool on) override;

    // ---- the commands ----
    // A command issued by the user (menu, toolbar, shortcut): asks the rights gate, then runs its
    // handler. Calls from code (the drill-down's LoadBill, the main window) go to the handlers.
    void issueCommand(int id);
    // The gate alone: whether the logged-on user may run the command on this type; a refusal has
    // been shown by the rights check.
    bool CheckCommandRight(int id) const;
    void OnNewBill();
    void OnEditBill();
    void OnSaveBill();
    void OnCancelBill();
    void OnDeleteEntry();
    void OnRefreshBill();
    void OnPrevBill();
    void OnNextBill();
    virtual void OnAuditBill();
    virtual void OnUnauditBill();
    void OnSaveColumnWidths();
    void OnColumnConfig();
    void OnExportExcel();
    virtual void OnFindBill();
    // 打印 and 打印预览 preview the shown document with the window's default template, 直接打印 prints it at
    // once; both only while viewing. The designer opens on slot 1 or 2 over the shown document, in any mode.
    void OnPrint();
    void OnPrintPreview();
    void OnDirectPrint();
    void OnDesignTemplate1();
    void OnDesignTemplate2();
    void OnToggleDefaultTemplate();
    bool defaultTemplateIsFirst() const { return m_bTemplate1; }
    virtual void OnCopyBill();
    void OnBlue();
    void OnRed();
    // 从EXCEL导入: lines from the first sheet of a spreadsheet into the first empty lines
    void OnImportExcel();
    // The file the import asks for; tests set it instead of the file dialog (nullptr restores it).
    using ImportFileChooser = std::function<QString(QWidget *parent)>;
    static void setImportFileChooser(ImportFileChooser chooser);
    void UpdateLineColour();
    // 参照 menu: lines of an earlier document of source; 冲销: lines of a blue document of the own
    // type, taken into a red one. Both go through CQVSoftApp::ApplyBillReference and the picker.
    void OnReference(const QString &source);
    virtual void OnRedReference();

    // ---- what the form shows ----
    QString modeText() const { return m_strMode; }
    QString serial() const { return m_strSerial; } // of the document last loaded or acted on
    const CBillService::Type &type() const;
    CGridForm *grid() const { return m_gridBill; }
    QAction *action(Command command) const { return m_actions.value(command); }
    CMyBCGPToolBar *upperToolBar() const { return m_wndToolBar1; }
    CMyBCGPToolBar *lowerToolBar() const { return m_wndToolBar2; }
    QLabel *titleLabel() const { return m_title; }
    const CStockWarning &stockWarning() const { return m_dlgStockWarning; }
    // The header control of a field by the part after the header table ("SJDH"), nullptr for none.
    QWidget *fieldControl(const QString &suffix) const;
    QString fieldText(const QString &suffix) const;

signals:
    // A user-issued command passed the rights gate and its handler is about to run.
    void commandPassed(int id);

protected:
    // For a derived form: builds nothing until initialise(), so that set-up asks the derived hooks.
    enum class DeferSetup {
        Yes
    };
    CBill(const CFormContext &context, QWidget *parent, DeferSetup);
    // Sets the form up and, when it could, opens it empty with the type name as its title.
    void initialise();

    // ---- what a derived form changes ----
    // The header fields (the part after the header table) without which the form cannot work.
    virtual QStringList requiredHeaderFields() const;
    // Whether the lower toolbar offers 参照, 冲销 and 其他.
    virtual bool offersReferences() const { return true; }
    // Whether it offers 冲销 beside 参照 (only asked when it offers references).
    virtual bool offersReversal() const { return true; }
    // Whether a right click in a grid column of this lookup code opens its picker.
    virtual bool offersLookupPicker(const QString &lookupCode) const
    {
        Q_UNUSED(lookupCode);
        return true;
    }
    // Caption of the message that the material of an edited line is gone.
    virtual QString materialGoneTitle() const;
    static const QString kUnknownMaterial; // "物料编号「%1」不存在"
    // A code typed into a lookup cell of the line (特征项, 账户, ...) becomes its item's name, as
    // the material column takes a code; false, the user told, when no item has that name or code.
    bool takeTypedLookup(int row, int col);
    // Runs after the form's own enabling rules, for a form whose rules differ.
    virtual void updateOwnActions() { }
    void updateActions();
    virtual void onGridAfterEdit(int row, int col);

    bool report(const CResult &result, const QString &failureTitle);
    int serialOf(const QString &text) const;
    // Whether a stored document is shown (serial > 0); otherwise tells the user there is none.
    bool requireDocument(int serial);
    QString serialFieldText() const;
    void setFieldText(const QString &suffix, const QString &text);
    void setModeText(const QString &mode);
    void setSerial(const QString &serial) { m_strSerial = serial; }
    CBillService &service() const { return *m_service; }
    const CBillService::FieldMap &fields() const { return m_fields; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool SetupForm();
    bool buildHeader();
    bool buildGrid();
    void buildToolBars();
    QAction *addCommand(CMyBCGPToolBar *bar, Command command, const QString &text, const QIcon &icon);
    QAction *addMenuCommand(QMenu *menu, Command command, const QString &text);
    void layoutForm();
    void setRed(bool red);
    void applyReadOnly();
    void focusField(const QString &field);
    bool auditChecked() const;
    void clearForm();
    void walkRight();
    QString comboListFor(int col) const;
    void printDocument(bool printNow);
    void designTemplate(int slot);
    // The header texts and the grid's lines that hold something, to tell whether input changed.
    QStringList inputSnapshot() const;

    // grid events
    void onKeyInEditor(int row, int col, int &key);
    void onGridKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void onGridMouseDown(Qt::MouseButton button, int x, int y);
    void openMaterialPicker(int row);
    // A material code typed into a line: the line takes what the picker's pick would give it.
    bool fillTypedMaterial(int row); // false when the book could not be read (said)
    // A line taken by 参照 or 冲销 keeps its source line's material, feature item and batch: another
    // typed over them is taken back (Refused), the user told which line the line comes from.
    enum class SourceEdit {
        Free,    // no such cell, or no line from a source
        Same,    // the source line's value typed again
        Refused, // taken back; a database error has been shown
    };
    SourceEdit checkSourceEdit(int row, int col);
    void onBeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool &cancel);

    std::unique_ptr<CBillService> m_service;
    bool m_bSetUp = false;
    QString m_strMode;     // "", "0" view, "1" new, "2" editing
    QString m_strFormName; // the document type's name
    QString m_strSerial;
    bool m_bTemplate1 = true;
    bool m_bFindable = false;    // the type has a query source for 查找单据
    QStringList m_inputAtStart; // inputSnapshot() when 新增, 复制 or 编辑 began
    bool m_widthsFitted = false; // an import fitted the columns to its lines

    CStockWarning m_dlgStockWarning{this}; // never shown: the audit's own guard refuses negative stock
    CMyBCGPToolBar *m_wndToolBar1 = nullptr;
    CMyBCGPToolBar *m_wndToolBar2 = nullptr;
    QHash<int, QAction *> m_actions;
    QHash<int, std::function<void()>> m_handlers; // what a command that passed the gate runs
    QActionGroup *m_inkGroup = nullptr;
    QMenu *m_referenceMenu = nullptr;

    QLabel *m_title = nullptr;
    QLabel *m_auditStamp = nullptr;
    QWidget *m_headerPanel = nullptr;
    QHash<QString, QWidget *> m_fieldWidgets; // upper-case field name -> its control
    QList<CDataEdit *> m_edits;
    QList<QCheckBox *> m_checks;
    CBillService::FieldMap m_fields; // what the binding and the service read
    CGridForm *m_gridBill = nullptr;
    QHash<int, int> m_typedColumns; // grid row -> the number column typed last in it, for the save
    QList<int> m_removedLines;      // keys of the stored lines 删除分录 took off, deleted by the save
    bool m_carryingLines = false;   // a picker, a reference or an import writes whole lines
    // the cell whose editor opened last and its text then: a code left as it was fills nothing
    struct EditStart
    {
        int row = -1;
        int col = -1;
        QString text;
    } m_editStart;

    static ImportFileChooser s_importFileChooser;
};
