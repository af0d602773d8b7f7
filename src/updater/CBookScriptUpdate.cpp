#include "CBookScriptUpdate.h"

#include "CBookTemplate.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CQvUpdateApp.h"
#include "CRecordset.h"
#include "CStdioFileEx.h"
#include "CUpdateRoad.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <utility>

namespace {
const QString kApplicationName = QStringLiteral("QvUpdate");
const QString kVersionSql = QStringLiteral("select lsztxx_ver from lsztxx where lsztxx_bh = '01' for update");

struct PendingBook
{
    QString name;
    QString database;
    QString version;
    QStringList batches;
};

// A stop asked between two batches: the book is rolled back and the phase ends without success, but
// without the error rows either (nothing went wrong; the user asked).
struct Stopped
{ };
} // namespace

CBookScriptUpdate::CBookScriptUpdate(CUpdateRoad &road, const CDbParams &registerParams)
    : m_road(road)
    , m_registerParams(registerParams)
{
    m_registerParams.connectTimeout = 4;
    m_registerParams.applicationName = kApplicationName;
}

bool CBookScriptUpdate::ReadScriptFile(const QString &path, QStringList *batches)
{
    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText)) {
        return false;
    }
    QStringList lines;
    const auto endBatch = [&] {
        const QString batch = lines.join(QLatin1Char('\n'));
        if (!batch.trimmed().isEmpty()) {
            batches->append(batch);
        }
        lines.clear();
    };
    QString line;
    while (file.ReadString(line)) {
        if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            endBatch();
        } else {
            lines.append(line);
        }
    }
    endBatch();
    return true;
}

bool CBookScriptUpdate::IsBookVersionListed(const QStringList &fitVersions, const QString &version)
{
    return !version.isEmpty() && fitVersions.contains(version, Qt::CaseSensitive);
}

CBookScriptUpdate::Outcome CBookScriptUpdate::run(const QStringList &fitVersions, const FetchScript &fetch)
{
    m_committed.clear();
    if (fitVersions.isEmpty()) {
        return Outcome::NothingToDo;
    }
    m_road.addStatusRow(QStringLiteral("准备更新SQL..."));

    std::unique_ptr<CDatabase> registerDb;
    try {
        registerDb = std::make_unique<CDatabase>(m_registerParams);
    } catch (const CDbError &) {
        m_road.prompt(CUpdateRoad::Prompt::Information,
                      QStringLiteral("无法连接数据服务器进行数据库升级!请检查连接配置文件。"), QStringLiteral("提示"));
        m_road.requestClose();
        return Outcome::CloseDialog;
    }

    QList<QPair<QString, QString>> books; // name, database
    try {
        if (!registerDb->scalar(QStringLiteral("select to_regclass('public.qvjxcbookinfo') is not null")).toBool()) {
            m_road.prompt(CUpdateRoad::Prompt::Information, QStringLiteral("找不到账套信息表!更新将提前退出。"),
                          QStringLiteral("提示"));
            m_road.requestClose();
            return Outcome::CloseDialog;
        }
        CRecordset rs = registerDb->query(QStringLiteral("select fname, fdbname from qvjxcbookinfo order by fnumber"));
        while (rs.next()) {
            books.append({rs.text(0), rs.text(1)});
        }
    } catch (const CDbError &e) {
        m_road.prompt(CUpdateRoad::Prompt::Error, e.userText());
        m_road.addStatusRow(QStringLiteral("数据库更新因错误中止!"));
        return Outcome::Failed;
    }
    registerDb.reset();

    // Versions are read first and each listed script is fetched once; the books run afterwards.
    QHash<QString, QStringList> scripts; // version -> batches; absent: not fetched yet
    QSet<QString> unusable;              // versions whose script could not be fetched or read
    QList<PendingBook> pending;
    for (const auto &[name, database] : std::as_const(books)) {
        if (m_road.stopRequested()) {
            return Outcome::Failed;
        }
        CDbParams params = m_registerParams;
        params.database = database;
        QString version;
        try {
            CDatabase book(params);
            version = CQvUpdateApp::GetFieldValueWhere(book, QStringLiteral("lsztxx"), QStringLiteral("lsztxx_bh"),
                                                       QStringLiteral("01"), QStringLiteral("lsztxx_ver"));
        } catch (const CDbError &e) {
            m_road.prompt(CUpdateRoad::Prompt::Warning, QStringLiteral("%1: %2").arg(name, e.userText()));
            continue;
        }
        if (!IsBookVersionListed(fitVersions, version)) {
            continue;
        }
        if (!scripts.contains(version) && !unusable.contains(version)) {
            QString path;
            QStringList batches;
            if (!fetch(version, &path)) {
                unusable.insert(version);
            } else if (!ReadScriptFile(path, &batches)) {
                m_road.prompt(CUpdateRoad::Prompt::Warning, QStringLiteral("无法读取升级脚本: %1").arg(path));
                unusable.insert(version);
            } else {
                scripts.insert(version, batches);
            }
        }
        if (unusable.contains(version)) {
            continue;
        }
        pending.append(PendingBook{name, database, version, scripts.value(version)});
    }
    if (pending.isEmpty()) {
        return Outcome::NothingToDo;
    }

    m_road.addStatusRow(QStringLiteral("正在更新SQL..."));
    for (const PendingBook &book : std::as_const(pending)) {
        if (m_road.stopRequested()) {
            return Outcome::Failed;
        }
        CDbParams params = m_registerParams;
        params.database = book.database;
        CDatabase db;
        try {
            db.open(params);
            db.begin();
            // a client's open transaction on a locked table must not hang the run
            db.executeScript(QStringLiteral("set local lock_timeout = '30s'"));
            // Another update tool may have run this script meanwhile: the row lock waits for it,
            // and the version read after the wait is the one it left.
            CRecordset rs = db.query(kVersionSql, {}, QStringLiteral("locking the book's version"));
            const QString before = rs.next() ? rs.text(0) : QString();
            if (before != book.version) {
                db.rollback();
                continue;
            }
            // the row lock gave the transaction its id: a script that commits and begins anew changes it
            const QVariant xid = db.scalar(QStringLiteral("select txid_current()::text"));
            for (const QString &batch : book.batches) {
                if (m_road.stopRequested()) {
                    throw Stopped();
                }
                db.executeScript(batch, QStringLiteral("running the update script"));
                if (db.transactionState() != CDatabase::TxState::InTransaction ||
                    db.scalar(QStringLiteral("select txid_current_if_assigned()::text")) != xid) {
                    throw CDbError(QStringLiteral("脚本不能包含事务控制语句"));
                }
            }
            CRecordset after = db.query(kVersionSql, {}, QStringLiteral("reading the new version"));
            if (!after.next() || after.text(0) == before) {
                throw CDbError(QStringLiteral("脚本未更新数据库版本: %1").arg(book.version));
            }
            // what the scripts added is read by the free-SQL reader as well, the users' table never
            CBookTemplate::grantReader(db);
            db.commit();
            m_committed.append(book.name);
        } catch (const Stopped &) {
            db.rollback();
            return Outcome::Failed;
        } catch (const CDbError &e) {
            db.rollback();
            m_road.prompt(CUpdateRoad::Prompt::Error, QStringLiteral("%1: %2").arg(book.name, e.userText()));
            if (!m_committed.isEmpty()) {
                m_road.addStatusRow(QStringLiteral("已更新的账套: %1").arg(m_committed.join(QStringLiteral(", "))));
            }
            m_road.addStatusRow(QStringLiteral("数据库更新因错误中止!"));
            return Outcome::Failed;
        }
    }
    if (m_committed.isEmpty()) {
        return Outcome::NothingToDo;
    }
    m_road.addStatusRow(QStringLiteral("SQL已更新!"));
    return Outcome::Updated;
}
