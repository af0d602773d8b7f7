#pragma once

#include "CBookSession.h"
#include "CColumnDef.h"
#include "CDbParams.h"
#include "CDecimal.h"
#include "CFormContext.h"
#include "CLinkState.h"
#include "CSocketManager.h"
#include "CSqlStatement.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CDatabase;
class CDbError;
class CGridModel;
class CMdDoc;
class QAbstractItemModel;
class CRecordset;
class CResult;
class CRightCheck;

// The client's application object: start-up and shut-down, both database connections, and the
// one place every form reaches the rest by the names it always used. The work lives in parts it
// owns: the link state (CLinkState), the book session (CBookSession), the password codec
// (CPasswordCodec) and the lookups (CLookups); rights, leaf flags, validation and grid edits stay
// here. One object lives beside the QApplication for the whole run and is reached as theApp.
class CQVSoftApp : public QObject
{
    Q_OBJECT
public:
    explicit CQVSoftApp(QObject *parent = nullptr);
    ~CQVSoftApp() override;

    static CQVSoftApp *instance(); // the object most recently made, or nullptr

    // ---- start-up and shut-down ----
    // Runs the log-on (runLogOn returns true for OK), keeps the bookkeeping date, loads the book
    // parameters; false ends the program (cancel or unreadable book parameters).
    bool InitInstance(const std::function<bool()> &runLogOn);
    int ExitInstance();                   // stops the link, closes both connections; exit code 0
    bool CloseConnections();              // closes book and master connection; false on an error
    bool ConnectDatabase();               // (re)opens the book connection from the link log-in and m_strDbName
    QString GetFileVersionString() const; // program version as "major.minor.build"
    QString GetAppPath() const;           // program folder with a trailing '/'
    bool WinHelp();                       // opens the user guide of the program folder
    bool Relogin();                       // starts a new instance of this program (the caller then quits)
    // Who opens help files (set by the UI layer): file name, error out; true when opened.
    std::function<bool(const QString &, QString *)> m_helpOpener;

    // Connection parameters for database on the server the link named; false (and *error) when
    // no usable server name has been received.
    bool ServerParams(const QString &database, CDbParams *params, QString *error = nullptr) const;

    // ---- server link ----
    // (Re)opens the link, sends "MSG-CLIENT" and waits up to waitMs for a "MSG-LINK" sent after it.
    bool ConnectAppServer(int waitMs = 500);
    // Sends one 281-byte link record; option is unused; address/port must be the linked server.
    bool SendRecord(const QByteArray &record, int option, const QString &address, const QString &port);
    bool SendHeartbeat(); // "MSG-HEART" with m_strLinkUser and m_strHostName
    // A "MSG-LINK" answer (takes the log-in) and a "MSG-HEART" echo (resets the counter), as the
    // receive thread hands them to the link state.
    void TakeLinkAnswer(const QString &dbServer, const QString &dbUser, const QString &dbPassword);
    void TakeHeartbeatEcho();
    int MissedHeartbeat() const; // seconds since the last echo
    // The link's fields under their old names: each a copy read under the link state's lock; they
    // are changed through m_linkState.
    QString m_strDbServer() const;   // database server "host[,port]" from the link
    QString m_strDbUser() const;     // database log-in from the link
    QString m_strDbPassword() const; // database password from the link
    int m_nMissedHeartbeat() const;  // seconds since the last echo

    // ---- book parameters ----
    bool LoadBookInfo(); // reads the LSZTXX row into the book-and-user record

    // ---- costing of the current period (through CCostingRuns, which the settlement installs) ----
    // Each run is one transaction on the book connection; a refusal or failure is shown, success
    // is not (the caller tells it). False when nothing was costed.
    bool RecalcIssueCost();         // full-month weighted average of the '02' materials
    bool RecalcMovingAverageCost(); // moving average of the '01' materials

    // ---- database probe of the main window ----
    bool ProbeDatabase();     // "select 1" on the book connection; false when lost
    void DatabaseProbeTick(); // probe; on loss ask once at a time and reconnect on Yes

    // ---- rights and passwords (the password forms are CPasswordCodec's) ----
    // Shows the refusal itself; read afresh at every call (CRightCheck).
    bool CheckRight(const QString &userCode, const QString &prefix, const QString &function);
    // The user holds the published report's leaf in the user-report tree now.
    bool CheckReportRight(const QString &userCode, const QString &reportName);
    static QByteArray ShiftTextBack(const QByteArray &bytes);    // byte i lowered by (i mod 6)+1
    static QByteArray ShiftTextForward(const QByteArray &bytes); // the inverse
    // A typed password as stored in SYSYHZD_PSW; false when it is not GBK text of at most 31 bytes.
    static bool StoredPassword(const QString &typed, QByteArray *stored);
    static QString PasswordFromStored(const QByteArray &stored); // the inverse, for the password change
    // Stores a new password of a user (empty: none); refuses what StoredPassword cannot keep.
    bool SetUserPassword(const QString &userCode, const QString &password);

    // ---- lookups and keys through CLookups (errors are shown; results then empty / 0) ----
    QString GetFieldValue(const QString &table, const QString &keyColumn, const QString &key,
                          const QString &resultColumn);
    // extra: SQL text appended to the condition ("and ..."); only text the program itself writes,
    // never a user's value: those are bound through extraValues.
    QString GetFieldValueWhere(const QString &table, const QString &keyColumn, const QString &key,
                               const QString &resultColumn, const QString &extra, const QVariantList &extraValues = {});
    // keyExpression: SQL pasted as it is (a sub-query or function call); only text the program
    // itself writes, never a user's value.
    QString GetFieldValueExpr(const QString &table, const QString &keyColumn, const QString &keyExpression,
                              const QString &resultColumn);
    // The value as a number (a true flag is -1); GetFieldDecimal gives it exactly, for quantities
    // and amounts. No row or NULL is 0; text that is no number is shown and gives 0.
    double GetFieldNumber(const QString &table, const QString &keyColumn, const QString &key,
                          const QString &resultColumn);
    CDecimal GetFieldDecimal(const QString &table, const QString &keyColumn, const QString &key,
                             const QString &resultColumn);
    // First row of a recordset whose keyColumn text equals key; leaves the recordset there.
    QString LookupInRecordset(CRecordset &rs, const QString &keyColumn, const QString &key,
                              const QString &resultColumn);
    // max+1 of the column, "1" for none: only for codes a user confirms. Never for serials, which two
    // users would both get: serials are taken inside the save transaction under the advisory lock of
    // the header table, with a unique index behind them.
    QString NextIntegerKey(const QString &column, const QString &table);
    bool UpdateGoodsCategoryLeafFlags();   // LSWLLB_MX
    bool UpdatePartnerCategoryLeafFlags(); // ZWDWLB_MX
    bool UpdateDepartmentLeafFlags();      // LSBMZD_MX
    // Writes code into the column captioned 流水号 and "000001".. into 分录号, from firstDataRow on.
    static bool NumberEntryRows(QAbstractItemModel *grid, const QString &code, int firstDataRow = 0);
    // Gives rows whose column holds text the background brush (a QBrush or QColor in a QVariant).
    static int ColorGridRows(QAbstractItemModel *grid, int column, const QString &text, const QVariant &background);
    static CDecimal Round(const CDecimal &value, int decimals); // half away from zero
    static bool HasDoubleByteChars(const QString &text);        // any character beyond ASCII

    // ---- checks over the schema of older books (v_billwater, sys_acc, base_goods), through CLookups ----
    // A book without those objects answers "absent" (false / empty) without a message.
    bool HasDuplicateBillLines(const QString &billNo); // a material on two lines of the document
    QString GetAccountTaxRate();                       // the book's tax rate as decimal text
    bool IsBatchGoods(const QString &goodsCode);       // the material is batch-managed

    // ---- validation (each shows its own message and returns false) ----
    // rows: dictionary rows of the header fields; fieldControls: field name -> bound control.
    bool ValidateRequiredFields(const QList<CColumnDef> &rows, const QHash<QString, QObject *> &fieldControls);
    bool CheckDateInOpenPeriod(const QString &date, bool showMessage);
    // Lines grid with captions in its horizontal header; culprit receives the cell to make current.
    bool CheckBatchAndFeature(QAbstractItemModel *grid, int firstDataRow = 0, QModelIndex *culprit = nullptr);
    // columnRows: the grid's column dictionary rows (顺序 = grid column).
    bool CheckGridLookupValues(QAbstractItemModel *grid, const QList<CColumnDef> &columnRows, int firstDataRow = 0,
                               int *culpritRow = nullptr);
    bool CheckCodeChars(const QString &code);

    // ---- select, insert and update builders (CStatementBuilder) ----
    // Each shows a failure (a database error, or a list, FROM text or statement that would come out
    // empty) and returns an empty result, which the caller must treat as a failed step.
    // condition: program text on the dictionary's columns (" and 表头=1"), never a user's value.
    QString BuildSelectList(const QString &table, const QString &condition = {}, bool useLookupKey = true,
                            bool negate = false);
    QString BuildSelectListByOrder(const QString &table, const QString &condition = {}, bool useLookupKey = true);
    QString BuildJoinSelect(const QString &name); // the FROM text of a document type or list
    // A list's select list (lookups by key) and its FROM text; both empty when either fails.
    std::pair<QString, QString> BuildListParts(const QString &name);
    QString BuildBlankRowSelect(const QString &table);
    // The form's header values under their captions, with the report name as 报表名称.
    CSqlStatement BuildReportNameSelect(const QString &reportName, const QHash<QString, QObject *> &fieldControls);
    // rows: the header's dictionary rows; fieldControls: field name -> bound control.
    CSqlStatement BuildInsertFromControls(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                          const QList<CColumnDef> &rows);
    CSqlStatement BuildUpdateFromControls(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                          const QList<CColumnDef> &rows);
    // rows: the grid's dictionary rows (顺序 = grid column); row: the grid line.
    CSqlStatement BuildInsertFromGridRow(const QList<CColumnDef> &rows, const QString &table, int row,
                                         const QAbstractItemModel *grid);
    CSqlStatement BuildUpdateFromGridRow(const QString &table, const QList<CColumnDef> &rows, int row,
                                         const QAbstractItemModel *grid);

    // ---- document numbering (CBillNumber) ----
    // The number proposed for a new document ("<prefix>%07d"); a failure is shown and gives "".
    QString NewBillNumber(const QString &column, const QString &table, const QString &typeName);
    // Inside the save transaction: the shown number while it is free, else the next one with
    // *notice for the user. Throws CDbError, so that the save rolls back and reports it.
    QString TakeBillNumber(const QString &column, const QString &table, const QString &typeName,
                           const QString &shownNumber, QString *notice);

    // ---- control binding (CControlBinding) and form layout ----
    // fields: the form's field map, field name -> bound control (names matched regardless of case).
    // The entry edits and the layout helpers need widgets: CFormControls and CFormLayout of core UI.
    static int MapControlsToFields(const QObject *parent, QHash<QString, QObject *> &fields); // controls bound
    // Writes the first row of the query (aliased by captions; values bound) into the controls;
    // false for no row or an error (shown; controls keep what was written).
    bool LoadRecordToControls(const QString &sql, const QHash<QString, QObject *> &fields,
                              const QList<CColumnDef> &rows, const QVariantList &values = {});
    // Clears the 置空 fields for a new record (dates take the bookkeeping date) and the grid's data.
    void ResetControlsByMetadata(CGridModel *grid, const QHash<QString, QObject *> &fields,
                                 const QList<CColumnDef> &rows);
    // Field placeholders ("@FIELD ") of a condition replaced by the controls' values as SQL literals.
    QString ExpandFieldPlaceholders(const QHash<QString, QObject *> &fields, const QString &text);
    // A lookup table's display value replaced by its key ("" when no row has it); a table without
    // a lookup definition, or an error (shown), leaves value unchanged and answers false.
    bool LookupKeyByCode(const QString &table, QString &value);
    // Stored and shown values through the view v_fieldshow, which books need not have: without it
    // (or without a row of the field) value stays and the answer is false.
    bool GetDisplayValue(const QString &field, QString &value);
    bool GetStoredValue(const QString &field, QString &value);
    // Colours the rows whose cell under caption holds text; the number of rows coloured.
    static int ColorRowsWhere(QAbstractItemModel *grid, const QString &caption, const QString &text,
                              const QVariant &background);

    // ---- grid filling, columns, totals and rows (CGridFill, CGridColumns) ----
    // The fills run on the book connection (values bind to the query's '?') and show their errors.
    // mode: 0 replace the data rows, 1 append, 2 overwrite from the current row, 3 from the current
    // row with lines inserted above the totals row, 4 insert after the current row.
    bool FillGrid(const QString &sql, CGridModel *grid, int offset, int mode, bool captions, bool fit,
                  const QVariantList &values = {});
    bool FillGrid(const CSqlStatement &statement, CGridModel *grid, int offset, int mode, bool captions, bool fit);
    bool FillGridHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption, int width,
                        const QVariantList &values = {});
    bool FillGridTwoRowHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption, int width,
                              const QVariantList &values = {});
    bool FillGridNumbered(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption, int width,
                          const QVariantList &values = {});
    // mode 1 the grid rows of a form, 2 every row of a list (0: the header rows); visibilityField
    // empty: 显示. Formats follow the book's decimals at the time of the call.
    bool SetupGridColumns(const QString &name, CGridModel *grid, int mode, const QString &visibilityField = {});
    static void AddTotalsRow(const QList<CColumnDef> &rows, CGridModel *grid);
    bool AddTotalsByMetadata(const QString &name, CGridModel *grid);
    static void AddCaptionTotalsRow(CGridModel *grid);
    static void NumberGridRows(CGridModel *grid);
    static int FindGridColumn(const CGridModel *grid, const QString &caption);
    static int InsertRowBeforeLast(CGridModel *grid);
    bool SaveColumnWidth(const QString &name, CGridModel *grid);
    static void HideRowsWhere(CGridModel *grid, const QString &caption, const QString &value);
    static void ShowRowsWhere(CGridModel *grid, const QString &caption, const QString &value);
    static void AutoSizeGridColumns(CGridModel *grid);
    static int FindFirstRowOfBill(const CGridModel *grid);

    // ---- grid export (CGridExport) ----
    // Writes the grid to an .xlsx file (path empty: one named after the title and the time in the
    // temporary folder) and hands it to m_fileOpener. When nothing opens it, offers to save it where
    // the user chooses through m_saveFileChooser (proposed: <title>.xlsx among the user's documents),
    // or without a chooser tells the user where it lies. A file that cannot be written or saved is
    // shown with its reason; false then. The client goes on.
    bool ExportGridToExcel(const CGridModel *grid, const QString &path = {}, const QString &title = {});
    // The grid to an .xlsx file at path (the import template's "save to file"); errors are shown.
    bool SaveGridToFile(const CGridModel *grid, const QString &path);
    // Who opens a written file with the desktop's program for it (set by the UI layer): true
    // when a program took it.
    std::function<bool(const QString &)> m_fileOpener;
    // Who asks where to save a file (set by the UI layer): the path chosen from the one proposed,
    // empty when the user cancels.
    std::function<QString(const QString &proposed)> m_saveFileChooser;

    // ---- the parts ----
    CLinkState m_linkState; // log-in, heartbeat silence and answers of the link (its own lock)
    CBookSession m_session; // the user, the bookkeeping date and the book's parameters

    // ---- connections and shared objects ----
    std::unique_ptr<CDatabase> m_pConnection;       // the open account book
    std::unique_ptr<CDatabase> m_pMasterConnection; // the register database "master"
    int m_vtRecordsAffected = 0;                    // rows touched by the last helper statement
    int m_bHighColorTrees = 0;                      // navigation trees take their 24-bit images
    CSocketManager m_link;                          // the UDP link to the application server (hands on to m_linkState)
    CMdDoc *m_pSystemDoc = nullptr;                 // the one document object "系统" (owned by the main window)
    QString m_strMainTitle;                         // caption of the main window

    // ---- book-and-user record: the fields of m_session under the names the forms use ----
    QString m_strConnect; // description of the book connection (no password)
    QString &m_strUserName = m_session.m_strUserName;
    QString &m_strUserCode = m_session.m_strUserCode;
    bool &m_bAllowNegativeStock = m_session.m_bAllowNegativeStock;
    bool &m_bBookOpened = m_session.m_bBookOpened;
    bool m_bReconnectAsked = false; // the reconnect question is on screen
    int &m_nAuxQtyDecimals = m_session.m_nAuxQtyDecimals;
    int &m_nQtyDecimals = m_session.m_nQtyDecimals;
    int &m_nPriceDecimals = m_session.m_nPriceDecimals;
    int &m_nDefaultRows = m_session.m_nDefaultRows;
    CDecimal &m_dDefaultTaxRate = m_session.m_dDefaultTaxRate;
    QString &m_strDefaultTaxRate = m_session.m_strDefaultTaxRate;
    QDateTime &m_dtBookDate = m_session.m_dtBookDate;
    QString &m_strStartYear = m_session.m_strStartYear;
    QString &m_strCurYear = m_session.m_strCurYear;
    QString &m_strStartPeriod = m_session.m_strStartPeriod;
    QString &m_strCurPeriod = m_session.m_strCurPeriod;
    QString &m_strCurYearPeriod = m_session.m_strCurYearPeriod;
    QString &m_strStartYearPeriod = m_session.m_strStartYearPeriod;
    QString &m_strCompanyName = m_session.m_strCompanyName;
    QString &m_strCompanyAddress = m_session.m_strCompanyAddress;
    QString &m_strContact = m_session.m_strContact;

    // ---- connection record ----
    QString m_strServerIP;                                // application server address, dotted after log-on
    QString m_strServerPort;                              // its UDP port text
    QString m_strHostName;                                // this computer's name, sent in every link record
    QString m_strLinkUser;                                // user text of the heartbeat (stays empty)
    QString m_strLinkStatus;                              // "正常" or "已断线 %d 秒"
    QString m_strDbName;                                  // database of the chosen book (fdbname)
    QString m_strBookName;                                // name of the chosen book (fname)
    QString m_strMasterDbName = QStringLiteral("master"); // the register database of the server

    // ---- quantity and auxiliary quantity ----
    // After an edit of column editedColumn in the grid's current row: the aux quantity becomes the
    // quantity x the material's LSWLZD_ZHXS, or the quantity the aux quantity / factor, each
    // rounded half away from zero to the book's decimals. A factor of 0 (or an unknown material)
    // and any other column change nothing and answer true; a missing 物料编号, quantity or aux
    // column is told the user and answers false.
    bool ConvertAuxQuantity(const QString &quantityCaption, const QString &auxCaption, int editedColumn,
                            CGridModel *grid);
    // ---- document references ----
    // One chosen line of a reference picker: (caption, raw value) in the list's column order.
    using ReferenceLine = QList<QPair<QString, QString>>;
    // Shows the candidate statement's lines under the columns of the list (the 参照<S> or 冲销<S>
    // dictionary name) and answers the chosen lines, nothing when the user cancels.
    using ReferencePicker =
        std::function<std::optional<QList<ReferenceLine>>(const QString &candidateSql, const QString &columnTable)>;
    // Takes lines of source type into the grid of a document of type, by the relation of the two
    // (and of the ink, unless the type moves no stock): the picker offers the candidates under the
    // relation's conditions, with the header's placeholders filled from fields. When a line was
    // taken, the header's <H>_DJLY control shows the source, and its empty lookup fields take the
    // values the lines bring under their captions (CReferenceHeader). The number of lines taken; 0 for no
    // relation, a cancel or a failure (shown).
    int ApplyBillReference(const QHash<QString, QObject *> &fields, CGridModel *grid, const QString &type, bool red,
                           const QString &source, const QString &keyCaption, const ReferencePicker &picker);
    // Writes one chosen line into the first line after afterRow whose key cell is empty (a line
    // is inserted above the totals row when there is none), cell by cell in the line's order, each
    // raising the grid's after-edit as if typed. The line's own keys (fid, 流水号, 分录号) and
    // captions the grid lacks are not written. The row written; -1 without a key column.
    static int FillRowFromStatement(const ReferenceLine &line, CGridModel *grid, const QString &keyCaption,
                                    int afterRow = 0);
    // A relation's fixed and partner conditions as " and (<fragment>)" each (an empty one left
    // out), with the header's placeholders filled from fields.
    QString RelationCondition(const QHash<QString, QObject *> &fields, const QString &fixed, const QString &partner);
    // The condition under which a red document of type reverses a blue one (its relation of kind
    // CX and ink 1), placeholders filled from fields; nothing without such a relation or after a
    // database error (shown).
    std::optional<QString> ReversalCondition(const QHash<QString, QObject *> &fields, const QString &type);

signals:
    void bookInfoLoaded(); // LoadBookInfo has refreshed the record

private:
    void showError(const QString &text) const;
    void showDbError(const CDbError &e) const;
    bool requireBook() const;
    // Runs a rights check on the book connection and shows its refusal.
    bool shownRight(const std::function<CResult(CRightCheck &)> &check);
    bool runCosting(bool moving);
    bool updateLeafFlags(const QString &table);
    bool hasBook() const; // requireBook without its message

    static CQVSoftApp *s_instance;
};

// The one application object, as the forms name it.
#define theApp (*CQVSoftApp::instance())
