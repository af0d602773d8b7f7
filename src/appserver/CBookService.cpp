#include "CBookService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CSqlQuote.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

const char *const CBookService::DemoDatabase = "qvsample";
const char *const CBookService::BackupFolderName = "QVBackUp";

namespace {
const QString kBusy = QStringLiteral("该账套正在被其他操作使用,请稍候再试!");
const QString kDuplicate = QStringLiteral("账套编号或账套名称及数据库名称都不能重复!");

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString workingName(const char *prefix)
{
    return QStringLiteral("%1_%2")
        .arg(QLatin1String(prefix))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}
} // namespace

// Holds the book's advisory lock on the register connection for one operation.
class CBookService::BookLock
{
public:
    BookLock(CDatabase &reg, const QString &database)
        : m_reg(reg)
        , m_database(database)
    {
        m_held = m_reg
                     .scalar(QStringLiteral("select pg_try_advisory_lock(3, hashtext(?))"), {database},
                             QStringLiteral("locking the book"))
                     .toBool();
    }
    ~BookLock()
    {
        if (!m_held) {
            return;
        }
        try {
            m_reg.scalar(QStringLiteral("select pg_advisory_unlock(3, hashtext(?))"), {m_database});
        } catch (const CDbError &) {
            // a lost connection has released it
        }
    }
    BookLock(const BookLock &) = delete;
    BookLock &operator=(const BookLock &) = delete;
    bool held() const { return m_held; }

private:
    CDatabase &m_reg;
    QString m_database;
    bool m_held = false;
};

CBookService::CBookService(const CDbParams &login, const QString &registerName, const QString &folder,
                           const CBookTemplate &scripts)
    : m_login(login)
    , m_registerName(registerName)
    , m_folder(folder)
    , m_scripts(scripts)
{
    if (m_login.applicationName.isEmpty()) {
        m_login.applicationName = QStringLiteral("Vostrel");
    }
}

CBookService::~CBookService() = default;

CDbParams CBookService::paramsFor(const QString &database) const
{
    CDbParams p = m_login;
    p.database = database;
    return p;
}

CDatabase &CBookService::reg()
{
    if (!m_reg || !m_reg->isOpen()) {
        m_reg = std::make_unique<CDatabase>(paramsFor(m_registerName));
    }
    return *m_reg;
}

bool CBookService::isPlainName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return false;
        }
    }
    return true;
}

bool CBookService::isSystemDatabase(const QString &name, const QString &registerName)
{
    const QString lower = name.toLower();
    for (const char *system : {"master", "postgres", "template0", "template1"}) {
        if (lower == QLatin1String(system)) {
            return true;
        }
    }
    return name == registerName;
}

CResultOf<bool> CBookService::openRegister()
{
    return CResultOf<bool>::guarded([&] {
        m_scripts.ensureRegister(m_login, m_registerName);
        const int rows = reg().scalar(QStringLiteral("select count(*) from qvjxcbookinfo")).toInt();
        return CResultOf<bool>::done(rows == 0);
    });
}

const char *const CBookService::ListSql = "select fnumber, fname, fdbname from qvjxcbookinfo order by fnumber";

CResultOf<CRecordset> CBookService::select(const QString &sql)
{
    return CResultOf<CRecordset>::guarded([&] { return CResultOf<CRecordset>::done(reg().query(sql)); });
}

CResultOf<QList<CBookService::Book>> CBookService::books()
{
    return CResultOf<QList<Book>>::guarded([&] {
        QList<Book> out;
        CRecordset rs = reg().query(QString::fromLatin1(ListSql));
        while (rs.next()) {
            out.append({rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()});
        }
        return CResultOf<QList<Book>>::done(out);
    });
}

CResultOf<bool> CBookService::databaseExists(const QString &database)
{
    return CResultOf<bool>::guarded(
        [&] { return CResultOf<bool>::done(CBookTemplate::databaseExists(reg(), database)); });
}

CResult CBookService::addDemoBook()
{
    const QString name = m_demoDatabase;
    return CResult::guarded([&] {
        BookLock lock(reg(), name);
        if (!lock.held()) {
            return CResult::refused(kBusy);
        }
        if (CBookTemplate::databaseExists(reg(), name)) {
            return CResult::refused(QStringLiteral("已存在同名数据库 %1").arg(name));
        }
        CBookTemplate::BookOptions options;
        options.demo = true;
        try {
            m_scripts.createRegisteredBook(reg(), {QStringLiteral("001"), QStringLiteral("岚沃进销存演示账套"), name},
                                           options);
        } catch (const CDbError &e) {
            if (e.sqlState() == QLatin1String("23505")) {
                return CResult::refused(kDuplicate);
            }
            if (e.sqlState() == QLatin1String("42P04")) {
                return CResult::refused(QStringLiteral("已存在同名数据库 %1").arg(name));
            }
            throw;
        }
        return CResult::done();
    });
}

CResult CBookService::removeRegistration(const QString &database)
{
    return CResult::guarded([&] {
        reg().execute(QStringLiteral("delete from qvjxcbookinfo where fdbname = ?"), {database},
                      QStringLiteral("removing the registration"));
        return CResult::done();
    });
}

CResult CBookService::deleteBook(const QString &database)
{
    if (isSystemDatabase(database, m_registerName)) {
        return CResult::refused(QStringLiteral("不能删除系统数据库 %1").arg(database));
    }
    return CResult::guarded([&] {
        BookLock lock(reg(), database);
        if (!lock.held()) {
            return CResult::refused(kBusy);
        }
        try {
            CBookTemplate::dropDatabase(reg(), database, CBookTemplate::DropMode::RefuseInUse);
        } catch (const CDbError &e) {
            if (e.sqlState() == QLatin1String("55006")) {
                return CResult::refused(QStringLiteral("账套 %1 正在使用中,不能删除!").arg(database));
            }
            throw;
        }
        reg().execute(QStringLiteral("delete from qvjxcbookinfo where fdbname = ?"), {database},
                      QStringLiteral("removing the registration"));
        return CResult::done(QStringLiteral("数据库已成功删除!"));
    });
}

CResult CBookService::checkNewBook(const NewBook &book)
{
    if (book.number.isEmpty() || book.name.isEmpty() || book.database.isEmpty() || book.period.isEmpty()) {
        return CResult::refused(QStringLiteral("各项内容不能为空!"),
                                book.number.isEmpty()         ? QStringLiteral("number")
                                    : book.name.isEmpty()     ? QStringLiteral("name")
                                    : book.database.isEmpty() ? QStringLiteral("database")
                                                              : QStringLiteral("period"));
    }
    if (book.database.at(0).isDigit()) {
        return CResult::refused(QStringLiteral("数据库首字母必须为英文"), QStringLiteral("database"));
    }
    if (book.year.size() != 4 || book.period.size() != 2) {
        return CResult::refused(QStringLiteral("年度为4位长度,期间为2位长度"),
                                book.year.size() != 4 ? QStringLiteral("year") : QStringLiteral("period"));
    }
    if (!allDigits(book.year) || book.year.toInt() < FirstYear || book.year.toInt() > LastYear) {
        return CResult::refused(QStringLiteral("起始年应为 2000至2050 之间的整数"), QStringLiteral("year"));
    }
    if (!allDigits(book.period) || book.period.toInt() < 1 || book.period.toInt() > 12) {
        return CResult::refused(QStringLiteral("期间值应处于 01 至 12 之间"), QStringLiteral("period"));
    }
    if (!allDigits(book.number) || book.number.size() > MaxNumber) {
        return CResult::refused(QStringLiteral("账套编号只能由不超过%1位的数字组成").arg(MaxNumber),
                                QStringLiteral("number"));
    }
    if (book.name.size() > MaxName || book.name.trimmed().isEmpty()) {
        return CResult::refused(QStringLiteral("账套名称不能超过%1个字符").arg(MaxName), QStringLiteral("name"));
    }
    if (book.database.toUtf8().size() > MaxDatabase || !isPlainName(book.database)) {
        return CResult::refused(QStringLiteral("数据库名称无效: %1").arg(book.database), QStringLiteral("database"));
    }
    return CResult::done();
}

QString CBookService::proposedDatabase(const QDateTime &at)
{
    return at.toString(QStringLiteral("'QVJXC_'yyyyMMdd_HHmm"));
}

CResult CBookService::createBook(const NewBook &book)
{
    const CResult checked = checkNewBook(book);
    if (!checked.ok) {
        return checked;
    }
    if (isSystemDatabase(book.database, m_registerName)) {
        return CResult::refused(QStringLiteral("已存在同名数据库 %1").arg(book.database), QStringLiteral("database"));
    }
    return CResult::guarded([&] {
        BookLock lock(reg(), book.database);
        if (!lock.held()) {
            return CResult::refused(kBusy);
        }
        const int taken = reg()
                              .scalar(QStringLiteral("select count(*) from qvjxcbookinfo "
                                                     "where fnumber = ? or fname = ? or fdbname = ?"),
                                      {book.number, book.name, book.database})
                              .toInt();
        if (taken > 0) {
            return CResult::refused(kDuplicate);
        }
        if (CBookTemplate::databaseExists(reg(), book.database)) {
            return CResult::refused(QStringLiteral("已存在同名数据库 %1").arg(book.database));
        }
        CBookTemplate::BookOptions options;
        options.year = book.year.toInt();
        options.period = book.period.toInt();
        try {
            m_scripts.createRegisteredBook(reg(), {book.number, book.name, book.database}, options);
        } catch (const CDbError &e) {
            if (e.sqlState() == QLatin1String("23505")) {
                return CResult::refused(kDuplicate);
            }
            if (e.sqlState() == QLatin1String("42P04")) {
                return CResult::refused(QStringLiteral("已存在同名数据库 %1").arg(book.database));
            }
            throw;
        }
        return CResult::done();
    });
}

QString CBookService::backupFolder(const QString &database) const
{
    return QDir(m_folder).filePath(QLatin1String(BackupFolderName) + QLatin1Char('/') + database);
}

QString CBookService::backupBaseName(const QString &database, const QDateTime &at)
{
    return CPgDump::backupBaseName(database, at);
}

QStringList CBookService::backupFiles(const QString &database) const
{
    if (!isPlainName(database)) {
        return {};
    }
    QStringList names = QDir(backupFolder(database)).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name);
    return names;
}

CResultOf<QString> CBookService::backup(const QStringList &databases, const QDateTime &at)
{
    QString summary;
    for (const QString &database : databases) {
        if (!isPlainName(database)) {
            return CResultOf<QString>::failed(QStringLiteral("账套 %1 备份失败: 数据库名称无效").arg(database));
        }
        QString base;
        try {
            base = tools().dump(database, backupFolder(database), backupBaseName(database, at));
        } catch (const CDbError &e) {
            return CResultOf<QString>::failed(QStringLiteral("账套 %1 备份失败: %2").arg(database, e.userText()));
        }
        // the file as the restore list shows it, with its ".bak"
        summary += database + QStringLiteral(" 已备份至 ") + QDir::toNativeSeparators(base) + QStringLiteral(".bak \t\n");
    }
    return CResultOf<QString>::done(summary);
}

void CBookService::restoreInto(const QString &copy, const QString &path, const QString &fileName)
{
    CBookTemplate::createEmptyDatabase(reg(), copy);
    const CPgDump pg = tools();
    pg.run(QStringLiteral("pg_restore"),
            {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
             QStringLiteral("--exit-on-error"), QStringLiteral("--no-password"),
             QStringLiteral("--dbname=") + pg.connectionString(copy), path},
            QStringLiteral("pg_restore"));
    bool book = false;
    CDatabase db;
    try {
        db.open(paramsFor(copy));
        book = db.scalar(QStringLiteral("select count(*) from lsztxx where lsztxx_bh = '01'")).toInt() == 1;
    } catch (const CDbError &) {
        book = false;
    }
    if (!book) {
        throw CDbError(QStringLiteral("备份文件不是有效的账套备份: %1").arg(fileName));
    }
    // the archive carries no grants (--no-privileges): the free-SQL reader gets this server's
    CBookTemplate::grantReader(db);
}

void CBookService::swapIn(const QString &database, const QString &copy, const QString &old)
{
    const QString quoted = CSqlQuote::quoted(database);
    reg().execute(QStringLiteral("alter database %1 with allow_connections false").arg(quoted));
    try {
        // client sessions only: an autovacuum worker may not be signalled by us, and the rename ends it itself
        const QString others = QStringLiteral("from pg_stat_activity where datname = ? and pid <> pg_backend_pid() "
                                              "and backend_type = 'client backend'");
        const QString sessions = QStringLiteral("select count(*) ") + others;
        QDeadlineTimer deadline(TerminateWaitMs);
        for (;;) {
            reg().query(QStringLiteral("select pg_terminate_backend(pid) ") + others, {database});
            if (reg().scalar(sessions, {database}).toInt() == 0) {
                break;
            }
            if (deadline.hasExpired()) {
                throw CDbError(QStringLiteral("无法结束账套 %1 的连接").arg(database));
            }
            QThread::msleep(50);
        }
        CDbTransaction tx(reg());
        reg().execute(QStringLiteral("alter database %1 rename to %2").arg(quoted, CSqlQuote::quoted(old)));
        reg().execute(QStringLiteral("alter database %1 rename to %2").arg(CSqlQuote::quoted(copy), quoted));
        tx.commit();
    } catch (const CDbError &) {
        try {
            reg().execute(QStringLiteral("alter database %1 with allow_connections true").arg(quoted));
        } catch (const CDbError &) {
            // the first error is the one to report
        }
        throw;
    }
}

CResult CBookService::restore(const QString &database, const QString &fileName)
{
    if (fileName.isEmpty()) {
        return CResult::refused(QStringLiteral("请选择一个源文件!"));
    }
    if (!isPlainName(fileName) || !isPlainName(database)) {
        return CResult::refused(QStringLiteral("备份文件名无效"));
    }
    if (isSystemDatabase(database, m_registerName)) {
        return CResult::refused(QStringLiteral("不能还原系统数据库 %1").arg(database));
    }
    const QString path = QDir(backupFolder(database)).filePath(fileName);
    return CResult::guarded([&] {
        BookLock lock(reg(), database);
        if (!lock.held()) {
            return CResult::refused(kBusy);
        }
        if (!CBookTemplate::databaseExists(reg(), database)) {
            return CResult::failed(
                QStringLiteral("还原未完成,账套保持原样: %1").arg(QStringLiteral("数据库 %1 不存在").arg(database)));
        }
        const QString copy = workingName("qv_restore");
        const QString old = workingName("qv_old");
        try {
            if (!QFileInfo(path).isFile()) {
                throw CDbError(QStringLiteral("找不到备份文件 %1").arg(fileName));
            }
            tools().run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path}, QStringLiteral("pg_restore"));
            restoreInto(copy, path, fileName);
            swapIn(database, copy, old);
        } catch (const CDbError &e) {
            try {
                CBookTemplate::dropDatabase(reg(), copy);
            } catch (const CDbError &) {
                // the first error is the one to report
            }
            return CResult::failed(QStringLiteral("还原未完成,账套保持原样: %1").arg(e.userText()));
        }
        // the book is the restored one now; the old copy is only space
        try {
            CBookTemplate::dropDatabase(reg(), old);
        } catch (const CDbError &) {
            return CResult::done(QStringLiteral("还原已完成!(旧数据库 %1 未能删除)").arg(old));
        }
        return CResult::done(QStringLiteral("还原已完成!"));
    });
}

CResultOf<CBookService::Attributes> CBookService::attributes(const QString &database)
{
    return CResultOf<Attributes>::guarded([&] {
        Attributes a;
        const QVariant finuse =
            reg().scalar(QStringLiteral("select finuse from qvjxcbookinfo where fdbname = ?"), {database});
        CDatabase book(paramsFor(database));
        CRecordset rs = book.query(
            QStringLiteral("select lsztxx_qsnd, lsztxx_qsqj, lsztxx_cshzt from lsztxx where lsztxx_bh = '01'"));
        if (rs.next()) {
            a.found = true;
            a.year = rs.value(0).toInt();
            a.period = rs.value(1).toInt();
            a.locked = finuse.toInt() != 0 || rs.value(2).toInt() != 0;
        }
        return CResultOf<Attributes>::done(a);
    });
}

CResult CBookService::setAttributes(const QString &database, const QString &year, const QString &period)
{
    if (year.size() != 4 || period.size() != 2) {
        return CResult::refused(QStringLiteral("年度为4位字符,期间为2位字符"),
                                year.size() != 4 ? QStringLiteral("year") : QStringLiteral("period"));
    }
    if (!allDigits(year) || year.toInt() < FirstYear || year.toInt() > LastYear) {
        return CResult::refused(QStringLiteral("起始年应为 2000至2050 之间的整数"), QStringLiteral("year"));
    }
    if (!allDigits(period) || period.toInt() < 1 || period.toInt() > 12) {
        return CResult::refused(QStringLiteral("期间值应处于 01 至 12 之间"), QStringLiteral("period"));
    }
    const int y = year.toInt();
    const int p = period.toInt();
    return CResult::guarded([&] {
        BookLock lock(reg(), database);
        if (!lock.held()) {
            return CResult::refused(kBusy);
        }
        const CResultOf<Attributes> now = attributes(database);
        if (!now.ok) {
            return CResult::failed(now.message);
        }
        if (!now.value.found) {
            return CResult::failed(QStringLiteral("账套信息缺失"));
        }
        if (now.value.locked) {
            return CResult::refused(QStringLiteral("账套已启用,不能修改启用期间!"));
        }
        {
            CDatabase book(paramsFor(database));
            CDbTransaction tx(book);
            const int oldYear =
                book.scalar(QStringLiteral("select lsztxx_dqnd from lsztxx where lsztxx_bh = '01' for update")).toInt();
            const int rows = book.execute(QStringLiteral("update lsztxx set lsztxx_qsnd = ?, lsztxx_qsqj = ?, "
                                                         "lsztxx_dqnd = ?, lsztxx_dqqj = ? where lsztxx_bh = '01'"),
                                          {y, p, y, p});
            if (rows != 1) {
                return CResult::failed(QStringLiteral("保存时错误!请检查记录规范性。"));
            }
            if (oldYear != y) {
                book.execute(QStringLiteral("select qv_default_calendar(?::int)"), {y});
            }
            tx.commit();
        }
        try {
            const int marked =
                reg().execute(QStringLiteral("update qvjxcbookinfo set finuse = 1 where fdbname = ?"), {database});
            if (marked != 1) {
                return CResult::failed(
                    QStringLiteral("账套已修改,但未能标记启用: %1").arg(QStringLiteral("登记表中没有该账套")));
            }
        } catch (const CDbError &e) {
            return CResult::failed(QStringLiteral("账套已修改,但未能标记启用: %1").arg(e.userText()));
        }
        return CResult::done();
    });
}
