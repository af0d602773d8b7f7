#include "CSourceLineCheck.h"

#include "CDatabase.h"
#include "CGridModel.h"
#include "CLooseValue.h"
#include "CRecordset.h"
#include "CSqlQuote.h"

#include <QHash>

#include <algorithm>

namespace {
const char *const kKept = "该分录来自%1 %2 第%3行,不能修改%4;如需更换,请删除该分录后另行录入。";
const char *const kChanged = "第%1行分录来自%2 %3 第%4行,不能修改%5;如需更换,请删除该分录后另行录入。";
const char *const kGone = "第%1行分录参照的%2分录(流水号 %3,分录号 %4)已不存在,请删除该分录。";
const char *const kSourceUnnamed = "来源单据";

const QString kMaterialCaption = QStringLiteral("物料编号");
const QString kFeatureCaption = QStringLiteral("特征项");
const QString kBatchCaption = QStringLiteral("批号");

QString column(const QString &table, const char *suffix)
{
    return CSqlQuote::identifier(table + QLatin1Char('_') + QString::fromLatin1(suffix));
}

int number(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}
} // namespace

CSourceLineCheck::CSourceLineCheck(CDatabase &db, const CBillService::Type &type)
    : m_db(db)
    , m_type(type)
{
}

CSourceLineCheck::Tables CSourceLineCheck::sourceTables(const QString &sourceName)
{
    // a money type has no material lines to take
    CRecordset rs = m_db.query(
        QStringLiteral("select t.iobdzd_mc, t.iobdzd_bh, lower(trim(t.iobdzd_htable)), lower(trim(t.iobdzd_ftable))\n"
                       "  from iobdzd t\n"
                       " where case when ? <> '' then t.iobdzd_mc = ?\n"
                       "            else t.iobdzd_mc in (select r.ioyygx_czmc from ioyygx r where r.ioyygx_bdmc = ?)\n"
                       "       end\n"
                       "   and t.iobdzd_type <> 'WLL'\n"
                       "   and to_regclass(nullif(lower(trim(t.iobdzd_htable)), '')) is not null\n"
                       "   and to_regclass(nullif(lower(trim(t.iobdzd_ftable)), '')) is not null\n"
                       " limit 2"),
        {sourceName.trimmed(), sourceName.trimmed(), m_type.formName}, QStringLiteral("reading the source type"));
    Tables t;
    if (!rs.next()) {
        return t;
    }
    t.typeName = rs.text(0).trimmed();
    t.typeCode = rs.text(1).trimmed();
    t.head = rs.text(2);
    t.line = rs.text(3);
    // without a name, only a single source type is the line's
    t.found = !rs.next() && CSqlQuote::isIdentifier(t.head) && CSqlQuote::isIdentifier(t.line);
    return t;
}

CSourceLineCheck::Source CSourceLineCheck::source(const QString &sourceName, const QString &serial,
                                                  const QString &entry)
{
    Source s;
    bool serialOk = false;
    bool entryOk = false;
    const int sourceSerial = number(serial, &serialOk);
    const int sourceEntry = number(entry, &entryOk);
    if (!serialOk || !entryOk) {
        return s;
    }
    const Tables t = sourceTables(sourceName);
    if (!t.found) {
        return s;
    }
    CRecordset rs = m_db.query(QStringLiteral("select h.%1, s.%2, s.%3, s.%4, qv_feature_name(s.%4), s.%5\n"
                                              "  from %6 s\n"
                                              "  join %7 h on h.%8 = s.%9\n"
                                              " where s.%9 = ? and s.%2 = ? and h.%10 = ?\n"
                                              " order by s.%11\n"
                                              " limit 1")
                                   .arg(column(t.head, "sjdh"), column(t.line, "flh"), column(t.line, "wlbh"),
                                        column(t.line, "mbbh"), column(t.line, "pch"), CSqlQuote::identifier(t.line),
                                        CSqlQuote::identifier(t.head), column(t.head, "lsbh"), column(t.line, "lsbh"))
                                   .arg(column(t.head, "pjlx"), column(t.line, "id")),
                               {sourceSerial, sourceEntry, t.typeCode}, QStringLiteral("reading the source line"));
    if (rs.next()) {
        s.found = true;
        s.typeName = t.typeName;
        s.number = rs.text(0).trimmed();
        s.entry = rs.value(1).toInt();
        s.material = rs.text(2).trimmed();
        s.feature = rs.text(3).trimmed();
        s.featureName = rs.text(4).trimmed();
        s.batch = rs.text(5).trimmed();
    }
    return s;
}

QString CSourceLineCheck::keptMessage(const Source &source, const QString &caption)
{
    return QString::fromUtf8(kKept).arg(source.typeName, source.number, QString::number(source.entry), caption);
}

int CSourceLineCheck::lineColumn(const char *suffix) const
{
    const QString field = m_type.lineField(QString::fromLatin1(suffix));
    for (const CColumnDef &row : m_type.lineRows) {
        if (row.field.trimmed().compare(field, Qt::CaseInsensitive) == 0) {
            return row.order;
        }
    }
    return -1;
}

CResult CSourceLineCheck::check(int serial, const QString &sourceName, const CGridModel &grid, const QList<int> &rows,
                                int firstLine)
{
    const int serialCol = lineColumn("CZLSBH");
    const int entryCol = lineColumn("FLH");
    if (serialCol < 0 || lineColumn("CZFLH") < 0 ||
        std::none_of(rows.cbegin(), rows.cend(), [&](int r) { return !grid.text(r, serialCol).trimmed().isEmpty(); })) {
        return CResult::done();
    }
    QHash<int, int> lineNumbers; // 分录号 -> the line's number on the form
    for (int r : rows) {
        if (entryCol >= 0) {
            lineNumbers.insert(CLooseValue::leadingInt(grid.text(r, entryCol)), r - firstLine + 1);
        }
    }
    const QString own = m_type.lineTable;
    const Tables t = sourceTables(sourceName);
    // one statement over the document's lines: the first that does not keep its source line's
    const QString sql = t.found
        ? QStringLiteral("select l.%1, l.%2, l.%3, h.%4 is not null, coalesce(h.%5, ''),\n"
                         "       l.%6 <> s.%7, l.%8 <> s.%9\n"
                         "  from %10 l\n"
                         "  left join (%11 s join %12 h on h.%4 = s.%13 and h.%14 = ?)\n"
                         "    on s.%13 = l.%2 and s.%15 = l.%3\n"
                         " where l.%16 = ? and l.%2 is not null\n"
                         "   and (h.%4 is null or l.%6 <> s.%7 or l.%8 <> s.%9 or l.%17 <> s.%18)\n"
                         " order by l.%1, l.%19\n"
                         " limit 1")
              .arg(column(own, "flh"), column(own, "czlsbh"), column(own, "czflh"), column(t.head, "lsbh"),
                   column(t.head, "sjdh"), column(own, "wlbh"), column(t.line, "wlbh"), column(own, "mbbh"),
                   column(t.line, "mbbh"))
              .arg(CSqlQuote::identifier(own), CSqlQuote::identifier(t.line), CSqlQuote::identifier(t.head),
                   column(t.line, "lsbh"), column(t.head, "pjlx"), column(t.line, "flh"), column(own, "lsbh"),
                   column(own, "pch"), column(t.line, "pch"))
              .arg(column(own, "id"))
        : QStringLiteral("select l.%1, l.%2, l.%3, false, '', false, false\n"
                         "  from %4 l\n"
                         " where l.%5 = ? and l.%2 is not null\n"
                         " order by l.%1, l.%6\n"
                         " limit 1")
              .arg(column(own, "flh"), column(own, "czlsbh"), column(own, "czflh"), CSqlQuote::identifier(own),
                   column(own, "lsbh"), column(own, "id"));
    const QVariantList values = t.found ? QVariantList{t.typeCode, serial} : QVariantList{serial};
    CRecordset rs = m_db.query(sql, values, QStringLiteral("checking the referenced lines"));
    if (!rs.next()) {
        return CResult::done();
    }
    const int entry = rs.value(0).toInt();
    const QString line = QString::number(lineNumbers.value(entry, entry));
    const QString sourceEntry = rs.text(2).trimmed();
    if (!rs.value(3).toBool()) {
        QString name = t.found ? t.typeName : sourceName.trimmed();
        if (name.isEmpty()) {
            name = QString::fromUtf8(kSourceUnnamed);
        }
        return CResult::refused(QString::fromUtf8(kGone).arg(line, name, rs.text(1).trimmed(), sourceEntry),
                                kMaterialCaption);
    }
    const QString caption = rs.value(5).toBool() ? kMaterialCaption
        : rs.value(6).toBool()                   ? kFeatureCaption
                                                 : kBatchCaption;
    return CResult::refused(
        QString::fromUtf8(kChanged).arg(line, t.typeName, rs.text(4).trimmed(), sourceEntry, caption), caption);
}
