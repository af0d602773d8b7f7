#include "CFlatListService.h"

#include "CCodeNumbering.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbTransaction.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CTextLimits.h"

#include <utility>

const char *const CFlatListService::kEmptyName = "内容不能为空";
const char *const CFlatListService::kEmptyCode = "编号不能为空";
const char *const CFlatListService::kGone = "该记录已不存在!";
const char *const CFlatListService::kDuplicateName = "名称重复!";
const char *const CFlatListService::kUsedInStock = "该项目在库存单据中已经使用,不能删除!";
const char *const CFlatListService::kUsedInSystem = "该项目已在系统中使用,不能删除!";

namespace {
const QString kUniqueViolation = QStringLiteral("23505");

// Trailing blanks never reach the book; leading ones are the user's.
QString trimmedEnd(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) {
        --n;
    }
    return text.left(n);
}

// A null text would bind as SQL NULL; no category is the empty code.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

CFlatListService::Description CFlatListService::describe(Kind kind)
{
    const QString stock = QString::fromUtf8(kUsedInStock);
    const QString system = QString::fromUtf8(kUsedInSystem);
    Description d;
    switch (kind) {
    case Kind::Auxiliary:
        d = {QStringLiteral("辅助资料"),      QStringLiteral("lsfzzlzd"),
             QStringLiteral("lsfzzlzd_bh"),   QStringLiteral("lsfzzlzd_mc"),
             QStringLiteral("lsfzzlzd_lbbh"), QString(),
             QStringLiteral("编号"),          QStringLiteral("名称"),
             QStringLiteral("类别"),          {}};
        // accounts name the payments and receipts, items the payables and receivables
        for (const auto &[relation, column] :
             {std::pair{"fkd1", "fkd1_zhbh"}, std::pair{"fkd2", "fkd2_zhbh"}, std::pair{"skd2", "skd2_zhbh"},
              std::pair{"yfkd2", "yfkd2_zcxm"}, std::pair{"yskd2", "yskd2_srxm"}}) {
            d.usages.append({QString::fromLatin1(relation), QString::fromLatin1(column), system});
        }
        break;
    case Kind::CodeTable:
        d = {QStringLiteral("码表"),      QStringLiteral("lsmb"),
             QStringLiteral("lsmb_mbbh"), QStringLiteral("lsmb_mbmc"),
             QStringLiteral("lsmb_lbbh"), QString(),
             QStringLiteral("码表编号"),  QStringLiteral("码表名称"),
             QStringLiteral("类别"),      {}};
        for (const char *lines : {"kcrkd2", "kcckd2", "kcykd2", "kcyxd2", "cgdd2", "xsdd2", "cgfp2", "xsfp2"}) {
            const QString relation = QString::fromLatin1(lines);
            d.usages.append({relation, relation + QStringLiteral("_mbbh"), system});
        }
        break;
    case Kind::Warehouse:
        d = {QStringLiteral("仓库信息"),
             QStringLiteral("lsckzd"),
             QStringLiteral("lsckzd_bh"),
             QStringLiteral("lsckzd_mc"),
             QString(),
             QStringLiteral("lsckzd_yxbz"),
             QStringLiteral("仓库编号"),
             QStringLiteral("仓库名称"),
             QString(),
             {{QStringLiteral("v_ball"), QStringLiteral("ff_ckbh"), stock}}};
        break;
    case Kind::Unit:
        d = {QStringLiteral("计量单位"),
             QStringLiteral("lsjldw"),
             QStringLiteral("lsjldw_bh"),
             QStringLiteral("lsjldw_mc"),
             QString(),
             QStringLiteral("lsjldw_yxbz"),
             QStringLiteral("编号"),
             QStringLiteral("名称"),
             QString(),
             {{QStringLiteral("lswlzd"), QStringLiteral("lswlzd_dwbh"), stock},
              {QStringLiteral("lswlzd"), QStringLiteral("lswlzd_dwbhf"), stock}}};
        break;
    }
    return d;
}

CFlatListService::CFlatListService(CDatabase &db, Description description)
    : m_db(db)
    , m_desc(std::move(description))
    , m_builder(db, CStatementBuilder::Decimals{})
{
}

QString CFlatListService::selectList()
{
    if (m_selectList.isEmpty()) {
        m_selectList = m_builder.selectList(m_desc.form, QString(), true, false);
    }
    return m_selectList;
}

QString CFlatListService::fromText()
{
    if (m_from.isEmpty()) {
        m_from = m_builder.joinSelect(m_desc.form);
    }
    return m_from;
}

QString CFlatListService::captionRef(const QString &caption) const
{
    return QStringLiteral("t.") + CSqlQuote::quoted(caption);
}

QString CFlatListService::headerStatement()
{
    return QStringLiteral("select %1\n  from %2\n limit 0").arg(selectList(), fromText());
}

CSqlStatement CFlatListService::listStatement(const QString &categoryCode)
{
    CSqlStatement s;
    QString where;
    if (!m_desc.categoryColumn.isEmpty()) {
        where = QStringLiteral("\n         where %1.%2 = ?").arg(m_desc.table, m_desc.categoryColumn);
        s.values << notNull(categoryCode);
    }
    s.sql = QStringLiteral("select *\n  from (select %1\n          from %2%3) t\n order by %4")
                .arg(selectList(), fromText(), where, captionRef(m_desc.codeCaption));
    return s;
}

CSqlStatement CFlatListService::searchStatement(const QString &text)
{
    CSqlStatement s;
    s.sql =
        QStringLiteral("select t.*\n  from (select %1\n          from %2) t,\n       (select lower(?::text) as q) p\n"
                       " where strpos(lower(%3), p.q) > 0\n    or strpos(lower(%4), p.q) > 0\n order by %3")
            .arg(selectList(), fromText(), captionRef(m_desc.codeCaption), captionRef(m_desc.nameCaption));
    s.values << text;
    return s;
}

CResultOf<QString> CFlatListService::nextCode()
{
    return CResultOf<QString>::guarded(
        [&] { return CResultOf<QString>::done(CCodeNumbering::nextCode(m_db, m_desc.table, m_desc.codeColumn)); });
}

CResultOf<QString> CFlatListService::add(const QString &code, const QString &name, const QString &categoryCode)
{
    const QString c = code.trimmed();
    const QString n = trimmedEnd(name);
    if (n.trimmed().isEmpty()) {
        return CResultOf<QString>::refused(QString::fromUtf8(kEmptyName), m_desc.nameCaption);
    }
    if (c.isEmpty()) {
        return CResultOf<QString>::refused(QString::fromUtf8(kEmptyCode), m_desc.codeCaption);
    }
    QStringList columns{m_desc.codeColumn, m_desc.nameColumn};
    QVariantList values{c, n};
    if (!m_desc.categoryColumn.isEmpty()) {
        columns << m_desc.categoryColumn;
        values << notNull(categoryCode);
    }
    try {
        const CResult texts = checkTexts(c, n);
        if (!texts.ok) {
            return CResultOf<QString>::refused(texts.message, texts.field);
        }
        m_db.execute(QStringLiteral("insert into %1 (%2) values (?, ?%3)")
                         .arg(m_desc.table, columns.join(QStringLiteral(", ")),
                              m_desc.categoryColumn.isEmpty() ? QString() : QStringLiteral(", ?")),
                     values, QStringLiteral("adding the entry"));
        return CResultOf<QString>::done(c);
    } catch (const CDbError &e) {
        if (e.sqlState() != kUniqueViolation) {
            return CResultOf<QString>::failed(e.userText());
        }
        return CResultOf<QString>::guarded([&] {
            const CCodeNumbering::Clash clash =
                CCodeNumbering::clash(m_db, m_desc.table, m_desc.codeColumn, m_desc.nameColumn, c, n, e.userText());
            auto r =
                CResultOf<QString>::refused(clash.message, clash.codeTaken ? m_desc.codeCaption : m_desc.nameCaption);
            r.value = clash.codeTaken ? clash.newCode : c;
            return r;
        });
    }
}

CResult CFlatListService::rename(const QString &code, const QString &name)
{
    const QString n = trimmedEnd(name);
    if (n.trimmed().isEmpty()) {
        return CResult::refused(QString::fromUtf8(kEmptyName), m_desc.nameCaption);
    }
    try {
        const CResult texts = checkTexts(QString(), n);
        if (!texts.ok) {
            return texts;
        }
        const int changed = m_db.execute(
            QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(m_desc.table, m_desc.nameColumn, m_desc.codeColumn),
            {n, code}, QStringLiteral("renaming the entry"));
        return changed == 1 ? CResult::done() : CResult::refused(QString::fromUtf8(kGone));
    } catch (const CDbError &e) {
        if (e.sqlState() == kUniqueViolation) {
            return CResult::refused(QString::fromUtf8(kDuplicateName), m_desc.nameCaption);
        }
        return CResult::failed(e.userText());
    }
}

CResult CFlatListService::checkTexts(const QString &code, const QString &name)
{
    QList<CTextLimits::Field> fields;
    if (!code.isNull()) {
        fields.append({m_desc.codeCaption, m_desc.codeColumn, code});
    }
    fields.append({m_desc.nameCaption, m_desc.nameColumn, name});
    for (const CTextLimits::Field &f : std::as_const(fields)) {
        const QString refusal = CTextLimits::fault(m_db, m_desc.table, {f});
        if (!refusal.isEmpty()) {
            return CResult::refused(refusal, f.caption);
        }
    }
    return CResult::done();
}

QString CFlatListService::usageRefusal(const QString &code)
{
    for (const Usage &u : std::as_const(m_desc.usages)) {
        if (m_db.scalar(QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(u.relation, u.column),
                        {code}, QStringLiteral("checking where the entry is used"))
                .toBool()) {
            return u.refusal;
        }
    }
    return QString();
}

CResult CFlatListService::mayRemove(const QString &code)
{
    return CResult::guarded([&] {
        if (!m_db.scalar(QStringLiteral("select exists(select 1 from %1 where %2 = ?)")
                             .arg(m_desc.table, m_desc.codeColumn),
                         {code}, QStringLiteral("finding the entry"))
                 .toBool()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        const QString refusal = usageRefusal(code);
        return refusal.isEmpty() ? CResult::done() : CResult::refused(refusal);
    });
}

CResult CFlatListService::remove(const QString &code)
{
    return CResult::guarded([&] {
        CDbTransaction tx(m_db);
        // the lock keeps a rename from slipping between the check and the delete
        CRecordset rs =
            m_db.query(QStringLiteral("select 1 from %1 where %2 = ? for update").arg(m_desc.table, m_desc.codeColumn),
                       {code}, QStringLiteral("locking the entry"));
        if (!rs.next()) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        const QString refusal = usageRefusal(code);
        if (!refusal.isEmpty()) {
            return CResult::refused(refusal);
        }
        m_db.execute(QStringLiteral("delete from %1 where %2 = ?").arg(m_desc.table, m_desc.codeColumn), {code},
                     QStringLiteral("deleting the entry"));
        tx.commit();
        return CResult::done();
    });
}

CResultOf<bool> CFlatListService::setEnabled(const QString &code, bool enabled)
{
    return CResultOf<bool>::guarded([&] {
        if (m_desc.enableColumn.isEmpty()) {
            return CResultOf<bool>::done(false);
        }
        const int changed =
            m_db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ? and (coalesce(%2, 0) <> 0) %4")
                             .arg(m_desc.table, m_desc.enableColumn, m_desc.codeColumn,
                                  enabled ? QStringLiteral("= false") : QStringLiteral("= true")),
                         {enabled ? 1 : 0, code}, QStringLiteral("setting the enable flag"));
        if (changed == 1) {
            return CResultOf<bool>::done(true);
        }
        const bool present =
            m_db.scalar(
                    QStringLiteral("select exists(select 1 from %1 where %2 = ?)").arg(m_desc.table, m_desc.codeColumn),
                    {code}, QStringLiteral("finding the entry"))
                .toBool();
        return present ? CResultOf<bool>::done(false) : CResultOf<bool>::refused(QString::fromUtf8(kGone));
    });
}
