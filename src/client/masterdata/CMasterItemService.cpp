#include "CMasterItemService.h"

#include "CCategoryRules.h"
#include "CCodeNumbering.h"
#include "CColumnDictionary.h"
#include "CControlBinding.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CEntryChecks.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QAbstractItemModel>
#include <QObject>

const char *const CMasterItemService::kDuplicateCode = "编号重复，请拟定一个新编号。";
const char *const CMasterItemService::kDuplicateName = "名称重复!";
const char *const CMasterItemService::kGone = "该记录已不存在!";
const char *const CMasterItemService::kBadChars = "含有非法字符!";
const char *const CMasterItemService::kPictureTooBig = "图片不能大于1M";
const char *const CMasterItemService::kCodeLocked = "该项目已被业务单据使用,编号不能修改!";

namespace {

const char *const kEmpty = "%1不能为空!";
const char *const kTwoTables = "%1的数据表不唯一,不能保存!";
const QString kUniqueViolation = QStringLiteral("23505");

QString controlText(const QHash<QString, QObject *> &controls, const QString &field)
{
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            return it.value() ? CControlValue::text(it.value()).trimmed() : QString();
        }
    }
    return QString();
}

} // namespace

CMasterItemService::CMasterItemService(CDatabase &db, Names names, const CStatementBuilder::Decimals &decimals)
    : m_db(db)
    , m_names(std::move(names))
    , m_builder(db, decimals)
{
}

QString CMasterItemService::selectList()
{
    if (m_selectList.isEmpty()) {
        m_selectList = m_builder.selectList(m_names.form, QString(), true, false);
    }
    return m_selectList;
}

QString CMasterItemService::fromText()
{
    if (m_from.isEmpty()) {
        m_from = m_builder.joinSelect(m_names.form);
    }
    return m_from;
}

QString CMasterItemService::captionRef(const QString &caption) const
{
    return QStringLiteral("t.") + CSqlQuote::quoted(caption);
}

QString CMasterItemService::headerStatement()
{
    return QStringLiteral("select %1\n  from %2\n limit 0").arg(selectList(), fromText());
}

CSqlStatement CMasterItemService::listStatement(const QString &categoryCode)
{
    const QString category = m_names.table + QLatin1Char('.') + m_names.categoryColumn;
    CSqlStatement s;
    // every descendant's code starts with its ancestor's; the root has no code to start with
    const QString where = categoryCode.isEmpty() ? category + QStringLiteral(" = ''")
                                                 : QStringLiteral("starts_with(%1, ?)").arg(category);
    if (!categoryCode.isEmpty()) {
        s.values << categoryCode;
    }
    s.sql = QStringLiteral("select *\n  from (select %1\n          from %2\n         where %3) t\n order by %4")
                .arg(selectList(), fromText(), where, captionRef(m_names.codeCaption));
    return s;
}

CSqlStatement CMasterItemService::searchStatement(const QString &text)
{
    QStringList tests;
    for (const QString &caption : std::as_const(m_names.searchCaptions)) {
        tests << QStringLiteral("strpos(lower(%1), p.q) > 0").arg(captionRef(caption));
    }
    CSqlStatement s;
    s.sql =
        QStringLiteral("select t.*\n  from (select %1\n          from %2) t,\n       (select lower(?::text) as q) p\n"
                       " where %3\n order by %4")
            .arg(selectList(), fromText(), tests.join(QStringLiteral("\n    or ")), captionRef(m_names.codeCaption));
    s.values << text;
    return s;
}

CSqlStatement CMasterItemService::rowStatement(qint64 id)
{
    CSqlStatement s;
    s.sql = QStringLiteral("select %1\n  from %2\n where %3.%4 = ?")
                .arg(selectList(), fromText(), m_names.table, m_names.idColumn);
    s.values << id;
    return s;
}

QString CMasterItemService::codeAfter(const QString &highest)
{
    if (highest.size() < 2) {
        return QString();
    }
    const QString tail = highest.right(2);
    if (!tail.at(0).isDigit() || !tail.at(1).isDigit() || tail.at(0).unicode() > '9' || tail.at(1).unicode() > '9') {
        return QString();
    }
    return highest.left(highest.size() - 2) + QString::asprintf("%02d", tail.toInt() + 1);
}

CResultOf<QString> CMasterItemService::nextCode(const QString &categoryName)
{
    return CResultOf<QString>::guarded([&] {
        if (categoryName.trimmed().isEmpty()) {
            return CResultOf<QString>::done(QString());
        }
        const QString category =
            m_db.scalar(QStringLiteral("select %1_bh from %1 where %1_mc = ? order by %1_bh limit 1")
                            .arg(m_names.categoryTable),
                        {categoryName.trimmed()}, QStringLiteral("reading the category"))
                .toString();
        if (category.isEmpty()) {
            return CResultOf<QString>::done(QString());
        }
        // by length first, so that 0101100 comes after 010199
        const QString highest = m_db.scalar(QStringLiteral("select %1 from %2 where %3 = ?\n"
                                                           " order by length(%1) desc, %1 desc\n limit 1")
                                                .arg(m_names.codeColumn, m_names.table, m_names.categoryColumn),
                                            {category}, QStringLiteral("reading the highest code"))
                                    .toString();
        // the first item of a category starts its numbering
        return CResultOf<QString>::done(highest.isEmpty() ? category + CCodeNumbering::format(1) : codeAfter(highest));
    });
}

bool CMasterItemService::exists(const QString &sql, const QVariantList &values)
{
    return m_db
        .scalar(QStringLiteral("select exists(") + sql + QLatin1Char(')'), values, QStringLiteral("checking the usage"))
        .toBool();
}

CResult CMasterItemService::mayRemove(const QString &code)
{
    return CResult::guarded([&] {
        if (!exists(QStringLiteral("select 1 from %1 where %2 = ?").arg(m_names.table, m_names.codeColumn), {code})) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        const QString refusal = usageRefusal(code);
        return refusal.isEmpty() ? CResult::done() : CResult::refused(refusal);
    });
}

CResult CMasterItemService::remove(const QString &code)
{
    return CResult::guarded([&] {
        CDbTransaction tx(m_db);
        // the lock keeps a second user's edit from slipping between the check and the delete
        CRecordset rs = m_db.query(QStringLiteral("select %1 from %2 where %3 = ? for update")
                                       .arg(m_names.idColumn, m_names.table, m_names.codeColumn),
                                   {code}, QStringLiteral("locking the item"));
        if (!rs.next()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        const QString refusal = usageRefusal(code);
        if (!refusal.isEmpty()) {
            return CResult::refused(refusal);
        }
        m_db.execute(QStringLiteral("delete from %1 where %2 = ?").arg(m_names.table, m_names.codeColumn), {code},
                     QStringLiteral("deleting the item"));
        tx.commit();
        return CResult::done();
    });
}

CResult CMasterItemService::setEnabled(const QString &code, bool enabled)
{
    return CResult::guarded([&] {
        const int n = m_db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ? and %2 %4 0")
                                       .arg(m_names.table, m_names.enableColumn, m_names.codeColumn,
                                            enabled ? QStringLiteral("=") : QStringLiteral("<>")),
                                   {enabled ? 1 : 0, code}, QStringLiteral("setting the enable flag"));
        if (n == 1) {
            return CResult::done();
        }
        const bool present =
            exists(QStringLiteral("select 1 from %1 where %2 = ?").arg(m_names.table, m_names.codeColumn), {code});
        if (!present) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        return CResult::refused(enabled ? m_names.alreadyEnabled : m_names.alreadyDisabled);
    });
}

CResultOf<CMasterItem> CMasterItemService::load(qint64 id)
{
    return CResultOf<CMasterItem>::guarded([&] {
        const QList<CColumnDef> rows = CColumnDictionary::shared().columns(m_db, m_names.form);
        CRecordset rs = m_db.query(QStringLiteral("select *\n  from (select %1\n          from %2) t\n where %3 = ?")
                                       .arg(selectList(), fromText(), captionRef(m_names.idCaption)),
                                   {id}, QStringLiteral("loading the item"));
        if (!rs.next()) {
            return CResultOf<CMasterItem>::refused(QString::fromUtf8(kGone));
        }
        CMasterItem item;
        item.id = id;
        for (const CColumnDef &row : rows) {
            if (rs.indexOf(row.caption) >= 0) {
                item.fields.insert(row.field.toUpper(), rs.isNull(row.caption) ? QString() : rs.text(row.caption));
            }
        }
        item.used = isUsed(item.fields.value(m_names.codeColumn.toUpper()));
        return CResultOf<CMasterItem>::done(item);
    });
}

QString CMasterItemService::checkInput(const CMasterItemSave &request) const
{
    const QString code = controlText(request.controls, m_names.codeColumn);
    if (!CCategoryRules::isCodeText(code)) {
        return QString::fromUtf8(kBadChars);
    }
    for (const CColumnDef &row : CColumnDictionary::shared().columns(m_db, m_names.form)) {
        const bool written = request.isNew ? row.inserted : row.updated;
        if (written && row.required && controlText(request.controls, row.field).isEmpty()) {
            return QString::fromUtf8(kEmpty).arg(row.caption);
        }
    }
    if (code.isEmpty()) {
        return QString::fromUtf8(kEmpty).arg(m_names.codeCaption);
    }
    if (request.picture && request.picture->size() > kPictureLimit) {
        return QString::fromUtf8(kPictureTooBig);
    }
    return QString();
}

QString CMasterItemService::duplicateRefusal(const QString &code, const QString &name, qint64 id)
{
    const QString other = QStringLiteral(" and %1 <> ?").arg(m_names.idColumn);
    if (exists(QStringLiteral("select 1 from %1 where %2 = ?").arg(m_names.table, m_names.codeColumn) + other,
               {code, id})) {
        return QString::fromUtf8(kDuplicateCode);
    }
    if (m_names.uniqueName && !name.isEmpty() &&
        exists(QStringLiteral("select 1 from %1 where %2 = ?").arg(m_names.table, m_names.nameColumn) + other,
               {name, id})) {
        return QString::fromUtf8(kDuplicateName);
    }
    return QString();
}

QString CMasterItemService::afterWrite(qint64, const QHash<QString, QVariant> &, const CMasterItemSave &)
{
    return QString();
}

CResultOf<qint64> CMasterItemService::save(const CMasterItemSave &request)
{
    const QString refusal = checkInput(request);
    if (!refusal.isEmpty()) {
        return CResultOf<qint64>::refused(refusal);
    }
    const QString code = controlText(request.controls, m_names.codeColumn);
    const QString name = controlText(request.controls, m_names.nameColumn);
    const qint64 editedId = request.isNew ? 0 : request.id;
    try {
        const QList<CColumnDef> rows = CColumnDictionary::shared().columns(m_db, m_names.form);
        QList<CColumnDef> written;
        for (const CColumnDef &row : rows) {
            if (request.isNew ? row.inserted : row.updated) {
                written << row;
            }
        }
        const CResult texts = CEntryChecks::texts(m_db, m_names.table, written, request.controls);
        if (!texts.ok) {
            return texts.failure ? CResultOf<qint64>::failed(texts.message)
                                 : CResultOf<qint64>::refused(texts.message, texts.field);
        }
        CDbTransaction tx(m_db);
        QHash<QString, QVariant> before;
        qint64 id = editedId;
        if (!request.isNew) {
            // locked, so that a usage or a delete by another user is seen before we write
            QStringList columns = lockedColumns();
            columns.prepend(m_names.codeColumn);
            CRecordset rs = m_db.query(QStringLiteral("select %1 from %2 where %3 = ? for update")
                                           .arg(columns.join(QStringLiteral(", ")), m_names.table, m_names.idColumn),
                                       {id}, QStringLiteral("locking the item"));
            if (!rs.next()) {
                return CResultOf<qint64>::refused(QString::fromUtf8(kGone));
            }
            for (int i = 0; i < columns.size(); ++i) {
                before.insert(columns.at(i), rs.text(i));
            }
            // documents name the item by its code
            const QString stored = before.value(m_names.codeColumn).toString();
            if (stored != code && isUsed(stored)) {
                return CResultOf<qint64>::refused(QString::fromUtf8(kCodeLocked));
            }
        }
        const QString duplicate = duplicateRefusal(code, name, id);
        if (!duplicate.isEmpty()) {
            return CResultOf<qint64>::refused(duplicate);
        }
        // lookups share the form's name: all of them must name the table the save writes
        if (!m_formSpansTables) {
            m_formSpansTables = m_db.scalar(QStringLiteral("select count(distinct lower(iojcbdzd_table)) > 1\n"
                                                           "  from iojcbdzd where iojcbdzd_mc = ?"),
                                            {m_names.form}, QStringLiteral("reading the form's table"))
                                    .toBool();
        }
        if (*m_formSpansTables) {
            return CResultOf<qint64>::refused(QString::fromUtf8(kTwoTables).arg(m_names.form));
        }
        if (request.isNew) {
            CSqlStatement s = m_builder.insertFromControls(m_names.table, request.controls, rows);
            id = m_db.scalar(s.sql + QStringLiteral("\nreturning ") + m_names.idColumn, s.values,
                             QStringLiteral("inserting the item"))
                     .toLongLong();
        } else {
            // the row we locked, whatever the key control shows
            QObject key;
            key.setProperty("text", QString::number(id));
            QHash<QString, QObject *> controls = request.controls;
            for (auto it = controls.begin(); it != controls.end();) {
                it = it.key().compare(m_names.idColumn, Qt::CaseInsensitive) == 0 ? controls.erase(it) : std::next(it);
            }
            controls.insert(m_names.idColumn.toUpper(), &key);
            const CSqlStatement s = m_builder.updateFromControls(m_names.table, controls, rows);
            if (m_db.execute(s.sql, s.values, QStringLiteral("updating the item")) != 1) {
                return CResultOf<qint64>::refused(QString::fromUtf8(kGone));
            }
        }
        const QString later = afterWrite(id, before, request);
        if (!later.isEmpty()) {
            return CResultOf<qint64>::refused(later);
        }
        tx.commit();
        return CResultOf<qint64>::done(id);
    } catch (const CDbError &e) {
        if (e.sqlState() == kUniqueViolation) {
            // another user took the code or the name since the check
            try {
                const QString duplicate = duplicateRefusal(code, name, editedId);
                if (!duplicate.isEmpty()) {
                    return CResultOf<qint64>::refused(duplicate);
                }
            } catch (const CDbError &again) {
                return CResultOf<qint64>::failed(again.userText());
            }
        }
        return CResultOf<qint64>::failed(e.userText());
    }
}

int CMasterItemService::walk(const QAbstractItemModel *grid, int current, int step, bool skipDisabled)
{
    if (!grid || step == 0) {
        return current;
    }
    const int first = 1;
    const int last = grid->rowCount() - 1;
    int row = current + (step > 0 ? 1 : -1);
    if (row < first || row > last || current < first) {
        return current;
    }
    const int flag = skipDisabled ? CControlBinding::captionColumn(grid, QStringLiteral("启用")) : -1;
    const auto disabled = [&](int r) {
        return flag >= 0 && CStatementBuilder::cellText(grid, r, flag).trimmed() == QLatin1String("0");
    };
    // pass over disabled rows, but stop at the list's end rather than going nowhere
    while (disabled(row) && row + (step > 0 ? 1 : -1) >= first && row + (step > 0 ? 1 : -1) <= last) {
        row += step > 0 ? 1 : -1;
    }
    return row;
}
