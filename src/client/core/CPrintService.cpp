#include "CPrintService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CRecordset.h"
#include "CSqlQuote.h"
#include "CStatementBuilder.h"

#include <QSqlField>
#include <QSqlRecord>

#include <functional>

namespace {
const char *const kNoSlot = "没有指定打印模板";
const char *const kNoRow = "找不到打印模板 %1,模板没有保存";
const char *const kNoDocumentType = "%1 不是单据类型,无法取得打印数据";


CPrintData dataOf(CRecordset &rs)
{
    CPrintData data;
    const int n = rs.fieldCount();
    for (int i = 0; i < n; ++i) {
        data.columns << rs.fieldName(i);
        data.kinds << CPrintData::kindOf(rs.record().field(i).metaType());
    }
    while (rs.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            row << rs.value(i);
        }
        data.rows << row;
    }
    return data;
}

CResultOf<CPrintService::TemplateRead> templateOf(CDatabase &db, const QString &sql, const QString &name)
{
    return CResultOf<CPrintService::TemplateRead>::guarded([&]() {
        CRecordset rs = db.query(sql, {name}, QStringLiteral("reading a print template"));
        CPrintService::TemplateRead read;
        if (rs.next()) {
            read.rowExists = true;
            read.bytes = rs.value(0).toByteArray();
        }
        return CResultOf<CPrintService::TemplateRead>::done(read);
    });
}
} // namespace

CPrintService::CPrintService(CDatabase &db)
    : m_db(db)
{
}

CPrintService::Slot CPrintService::slotFromColumn(const QString &column)
{
    for (Slot slot : {Slot::One, Slot::Two}) {
        if (column.trimmed().compare(columnOf(slot), Qt::CaseInsensitive) == 0) {
            return slot;
        }
    }
    return Slot::None;
}

QString CPrintService::columnOf(Slot slot)
{
    switch (slot) {
    case Slot::One:
        return QStringLiteral("reportlist_bbnr1");
    case Slot::Two:
        return QStringLiteral("reportlist_bbnr2");
    case Slot::None:
        break;
    }
    return QString();
}

// ---------------------------------------------------------------- templates

CResultOf<CPrintService::TemplateRead> CPrintService::readTemplate(const QString &name, Slot slot)
{
    const QString column = columnOf(slot);
    if (column.isEmpty()) {
        return CResultOf<TemplateRead>::refused(QString::fromUtf8(kNoSlot));
    }
    return templateOf(m_db, QStringLiteral("select %1 from reportlist where reportlist_bbmc = ?").arg(column), name);
}

CResultOf<CPrintService::TemplateRead> CPrintService::readDirectTemplate(const QString &name)
{
    return templateOf(m_db, QStringLiteral("select reportlist_bbnr from report_list where reportlist_bbmc = ?"), name);
}

CResult CPrintService::saveTemplate(const QString &name, Slot slot, const QByteArray &bytes)
{
    const QString column = columnOf(slot);
    if (column.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNoSlot));
    }
    try {
        // an empty design is stored as bytes, not as NULL
        const QByteArray stored = bytes.isNull() ? QByteArray("") : bytes;
        const int updated =
            m_db.execute(QStringLiteral("update reportlist set %1 = ? where reportlist_bbmc = ?").arg(column),
                         {stored, name}, QStringLiteral("saving a print template"));
        if (updated != 1) {
            return CResult::refused(QString::fromUtf8(kNoRow).arg(name));
        }
        return CResult::done();
    } catch (const CDbError &e) {
        return CResult::failed(e.userText());
    }
}

// ---------------------------------------------------------------- dictionary

CResultOf<QList<CPrintService::ColumnInfo>> CPrintService::columnInfo(const QString &reportName)
{
    return CResultOf<QList<ColumnInfo>>::guarded([&]() {
        CRecordset rs = m_db.query(QStringLiteral("select 显示名, 类型, 合计 from sys_tbcolumn where 表名 = ?\n"
                                                  " order by 顺序, 表头 desc"),
                                   {reportName}, QStringLiteral("reading the report's columns"));
        QList<ColumnInfo> columns;
        while (rs.next()) {
            columns << ColumnInfo{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.value(2).toInt() != 0};
        }
        return CResultOf<QList<ColumnInfo>>::done(columns);
    });
}

CResultOf<QStringList> CPrintService::hiddenCaptions(const QString &reportName)
{
    return CResultOf<QStringList>::guarded([&]() {
        CRecordset rs = m_db.query(QStringLiteral("select 显示名 from sys_tbcolumn\n"
                                                  " where 表名 = ? and 表头 = 0 and 显示 = 0 order by 顺序"),
                                   {reportName}, QStringLiteral("reading the report's hidden columns"));
        QStringList captions;
        while (rs.next()) {
            captions << rs.text(0).trimmed();
        }
        return CResultOf<QStringList>::done(captions);
    });
}

// ---------------------------------------------------------------- data

CResultOf<CPrintData> CPrintService::fetch(const CSqlStatement &statement)
{
    return CResultOf<CPrintData>::guarded([&]() {
        CRecordset rs = m_db.query(statement.sql, statement.values, QStringLiteral("reading the print data"));
        return CResultOf<CPrintData>::done(dataOf(rs));
    });
}

CResultOf<CPrintData> CPrintService::fieldsOf(const CSqlStatement &statement)
{
    return CResultOf<CPrintData>::guarded([&]() {
        CRecordset rs = m_db.query(QStringLiteral("select * from (%1) q limit 0").arg(statement.sql), statement.values,
                                   QStringLiteral("reading the fields of the print data"));
        return CResultOf<CPrintData>::done(dataOf(rs));
    });
}

CResultOf<CSqlStatement> CPrintService::documentStatement(const QString &formName, std::optional<int> serial)
{
    return CResultOf<CSqlStatement>::guarded([&]() {
        QString head;
        QString lines;
        {
            CRecordset rs =
                m_db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable from iobdzd where iobdzd_mc = ?"),
                           {formName}, QStringLiteral("reading the document type"));
            if (rs.next()) {
                head = rs.text(0).trimmed().toLower();
                lines = rs.text(1).trimmed().toLower();
            }
        }
        if (!CSqlQuote::isIdentifier(head) || !CSqlQuote::isIdentifier(lines)) {
            return CResultOf<CSqlStatement>::refused(QString::fromUtf8(kNoDocumentType).arg(formName));
        }
        // selects read no decimals: the builder's defaults do
        CStatementBuilder builder(m_db, CStatementBuilder::Decimals{});
        // the line key is appended as fid whatever the dictionary shows
        const QString list = builder.selectList(formName, QStringLiteral(" and 显示=1 and 显示名<>'fid'"), true, false);
        CSqlStatement statement;
        statement.sql = QStringLiteral("select %1, %2_id as \"fid\" from %3 where %4 order by %2_flh, %2_id")
                            .arg(list, lines, builder.joinSelect(formName),
                                 serial ? head + QStringLiteral("_lsbh = ?") : QStringLiteral("false"));
        if (serial) {
            statement.values << *serial;
        }
        return CResultOf<CSqlStatement>::done(statement);
    });
}
