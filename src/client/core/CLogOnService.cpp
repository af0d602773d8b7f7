#include "CLogOnService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CGbk.h"
#include "CProfile.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QCollator>
#include <QHostAddress>
#include <QHostInfo>
#include <QLocale>

#include <algorithm>

namespace {
const char *const kSection = "CLIENT";
const char *const kMissing = "Error";
const int kValueBytes = 19; // the old 20-byte buffers

QString readValue(const CProfile &profile, const char *key)
{
    const QString v =
        profile.readString(QString::fromLatin1(kSection), QString::fromLatin1(key), QString::fromLatin1(kMissing));
    return CGbk::cut(v, kValueBytes);
}
} // namespace

CLogOnService::CLogOnService(CQVSoftApp &app)
    : m_app(app)
    , m_configFolder(app.GetAppPath())
{
}

QString CLogOnService::configPath() const
{
    return CProfile::configPath(m_configFolder);
}

bool CLogOnService::ReadServerConfig(Attempt attempt)
{
    const CProfile profile(configPath());
    m_app.m_strServerIP = readValue(profile, "SevIP").trimmed();
    m_app.m_strServerPort = readValue(profile, "SevPort").trimmed();
    if (m_app.m_strServerIP == QLatin1String(kMissing) || m_app.m_strServerPort == QLatin1String(kMissing)) {
        if (attempt == Attempt::Quiet) {
            return false;
        }
        CPrompts::instance().warning(QStringLiteral("读取配置文件 QvConfig.ini 时出错,请与管理员联系!"),
                                     QStringLiteral("警告"));
        return false;
    }
    return !m_app.m_strServerIP.isEmpty() && !m_app.m_strServerPort.isEmpty();
}

bool CLogOnService::isMasterOpen() const
{
    return m_app.m_pMasterConnection && m_app.m_pMasterConnection->isOpen();
}

CLogOnService::MasterResult CLogOnService::ConnectMaster(Attempt attempt)
{
    const bool quiet = attempt == Attempt::Quiet;
    m_app.m_strServerIP.clear();
    m_app.m_linkState.clearCredentials();
    if (!ReadServerConfig(attempt)) {
        return MasterResult::NoConfig;
    }

    if (!m_app.m_strServerIP.contains(QLatin1Char('.'))) {
        // a host name: the link needs its address; several addresses give the first IPv4 one
        QString dotted;
        const QHostInfo info = QHostInfo::fromName(m_app.m_strServerIP);
        for (const QHostAddress &a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                dotted = a.toString();
                break;
            }
        }
        m_app.m_strServerIP = dotted;
        m_app.m_linkState.setDbServer(dotted);
    }

    if (!(quiet ? m_app.ConnectAppServer(QuietWaitMs) : m_app.ConnectAppServer())) {
        if (!quiet) {
            CPrompts::instance().information(QStringLiteral("指定的网络应用服务器没有反应!"));
        }
        return MasterResult::NoAnswer;
    }

    CDbParams params;
    QString error;
    try {
        if (!m_app.ServerParams(m_app.m_strMasterDbName, &params, &error)) {
            throw CDbError(error);
        }
        auto master = std::make_unique<CDatabase>();
        m_app.m_pMasterConnection.reset();
        master->open(params);
        m_app.m_pMasterConnection = std::move(master);
    } catch (const CDbError &e) {
        qWarning("register database: %s", e.what());
        if (quiet) {
            return MasterResult::DbFailed;
        }
        if (CPrompts::instance().question(QStringLiteral("数据库连接失败,是否重新配置数据库连接?"),
                                          QStringLiteral("用户确认"))) {
            return MasterResult::Reconfigure;
        }
        return MasterResult::DbFailed;
    }
    return MasterResult::Connected;
}

QStringList CLogOnService::LoadBookList()
{
    QStringList books;
    if (!m_app.m_pMasterConnection || !m_app.m_pMasterConnection->isOpen()) {
        return books;
    }
    CDatabase &master = *m_app.m_pMasterConnection;
    try {
        if (!master.scalar(QStringLiteral("select to_regclass('public.qvjxcbookinfo') is not null")).toBool()) {
            CPrompts::instance().information(
                QStringLiteral("不能获取账套信息列表,请使用【应用服务器】中的【账套管理】功能添加账套!"),
                QStringLiteral("提示"));
            return books;
        }
        CRecordset rs = master.query(QStringLiteral("select fnumber, fname from qvjxcbookinfo"), {},
                                     QStringLiteral("listing the books"));
        while (rs.next()) {
            books << rs.text(0).trimmed() + QLatin1Char('(') + rs.text(1).trimmed() + QLatin1Char(')');
        }
        if (books.isEmpty()) {
            CPrompts::instance().information(
                QStringLiteral("系统显示账套数为0,请使用【应用服务器】中的【账套管理】功能添加账套!"),
                QStringLiteral("提示"));
            return books;
        }
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), QStringLiteral("运行错误"));
    }
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    collator.setNumericMode(true);
    std::sort(books.begin(), books.end(),
              [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return books;
}

QString CLogOnService::BookNumber(const QString &bookEntry)
{
    const qsizetype paren = bookEntry.indexOf(QLatin1Char('('));
    return (paren < 0 ? bookEntry : bookEntry.left(paren)).trimmed();
}

CLogOnService::LogOnResult CLogOnService::LogOn(const QString &bookEntry, const QString &user, const QString &password,
                                                const QDateTime &bookDate)
{
    const QString badUser = QStringLiteral("用户名或密码有误! ");
    if (!m_app.m_pMasterConnection || !m_app.m_pMasterConnection->isOpen()) {
        CPrompts::instance().information(QStringLiteral("账套不存在!请与管理员联系。"), QStringLiteral("提示"));
        return LogOnResult::UnknownBook;
    }
    try {
        CRecordset book = m_app.m_pMasterConnection->query(
            QStringLiteral("select fname, fdbname from qvjxcbookinfo where fnumber = ?"), {BookNumber(bookEntry)},
            QStringLiteral("finding the book"));
        if (!book.next()) {
            CPrompts::instance().information(QStringLiteral("账套不存在!请与管理员联系。"), QStringLiteral("提示"));
            return LogOnResult::UnknownBook;
        }
        m_app.m_strBookName = book.text(0).trimmed();
        m_app.m_strDbName = book.text(1).trimmed();

        CDbParams params;
        QString error;
        if (!m_app.ServerParams(m_app.m_strDbName, &params, &error)) {
            throw CDbError(error);
        }
        m_app.m_pConnection = std::make_unique<CDatabase>();
        m_app.m_strConnect = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                 .arg(params.host)
                                 .arg(params.port)
                                 .arg(params.database, params.user);
        m_app.m_pConnection->open(params);
        m_app.m_dtBookDate = bookDate;

        CRecordset row = m_app.m_pConnection->query(
            QStringLiteral("select sysyhzd_bh, sysyhzd_mc, sysyhzd_psw from sysyhzd where sysyhzd_bh = ?"), {user},
            QStringLiteral("checking the user"));
        QByteArray typed;
        if (!row.next() || !CQVSoftApp::StoredPassword(password, &typed)) {
            CPrompts::instance().warning(badUser, QStringLiteral("提示"));
            return LogOnResult::BadUser;
        }
        const QVariant psw = row.value(2);
        const QByteArray stored = psw.isNull()      ? QByteArray()
            : psw.typeId() == QMetaType::QByteArray ? psw.toByteArray()
                                                    : CGbk::encode(psw.toString());
        if (stored != typed) {
            CPrompts::instance().warning(badUser, QStringLiteral("提示"));
            return LogOnResult::BadUser;
        }
        m_app.m_strUserCode = row.text(0).trimmed();
        m_app.m_strUserName = row.text(1).trimmed();
    } catch (const CDbError &e) {
        CPrompts::instance().warning(e.userText(), QStringLiteral("运行错误"));
        return LogOnResult::Error;
    }
    return LogOnResult::Ok;
}

bool CLogOnService::ReadNetSettings(QString *address, QString *port)
{
    const CProfile profile(configPath());
    const QString a = readValue(profile, "SevIP");
    const QString p = readValue(profile, "SevPort");
    if (a == QLatin1String(kMissing) || p == QLatin1String(kMissing)) {
        CPrompts::instance().warning(QStringLiteral("读取配置文件出错!"), QStringLiteral("错误"));
        return false;
    }
    if (address) {
        *address = a;
    }
    if (port) {
        *port = p;
    }
    return true;
}

bool CLogOnService::WriteNetSettings(const QString &address, const QString &port)
{
    CProfile profile(configPath());
    if (profile.writeStrings(
            QString::fromLatin1(kSection),
            {{QStringLiteral("SevIP"), address.trimmed()}, {QStringLiteral("SevPort"), port.trimmed()}})) {
        return true;
    }
    CPrompts::instance().warning(profile.errorString(), QStringLiteral("运行错误"));
    return false;
}
