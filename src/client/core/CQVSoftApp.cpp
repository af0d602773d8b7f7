#include "CQVSoftApp.h"

#include "CCostingRuns.h"

#include "CAppVersion.h"
#include "CBillNumber.h"
#include "CCategoryRules.h"
#include "CColumnDictionary.h"
#include "CControlBinding.h"
#include "CControlValue.h"
#include "CCostingRuns.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CEntryChecks.h"
#include "CGridColumns.h"
#include "CGridExport.h"
#include "CGridFill.h"
#include "CGridModel.h"
#include "CLinkRecord.h"
#include "CLookupEntry.h"
#include "CLookups.h"
#include "COpenPeriod.h"
#include "CPasswordCodec.h"
#include "CProcessLauncher.h"
#include "CPrompts.h"
#include "CRecordset.h"
#include "CReferenceHeader.h"
#include "CRightCheck.h"
#include "CStatementBuilder.h"
#include "CWaitCursor.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
const char *const kNoBook = "没有打开的账套数据库连接。";

QString cellText(const QAbstractItemModel *grid, int row, int column)
{
    return grid->data(grid->index(row, column), Qt::DisplayRole).toString().trimmed();
}
} // namespace

CQVSoftApp *CQVSoftApp::s_instance = nullptr;
int g_nFormTemplateID = 0;
QString g_strFormName;

CQVSoftApp::CQVSoftApp(QObject *parent)
    : QObject(parent)
    , m_link(&m_linkState)
{
    s_instance = this;
}

CQVSoftApp::~CQVSoftApp()
{
    m_link.StopComm();
    CloseConnections();
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

CQVSoftApp *CQVSoftApp::instance()
{
    return s_instance;
}

// ---------------------------------------------------------------- messages

void CQVSoftApp::showError(const QString &text) const
{
    CPrompts::instance().error(text);
}

void CQVSoftApp::showDbError(const CDbError &e) const
{
    showError(e.userText());
}

bool CQVSoftApp::requireBook() const
{
    if (m_pConnection && m_pConnection->isOpen()) {
        return true;
    }
    showError(QString::fromUtf8(kNoBook));
    return false;
}

bool CQVSoftApp::RecalcIssueCost()
{
    return runCosting(false);
}

bool CQVSoftApp::RecalcMovingAverageCost()
{
    return runCosting(true);
}

bool CQVSoftApp::runCosting(bool moving)
{
    if (!requireBook()) {
        return false;
    }
    CCostingRuns *runs = CCostingRuns::instance();
    if (!runs) {
        return false;
    }
    const CResult r = moving ? runs->costMovingAverage(*m_pConnection) : runs->costWeightedAverage(*m_pConnection);
    if (r.ok) {
        return true;
    }
    if (r.failure) {
        CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
    } else {
        CPrompts::instance().warning(r.message);
    }
    return false;
}

bool CQVSoftApp::hasBook() const
{
    return m_pConnection && m_pConnection->isOpen();
}

// ---------------------------------------------------------------- start-up and shut-down

bool CQVSoftApp::InitInstance(const std::function<bool()> &runLogOn)
{
    if (!runLogOn || !runLogOn()) {
        return false;
    }
    if (!LoadBookInfo()) {
        return false;
    }
    m_strMainTitle = QStringLiteral("岚沃企业管理软件");
    return true;
}

int CQVSoftApp::ExitInstance()
{
    m_link.StopComm();
    CloseConnections();
    return 0;
}

bool CQVSoftApp::CloseConnections()
{
    bool ok = true;
    try {
        if (m_pConnection) {
            m_pConnection->close();
        }
        if (m_pMasterConnection) {
            m_pMasterConnection->close();
        }
    } catch (const CDbError &e) {
        qWarning("\n Source : close \n Description : %s \n", e.what());
        ok = false;
    }
    m_pConnection.reset();
    m_pMasterConnection.reset();
    return ok;
}

bool CQVSoftApp::ServerParams(const QString &database, CDbParams *params, QString *error) const
{
    const CLinkState::LogIn logIn = m_linkState.logIn();
    CDbParams p;
    if (!CDbParams::parseServerName(logIn.dbServer, &p.host, &p.port)) {
        if (error) {
            *error = QStringLiteral("应用服务器提供的数据库服务器名称无效: \"%1\"").arg(logIn.dbServer);
        }
        return false;
    }
    p.database = database;
    p.user = logIn.dbUser;
    p.password = logIn.dbPassword;
    p.connectTimeout = 4;
    p.applicationName = QCoreApplication::applicationName();
    if (params) {
        *params = p;
    }
    return true;
}

bool CQVSoftApp::ConnectDatabase()
{
    // the same connection object is reopened: services and forms hold references to it
    if (!m_pConnection) {
        m_pConnection = std::make_unique<CDatabase>();
    }
    CDbParams p;
    QString error;
    if (!ServerParams(m_strDbName, &p, &error)) {
        showError(error);
        return false;
    }
    m_strConnect = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(p.host).arg(p.port).arg(p.database, p.user);
    try {
        m_pConnection->open(p);
    } catch (const CDbError &e) {
        showError(QStringLiteral("无法连接账套数据库 %1 (数据库服务器 %2,%3)。\n%4")
                      .arg(p.database, p.host, QString::number(p.port), CDbError::connectionFailureWithCause(e.userText())));
        return false;
    }
    return true;
}

QString CQVSoftApp::GetFileVersionString() const
{
    const QStringList parts = CAppVersion::current().split(QLatin1Char('.'));
    if (parts.size() < 3) {
        return QString();
    }
    return QStringLiteral("%1.%2.%3").arg(parts.at(0).toInt()).arg(parts.at(1).toInt()).arg(parts.at(2).toInt());
}

QString CQVSoftApp::GetAppPath() const
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

bool CQVSoftApp::WinHelp()
{
    QString error;
    if (m_helpOpener && m_helpOpener(QStringLiteral("用户指南.html"), &error)) {
        return true;
    }
    showError(error.isEmpty() ? QStringLiteral("无法打开帮助文件 用户指南.html") : error);
    return false;
}

bool CQVSoftApp::Relogin()
{
    QString error;
    if (CProcessLauncher::startDetached(QCoreApplication::applicationFilePath(), {}, &error)) {
        return true;
    }
    showError(error);
    return false;
}

// ---------------------------------------------------------------- server link

bool CQVSoftApp::ConnectAppServer(int waitMs)
{
    if (m_strServerIP.trimmed().isEmpty() || m_strServerPort.trimmed().isEmpty()) {
        return false;
    }
    m_link.StopComm();
    if (!m_link.ConnectTo(m_strServerIP, m_strServerPort, AF_INET, SOCK_DGRAM)) {
        return false;
    }
    if (!m_link.WatchComm()) {
        m_link.StopComm();
        return false;
    }
    m_strHostName = CSocketComm::GetLocalName();
    const quint64 request = m_linkState.nextRequest();
    CLinkRecord r;
    r.tag = QString::fromLatin1(CLinkRecord::TagClient);
    r.hostName = m_strHostName;
    SendRecord(r.toBytes(), 0, m_strServerIP, m_strServerPort);
    if (waitMs <= 0) {
        return false;
    }
    // only an answer to this announcement counts, not a log-in stored earlier
    return m_linkState.waitForAnswer(request, waitMs);
}

bool CQVSoftApp::SendRecord(const QByteArray &record, int, const QString &address, const QString &port)
{
    if (!m_link.IsOpen() || record.size() != CLinkRecord::Size) {
        return false;
    }
    if (CSocketComm::GetIPAddress(address) == INADDR_NONE || CSocketComm::GetPortNumber(port) == 0) {
        return false;
    }
    return m_link.WriteComm(record);
}

bool CQVSoftApp::SendHeartbeat()
{
    CLinkRecord r;
    r.tag = QString::fromLatin1(CLinkRecord::TagHeart);
    r.userCode = m_strLinkUser;
    r.hostName = m_strHostName;
    return SendRecord(r.toBytes(), 0, m_strServerIP, m_strServerPort);
}

void CQVSoftApp::TakeLinkAnswer(const QString &dbServer, const QString &dbUser, const QString &dbPassword)
{
    CLinkRecord answer;
    answer.dbServer = dbServer;
    answer.dbUser = dbUser;
    answer.dbPassword = dbPassword;
    m_linkState.TakeLinkAnswer(answer);
}

void CQVSoftApp::TakeHeartbeatEcho()
{
    m_linkState.TakeHeartbeatEcho();
}

int CQVSoftApp::MissedHeartbeat() const
{
    return m_linkState.missedSeconds();
}

QString CQVSoftApp::m_strDbServer() const
{
    return m_linkState.logIn().dbServer;
}

QString CQVSoftApp::m_strDbUser() const
{
    return m_linkState.logIn().dbUser;
}

QString CQVSoftApp::m_strDbPassword() const
{
    return m_linkState.logIn().dbPassword;
}

int CQVSoftApp::m_nMissedHeartbeat() const
{
    return m_linkState.missedSeconds();
}

// ---------------------------------------------------------------- book parameters

bool CQVSoftApp::LoadBookInfo()
{
    if (!requireBook()) {
        return false;
    }
    try {
        m_session.load(*m_pConnection);
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
    emit bookInfoLoaded();
    return true;
}

// ---------------------------------------------------------------- database probe

bool CQVSoftApp::ProbeDatabase()
{
    if (!m_pConnection || !m_pConnection->isOpen()) {
        return false;
    }
    if (m_pConnection->inTransaction()) {
        return true; // a form is in the middle of its work: not the moment to probe
    }
    try {
        m_pConnection->scalar(QStringLiteral("select 1"));
    } catch (const CDbError &e) {
        return !e.isConnectionError() && !e.sqlState().startsWith(QLatin1String("08"));
    }
    return true;
}

void CQVSoftApp::DatabaseProbeTick()
{
    // timers go on firing while the question is on screen: ask once at a time
    if (m_bReconnectAsked || ProbeDatabase()) {
        return;
    }
    m_bReconnectAsked = true;
    const bool yes =
        CPrompts::instance().question(QStringLiteral("数据库连接被断开!是否重新连接?"), QStringLiteral("用户确认"));
    m_bReconnectAsked = false;
    if (yes) {
        ConnectDatabase();
    }
}

// ---------------------------------------------------------------- rights and passwords

bool CQVSoftApp::CheckRight(const QString &userCode, const QString &prefix, const QString &function)
{
    if (userCode == QLatin1String("admin")) {
        return true;
    }
    return shownRight([&](CRightCheck &check) { return check.function(userCode, prefix + function); });
}

bool CQVSoftApp::CheckReportRight(const QString &userCode, const QString &reportName)
{
    if (userCode == QLatin1String("admin")) {
        return true;
    }
    return shownRight([&](CRightCheck &check) { return check.userReport(userCode, reportName); });
}

bool CQVSoftApp::shownRight(const std::function<CResult(CRightCheck &)> &check)
{
    if (!requireBook()) {
        showError(QString::fromUtf8(CRightCheck::kRefused));
        return false;
    }
    CRightCheck rights(*m_pConnection);
    const CResult r = check(rights);
    if (!r.ok) {
        showError(r.message);
    }
    return r.ok;
}

QByteArray CQVSoftApp::ShiftTextBack(const QByteArray &bytes)
{
    return CPasswordCodec::ShiftTextBack(bytes);
}

QByteArray CQVSoftApp::ShiftTextForward(const QByteArray &bytes)
{
    return CPasswordCodec::ShiftTextForward(bytes);
}

bool CQVSoftApp::StoredPassword(const QString &typed, QByteArray *stored)
{
    return CPasswordCodec::StoredPassword(typed, stored);
}

QString CQVSoftApp::PasswordFromStored(const QByteArray &stored)
{
    return CPasswordCodec::PasswordFromStored(stored);
}

bool CQVSoftApp::SetUserPassword(const QString &userCode, const QString &password)
{
    QByteArray stored;
    if (!StoredPassword(password, &stored)) {
        showError(QStringLiteral("密码最长31个字节(15个汉字),且只能使用简体中文字符集中的字符。"));
        return false;
    }
    if (!requireBook()) {
        return false;
    }
    try {
        // the shifted bytes may hold any byte, quotes included: they only ever travel bound
        const QVariant value = password.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(stored);
        if (m_pConnection->execute(QStringLiteral("update sysyhzd set sysyhzd_psw = ? where sysyhzd_bh = ?"),
                                   {value, userCode}, QStringLiteral("changing a password")) != 1) {
            showError(QStringLiteral("用户 %1 不存在。").arg(userCode));
            return false;
        }
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- lookups and keys

QString CQVSoftApp::GetFieldValue(const QString &table, const QString &keyColumn, const QString &key,
                                  const QString &resultColumn)
{
    return GetFieldValueWhere(table, keyColumn, key, resultColumn, QString());
}

QString CQVSoftApp::GetFieldValueWhere(const QString &table, const QString &keyColumn, const QString &key,
                                       const QString &resultColumn, const QString &extra,
                                       const QVariantList &extraValues)
{
    if (!requireBook()) {
        return QString();
    }
    try {
        return CLookups(*m_pConnection).GetFieldValueWhere(table, keyColumn, key, resultColumn, extra, extraValues);
    } catch (const CDbError &e) {
        showDbError(e);
        return QString();
    }
}

QString CQVSoftApp::GetFieldValueExpr(const QString &table, const QString &keyColumn, const QString &keyExpression,
                                      const QString &resultColumn)
{
    if (!requireBook()) {
        return QString();
    }
    try {
        return CLookups(*m_pConnection).GetFieldValueExpr(table, keyColumn, keyExpression, resultColumn);
    } catch (const CDbError &e) {
        showDbError(e);
        return QString();
    }
}

double CQVSoftApp::GetFieldNumber(const QString &table, const QString &keyColumn, const QString &key,
                                  const QString &resultColumn)
{
    return GetFieldDecimal(table, keyColumn, key, resultColumn).toDouble();
}

CDecimal CQVSoftApp::GetFieldDecimal(const QString &table, const QString &keyColumn, const QString &key,
                                     const QString &resultColumn)
{
    if (!requireBook()) {
        return 0;
    }
    try {
        return CLookups(*m_pConnection).GetFieldDecimal(table, keyColumn, key, resultColumn);
    } catch (const CDbError &e) {
        showDbError(e);
        return 0;
    }
}

QString CQVSoftApp::LookupInRecordset(CRecordset &rs, const QString &keyColumn, const QString &key,
                                      const QString &resultColumn)
{
    try {
        return CLookups::LookupInRecordset(rs, keyColumn, key, resultColumn);
    } catch (const CDbError &e) {
        showDbError(e);
        return QString();
    }
}

QString CQVSoftApp::NextIntegerKey(const QString &column, const QString &table)
{
    if (!requireBook()) {
        return QString();
    }
    try {
        return CLookups(*m_pConnection).NextIntegerKey(column, table);
    } catch (const CDbError &e) {
        showDbError(e);
        return QString();
    }
}

bool CQVSoftApp::updateLeafFlags(const QString &table)
{
    if (!requireBook()) {
        return false;
    }
    try {
        CDbTransaction tx(*m_pConnection);
        m_vtRecordsAffected = CCategoryRules::refreshLeafFlags(*m_pConnection, table);
        tx.commit();
    } catch (const CDbError &e) {
        showError(QStringLiteral("更新操作出错\n") + e.userText());
        return false;
    }
    return true;
}

bool CQVSoftApp::UpdateGoodsCategoryLeafFlags()
{
    return updateLeafFlags(QStringLiteral("lswllb"));
}

bool CQVSoftApp::UpdatePartnerCategoryLeafFlags()
{
    return updateLeafFlags(QStringLiteral("zwdwlb"));
}

bool CQVSoftApp::UpdateDepartmentLeafFlags()
{
    return updateLeafFlags(QStringLiteral("lsbmzd"));
}

bool CQVSoftApp::NumberEntryRows(QAbstractItemModel *grid, const QString &code, int firstDataRow)
{
    if (!grid) {
        return false;
    }
    const int serialCol = CControlBinding::captionColumn(grid, QStringLiteral("流水号"));
    const int entryCol = CControlBinding::captionColumn(grid, QStringLiteral("分录号"));
    if (serialCol < 0 || entryCol < 0) {
        return false;
    }
    for (int r = qMax(0, firstDataRow), n = 1; r < grid->rowCount(); ++r, ++n) {
        grid->setData(grid->index(r, serialCol), code);
        grid->setData(grid->index(r, entryCol), QString::asprintf("%06d", n));
    }
    return true;
}

int CQVSoftApp::ColorGridRows(QAbstractItemModel *grid, int column, const QString &text, const QVariant &background)
{
    if (!grid || column < 0 || column >= grid->columnCount()) {
        return 0;
    }
    int coloured = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->data(grid->index(r, column)).toString() != text) {
            continue;
        }
        for (int c = 0; c < grid->columnCount(); ++c) {
            grid->setData(grid->index(r, c), background, Qt::BackgroundRole);
        }
        ++coloured;
    }
    return coloured;
}

CDecimal CQVSoftApp::Round(const CDecimal &value, int decimals)
{
    return value.rounded(decimals);
}

bool CQVSoftApp::HasDoubleByteChars(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- older books

bool CQVSoftApp::HasDuplicateBillLines(const QString &billNo)
{
    if (!hasBook()) {
        return false;
    }
    try {
        return CLookups(*m_pConnection).HasDuplicateBillLines(billNo);
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
}

QString CQVSoftApp::GetAccountTaxRate()
{
    if (!hasBook()) {
        return QString();
    }
    try {
        return CLookups(*m_pConnection).GetAccountTaxRate();
    } catch (const CDbError &e) {
        showDbError(e);
        return QString();
    }
}

bool CQVSoftApp::IsBatchGoods(const QString &goodsCode)
{
    if (!hasBook()) {
        return false;
    }
    try {
        return CLookups(*m_pConnection).IsBatchGoods(goodsCode);
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
}

// ---------------------------------------------------------------- validation

bool CQVSoftApp::ValidateRequiredFields(const QList<CColumnDef> &rows, const QHash<QString, QObject *> &fieldControls)
{
    const CResult r = hasBook() ? CEntryChecks::requiredFields(*m_pConnection, rows, fieldControls)
                                : CResult::failed(QString::fromUtf8(kNoBook));
    if (r.ok) {
        return true;
    }
    showError(r.message);
    if (r.message == QString::fromUtf8(CEntryChecks::kBadDate)) {
        QObject *control = CControlBinding::controlOf(fieldControls, r.field);
        if (control && control->metaObject()->indexOfMethod("setFocus()") >= 0) {
            QMetaObject::invokeMethod(control, "setFocus");
        }
    }
    return false;
}

bool CQVSoftApp::CheckDateInOpenPeriod(const QString &date, bool showMessage)
{
    const CResult form = COpenPeriod::checkForm(date);
    if (!form.ok) {
        if (showMessage) {
            showError(form.message);
        }
        return false;
    }
    if (!requireBook()) {
        return false;
    }
    const CResult r = COpenPeriod::check(*m_pConnection, date);
    // a book that cannot answer is always reported; a date outside the period only when asked
    if (!r.ok && (r.failure || showMessage)) {
        showError(r.message);
    }
    return r.ok;
}

bool CQVSoftApp::CheckBatchAndFeature(QAbstractItemModel *grid, int firstDataRow, QModelIndex *culprit)
{
    if (!grid) {
        return false;
    }
    const int materialCol = CControlBinding::captionColumn(grid, QStringLiteral("物料编号"));
    QList<int> rows;
    if (materialCol >= 0) {
        for (int r = qMax(0, firstDataRow); r < grid->rowCount(); ++r) {
            if (cellText(grid, r, materialCol).isEmpty()) {
                break; // lines below the first one without material are not checked
            }
            rows << r;
        }
    }
    const bool keyColumns = materialCol >= 0 && CControlBinding::captionColumn(grid, QStringLiteral("特征项")) >= 0 &&
        CControlBinding::captionColumn(grid, QStringLiteral("批号")) >= 0;
    if (keyColumns && !requireBook()) {
        return false;
    }
    const CResult r = keyColumns ? CEntryChecks::batchAndFeature(*m_pConnection, grid, rows, culprit, qMax(0, firstDataRow))
                                 : CResult::failed(QString::fromUtf8(CEntryChecks::kNoKeyColumns));
    if (!r.ok) {
        showError(r.message);
    }
    return r.ok;
}

bool CQVSoftApp::CheckGridLookupValues(QAbstractItemModel *grid, const QList<CColumnDef> &columnRows, int firstDataRow,
                                       int *culpritRow)
{
    if (!grid) {
        return false;
    }
    for (const CColumnDef &column : columnRows) {
        if (!column.lookupValue) {
            continue;
        }
        const int gridColumn = column.order;
        if (gridColumn < 0 || gridColumn >= grid->columnCount()) {
            continue;
        }
        if (!column.required) {
            continue; // an unknown value in an optional column passes
        }
        const QString table = column.lookupTable.trimmed();
        const QString keyColumn = column.lookupShownColumn.trimmed();
        const QString resultColumn = column.lookupKeyColumn.trimmed();
        for (int r = qMax(0, firstDataRow); r < grid->rowCount(); ++r) {
            const QString text = cellText(grid, r, gridColumn);
            const QString found = text.isEmpty() ? QString() : GetFieldValue(table, keyColumn, text, resultColumn);
            if (found.isEmpty()) {
                if (culpritRow) {
                    *culpritRow = r;
                }
                showError(QStringLiteral("字段 [%1] 包含未定义的内容").arg(column.caption.trimmed()));
                return false;
            }
        }
    }
    return true;
}

bool CQVSoftApp::CheckCodeChars(const QString &code)
{
    if (!CCategoryRules::isCodeText(code)) {
        CPrompts::instance().warning(QStringLiteral("含有非法字符!"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- select, insert and update builders

namespace {
// Runs a build on the book connection of app; a failure is shown and gives an empty result.
template <typename Result, typename Build>
Result buildShown(CQVSoftApp &app, Build build)
{
    if (!app.m_pConnection || !app.m_pConnection->isOpen()) {
        CPrompts::instance().error(QString::fromUtf8(kNoBook));
        return Result();
    }
    try {
        CStatementBuilder builder(*app.m_pConnection,
                                  {app.m_nAuxQtyDecimals, app.m_nQtyDecimals, app.m_nPriceDecimals});
        return build(builder);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText());
        return Result();
    }
}
} // namespace

QString CQVSoftApp::BuildSelectList(const QString &table, const QString &condition, bool useLookupKey, bool negate)
{
    return buildShown<QString>(
        *this, [&](CStatementBuilder &b) { return b.selectList(table, condition, useLookupKey, negate); });
}

QString CQVSoftApp::BuildSelectListByOrder(const QString &table, const QString &condition, bool useLookupKey)
{
    return buildShown<QString>(
        *this, [&](CStatementBuilder &b) { return b.selectListByOrder(table, condition, useLookupKey); });
}

QString CQVSoftApp::BuildJoinSelect(const QString &name)
{
    return buildShown<QString>(*this, [&](CStatementBuilder &b) { return b.joinSelect(name); });
}

std::pair<QString, QString> CQVSoftApp::BuildListParts(const QString &name)
{
    const QString list = BuildSelectList(name, QStringLiteral(" "), true, false);
    if (list.isEmpty()) {
        return {};
    }
    const QString from = BuildJoinSelect(name);
    if (from.isEmpty()) {
        return {};
    }
    return {list, from};
}

QString CQVSoftApp::BuildBlankRowSelect(const QString &table)
{
    return buildShown<QString>(*this, [&](CStatementBuilder &b) { return b.blankRowSelect(table); });
}

CSqlStatement CQVSoftApp::BuildReportNameSelect(const QString &reportName,
                                                const QHash<QString, QObject *> &fieldControls)
{
    return buildShown<CSqlStatement>(
        *this, [&](CStatementBuilder &b) { return b.reportNameSelect(reportName, fieldControls); });
}

CSqlStatement CQVSoftApp::BuildInsertFromControls(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                                  const QList<CColumnDef> &rows)
{
    return buildShown<CSqlStatement>(
        *this, [&](CStatementBuilder &b) { return b.insertFromControls(table, fieldControls, rows); });
}

CSqlStatement CQVSoftApp::BuildUpdateFromControls(const QString &table, const QHash<QString, QObject *> &fieldControls,
                                                  const QList<CColumnDef> &rows)
{
    return buildShown<CSqlStatement>(
        *this, [&](CStatementBuilder &b) { return b.updateFromControls(table, fieldControls, rows); });
}

CSqlStatement CQVSoftApp::BuildInsertFromGridRow(const QList<CColumnDef> &rows, const QString &table, int row,
                                                 const QAbstractItemModel *grid)
{
    return buildShown<CSqlStatement>(*this,
                                     [&](CStatementBuilder &b) { return b.insertFromGridRow(rows, table, row, grid); });
}

CSqlStatement CQVSoftApp::BuildUpdateFromGridRow(const QString &table, const QList<CColumnDef> &rows, int row,
                                                 const QAbstractItemModel *grid)
{
    return buildShown<CSqlStatement>(*this,
                                     [&](CStatementBuilder &b) { return b.updateFromGridRow(table, rows, row, grid); });
}

// ---------------------------------------------------------------- document numbering

QString CQVSoftApp::NewBillNumber(const QString &column, const QString &table, const QString &typeName)
{
    if (!requireBook()) {
        return QString();
    }
    try {
        return CBillNumber(*m_pConnection).NewBillNumber(column, table, typeName);
    } catch (const CDbError &e) {
        showDbError(e);
        return QString();
    }
}

QString CQVSoftApp::TakeBillNumber(const QString &column, const QString &table, const QString &typeName,
                                   const QString &shownNumber, QString *notice)
{
    if (!hasBook()) {
        throw CDbError(QString::fromUtf8(kNoBook));
    }
    return CBillNumber(*m_pConnection).TakeBillNumber(column, table, typeName, shownNumber, notice);
}

// ---------------------------------------------------------------- control binding

int CQVSoftApp::MapControlsToFields(const QObject *parent, QHash<QString, QObject *> &fields)
{
    return CControlBinding::MapControlsToFields(parent, fields);
}

bool CQVSoftApp::LoadRecordToControls(const QString &sql, const QHash<QString, QObject *> &fields,
                                      const QList<CColumnDef> &rows, const QVariantList &values)
{
    if (!requireBook()) {
        return false;
    }
    const CWaitCursor wait;
    try {
        return CControlBinding::LoadRecordToControls(*m_pConnection, sql, values, fields, rows);
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
}

void CQVSoftApp::ResetControlsByMetadata(CGridModel *grid, const QHash<QString, QObject *> &fields,
                                         const QList<CColumnDef> &rows)
{
    CControlBinding::ResetControlsByMetadata(rows, fields, grid, m_dtBookDate.date());
}

QString CQVSoftApp::ExpandFieldPlaceholders(const QHash<QString, QObject *> &fields, const QString &text)
{
    try {
        return CControlBinding::ExpandFieldPlaceholders(fields, text);
    } catch (const CDbError &e) {
        showDbError(e); // a value no literal can hold: the condition stays unexpanded
        return text;
    }
}

bool CQVSoftApp::LookupKeyByCode(const QString &table, QString &value)
{
    if (!requireBook()) {
        return false;
    }
    try {
        QString key = value;
        if (!CControlBinding::LookupKeyByCode(*m_pConnection, table, &key)) {
            return false;
        }
        value = key;
        return true;
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
}

bool CQVSoftApp::GetDisplayValue(const QString &field, QString &value)
{
    if (!requireBook()) {
        return false;
    }
    try {
        QString shown = value;
        if (!CControlBinding::GetDisplayValue(*m_pConnection, field, &shown)) {
            return false;
        }
        value = shown;
        return true;
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
}

bool CQVSoftApp::GetStoredValue(const QString &field, QString &value)
{
    if (!requireBook()) {
        return false;
    }
    try {
        QString stored = value;
        if (!CControlBinding::GetStoredValue(*m_pConnection, field, &stored)) {
            return false;
        }
        value = stored;
        return true;
    } catch (const CDbError &e) {
        showDbError(e);
        return false;
    }
}

int CQVSoftApp::ColorRowsWhere(QAbstractItemModel *grid, const QString &caption, const QString &text,
                               const QVariant &background)
{
    return ColorGridRows(grid, CControlBinding::captionColumn(grid, caption), text, background);
}

// ---------------------------------------------------------------- grid export

bool CQVSoftApp::ExportGridToExcel(const CGridModel *grid, const QString &path, const QString &title)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    QString name = title.trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty()) {
        name = QStringLiteral("导出");
    }
    QString target = path;
    if (target.isEmpty()) {
        const QDir folder(QDir::tempPath());
        const QString stem =
            QStringLiteral("%1_%2").arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
        target = folder.filePath(stem + QStringLiteral(".xlsx"));
        for (int n = 2; QFileInfo::exists(target); ++n) {
            target = folder.filePath(QStringLiteral("%1_%2.xlsx").arg(stem).arg(n));
        }
    }
    const CResult written = CGridExport::ExportGridToExcel(grid, target);
    if (!written.ok) {
        showError(written.message);
        return false;
    }
    if (m_fileOpener && m_fileOpener(target)) {
        return true;
    }
    const QString shown = QDir::toNativeSeparators(target);
    if (!m_saveFileChooser) {
        CPrompts::instance().information(
            QStringLiteral("表格已导出到文件:\n%1\n\n没有找到可以打开它的程序,请用电子表格软件打开。").arg(shown));
        return true;
    }
    // a file in the temporary folder is as good as lost: the user picks a place of his own
    if (!CPrompts::instance().question(
            QStringLiteral("表格已导出到临时文件:\n%1\n\n没有找到可以打开它的程序。要把它另存到您选择的位置吗?").arg(shown))) {
        return true;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString chosen = m_saveFileChooser(QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                           .filePath(name + QStringLiteral(".xlsx")));
    if (chosen.isEmpty()) {
        return true;
    }
    if (!chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        chosen += QStringLiteral(".xlsx");
    }
    if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
        return true;
    }
    // written under a temporary name in the same folder, then renamed over the chosen file in one step:
    // a failed copy or rename leaves the file that was there as it was
    const QFileInfo place(chosen);
    QTemporaryFile part(place.absoluteDir().filePath(QLatin1Char('.') + place.fileName() + QStringLiteral(".XXXXXX")));
    QFile source(target);
    const bool copied = part.open() && source.open(QIODevice::ReadOnly) &&
        part.write(source.readAll()) == source.size() && part.flush() && part.setPermissions(source.permissions());
    source.close();
    part.close();
    if (!copied ||
        std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(chosen).constData()) != 0) {
        part.remove();
        showError(QStringLiteral("无法保存文件 %1,表格仍在:\n%2").arg(QDir::toNativeSeparators(chosen), shown));
        return false;
    }
    part.setAutoRemove(false);
    QFile::remove(target);
    CPrompts::instance().information(QStringLiteral("表格已保存到文件:\n%1").arg(QDir::toNativeSeparators(chosen)));
    return true;
}

bool CQVSoftApp::SaveGridToFile(const CGridModel *grid, const QString &path)
{
    const CResult written = CGridExport::ExportGridToExcel(grid, path);
    if (!written.ok) {
        showError(written.message);
    }
    return written.ok;
}

// ---------------------------------------------------------------- grid filling, columns, totals and rows

bool CQVSoftApp::FillGrid(const QString &sql, CGridModel *grid, int offset, int mode, bool captions, bool fit,
                          const QVariantList &values)
{
    return requireBook() && CGridFill(*m_pConnection).FillGrid(sql, grid, offset, mode, captions, fit, values);
}

bool CQVSoftApp::FillGrid(const CSqlStatement &statement, CGridModel *grid, int offset, int mode, bool captions,
                          bool fit)
{
    return requireBook() && CGridFill(*m_pConnection).FillGrid(statement, grid, offset, mode, captions, fit);
}

bool CQVSoftApp::FillGridHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption,
                                int width, const QVariantList &values)
{
    return requireBook() &&
        CGridFill(*m_pConnection).FillGridHeader(sql, grid, offset, fit, numberCaption, width, values);
}

bool CQVSoftApp::FillGridTwoRowHeader(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption,
                                      int width, const QVariantList &values)
{
    return requireBook() &&
        CGridFill(*m_pConnection).FillGridTwoRowHeader(sql, grid, offset, fit, numberCaption, width, values);
}

bool CQVSoftApp::FillGridNumbered(const QString &sql, CGridModel *grid, int offset, bool fit, bool numberCaption,
                                  int width, const QVariantList &values)
{
    return requireBook() &&
        CGridFill(*m_pConnection).FillGridNumbered(sql, grid, offset, fit, numberCaption, width, values);
}

bool CQVSoftApp::SetupGridColumns(const QString &name, CGridModel *grid, int mode, const QString &visibilityField)
{
    CGridColumns::Decimals decimals;
    decimals.auxQuantity = m_nAuxQtyDecimals;
    decimals.quantity = m_nQtyDecimals;
    decimals.price = m_nPriceDecimals;
    return requireBook() && CGridColumns(*m_pConnection).SetupGridColumns(name, grid, mode, visibilityField, decimals);
}

void CQVSoftApp::AddTotalsRow(const QList<CColumnDef> &rows, CGridModel *grid)
{
    CGridColumns::AddTotalsRow(rows, grid);
}

bool CQVSoftApp::AddTotalsByMetadata(const QString &name, CGridModel *grid)
{
    return requireBook() && CGridColumns(*m_pConnection).AddTotalsByMetadata(name, grid);
}

void CQVSoftApp::AddCaptionTotalsRow(CGridModel *grid)
{
    CGridColumns::AddCaptionTotalsRow(grid);
}

void CQVSoftApp::NumberGridRows(CGridModel *grid)
{
    CGridColumns::NumberGridRows(grid);
}

int CQVSoftApp::FindGridColumn(const CGridModel *grid, const QString &caption)
{
    return CGridColumns::FindGridColumn(grid, caption);
}

int CQVSoftApp::InsertRowBeforeLast(CGridModel *grid)
{
    return CGridColumns::InsertRowBeforeLast(grid);
}

bool CQVSoftApp::SaveColumnWidth(const QString &name, CGridModel *grid)
{
    return requireBook() && CGridColumns(*m_pConnection).SaveColumnWidth(name, grid);
}

void CQVSoftApp::HideRowsWhere(CGridModel *grid, const QString &caption, const QString &value)
{
    CGridColumns::HideRowsWhere(grid, caption, value);
}

void CQVSoftApp::ShowRowsWhere(CGridModel *grid, const QString &caption, const QString &value)
{
    CGridColumns::ShowRowsWhere(grid, caption, value);
}

void CQVSoftApp::AutoSizeGridColumns(CGridModel *grid)
{
    CGridColumns::AutoSizeGridColumns(grid);
}

int CQVSoftApp::FindFirstRowOfBill(const CGridModel *grid)
{
    return CGridColumns::FindFirstRowOfBill(grid);
}

// ---- quantity and auxiliary quantity ----

bool CQVSoftApp::ConvertAuxQuantity(const QString &quantityCaption, const QString &auxCaption, int editedColumn,
                                    CGridModel *grid)
{
    const int codeCol = grid->findCol(QStringLiteral("物料编号"));
    const int quantityCol = grid->findCol(quantityCaption);
    const int auxCol = grid->findCol(auxCaption);
    if (codeCol < 0 || quantityCol < 0 || auxCol < 0) {
        CPrompts::instance().information(QStringLiteral("系统找不到主辅数量转换需参照的目标字段,请与软件供应商联系!"));
        return false;
    }
    if (editedColumn != quantityCol && editedColumn != auxCol) {
        return true;
    }
    const int row = grid->row();
    // the factor as its numeric text: a double would lose the places of numeric(18,6)
    const QString factorText = GetFieldValue(QStringLiteral("LSWLZD"), QStringLiteral("LSWLZD_WLBH"),
                                             grid->text(row, codeCol).trimmed(), QStringLiteral("LSWLZD_ZHXS"));
    bool ok = false;
    const CDecimal factor = CDecimal::fromString(factorText.trimmed(), &ok);
    if (!ok || factor.isZero()) {
        return true;
    }
    if (editedColumn == quantityCol) {
        grid->setText(row, auxCol, (grid->value(row, quantityCol) * factor).toString(m_nAuxQtyDecimals));
    } else {
        grid->setText(row, quantityCol,
                      grid->value(row, auxCol).divided(factor, m_nQtyDecimals).toString(m_nQtyDecimals));
    }
    return true;
}

// ---- document references ----

int CQVSoftApp::ApplyBillReference(const QHash<QString, QObject *> &fields, CGridModel *grid, const QString &type,
                                   bool red, const QString &source, const QString &keyCaption,
                                   const ReferencePicker &picker)
{
    if (!grid || !picker || !requireBook()) {
        return 0;
    }
    const QString direction =
        GetFieldValue(QStringLiteral("IOBDZD"), QStringLiteral("IOBDZD_MC"), type, QStringLiteral("IOBDZD_IOFLAG"));
    QString kind;
    QString condition;
    try {
        // a type that moves no stock has one relation per source whatever the ink
        const bool anyInk = direction.trimmed() == QLatin1String("0");
        CRecordset rs =
            m_pConnection->query(QStringLiteral("select ioyygx_czlx, ioyygx_gltj, ioyygx_zdtj from ioyygx\n"
                                                " where ioyygx_bdmc = ? and ioyygx_czmc = ?%1\n"
                                                " order by ioyygx_hzbz limit 1")
                                     .arg(anyInk ? QString() : QStringLiteral(" and ioyygx_hzbz = ?")),
                                 anyInk ? QVariantList{type, source} : QVariantList{type, source, red ? 1 : 0});
        if (!rs.next()) {
            return 0;
        }
        kind = rs.text(0).trimmed();
        condition = RelationCondition(fields, rs.text(1), rs.text(2));
    } catch (const CDbError &e) {
        showDbError(e);
        return 0;
    }
    const bool reversal = kind != QLatin1String("CZ");
    const QString columnTable = (reversal ? QStringLiteral("冲销") : QStringLiteral("参照")) + source;
    // a reversal takes the quantities and amounts with the opposite sign
    const QString list = BuildSelectList(columnTable, {}, true, reversal);
    if (list.isEmpty()) {
        return 0;
    }
    const QString from = BuildJoinSelect(source);
    if (from.isEmpty()) {
        return 0;
    }
    const std::optional<QList<ReferenceLine>> chosen =
        picker(QStringLiteral("select %1 from %2 where 1=1%3").arg(list, from, condition), columnTable);
    if (!chosen || chosen->isEmpty()) {
        return 0;
    }
    const QString header =
        GetFieldValue(QStringLiteral("IOBDZD"), QStringLiteral("IOBDZD_MC"), type, QStringLiteral("IOBDZD_HTABLE"));
    if (QObject *origin = CControlBinding::controlOf(fields, header.trimmed() + QStringLiteral("_DJLY"))) {
        CControlValue::setText(origin, source);
    }
    int row = 0;
    for (const ReferenceLine &line : *chosen) {
        row = FillRowFromStatement(line, grid, keyCaption, row);
        if (row < 0) {
            break;
        }
    }
    try {
        const QList<CColumnDef> rows = CColumnDictionary::shared().columns(*m_pConnection, type);
        for (const ReferenceLine &line : *chosen) {
            CReferenceHeader::fillBlankLookups(rows, fields, line);
        }
    } catch (const CDbError &e) {
        showDbError(e);
    }
    return row < 0 ? 0 : int(chosen->size());
}

QString CQVSoftApp::RelationCondition(const QHash<QString, QObject *> &fields, const QString &fixed,
                                      const QString &partner)
{
    return CLookupEntry::andFragment(ExpandFieldPlaceholders(fields, fixed)) +
           CLookupEntry::andFragment(ExpandFieldPlaceholders(fields, partner));
}

std::optional<QString> CQVSoftApp::ReversalCondition(const QHash<QString, QObject *> &fields, const QString &type)
{
    if (!requireBook()) {
        return std::nullopt;
    }
    try {
        // a type reverses its own documents: that relation first
        CRecordset rs = m_pConnection->query(
            QStringLiteral("select ioyygx_gltj, ioyygx_zdtj from ioyygx\n"
                           " where ioyygx_bdmc = ? and ioyygx_hzbz = ? and ioyygx_czlx = 'CX'\n"
                           " order by ioyygx_czmc <> ioyygx_bdmc, ioyygx_czmc limit 1"),
            {type, 1});
        if (!rs.next()) {
            return std::nullopt;
        }
        return RelationCondition(fields, rs.text(0), rs.text(1));
    } catch (const CDbError &e) {
        showDbError(e);
        return std::nullopt;
    }
}

int CQVSoftApp::FillRowFromStatement(const ReferenceLine &line, CGridModel *grid, const QString &keyCaption,
                                     int afterRow)
{
    const int keyCol = grid ? grid->findCol(keyCaption) : -1;
    if (keyCol < 0) {
        return -1;
    }
    const int end = grid->totalsRow() >= 0 ? grid->totalsRow() : grid->rows();
    int row = -1;
    for (int r = std::max(afterRow + 1, grid->fixedRows()); r < end && row < 0; ++r) {
        if (grid->text(r, keyCol).trimmed().isEmpty()) {
            row = r;
        }
    }
    if (row < 0) {
        row = InsertRowBeforeLast(grid);
        if (row < 0) {
            return -1;
        }
    }
    for (const auto &[caption, value] : line) {
        // the line's own keys belong to the source: written here they would make the save
        // update the source's line
        if (caption.compare(QLatin1String("fid"), Qt::CaseInsensitive) == 0 || caption == QStringLiteral("流水号") ||
            caption == QStringLiteral("分录号")) {
            continue;
        }
        const int col = grid->findCol(caption);
        if (col < 0) {
            continue;
        }
        // a list shows NULL as a blank: it empties the cell and computes nothing
        if (value.trimmed().isEmpty()) {
            grid->setText(row, col, QString());
        } else {
            grid->setText(row, col, value);
            grid->commitCell(row, col);
        }
    }
    return row;
}
