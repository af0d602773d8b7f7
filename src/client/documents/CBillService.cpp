#include "CBillService.h"

#include "CBillLineWriter.h"
#include "CBillNumber.h"
#include "CColumnDictionary.h"
#include "CControlBinding.h"
#include "CControlValue.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CDbRetry.h"
#include "CDbTransaction.h"
#include "CDecimal.h"
#include "CEntryChecks.h"
#include "CGridModel.h"
#include "CLineFormulas.h"
#include "CLineLookups.h"
#include "CLookups.h"
#include "CLooseValue.h"
#include "COpenPeriod.h"
#include "CRecordset.h"
#include "CSourceLineCheck.h"
#include "CSqlQuote.h"

#include <QObject>
#include <QSet>

#include <functional>

namespace {
const char *const kGone = "当前指向的单据已不存在!";
const char *const kAlreadyAudited = "该单已处于审核状态,不需取消审核!";
const char *const kNotAudited = "该单已处于未审核状态,不需取消审核!";
const char *const kUnknownType = "存在不可识别的业务类型!";
const char *const kMachineMade = "机制单不允许反审核!";
const char *const kNoLines = "分录不能为空!";
const char *const kEditAudited = "该单已审核,操作被取消!";
const char *const kNoType = "单据类型尚未设置,操作被取消。";
const char *const kLineWithoutMaterial = "第%1行分录的物料编号不能为空!";
const char *const kUnknownMaterial = "第%1行分录的物料编号 \"%2\" 不存在!";
const char *const kNotNumber = "第%1行分录的%2 \"%3\" 不是有效的数值!";
const char *const kNoState = "第%1行分录没有分录状态(转换前或转换后)!";
const char *const kBadLookup = "第%1行分录的%2 \"%3\" 无效!";
const char *const kLineFieldEmpty = "第%1行分录的%2不能为空!";
const char *const kMoneyMachineMade = "机制单不能取消审核!";
const char *const kWrittenOff = "改单已参与核销,不能反审核。";
const char *const kMatched = "该单已被发票勾稽,不能反审核!";
const char *const kOutsourcingWrittenOff = "该单已参与委外核销,不能反审核!";
const char *const kInvoiceSettles = "发票的审核与取消审核由发票结算完成,操作被取消!";
const char *const kYearClosed = "单据日期 %1 所在的会计年度已经结转,当前会计期间为 %2,单据不能保存,请修改单据日期。";
const char *const kSavedOutside = "单据已保存,但单据日期 %1 不在当前会计期间 %2内,该日期所在的会计期间打开后才能审核。";

const QString kMaterialCaption = QStringLiteral("物料编号");
const QString kStateCaption = QStringLiteral("分录状态");
// the captions that key a money line, the first the grid has
const QStringList kMoneyKeyCaptions{QStringLiteral("账户"), QStringLiteral("收入项目"), QStringLiteral("支出项目")};

// Payables and receivables share their serials with the invoices that make them, both ways.
QString serialPartnerOf(const QString &headTable)
{
    static const QHash<QString, QString> s_partners{
        {QStringLiteral("yfkd1"), QStringLiteral("cgfp1")},
        {QStringLiteral("cgfp1"), QStringLiteral("yfkd1")},
        {QStringLiteral("yskd1"), QStringLiteral("xsfp1")},
        {QStringLiteral("xsfp1"), QStringLiteral("yskd1")},
    };
    return s_partners.value(headTable);
}

// The invoice header tables: their audit is the settlement's, and they have no machine-made flag.
bool isInvoice(const QString &headTable)
{
    return headTable == QStringLiteral("cgfp1") || headTable == QStringLiteral("xsfp1");
}

// The header tables whose documents an invoice matches (勾稽): receipts and issues.
bool invoiceMatches(const QString &headTable)
{
    return headTable == QStringLiteral("kcrkd1") || headTable == QStringLiteral("kcckd1");
}

// Whether a receipt or issue takes part in an outsourcing write-off: a return is marked whole, an
// issue has quantity written off on a line. The write-off locks the same header rows.
QString outsourcingWrittenOff(const QString &headTable)
{
    if (headTable == QStringLiteral("kcrkd1")) {
        return QStringLiteral("kcrkd1_hxbz <> 0");
    }
    if (headTable == QStringLiteral("kcckd1")) {
        return QStringLiteral("exists (select 1 from kcckd2 where kcckd2_lsbh = kcckd1_lsbh and kcckd2_hxsl <> 0)");
    }
    return {};
}

// The header tables V_BALL reads: only their documents move stock, so only they take the
// material locks and the negative-stock guard.
bool movesStock(const QString &headTable)
{
    static const QSet<QString> s_tables{QStringLiteral("kcrkd1"), QStringLiteral("kcckd1"), QStringLiteral("kcykd1"),
                                        QStringLiteral("kcyxd1")};
    return s_tables.contains(headTable);
}

// The line amount including tax that audit sums into the header amount, by form name.
QString amountSuffix(const QString &formName)
{
    if (formName == QStringLiteral("采购入库单") || formName == QStringLiteral("采购订单")) {
        return QStringLiteral("HSJE");
    }
    if (formName == QStringLiteral("销售出库单") || formName == QStringLiteral("销售订单")) {
        return QStringLiteral("XSHSJE");
    }
    return QString();
}

bool sameField(const CColumnDef &row, const QString &field)
{
    return row.field.trimmed().compare(field, Qt::CaseInsensitive) == 0;
}

const CColumnDef *rowOfField(const QList<CColumnDef> &rows, const QString &field)
{
    for (const CColumnDef &row : rows) {
        if (sameField(row, field)) {
            return &row;
        }
    }
    return nullptr;
}

const CColumnDef *rowOfCaption(const QList<CColumnDef> &rows, const QString &caption)
{
    for (const CColumnDef &row : rows) {
        if (row.caption.trimmed().compare(caption, Qt::CaseInsensitive) == 0) {
            return &row;
        }
    }
    return nullptr;
}

template <typename T>
CResultOf<T> carried(const CResult &r)
{
    return r.failure ? CResultOf<T>::failed(r.message) : CResultOf<T>::refused(r.message, r.field);
}

QString cell(const CGridModel &grid, int row, int col)
{
    return grid.text(row, col).trimmed();
}
} // namespace

CBillService::CBillService(CDatabase &db, const Context &context)
    : m_db(db)
    , m_context(context)
{
}

// ---------------------------------------------------------------- set-up

CResult CBillService::setup(const QString &formName)
{
    m_type = Type();
    m_columnsSql.clear();
    m_headerSql.clear();
    m_linesSql.clear();
    return CResult::guarded([&]() -> CResult {
        Type t;
        t.formName = formName;
        {
            CRecordset rs = m_db.query(QStringLiteral("select iobdzd_htable, iobdzd_ftable, iobdzd_bh, iobdzd_hlz, "
                                                      "iobdzd_ioflag, iobdzd_type\n"
                                                      "  from iobdzd\n"
                                                      " where iobdzd_mc = ?"),
                                       {formName}, QStringLiteral("reading the document type"));
            if (!rs.next()) {
                return CResult::refused(QString());
            }
            t.headTable = rs.text(0).trimmed().toLower();
            t.lineTable = rs.text(1).trimmed().toLower();
            t.typeCode = rs.text(2).trimmed();
            t.redAllowed = rs.value(3).toInt();
            t.ioFlag = rs.value(4).toInt();
            t.money = rs.text(5).trimmed() == QStringLiteral("WLL");
        }
        if (t.typeCode.isEmpty() || !CSqlQuote::isIdentifier(t.headTable) || !CSqlQuote::isIdentifier(t.lineTable)) {
            return CResult::refused(QString());
        }
        // types of other parts have their IOBDZD row before their tables
        if (!m_db.scalar(QStringLiteral("select to_regclass(?) is not null and to_regclass(?) is not null"),
                         {t.headTable, t.lineTable}, QStringLiteral("reading the document type"))
                 .toBool()) {
            return CResult::refused(QString());
        }
        t.stock = movesStock(t.headTable);
        t.headRows = CColumnDictionary::shared().columns(m_db, formName, CColumnDictionary::Part::Header);
        t.lineRows = CColumnDictionary::shared().columns(m_db, formName, CColumnDictionary::Part::Grid);
        QStringList headSuffixes{QStringLiteral("LSBH"), QStringLiteral("SJDH"), QStringLiteral("PJLX"),
                                 QStringLiteral("ZDR"),  QStringLiteral("YWRQ"), QStringLiteral("SHBZ"),
                                 QStringLiteral("ZY"),   QStringLiteral("SHR")};
        QStringList lineSuffixes{QStringLiteral("ID"), QStringLiteral("LSBH")};
        QStringList captions{QStringLiteral("fid"), QStringLiteral("流水号"), QStringLiteral("分录号")};
        if (t.money) {
            for (const QString &caption : kMoneyKeyCaptions) {
                if (rowOfCaption(t.lineRows, caption)) {
                    t.lineKeyCaption = caption;
                    break;
                }
            }
            if (t.lineKeyCaption.isEmpty()) {
                return CResult::refused(QString());
            }
        } else {
            t.lineKeyCaption = kMaterialCaption;
            headSuffixes << QStringLiteral("DJLY") << QStringLiteral("HZBZ");
            lineSuffixes << QStringLiteral("WLBH");
            captions << kMaterialCaption << QStringLiteral("特征项") << QStringLiteral("批号");
        }
        t.invoice = isInvoice(t.headTable);
        const QString partner = serialPartnerOf(t.headTable);
        if (!partner.isEmpty() &&
            m_db.scalar(QStringLiteral("select to_regclass(?) is not null"), {partner},
                        QStringLiteral("reading the document type"))
                .toBool()) {
            t.serialPartner = partner;
        }
        for (const QString &suffix : std::as_const(headSuffixes)) {
            if (!rowOfField(t.headRows, t.headField(suffix))) {
                return CResult::refused(QString());
            }
        }
        for (const QString &suffix : std::as_const(lineSuffixes)) {
            if (!rowOfField(t.lineRows, t.lineField(suffix))) {
                return CResult::refused(QString());
            }
        }
        for (const QString &caption : std::as_const(captions)) {
            if (!rowOfCaption(t.lineRows, caption)) {
                return CResult::refused(QString());
            }
        }
        t.formulas = CGridFormulas(m_db).formulasOf(formName);

        CStatementBuilder builder(m_db, m_context.decimals);
        const QString from = builder.joinSelect(formName);
        const QString headList = builder.selectList(formName, QStringLiteral(" and 表头=1"), true, false);
        const QString lineList = builder.selectList(formName, QStringLiteral(" and 表头=0"), true, false);
        const QString serialCaption = CSqlQuote::quoted(rowOfField(t.headRows, t.headField("LSBH"))->caption.trimmed());
        const QString lineSerialCaption =
            CSqlQuote::quoted(rowOfField(t.lineRows, t.lineField("LSBH"))->caption.trimmed());
        const QString keyCaption = CSqlQuote::quoted(rowOfField(t.lineRows, t.lineField("ID"))->caption.trimmed());
        m_columnsSql = QStringLiteral("select %1 from %2 where 1=2").arg(lineList, from);
        // the join repeats the header once per line: one row is the header
        m_headerSql = QStringLiteral("select * from (select %1 from %2) t where %3 = ? limit 1")
                          .arg(headList, from, serialCaption);
        m_linesSql = QStringLiteral("select * from (select %1 from %2) t where %3 = ? order by %4")
                         .arg(lineList, from, lineSerialCaption, keyCaption);
        deriveStatementRows(t);
        m_type = t;
        return CResult::done();
    });
}

void CBillService::deriveStatementRows(const Type &t)
{
    // Whatever the dictionary says, a document keeps its serial, type and audit state through a
    // save: the serial and type are written once, the audit columns only by audit and unaudit.
    const QString serial = t.headField(QStringLiteral("LSBH"));
    const QString type = t.headField(QStringLiteral("PJLX"));
    const QSet<QString> auditFields{t.headField(QStringLiteral("SHBZ")).toLower(),
                                    t.headField(QStringLiteral("SHR")).toLower(),
                                    t.headField(QStringLiteral("JZBZ")).toLower()};
    // the serial and the number are the save's to take, not the user's to enter
    m_headCheckRows = t.headRows;
    m_headCheckRows.removeIf([&](const CColumnDef &row) {
        return sameField(row, serial) || sameField(row, t.headField(QStringLiteral("SJDH")));
    });
    m_headInsertRows = t.headRows;
    m_headUpdateRows = t.headRows;
    for (CColumnDef &row : m_headInsertRows) {
        const QString f = row.field.trimmed().toLower();
        row.inserted = sameField(row, serial) || sameField(row, type) || (row.inserted && !auditFields.contains(f));
    }
    for (CColumnDef &row : m_headUpdateRows) {
        const QString f = row.field.trimmed().toLower();
        row.key = sameField(row, serial);
        row.updated = row.updated && !row.key && !sameField(row, type) && !auditFields.contains(f);
    }
    // lines: the key is generated, the serial stamped on insert and never moved
    const QString lineKey = t.lineField(QStringLiteral("ID"));
    const QString lineSerial = t.lineField(QStringLiteral("LSBH"));
    m_lineInsertRows = t.lineRows;
    m_lineUpdateRows = t.lineRows;
    for (CColumnDef &row : m_lineInsertRows) {
        row.inserted = sameField(row, lineSerial) || (row.inserted && !sameField(row, lineKey));
    }
    for (CColumnDef &row : m_lineUpdateRows) {
        row.key = sameField(row, lineKey);
        row.updated = row.updated && !row.key && !sameField(row, lineSerial);
    }
}

QString CBillService::columnsQuery() const
{
    return m_columnsSql;
}

QString CBillService::headerQuery() const
{
    return m_headerSql;
}

QString CBillService::linesQuery() const
{
    return m_linesSql;
}

// ---------------------------------------------------------------- browsing

QString CBillService::head() const
{
    return CSqlQuote::identifier(m_type.headTable);
}

QString CBillService::headColumn(const char *suffix) const
{
    return CSqlQuote::identifier(m_type.headField(QString::fromLatin1(suffix)).toLower());
}

QString CBillService::lineColumn(const char *suffix) const
{
    return CSqlQuote::identifier(m_type.lineField(QString::fromLatin1(suffix)).toLower());
}

CResultOf<int> CBillService::neighbour(int shown, bool before)
{
    if (m_type.formName.isEmpty()) {
        return CResultOf<int>::failed(QString::fromUtf8(kNoType));
    }
    if (!before && shown <= 0) {
        return CResultOf<int>::done(0);
    }
    return CResultOf<int>::guarded([&]() {
        QString sql = QStringLiteral("select %1(%2) from %3 where %4 = ?")
                          .arg(before ? QStringLiteral("max") : QStringLiteral("min"), headColumn("LSBH"), head(),
                               headColumn("PJLX"));
        QVariantList values{m_type.typeCode};
        if (shown > 0) {
            const QString comparison = before ? QStringLiteral("<") : QStringLiteral(">");
            sql += QStringLiteral(" and %1 %2 ?").arg(headColumn("LSBH"), comparison);
            values << shown;
        }
        const QVariant v = m_db.scalar(sql, values, QStringLiteral("browsing documents"));
        return CResultOf<int>::done(v.isNull() ? 0 : v.toInt());
    });
}

CResultOf<int> CBillService::previousSerial(int shown)
{
    return neighbour(shown, true);
}

CResultOf<int> CBillService::nextSerial(int shown)
{
    return neighbour(shown, false);
}

CBillService::HeaderState CBillService::readHeader(int serial, bool forUpdate)
{
    CRecordset rs =
        m_db.query(QStringLiteral("select %1, %2, %3, %4, %9, %10 from %5 where %6 = ? and %7 = ?%8")
                       .arg(headColumn("SHBZ"), m_type.invoice ? QStringLiteral("0") : headColumn("JZBZ"),
                            headColumn("YWRQ"), headColumn("SJDH"), head(), headColumn("LSBH"), headColumn("PJLX"),
                            forUpdate ? QStringLiteral(" for update") : QString(),
                            m_type.money ? QStringLiteral("%1 <> %2").arg(headColumn("JE"), headColumn("WHXJE"))
                                         : QStringLiteral("false"))
                       .arg(invoiceMatches(m_type.headTable) ? QStringLiteral("%1 <> 0").arg(headColumn("GJBZ"))
                                                             : QStringLiteral("false")),
                   {serial, m_type.typeCode}, QStringLiteral("reading the document"));
    HeaderState s;
    if (rs.next()) {
        s.exists = true;
        s.audited = rs.value(0).toInt() != 0;
        s.machineMade = rs.value(1).toInt() != 0;
        s.date = rs.text(2).trimmed();
        s.number = rs.text(3).trimmed();
        s.writtenOff = rs.value(4).toBool();
        s.matched = rs.value(5).toBool();
    }
    const QString writtenOff = outsourcingWrittenOff(m_type.headTable);
    if (s.exists && s.audited && !writtenOff.isEmpty()) {
        // a statement of its own, after the row lock: its snapshot sees the lines a write-off
        // committed while this one waited
        s.outsourcingWrittenOff =
            m_db.scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(writtenOff, head(), headColumn("LSBH")),
                        {serial}, QStringLiteral("reading the document"))
                .toBool();
    }
    return s;
}

bool CBillService::hasLines(int serial)
{
    return m_db
        .scalar(QStringLiteral("select exists (select 1 from %1 where %2 = ?)")
                    .arg(CSqlQuote::identifier(m_type.lineTable), lineColumn("LSBH")),
                {serial}, QStringLiteral("reading the lines"))
        .toBool();
}

CResultOf<bool> CBillService::exists(int serial)
{
    if (m_type.formName.isEmpty()) {
        return CResultOf<bool>::failed(QString::fromUtf8(kNoType));
    }
    return CResultOf<bool>::guarded([&]() { return CResultOf<bool>::done(readHeader(serial, false).exists); });
}

CResultOf<QString> CBillService::documentNumber(int serial)
{
    if (m_type.formName.isEmpty()) {
        return CResultOf<QString>::failed(QString::fromUtf8(kNoType));
    }
    return CResultOf<QString>::guarded([&]() { return CResultOf<QString>::done(readHeader(serial, false).number); });
}

CResult CBillService::canEdit(int serial)
{
    if (m_type.formName.isEmpty()) {
        return CResult::failed(QString::fromUtf8(kNoType));
    }
    return CResult::guarded([&]() {
        const HeaderState s = readHeader(serial, false);
        // no document, or an audited one: the same refusal
        return s.exists && !s.audited ? CResult::done() : CResult::refused(QString::fromUtf8(kEditAudited));
    });
}

// ---------------------------------------------------------------- numbering and saving

CResultOf<QString> CBillService::proposeNumber()
{
    if (m_type.formName.isEmpty()) {
        return CResultOf<QString>::failed(QString::fromUtf8(kNoType));
    }
    return CResultOf<QString>::guarded([&]() {
        const QString column = m_type.headField(QStringLiteral("SJDH"));
        return CResultOf<QString>::done(CBillNumber(m_db).NewBillNumber(column, m_type.headTable, m_type.formName));
    });
}

CResult CBillService::checkLines(const CGridModel &grid, const QList<int> &lines, int firstLine,
                                 QHash<QString, CEntryChecks::MaterialRules> *rules)
{
    const int materialCol = rowOfCaption(m_type.lineRows, m_type.lineKeyCaption)->order;
    const int keyCol = rowOfField(m_type.lineRows, m_type.lineField(QStringLiteral("ID")))->order;
    const QString lineKey = m_type.lineField(QStringLiteral("ID"));
    const QString lineSerial = m_type.lineField(QStringLiteral("LSBH"));
    const QString stateField = m_type.lineField(QStringLiteral("FLZT"));

    // a money line names an item, which the lookup check below finds; a material's rules serve the
    // check of its feature and batch after this one
    rules->clear();
    if (!m_type.money) {
        QStringList codes;
        for (int r : lines) {
            codes << cell(grid, r, materialCol);
        }
        codes.removeDuplicates();
        *rules = CEntryChecks::materialRules(m_db, codes);
    }
    QHash<QString, bool> lookups; // table, column and value -> found
    CLookups finder(m_db);
    for (int r : lines) {
        const QString lineNo = QString::number(r - firstLine + 1);
        const QString material = cell(grid, r, materialCol);
        if (!m_type.money && !rules->contains(material)) {
            return CResult::refused(QString::fromUtf8(kUnknownMaterial).arg(lineNo, material), kMaterialCaption);
        }
        const bool stored = !cell(grid, r, keyCol).isEmpty();
        for (const CColumnDef &def : m_type.lineRows) {
            if (sameField(def, lineKey) || sameField(def, lineSerial) || !(stored ? def.updated : def.inserted)) {
                continue;
            }
            const QString caption = def.caption.trimmed();
            const QString text = cell(grid, r, def.order);
            // the line state is a number column: '' would fail obscurely on the server
            const bool state = sameField(def, stateField) || caption == kStateCaption;
            if (text.isEmpty()) {
                if (state) {
                    return CResult::refused(QString::fromUtf8(kNoState).arg(lineNo), caption);
                }
                if (def.required) {
                    return CResult::refused(QString::fromUtf8(kLineFieldEmpty).arg(lineNo, caption), caption);
                }
                continue;
            }
            if (def.lookupValue) {
                const QString key = def.lookupTable.trimmed() + QLatin1Char('\x1f') + def.lookupShownColumn.trimmed() +
                    QLatin1Char('\x1f') + def.lookupFilter.trimmed() + QLatin1Char('\x1f') + text;
                auto it = lookups.find(key);
                if (it == lookups.end()) {
                    const bool found =
                        !finder
                             .GetFieldValueWhere(def.lookupTable.trimmed(), def.lookupShownColumn.trimmed(), text,
                                                 def.lookupKeyColumn.trimmed(), def.lookupFilter)
                             .isEmpty();
                    it = lookups.insert(key, found);
                }
                if (!it.value()) {
                    return state ? CResult::refused(QString::fromUtf8(kNoState).arg(lineNo), caption)
                                 : CResult::refused(QString::fromUtf8(kBadLookup).arg(lineNo, caption, text), caption);
                }
            } else if (def.isNumeric()) {
                bool ok = false;
                CDecimal::fromString(text, &ok);
                if (!ok) {
                    return CResult::refused(QString::fromUtf8(kNotNumber).arg(lineNo, caption, text), caption);
                }
            }
        }
    }
    return CResult::done();
}

void CBillService::inkLines(CGridModel &grid, const QList<int> &lines, bool red) const
{
    for (const CColumnDef &row : m_type.lineRows) {
        if (!row.isNegatedOnReversal()) {
            continue;
        }
        for (int r : lines) {
            const CDecimal v = grid.value(r, row.order);
            if (red ? v.sign() > 0 : v.sign() < 0) {
                grid.setText(r, row.order, (-v).toString());
            }
        }
    }
}

CResultOf<CBillService::Saved> CBillService::save(bool isNew, int serial, const FieldMap &fields, CGridModel &grid,
                                                  const QHash<int, int> &typed, const QList<int> &removedLines)
{
    using Out = CResultOf<Saved>;
    if (m_type.formName.isEmpty()) {
        return Out::failed(QString::fromUtf8(kNoType));
    }
    const int materialCol = rowOfCaption(m_type.lineRows, m_type.lineKeyCaption)->order;
    const int keyCol = rowOfField(m_type.lineRows, m_type.lineField(QStringLiteral("ID")))->order;
    const int firstLine = qMax(1, grid.fixedRows());
    const int endOfLines = grid.totalsRow() >= 0 ? grid.totalsRow() : grid.rows();

    // every line with a material is saved, wherever it stands; a stored line cannot lose it
    QList<int> lines;
    for (int r = firstLine; r < endOfLines; ++r) {
        if (!cell(grid, r, materialCol).isEmpty()) {
            lines << r;
        } else if (!cell(grid, r, keyCol).isEmpty()) {
            return m_type.money
                ? Out::refused(
                      QString::fromUtf8(kLineFieldEmpty).arg(QString::number(r - firstLine + 1), m_type.lineKeyCaption),
                      m_type.lineKeyCaption)
                : Out::refused(QString::fromUtf8(kLineWithoutMaterial).arg(r - firstLine + 1), kMaterialCaption);
        }
    }
    // a money document may be saved without lines: a payable's amount can be typed in its header
    if (lines.isEmpty() && !m_type.money) {
        return Out::refused(QString::fromUtf8(kNoLines), kMaterialCaption);
    }

    // first: the checks below bind these texts, and no NUL or over-long text may reach the server
    CResult texts = CEntryChecks::texts(m_db, m_type.headTable, m_type.headRows, fields);
    if (texts.ok) {
        texts = CEntryChecks::lineTexts(m_db, m_type.lineTable, m_type.lineRows, &grid, lines, firstLine);
    }
    if (!texts.ok) {
        return carried<Saved>(texts);
    }
    // the header's lookups, looked up together once for the check of the required fields and for
    // the statement that writes them
    CStatementBuilder builder(m_db, m_context.decimals);
    const CResult header = CResult::guarded([&]() {
        builder.prefetchHeaderKeys(m_type.headTable, fields, isNew ? m_headInsertRows : m_headUpdateRows, !isNew);
        return CEntryChecks::requiredFields(m_db, m_headCheckRows, fields, &builder);
    });
    if (!header.ok) {
        return carried<Saved>(header);
    }
    QHash<QString, CEntryChecks::MaterialRules> materials;
    const CResult checked = CResult::guarded([&]() {
        // a lookup cell may hold its item's code, typed or imported: the checks and statements take its name
        CLineLookups::resolveLines(m_db, m_type.lineRows, grid, lines);
        return checkLines(grid, lines, firstLine, &materials);
    });
    if (!checked.ok) {
        return carried<Saved>(checked);
    }
    if (!m_type.money) {
        const CResult batches = CEntryChecks::batchAndFeature(m_db, materials, &grid, lines, nullptr, firstLine);
        if (!batches.ok) {
            return carried<Saved>(batches);
        }
        // a red document takes stock back whichever sign its lines were typed or imported with
        QObject *redControl = CControlBinding::controlOf(fields, m_type.headField(QStringLiteral("HZBZ")));
        if (redControl && CControlValue::isChecked(redControl)) {
            inkLines(grid, lines, true);
        }
        const CResult amounts = CResult::guarded([&]() {
            return CLineFormulas(m_db, m_type.formulas, m_type.lineRows, m_context.decimals)
                .reconcile(grid, lines, firstLine, typed);
        });
        if (!amounts.ok) {
            return carried<Saved>(amounts);
        }
    }

    QObject *serialControl = CControlBinding::controlOf(fields, m_type.headField(QStringLiteral("LSBH")));
    QObject *numberControl = CControlBinding::controlOf(fields, m_type.headField(QStringLiteral("SJDH")));
    QObject *typeControl = CControlBinding::controlOf(fields, m_type.headField(QStringLiteral("PJLX")));
    const QString shownSerial = serialControl ? CControlValue::text(serialControl) : QString();
    const QString shownNumber = numberControl ? CControlValue::text(numberControl).trimmed() : QString();
    const QString shownType = typeControl ? CControlValue::text(typeControl) : QString();
    const int serialCol = rowOfField(m_type.lineRows, m_type.lineField(QStringLiteral("LSBH")))->order;
    QStringList gridSerials;
    for (int r = firstLine; r < endOfLines; ++r) {
        gridSerials << grid.text(r, serialCol);
    }
    // a failed save leaves the form as the user typed it: a new document's serial and number go
    const auto restore = [&]() {
        if (serialControl) {
            CControlValue::setText(serialControl, shownSerial);
        }
        if (numberControl) {
            CControlValue::setText(numberControl, shownNumber);
        }
        if (typeControl) {
            CControlValue::setText(typeControl, shownType);
        }
        for (int r = firstLine; r < endOfLines; ++r) {
            grid.setText(r, serialCol, gridSerials.at(r - firstLine));
        }
    };

    Saved saved;
    try {
        CDbTransaction tx(m_db);
        // The period's row before the numbering locks and the header: a year close holds the book
        // while it clears and numbers documents. A save waits for a close under way and then books
        // into the period it left. A costing run, which touches audited documents only, holds no save up.
        COpenPeriod::lockPeriodForSave(m_db);
        if (isNew) {
            // the serial and the number are taken here, under their locks, so no two savers share them
            // an invoice and its payable (receivable) share a serial: both queue on the money table's key, as
            // the opening import does
            const QString serialKey =
                m_type.invoice && !m_type.serialPartner.isEmpty() ? m_type.serialPartner : m_type.headTable;
            // the number first: its prefix's lock and the serial's are taken in one round trip
            saved.number = CBillNumber(m_db).TakeBillNumber(m_type.headField(QStringLiteral("SJDH")), m_type.headTable,
                                                            m_type.formName, shownNumber, &saved.notice,
                                                            {CDbLockKey{CDbLockKey::HeaderSerial, serialKey}});
            QString next = QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(headColumn("LSBH"), head());
            if (!m_type.serialPartner.isEmpty()) {
                next = QStringLiteral("select greatest((select coalesce(max(%1), 0) from %2), "
                                      "(select coalesce(max(%3), 0) from %4)) + 1")
                           .arg(headColumn("LSBH"), head(),
                                CSqlQuote::identifier(m_type.serialPartner + QStringLiteral("_lsbh")),
                                CSqlQuote::identifier(m_type.serialPartner));
            }
            serial = m_db.scalar(next, {}, QStringLiteral("numbering")).toInt();
            if (numberControl) {
                CControlValue::setText(numberControl, saved.number);
            }
            if (typeControl) {
                const CColumnDef *typeRow = rowOfField(m_type.headRows, m_type.headField(QStringLiteral("PJLX")));
                CControlValue::setText(typeControl, typeRow->lookupValue ? m_type.formName : m_type.typeCode);
            }
        } else {
            const HeaderState s = readHeader(serial, true);
            if (!s.exists) {
                restore();
                return Out::refused(QString::fromUtf8(kGone));
            }
            if (s.audited) {
                restore();
                return Out::refused(QString::fromUtf8(kEditAudited));
            }
            saved.number = shownNumber;
        }
        saved.serial = serial;
        if (serialControl) {
            CControlValue::setText(serialControl, QString::number(serial));
        }
        for (int r = firstLine; r < endOfLines; ++r) {
            grid.setText(r, serialCol, QString::number(serial));
        }
        // entry numbers run over the saved lines only; a stored line keeps its number
        const int entryCol = rowOfCaption(m_type.lineRows, QStringLiteral("分录号"))->order;
        int entry = 0;
        for (int r : lines) {
            const int stored = cell(grid, r, keyCol).isEmpty() ? 0 : CLooseValue::leadingInt(cell(grid, r, entryCol));
            entry = stored > 0 ? stored : entry + 1;
            if (stored <= 0) {
                grid.setText(r, entryCol, QString::asprintf("%05d", entry));
            }
        }

        if (isNew) {
            const CSqlStatement s = builder.insertFromControls(m_type.headTable, fields, m_headInsertRows);
            m_db.execute(s.sql, s.values, QStringLiteral("saving the header"));
        } else {
            CSqlStatement s = builder.updateFromControls(m_type.headTable, fields, m_headUpdateRows);
            s.sql += QStringLiteral(" and %1 = ? and %2 = 0").arg(headColumn("PJLX"), headColumn("SHBZ"));
            s.values << m_type.typeCode;
            if (m_db.execute(s.sql, s.values, QStringLiteral("saving the header")) != 1) {
                restore();
                return Out::refused(QString::fromUtf8(kGone));
            }
        }
        QString outside;
        if (const CResult place = placeDate(serial, &outside); !place.ok) {
            restore();
            return carried<Saved>(place);
        }
        if (!outside.isEmpty()) {
            saved.notice += (saved.notice.isEmpty() ? QString() : QStringLiteral("\n")) + outside;
        }

        // The lines, one statement each way. The ones taken off the form go only now, under the
        // header's lock: another user saw them until here, and a failed save keeps them.
        QList<CBillLineWriter::Line> written;
        for (int r : lines) {
            written << CBillLineWriter::Line{r, r - firstLine + 1, !cell(grid, r, keyCol).isEmpty()};
        }
        const CResult lineResult =
            CBillLineWriter(m_db, builder, m_type.lineTable, m_type.lineField(QStringLiteral("ID")),
                            m_type.lineField(QStringLiteral("LSBH")), m_lineInsertRows, m_lineUpdateRows)
                .write(serial, removedLines, written, grid);
        if (!lineResult.ok) {
            restore();
            return Out::refused(lineResult.message);
        }
        // checked on the stored lines, as every road writes them
        if (!m_type.money) {
            QObject *sourceControl = CControlBinding::controlOf(fields, m_type.headField(QStringLiteral("DJLY")));
            const CResult kept = CSourceLineCheck(m_db, m_type).check(
                serial, sourceControl ? CControlValue::text(sourceControl) : QString(), grid, lines, firstLine);
            if (!kept.ok) {
                restore();
                return Out::refused(kept.message, kept.field);
            }
        }
        tx.commit();
    } catch (const CDbError &e) {
        restore();
        return Out::failed(e.userText());
    }
    return Out::done(saved, saved.notice);
}

CResult CBillService::placeDate(int serial, QString *notice)
{
    notice->clear();
    // the date as the header now stores it, against the period the save's lock holds
    const QString date = m_db
                             .scalar(QStringLiteral("select %1 from %2 where %3 = ? and %4 = ?")
                                         .arg(headColumn("YWRQ"), head(), headColumn("LSBH"), headColumn("PJLX")),
                                     {serial, m_type.typeCode}, QStringLiteral("reading the date"))
                             .toString()
                             .trimmed();
    COpenPeriod::Current c;
    if (!COpenPeriod::checkForm(date).ok || !COpenPeriod::current(m_db, &c)) {
        return CResult::done();
    }
    const QString shown = CControlBinding::dottedDate(QVariant(date));
    // a closed year is gone for good: nothing dated in it could ever be audited
    if (c.yearClosed && date < c.yearBegin) {
        return CResult::refused(QString::fromUtf8(kYearClosed).arg(shown, c.text()),
                                m_type.headField(QStringLiteral("YWRQ")));
    }
    if (date < c.begin || date > c.end) {
        *notice = QString::fromUtf8(kSavedOutside).arg(shown, c.text());
    }
    return CResult::done();
}

// ---------------------------------------------------------------- audit and unaudit

bool CBillService::guarded() const
{
    return m_type.stock && !m_context.allowNegativeStock;
}

int CBillService::lockMaterials(int serial)
{
    // the keys and their order are those of CDatabase::lockKeys, read and taken in one round trip
    return m_db
        .scalar(QStringLiteral("select count(pg_advisory_xact_lock(k.space, k.hash))\n"
                               "  from (select distinct ?::int as space, hashtext(%1) as hash\n"
                               "          from %2 where %3 = ?\n"
                               "         order by 1, 2) as k")
                    .arg(lineColumn("WLBH"), CSqlQuote::identifier(m_type.lineTable), lineColumn("LSBH")),
                {int(CDbLockKey::Material), serial}, QStringLiteral("locking the materials"))
        .toInt();
}

void CBillService::guardStock(int serial)
{
    if (!guarded()) {
        return;
    }
    // every auditor of a material queues here before the guard, whose own snapshot is taken after
    // the lock and so sees what the previous holder committed
    lockMaterials(serial);
    m_db.scalar(QStringLiteral("select qv_check_negative_stock(?, ?)"), {m_type.typeCode, serial},
                QStringLiteral("checking the stock"));
}

CResult CBillService::audit(int serial)
{
    if (m_type.formName.isEmpty()) {
        return CResult::failed(QString::fromUtf8(kNoType));
    }
    if (m_type.invoice) {
        return CResult::refused(QString::fromUtf8(kInvoiceSettles));
    }
    if (m_type.money) {
        return auditMoney(serial);
    }
    return CDbRetry::once(m_db, [&]() {
        CDbTransaction tx(m_db);
        // the period before the document's row: the flag's triggers write the closing stock, which
        // a close or reopen holding the period rewrites
        COpenPeriod::lockPeriod(m_db);
        // only an unaudited document is audited: of two auditors the second finds no row, and the
        // stored row then says why
        const QString flag =
            QStringLiteral("update %1 set %2 = ?, %3 = 1 where %4 = ? and %5 = ? and %3 = 0 returning %6")
                .arg(head(), headColumn("SHR"), headColumn("SHBZ"), headColumn("LSBH"), headColumn("PJLX"),
                     headColumn("YWRQ"));
        QString date;
        {
            CRecordset rs = m_db.query(flag, {m_context.userName, serial, m_type.typeCode}, QStringLiteral("auditing"));
            if (!rs.next()) {
                return CResult::refused(QString::fromUtf8(readHeader(serial, false).exists ? kAlreadyAudited : kGone));
            }
            date = rs.text(0).trimmed();
        }
        // the date as stored under the row lock, in a period that cannot close before the commit
        const CResult period = COpenPeriod::checkDocument(m_db, date, true);
        if (!period.ok) {
            return period.failure ? period : CResult::refused(period.message, m_type.headField(QStringLiteral("YWRQ")));
        }
        // read after the flag's row lock: a line deletion that held it has committed by now. Every
        // auditor of a material queues on its lock before the guard, whose own snapshot is taken
        // after the lock and so sees what the previous holder committed; a guarded document with
        // no material lock has no lines.
        const bool guard = guarded();
        if (guard ? lockMaterials(serial) == 0 : !hasLines(serial)) {
            return CResult::refused(QString::fromUtf8(kNoLines));
        }
        const QString amount = amountSuffix(m_type.formName);
        if (!amount.isEmpty()) {
            const QString line = CSqlQuote::identifier(m_type.lineTable);
            m_db.execute(QStringLiteral("update %1 set %2 = b.s\n"
                                        "  from (select %3 as lsbh, round(sum(%4), 2) as s\n"
                                        "          from %5\n"
                                        "         where %3 = ?\n"
                                        "         group by 1) b\n"
                                        " where %6 = b.lsbh")
                             .arg(head(), headColumn("JE"), lineColumn("LSBH"),
                                  CSqlQuote::identifier(m_type.lineField(amount).toLower()), line, headColumn("LSBH")),
                         {serial}, QStringLiteral("auditing"));
        }
        // the guard, then the audit's own check, in one round trip
        if (guard) {
            m_db.scalar(QStringLiteral("select qv_check_negative_stock(?, ?), prd_djsh(?, ?, 1)"),
                        {m_type.typeCode, serial, m_type.typeCode, serial}, QStringLiteral("auditing"));
        } else {
            m_db.scalar(QStringLiteral("select prd_djsh(?, ?, 1)"), {m_type.typeCode, serial},
                        QStringLiteral("auditing"));
        }
        tx.commit();
        return CResult::done();
    });
}

CResult CBillService::auditMoney(int serial)
{
    return CDbRetry::once(m_db, [&]() {
        const HeaderState s = readHeader(serial, false);
        // a document deleted meanwhile reads as audited, as its stored flag is no longer 0
        if (!s.exists || s.audited) {
            return CResult::refused(QString::fromUtf8(kEditAudited));
        }
        CDbTransaction tx(m_db);
        COpenPeriod::lockPeriod(m_db);
        // One statement: the aggregate gives one row, NULL without lines, which keeps the typed
        // amount. Only an unaudited document is touched, so a second audit cannot reopen what a
        // write-off has settled.
        const QString sql =
            QStringLiteral("update %1 set %2 = ?, %3 = 1, %4 = coalesce(s.je, %4), "
                           "%5 = coalesce(s.je, %4) - %6\n"
                           "  from (select round(sum(%7), 2) as je from %8 where %9 = ?) s\n"
                           " where %10 = ? and %11 = ? and %3 = 0 returning %12")
                .arg(head(), headColumn("SHR"), headColumn("SHBZ"), headColumn("JE"), headColumn("WHXJE"),
                     headColumn("HXJE"), lineColumn("JE"), CSqlQuote::identifier(m_type.lineTable), lineColumn("LSBH"))
                .arg(headColumn("LSBH"), headColumn("PJLX"), headColumn("YWRQ"));
        QString date;
        {
            CRecordset rs =
                m_db.query(sql, {m_context.userName, serial, serial, m_type.typeCode}, QStringLiteral("auditing"));
            if (!rs.next()) {
                return CResult::refused(QString::fromUtf8(kEditAudited));
            }
            date = rs.text(0).trimmed();
        }
        const CResult period = COpenPeriod::checkDocument(m_db, date, true);
        if (!period.ok) {
            return period.failure ? period : CResult::refused(period.message, m_type.headField(QStringLiteral("YWRQ")));
        }
        tx.commit();
        return CResult::done();
    });
}

CResult CBillService::unauditMoney(int serial)
{
    return CDbRetry::once(m_db, [&]() {
        {
            CDbTransaction tx(m_db);
            COpenPeriod::lockPeriod(m_db);
            const QString sql =
                QStringLiteral("update %1 set %2 = 0, %3 = '' where %4 = ? and %5 = ? and %2 <> 0 and %6 = 0 "
                               "and %7 = %8 returning %9")
                    .arg(head(), headColumn("SHBZ"), headColumn("SHR"), headColumn("LSBH"), headColumn("PJLX"),
                         headColumn("JZBZ"), headColumn("JE"), headColumn("WHXJE"), headColumn("YWRQ"));
            CRecordset rs = m_db.query(sql, {serial, m_type.typeCode}, QStringLiteral("unauditing"));
            if (rs.next()) {
                HeaderState s;
                s.exists = true;
                s.audited = true;
                s.date = rs.text(0).trimmed();
                const CResult refusal = unauditRefusal(s, true, true);
                if (!refusal.ok) {
                    return refusal;
                }
                tx.commit();
                return CResult::done();
            }
        }
        // nothing changed: the stored state says why, in the order the user is told
        const CResult refusal = unauditRefusal(readHeader(serial, false), true, false);
        return refusal.ok ? CResult::refused(QString::fromUtf8(kNotAudited)) : refusal;
    });
}

CResult CBillService::unauditRefusal(const HeaderState &s, bool confirmed, bool locked)
{
    if (!s.exists) {
        return CResult::refused(QString::fromUtf8(kGone));
    }
    if (!s.audited) {
        return CResult::refused(QString::fromUtf8(kNotAudited));
    }
    const CResult period = COpenPeriod::checkDocument(m_db, s.date, locked);
    if (!period.ok) {
        return period.failure ? period : CResult::refused(period.message, m_type.headField(QStringLiteral("YWRQ")));
    }
    if (CLookups(m_db)
            .GetFieldValue(QStringLiteral("iobdzd"), QStringLiteral("iobdzd_mc"), m_type.formName,
                           QStringLiteral("iobdzd_bh"))
            .trimmed()
            .isEmpty()) {
        return CResult::refused(QString::fromUtf8(kUnknownType));
    }
    if (m_type.money) {
        // the user is asked to confirm before these
        if (confirmed && s.machineMade) {
            return CResult::refused(QString::fromUtf8(kMoneyMachineMade));
        }
        if (confirmed && s.writtenOff) {
            return CResult::refused(QString::fromUtf8(kWrittenOff));
        }
        return CResult::done();
    }
    if (s.machineMade) {
        return CResult::refused(QString::fromUtf8(kMachineMade));
    }
    // an invoice's settlement priced and split it: only the invoice's unaudit gives it back
    if (s.matched) {
        return CResult::refused(QString::fromUtf8(kMatched));
    }
    if (s.outsourcingWrittenOff) {
        return CResult::refused(QString::fromUtf8(kOutsourcingWrittenOff));
    }
    return CResult::done();
}

CResult CBillService::checkUnaudit(int serial)
{
    if (m_type.formName.isEmpty()) {
        return CResult::failed(QString::fromUtf8(kNoType));
    }
    if (m_type.invoice) {
        return CResult::refused(QString::fromUtf8(kInvoiceSettles));
    }
    return CResult::guarded([&]() { return unauditRefusal(readHeader(serial, false), false, false); });
}

CResult CBillService::unaudit(int serial)
{
    if (m_type.formName.isEmpty()) {
        return CResult::failed(QString::fromUtf8(kNoType));
    }
    if (m_type.invoice) {
        return CResult::refused(QString::fromUtf8(kInvoiceSettles));
    }
    if (m_type.money) {
        return unauditMoney(serial);
    }
    return CDbRetry::once(m_db, [&]() {
        CDbTransaction tx(m_db);
        COpenPeriod::lockPeriod(m_db);
        // the checks again, on the locked row: the user may have taken a while to confirm
        const CResult refusal = unauditRefusal(readHeader(serial, true), true, true);
        if (!refusal.ok) {
            return refusal;
        }
        const int changed =
            m_db.execute(QStringLiteral("update %1 set %2 = 0, %3 = '' where %4 = ? and %5 = ? and %2 <> 0 and %6 = 0")
                             .arg(head(), headColumn("SHBZ"), headColumn("SHR"), headColumn("LSBH"), headColumn("PJLX"),
                                  headColumn("JZBZ")),
                         {serial, m_type.typeCode}, QStringLiteral("unauditing"));
        if (changed != 1) {
            return CResult::refused(QString::fromUtf8(kNotAudited));
        }
        guardStock(serial);
        m_db.scalar(QStringLiteral("select prd_djsh(?, ?, 0)"), {m_type.typeCode, serial},
                    QStringLiteral("unauditing"));
        tx.commit();
        return CResult::done();
    });
}
