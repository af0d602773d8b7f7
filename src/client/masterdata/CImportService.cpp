#include "CImportService.h"

#include "CCategoryRules.h"
#include "CColumnDictionary.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CDecimal.h"
#include "COpenPeriod.h"
#include "CRecordset.h"
#include "CSpreadsheetReader.h"
#include "CSqlQuote.h"
#include "CTextLimits.h"
#include "CXlsxWriter.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

const char *const CImportService::kRowFault = "第%1行[%2]: %3";
const char *const CImportService::kUsedInFull = "全新导入将删除已使用的资料 %1,操作被取消。";
const char *const CImportService::kWrittenOffInFull = "全新导入将删除已参与往来核销的单据 %1,操作被取消。";
const char *const CImportService::kDone = "资料导入成功!";

namespace {
const char *const kCheckingStep = "正在检查导入的行";
const char *const kWritingStep = "正在写入 %1 行";
constexpr qint64 kReportEvery = 200;
const char *const kUnknownValue = "包含未定义的内容 \"%1\"";
const char *const kMissing = "不能为空";
const char *const kNotNumber = "\"%1\" 不是有效的数值";
const char *const kNotDate = "\"%1\" 不是有效的日期";
const char *const kNotFlag = "\"%1\" 应为 1 或 0";
const char *const kBadChars = "\"%1\" 含有非法字符";
const char *const kDuplicateInSheet = "\"%1\" 与第%2行重复";
const char *const kDuplicateStored = "\"%1\" 已存在";
const char *const kNoStartPeriod = "账套没有起始会计期间,不能导入期初余额。";
const char *const kNoRows = "没有可导入的资料。";
const char *const kEnableCaption = "启用";

bool isOpening(CImportService::Kind kind)
{
    return kind == CImportService::Kind::SupplierOpenings || kind == CImportService::Kind::CustomerOpenings;
}

// The field whose values must be unique in the table, and whose characters are checked.
QString codeSuffix(CImportService::Kind kind)
{
    switch (kind) {
    case CImportService::Kind::Partners:
        return QStringLiteral("DWBH");
    case CImportService::Kind::Materials:
        return QStringLiteral("WLBH");
    default:
        return QStringLiteral("SJDH");
    }
}

bool fieldIs(const CColumnDef &c, const QString &table, const QString &suffix)
{
    return c.field.trimmed().compare(table + QLatin1Char('_') + suffix, Qt::CaseInsensitive) == 0;
}

QString dateDigits(const QString &text)
{
    static const QRegularExpression s_parts(QStringLiteral("^(\\d{4})[./-](\\d{1,2})[./-](\\d{1,2})$"));
    static const QRegularExpression s_eight(QStringLiteral("^\\d{8}$"));
    QDate d;
    if (s_eight.match(text).hasMatch()) {
        d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    } else if (const QRegularExpressionMatch m = s_parts.match(text); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

bool flagValue(const QString &text, int *flag)
{
    static const QSet<QString> s_on{QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("是"),
                                    QStringLiteral("true"), QStringLiteral("√")};
    static const QSet<QString> s_off{QString(), QStringLiteral("0"), QStringLiteral("否"), QStringLiteral("false")};
    const QString t = text.toLower();
    if (s_on.contains(t)) {
        *flag = 1;
        return true;
    }
    if (s_off.contains(t)) {
        *flag = 0;
        return true;
    }
    return false;
}

int decimalsOf(const CColumnDef &c, const CStatementBuilder::Decimals &d)
{
    const int places = c.decimals(d.auxQuantity, d.quantity, d.price);
    return places < 0 ? 6 : places;
}

bool blankRow(const QStringList &row)
{
    for (const QString &t : row) {
        if (!t.trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}
} // namespace

struct CImportService::Prepared
{
    QList<int> written;         // the columns an insert writes, by index
    QList<int> sourceRows;      // per value row, its index in the caller's rows
    QList<QVariantList> values; // per value row, the bound values of the written columns
};

CImportService::CImportService(CDatabase &db, const CStatementBuilder::Decimals &decimals)
    : m_db(db)
    , m_decimals(decimals)
{
}

QList<CImportService::Kind> CImportService::kinds()
{
    return {Kind::Partners, Kind::Materials, Kind::SupplierOpenings, Kind::CustomerOpenings};
}

QString CImportService::formName(Kind kind)
{
    switch (kind) {
    case Kind::Partners:
        return QStringLiteral("往来户信息");
    case Kind::Materials:
        return QStringLiteral("物料信息");
    case Kind::SupplierOpenings:
        return QStringLiteral("供应商期初余额");
    case Kind::CustomerOpenings:
        return QStringLiteral("客户期初余额");
    }
    return QString();
}

bool CImportService::kindOf(const QString &name, Kind *kind)
{
    for (Kind k : kinds()) {
        if (formName(k) == name) {
            *kind = k;
            return true;
        }
    }
    return false;
}

QString CImportService::targetTable(Kind kind)
{
    switch (kind) {
    case Kind::Partners:
        return QStringLiteral("zwdwzd");
    case Kind::Materials:
        return QStringLiteral("lswlzd");
    case Kind::SupplierOpenings:
        return QStringLiteral("yfkd1");
    case Kind::CustomerOpenings:
        return QStringLiteral("yskd1");
    }
    return QString();
}

QList<CColumnDef> CImportService::columns(Kind kind)
{
    QList<CColumnDef> cols = CColumnDictionary::shared().columns(m_db, formName(kind), CColumnDictionary::Part::Grid);
    std::stable_sort(cols.begin(), cols.end(),
                     [](const CColumnDef &a, const CColumnDef &b) { return a.order < b.order; });
    return cols;
}

QString CImportService::gridStatement(Kind kind)
{
    CStatementBuilder builder(m_db, m_decimals);
    const QString form = formName(kind);
    const QString list = builder.selectList(form, QString(), true, false);
    if (isOpening(kind)) {
        return QStringLiteral("select %1 from %2 %3").arg(list, targetTable(kind).toUpper(), builder.lookupJoins(form));
    }
    return QStringLiteral("select %1 from %2").arg(list, builder.joinSelect(form));
}

// ---------------------------------------------------------------- workbooks

CResultOf<CImportService::Rows> CImportService::readWorkbook(Kind kind, const QString &path)
{
    const CResultOf<CSpreadsheetReader::Rows> sheet = CSpreadsheetReader::read(path);
    if (!sheet.ok) {
        return CResultOf<Rows>::failed(sheet.message);
    }
    return CResultOf<Rows>::guarded([&]() {
        const QList<CColumnDef> cols = columns(kind);
        Rows rows;
        if (sheet.value.isEmpty()) {
            return CResultOf<Rows>::done(rows);
        }
        // sheet column -> form column; unknown captions are skipped
        const QStringList header = sheet.value.first();
        QList<int> target(header.size(), -1);
        for (int c = 0; c < header.size(); ++c) {
            for (int i = 0; i < cols.size(); ++i) {
                if (cols.at(i).caption.trimmed().compare(header.at(c).trimmed(), Qt::CaseInsensitive) == 0) {
                    target[c] = i;
                    break;
                }
            }
        }
        for (qsizetype r = 1; r < sheet.value.size(); ++r) {
            const QStringList &cells = sheet.value.at(r);
            QStringList row(cols.size());
            for (int c = 0; c < cells.size() && c < target.size(); ++c) {
                if (target.at(c) >= 0) {
                    row[target.at(c)] = cells.at(c);
                }
            }
            rows << row;
        }
        return CResultOf<Rows>::done(rows);
    });
}

CResult CImportService::writeTemplate(Kind kind, const QString &path, const Rows &rows)
{
    return CResult::guarded([&]() {
        const QList<CColumnDef> cols = columns(kind);
        QList<int> shown;
        for (int i = 0; i < cols.size(); ++i) {
            if (cols.at(i).shown && cols.at(i).caption.trimmed() != QString::fromUtf8(kEnableCaption)) {
                shown << i;
            }
        }
        CXlsxWriter writer(path, formName(kind));
        CResult opened = writer.open();
        if (!opened.ok) {
            return opened;
        }
        for (int c = 0; c < shown.size(); ++c) {
            const CColumnDef &col = cols.at(shown.at(c));
            writer.setColumnWidth(c, CXlsxWriter::charactersFromTwips(col.width));
            if (!col.isNumeric()) {
                writer.setColumnFormat(c, QStringLiteral("@"));
            }
            writer.writeText(0, c, col.caption.trimmed());
        }
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < shown.size(); ++c) {
                const QString text = rows.at(r).value(shown.at(c)).trimmed();
                bool isNumber = false;
                const CDecimal number = CDecimal::fromString(text, &isNumber);
                if (cols.at(shown.at(c)).isNumeric() && isNumber && !text.isEmpty()) {
                    writer.writeNumber(r + 1, c, number.toDouble());
                } else {
                    writer.writeText(r + 1, c, text);
                }
            }
        }
        return writer.finish();
    });
}

// ---------------------------------------------------------------- checks

CResult CImportService::prepare(Kind kind, const QList<CColumnDef> &cols, const Rows &rows, Mode mode, Prepared &out,
                                Culprit *culprit, CProgress &progress)
{
    const QString table = targetTable(kind);
    const auto fault = [&](int row, int column, const QString &text) {
        if (culprit) {
            culprit->row = row;
            culprit->column = column;
        }
        return CResult::refused(QString::fromUtf8(kRowFault).arg(row + 1).arg(cols.at(column).caption.trimmed(), text),
                                cols.at(column).caption.trimmed());
    };

    // an opening's serial, type, memo and marks are the import's own (write() adds them)
    static const QStringList s_marks{QStringLiteral("LSBH"), QStringLiteral("PJLX"), QStringLiteral("ZY"),
                                     QStringLiteral("ZDR"),  QStringLiteral("SHR"),  QStringLiteral("SHBZ"),
                                     QStringLiteral("JZBZ"), QStringLiteral("HXJE"), QStringLiteral("WHXJE")};
    for (int i = 0; i < cols.size(); ++i) {
        const bool mark = isOpening(kind) && std::any_of(s_marks.cbegin(), s_marks.cend(), [&](const QString &m) {
                              return fieldIs(cols.at(i), table, m);
                          });
        if (cols.at(i).inserted && !mark) {
            out.written << i;
        }
    }
    int codeColumn = -1;
    int nameColumn = -1;
    for (int i = 0; i < cols.size(); ++i) {
        if (fieldIs(cols.at(i), table, codeSuffix(kind))) {
            codeColumn = i;
        }
        if (kind == Kind::Partners && fieldIs(cols.at(i), table, QStringLiteral("DWMC"))) {
            nameColumn = i; // partner names are unique too
        }
    }

    QList<int> used; // the rows that hold anything
    for (int r = 0; r < rows.size(); ++r) {
        if (!blankRow(rows.at(r))) {
            used << r;
        }
    }
    if (used.isEmpty()) {
        return CResult::refused(QString::fromUtf8(kNoRows));
    }
    // never a null text: that binds as NULL
    const auto cell = [&](int r, int c) {
        const QString t = rows.at(r).value(c).trimmed();
        return t.isNull() ? QStringLiteral("") : t;
    };

    // each lookup column in one query over its distinct names
    QHash<int, QHash<QString, QString>> keys;
    for (int c : std::as_const(out.written)) {
        const CColumnDef &col = cols.at(c);
        if (!col.lookupValue) {
            continue;
        }
        QSet<QString> names;
        for (int r : std::as_const(used)) {
            // a text with a NUL matches nothing; the row check below names it
            if (!cell(r, c).isEmpty() && !CTextLimits::hasNul(cell(r, c))) {
                names.insert(cell(r, c));
            }
        }
        QHash<QString, QString> &map = keys[c];
        if (names.isEmpty()) {
            continue;
        }
        const QString shownColumn = CSqlQuote::identifier(col.lookupShownColumn.trimmed());
        CRecordset rs = m_db.query(QStringLiteral("select %1, %2 from %3 where %1 = any(?::text[])%4")
                                       .arg(shownColumn, CSqlQuote::identifier(col.lookupKeyColumn.trimmed()),
                                            CSqlQuote::identifier(col.lookupTable.trimmed()), col.lookupFilter),
                                   {CDatabase::textArray(QStringList(names.cbegin(), names.cend()))},
                                   QStringLiteral("checking the lookup values"));
        while (rs.next()) {
            if (!map.contains(rs.text(0))) {
                map.insert(rs.text(0), rs.text(1));
            }
        }
    }

    // codes (and partner names) already stored, for an incremental import
    QHash<int, QSet<QString>> stored;
    if (mode == Mode::Incremental) {
        for (int c : {codeColumn, nameColumn}) {
            if (c < 0) {
                continue;
            }
            QStringList values;
            for (int r : std::as_const(used)) {
                if (!cell(r, c).isEmpty() && !CTextLimits::hasNul(cell(r, c))) {
                    values << cell(r, c);
                }
            }
            const QString column = CSqlQuote::identifier(cols.at(c).field.trimmed());
            CRecordset rs = m_db.query(
                QStringLiteral("select %1 from %2 where %1 = any(?::text[])").arg(column, CSqlQuote::identifier(table)),
                {CDatabase::textArray(values)}, QStringLiteral("checking the stored codes"));
            while (rs.next()) {
                stored[c].insert(rs.text(0));
            }
        }
    }

    // the most characters of each text column written as typed; -1 where the NUL rule alone holds
    QHash<int, int> limits;
    for (int c : std::as_const(out.written)) {
        const CColumnDef &col = cols.at(c);
        limits.insert(c, col.type == CColumnDef::Type::Text && !col.lookupValue
                             ? CTextLimits::limit(m_db, table, col.field)
                             : -1);
    }
    QString defaultDate;
    QHash<QString, CResult> dateChecks;   // an opening's date against the open period, once per date
    QHash<int, QHash<QString, int>> seen; // unique column -> value -> first row
    qint64 checked = 0;
    for (int r : std::as_const(used)) {
        if (checked % kReportEvery == 0) {
            progress.report(QString::fromUtf8(kCheckingStep), checked, used.size());
        }
        ++checked;
        QVariantList values;
        for (int c : std::as_const(out.written)) {
            const CColumnDef &col = cols.at(c);
            const QString text = cell(r, c);
            if (const QString broken = CTextLimits::fault(text, limits.value(c, -1)); !broken.isEmpty()) {
                return fault(r, c, broken);
            }
            if (text.isEmpty() && col.required) {
                return fault(r, c, QString::fromUtf8(kMissing));
            }
            if (col.lookupValue) {
                if (text.isEmpty()) {
                    values << text;
                    continue;
                }
                const QHash<QString, QString> &map = keys[c];
                const auto found = map.constFind(text);
                if (found == map.constEnd()) {
                    return fault(r, c, QString::fromUtf8(kUnknownValue).arg(text));
                }
                values << *found;
                continue;
            }
            switch (col.type) {
            case CColumnDef::Type::Text:
                if (c == codeColumn && !isOpening(kind) && !CCategoryRules::isCodeText(text)) {
                    return fault(r, c, QString::fromUtf8(kBadChars).arg(text));
                }
                if (c == codeColumn || c == nameColumn) {
                    if (!text.isEmpty()) {
                        if (stored.value(c).contains(text)) {
                            return fault(r, c, QString::fromUtf8(kDuplicateStored).arg(text));
                        }
                        const auto first = seen[c].constFind(text);
                        if (first != seen[c].constEnd()) {
                            return fault(r, c, QString::fromUtf8(kDuplicateInSheet).arg(text).arg(*first + 1));
                        }
                        seen[c].insert(text, r);
                    }
                }
                values << text;
                break;
            case CColumnDef::Type::Date: {
                QString date = text;
                if (text.isEmpty() && isOpening(kind)) {
                    if (defaultDate.isEmpty()) {
                        defaultDate = openingDefaultDate();
                        if (defaultDate.isEmpty()) {
                            return CResult::refused(QString::fromUtf8(kNoStartPeriod));
                        }
                    }
                    date = defaultDate;
                } else if (!text.isEmpty()) {
                    date = dateDigits(text);
                    if (date.isEmpty()) {
                        return fault(r, c, QString::fromUtf8(kNotDate).arg(text));
                    }
                    if (isOpening(kind)) {
                        auto check = dateChecks.constFind(date);
                        if (check == dateChecks.constEnd()) {
                            check = dateChecks.insert(date, COpenPeriod::check(m_db, date));
                        }
                        if (!check->ok) {
                            return check->failure ? *check : fault(r, c, check->message);
                        }
                    }
                }
                values << date;
                break;
            }
            case CColumnDef::Type::Check: {
                int flag = 0;
                if (!flagValue(text, &flag)) {
                    return fault(r, c, QString::fromUtf8(kNotFlag).arg(text));
                }
                values << flag;
                break;
            }
            default: {
                if (text.isEmpty()) {
                    values << QStringLiteral("0");
                    break;
                }
                bool ok = false;
                const CDecimal number = CDecimal::fromString(text, &ok);
                if (!ok) {
                    return fault(r, c, QString::fromUtf8(kNotNumber).arg(text));
                }
                values << number.rounded(decimalsOf(col, m_decimals)).toString();
                break;
            }
            }
        }
        out.sourceRows << r;
        out.values << values;
    }
    return CResult::done();
}

QString CImportService::openingDefaultDate()
{
    const QString begin = m_db.scalar(QStringLiteral("select m.sysmonth_begin from lsztxx l\n"
                                                     "  join sysmonth m on m.sysmonth_qj = l.lsztxx_qsqj\n"
                                                     " where l.lsztxx_bh = '01'"),
                                      {}, QStringLiteral("reading the start period"))
                              .toString()
                              .trimmed();
    const QDate first = QDate::fromString(begin, QStringLiteral("yyyyMMdd"));
    return first.isValid() ? first.addDays(-1).toString(QStringLiteral("yyyyMMdd")) : QString();
}

// ---------------------------------------------------------------- writing

QString CImportService::usedStoredRow(Kind kind)
{
    switch (kind) {
    case Kind::Partners:
        return m_db
            .scalar(QStringLiteral("select z.zwdwzd_dwbh || ' ' || z.zwdwzd_dwmc from zwdwzd z\n"
                                   " where exists(select 1 from v_ballwl v where v.ff_dwbh = z.zwdwzd_dwbh)\n"
                                   " order by z.zwdwzd_dwbh limit 1"),
                    {}, QStringLiteral("checking the usage"))
            .toString();
    case Kind::Materials:
        return m_db
            .scalar(QStringLiteral("select w.lswlzd_wlbh || ' ' || w.lswlzd_wlmc from lswlzd w\n"
                                   " where exists(select 1 from v_ball v where v.ff_wlbh = w.lswlzd_wlbh)\n"
                                   "    or exists(select 1 from v_ballwl v where v.ff_wlbh = w.lswlzd_wlbh)\n"
                                   " order by w.lswlzd_wlbh limit 1"),
                    {}, QStringLiteral("checking the usage"))
            .toString();
    default: {
        // made by an invoice, or written off in part or whole
        const QString t = targetTable(kind);
        return m_db
            .scalar(QStringLiteral("select case when %1_sjdh <> '' then %1_sjdh else %1_lsbh::text end from %1\n"
                                   " where %1_jzbz <> 0 or %1_hxje <> 0\n"
                                   " order by %1_lsbh limit 1")
                        .arg(t),
                    {}, QStringLiteral("checking the usage"))
            .toString();
    }
    }
    return QString();
}

QString CImportService::writtenOffRow(Kind kind)
{
    if (!isOpening(kind)) {
        return QString();
    }
    // a write-off line of nothing names its document too
    const QString t = targetTable(kind);
    return m_db
        .scalar(QStringLiteral("select case when %1_sjdh <> '' then %1_sjdh else %1_lsbh::text end from %1\n"
                               " where exists(select 1 from wlhxd2 w\n"
                               "               where w.wlhxd2_pjlx = %1_pjlx and w.wlhxd2_pjlsbh = %1_lsbh)\n"
                               " order by %1_lsbh limit 1")
                    .arg(t),
                {}, QStringLiteral("checking the write-offs"))
        .toString();
}

CResult CImportService::write(Kind kind, const QList<CColumnDef> &cols, Prepared &prepared, Mode mode,
                              CProgress &progress)
{
    const QString table = targetTable(kind);
    const qint64 total = prepared.values.size();
    progress.report(QString::fromUtf8(kWritingStep).arg(total), 0, total);
    CDbTransaction tx(m_db);
    if (mode == Mode::Full) {
        if (isOpening(kind)) {
            // a write-off holds the documents it settles: wait for those under way, keep new ones off
            m_db.scalar(QStringLiteral("select count(*) from (select 1 from %1 for update) x").arg(table), {},
                        QStringLiteral("locking the stored rows"));
        }
        // no other user adds a row between the usage check and the delete
        m_db.execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(table), {},
                     QStringLiteral("locking the table"));
        const QString used = usedStoredRow(kind);
        if (!used.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kUsedInFull).arg(used));
        }
        const QString writtenOff = writtenOffRow(kind);
        if (!writtenOff.isEmpty()) {
            return CResult::refused(QString::fromUtf8(kWrittenOffInFull).arg(writtenOff));
        }
        m_db.execute(QStringLiteral("delete from %1").arg(table), {}, QStringLiteral("deleting the stored rows"));
    }

    QStringList columnNames;
    for (int c : std::as_const(prepared.written)) {
        columnNames << CSqlQuote::identifier(cols.at(c).field.trimmed().toLower());
    }
    if (isOpening(kind)) {
        const bool payable = kind == Kind::SupplierOpenings;
        // each row's own insert writes the marks of an audited opening document
        const QString serialPartner = payable ? QStringLiteral("cgfp1") : QStringLiteral("xsfp1");
        m_db.lockKeys({CDbLockKey{CDbLockKey::HeaderSerial, table}}, QStringLiteral("numbering"));
        const bool partnerExists =
            m_db.scalar(QStringLiteral("select to_regclass(?) is not null"), {serialPartner}).toBool();
        QString next = QStringLiteral("select coalesce(max(%1_lsbh), 0) from %1").arg(table);
        if (partnerExists) {
            next = QStringLiteral("select greatest((%1), (select coalesce(max(%2_lsbh), 0) from %2))")
                       .arg(next, serialPartner);
        }
        int serial = m_db.scalar(next, {}, QStringLiteral("numbering")).toInt();
        const QString je = table + QStringLiteral("_je");
        const QString memo = payable ? QStringLiteral("期初应付款") : QStringLiteral("期初应收款");
        const int jeIndex = columnNames.indexOf(je);
        for (QVariantList &values : prepared.values) {
            const QVariant amount = jeIndex >= 0 ? values.at(jeIndex) : QVariant(QStringLiteral("0"));
            values << ++serial << (payable ? QStringLiteral("W2") : QStringLiteral("W4")) << memo
                   << QStringLiteral("admin") << QStringLiteral("admin") << 1 << 0 << 0 << amount;
        }
        for (const char *suffix : {"lsbh", "pjlx", "zy", "zdr", "shr", "shbz", "jzbz", "hxje", "whxje"}) {
            columnNames << table + QLatin1Char('_') + QLatin1String(suffix);
        }
    }
    QStringList marks;
    for (int i = 0; i < columnNames.size(); ++i) {
        marks << QStringLiteral("?");
    }
    m_db.executeBatch(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, columnNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      prepared.values, QStringLiteral("importing"));
    progress.report(QString::fromUtf8(kWritingStep).arg(total), total, total);
    tx.commit();
    return CResult::done(QString::fromUtf8(kDone));
}

CResult CImportService::import(Kind kind, const Rows &rows, Mode mode, Culprit *culprit, CProgress &progress)
{
    if (culprit) {
        *culprit = Culprit();
    }
    QList<CColumnDef> cols;
    Prepared prepared;
    try {
        cols = columns(kind);
        const CResult checked = prepare(kind, cols, rows, mode, prepared, culprit, progress);
        if (!checked.ok) {
            return checked;
        }
        return write(kind, cols, prepared, mode, progress);
    } catch (const CDbError &e) {
        // a batch names the row the server refused
        if (culprit && e.row() >= 0 && e.row() < prepared.sourceRows.size()) {
            culprit->row = prepared.sourceRows.at(e.row());
        }
        return CResult::failed(e.userText());
    }
}
