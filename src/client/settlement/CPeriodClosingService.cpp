#include "CPeriodClosingService.h"

#include "CDatabase.h"
#include "CDbError.h"
#include "CDbLockKey.h"
#include "CDbTransaction.h"
#include "CLooseValue.h"
#include "CRecordset.h"

const char *const CPeriodClosingService::kChanged = "账套状态已被其他用户改变,请重新操作。";
const char *const CPeriodClosingService::kNotOpened = "当前系统未开账，不能使用月结功能。";
const char *const CPeriodClosingService::kNoBookInfo = "不能获取正确的账套信息。";
const char *const CPeriodClosingService::kYearEnd = "当前已处于年度末期，请使用年结转功能，结转到下一年。";
const char *const CPeriodClosingService::kNoNextPeriod = "不存在下一会计期,请完善会计日历!";
const char *const CPeriodClosingService::kUnaudited = "%1 等单据未经审核，不能结转。";
const char *const CPeriodClosingService::kClosed = "结转成功!";
const char *const CPeriodClosingService::kFirstPeriod = "当前处于年度初期，不能使用反结转功能。";
const char *const CPeriodClosingService::kNoPreviousPeriod = "不存在上一会计期,请完善会计日历!";
const char *const CPeriodClosingService::kAudited = "%1 等单据已经审核，不能反结转。";
const char *const CPeriodClosingService::kReopened = "反结转成功!";
const char *const CPeriodClosingService::kInitEnded = "已完成初始化,您可以开展正常业务!";
const char *const CPeriodClosingService::kYearClosed = "已进行年度结转，不能反初始化。";
const char *const CPeriodClosingService::kBooked = "已存在开账后记账单据，不能反初始化。";
const char *const CPeriodClosingService::kInitUndone = "反初始化成功!";
const char *const CPeriodClosingService::kNotYearEnd = "处于年度最末会计期时才能进行年度结转";
const char *const CPeriodClosingService::kYearCloseUnaudited = "%1 等单据未经审核，不能结转。";
const char *const CPeriodClosingService::kClearingUnaudited = "%1 等单据未经审核，不能清理业务单据。";
const char *const CPeriodClosingService::kClearingIssueOpen = "%1 等委外出库单尚未核销完毕，不能清理业务单据。";
const char *const CPeriodClosingService::kClearingReturnNotWrittenOff =
    "%1 等委外回收单尚未核销，不能清理业务单据。";
const char *const CPeriodClosingService::kClearingReturnNotInvoiced =
    "%1 等委外回收单尚未与委外发票勾稽，不能清理业务单据。";
const char *const CPeriodClosingService::kClearingReturnOpen =
    "%1 等委外回收单尚未核销，也未与委外发票勾稽，不能清理业务单据。";
const char *const CPeriodClosingService::kBackupFailed = "年度结转前备份失败: %1";
const char *const CPeriodClosingService::kYearCloseDone = "年度结转成功!";
const char *const CPeriodClosingService::kYearCloseDoneBackup = "年度结转成功!\n备份文件: %1";
const char *const CPeriodClosingService::kSerialization = "数据已被其他用户修改,操作已撤销,请重试。";
const char *const CPeriodClosingService::kStepCarry = "结转库存成其他入库单";
const char *const CPeriodClosingService::kStepStock = "清理出入库单";
const char *const CPeriodClosingService::kStepInvoices = "清理发票";
const char *const CPeriodClosingService::kStepAccounts = "清理应收应付及核销单";
const char *const CPeriodClosingService::kStepCalendar = "生成新会计期......";
const char *const CPeriodClosingService::kStepBook = "更新账套信息......";

namespace {
const char *const kYearCloseQuestion = "确定要转入〈%1〉 年第〈01〉 期吗?";
const char *const kCloseQuestion = "确定要转入 ［%1］ 年第 ［%2］ 期吗?";
const char *const kReopenQuestion = "确定要反结转至 ［%1］ 年第 ［%2］ 期吗?";

const char *const kMoveChecking = "正在锁定账套,检查本期单据";
const char *const kMoveStock = "正在计算本期期末结存";
const char *const kMoveDropStock = "正在删除本期及以后的期末结存";
const char *const kMoveCommit = "正在转入新的会计期";

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

QString periodText(int period)
{
    return QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0'));
}

// The calendar's neighbours of a period: first and last period, the next above and the previous
// below it (0 where there is none).
struct Neighbours
{
    int first = 0;
    int last = 0;
    int next = 0;
    int previous = 0;
};

Neighbours neighbours(CDatabase &db, int period)
{
    CRecordset rs = db.query(QStringLiteral("select coalesce(min(sysmonth_qj), 0), coalesce(max(sysmonth_qj), 0),\n"
                                            "       coalesce(min(sysmonth_qj) filter (where sysmonth_qj > ?), 0),\n"
                                            "       coalesce(max(sysmonth_qj) filter (where sysmonth_qj < ?), 0)\n"
                                            "from sysmonth"),
                             {period, period}, QStringLiteral("reading the calendar"));
    Neighbours n;
    if (rs.next()) {
        n.first = rs.value(0).toInt();
        n.last = rs.value(1).toInt();
        n.next = rs.value(2).toInt();
        n.previous = rs.value(3).toInt();
    }
    return n;
}
} // namespace

CPeriodClosingService::CPeriodClosingService(CDatabase &db, const QString &userName)
    : m_db(db)
    , m_userName(userName.isNull() ? QStringLiteral("") : userName) // the columns take no NULL
{
}

CPeriodClosingService::Book CPeriodClosingService::readBook(bool *found)
{
    CRecordset rs = m_db.query(QStringLiteral("select l.lsztxx_dqnd, l.lsztxx_dqqj, l.lsztxx_qsnd, l.lsztxx_qsqj,\n"
                                              "       l.lsztxx_cshzt, m.sysmonth_begin, m.sysmonth_end\n"
                                              "from lsztxx l\n"
                                              "left join sysmonth m on m.sysmonth_qj = l.lsztxx_dqqj\n"
                                              "where l.lsztxx_bh = '01'"),
                               {}, QStringLiteral("reading the book's parameters"));
    Book b;
    *found = rs.next();
    if (*found) {
        b.year = rs.value(0).toInt();
        b.period = rs.value(1).toInt();
        b.startYear = rs.value(2).toInt();
        b.startPeriod = rs.value(3).toInt();
        b.opened = CLooseValue::flagSet(rs.value(4));
        b.begin = rs.text(5).trimmed();
        b.end = rs.text(6).trimmed();
    }
    return b;
}

bool CPeriodClosingService::lockBook(Book *b)
{
    // conflicts with the row share lock of every open-period check made inside a transaction
    m_db.execute(QStringLiteral("lock table lsztxx in exclusive mode"), {}, QStringLiteral("locking the book"));
    bool found = false;
    *b = readBook(&found);
    return found;
}

CResultOf<CPeriodClosingService::Book> CPeriodClosingService::book()
{
    return CResultOf<Book>::guarded([&]() {
        bool found = false;
        const Book b = readBook(&found);
        return found ? CResultOf<Book>::done(b) : CResultOf<Book>::failed(tr8(kNoBookInfo));
    });
}

bool CPeriodClosingService::documentIn(const QString &begin, const QString &end, int audited, QString *number)
{
    // one source after the other, as the user mends them: money, stock, then invoices
    CRecordset rs =
        m_db.query(QStringLiteral("select sjdh from (\n"
                                   "    select 1 as src, ff_ywrq as d, ff_sjdh::text as sjdh from v_ballzl\n"
                                   "    where ff_ywrq between ? and ? and ff_shbz = ?\n"
                                   "    union all\n"
                                   "    select 2, ff_ywrq, ff_sjdh from v_ball\n"
                                   "    where ff_ywrq between ? and ? and ff_shbz = ?\n"
                                   "    union all\n"
                                   "    select 3, cgfp1_ywrq, cgfp1_sjdh from cgfp1\n"
                                   "    where cgfp1_ywrq between ? and ? and cgfp1_shbz = ?\n"
                                   "    union all\n"
                                   "    select 4, xsfp1_ywrq, xsfp1_sjdh from xsfp1\n"
                                   "    where xsfp1_ywrq between ? and ? and xsfp1_shbz = ?\n"
                                   ") s\n"
                                   "order by src, d, sjdh\n"
                                   "limit 1"),
                    {begin, end, audited, begin, end, audited, begin, end, audited, begin, end, audited},
                    QStringLiteral("looking for documents of the period"));
    if (!rs.next()) {
        return false;
    }
    *number = rs.text(0).trimmed();
    return true;
}

CResultOf<CPeriodClosingService::Move> CPeriodClosingService::checkClose(const Book &b)
{
    if (!b.opened) {
        return CResultOf<Move>::refused(tr8(kNotOpened));
    }
    if (b.begin.isEmpty() || b.end.isEmpty()) {
        return CResultOf<Move>::refused(tr8(kNoBookInfo));
    }
    const Neighbours n = neighbours(m_db, b.period);
    if (b.period == n.last) {
        return CResultOf<Move>::refused(tr8(kYearEnd));
    }
    QString unaudited;
    if (documentIn(b.begin, b.end, 0, &unaudited)) {
        return CResultOf<Move>::refused(tr8(kUnaudited).arg(unaudited));
    }
    if (n.next == 0) {
        return CResultOf<Move>::refused(tr8(kNoNextPeriod));
    }
    return CResultOf<Move>::done(Move{b.year, b.period, n.next});
}

CResultOf<CPeriodClosingService::Move> CPeriodClosingService::checkReopen(const Book &b)
{
    if (!b.opened) {
        return CResultOf<Move>::refused(tr8(kNotOpened));
    }
    if (b.begin.isEmpty() || b.end.isEmpty()) {
        return CResultOf<Move>::refused(tr8(kNoBookInfo));
    }
    const Neighbours n = neighbours(m_db, b.period);
    if (b.period == n.first) {
        return CResultOf<Move>::refused(tr8(kFirstPeriod));
    }
    if (n.previous == 0) {
        return CResultOf<Move>::refused(tr8(kNoPreviousPeriod));
    }
    QString audited;
    if (documentIn(b.begin, b.end, 1, &audited)) {
        return CResultOf<Move>::refused(tr8(kAudited).arg(audited));
    }
    return CResultOf<Move>::done(Move{b.year, b.period, n.previous});
}

CResultOf<CPeriodClosingService::Move> CPeriodClosingService::planClose()
{
    return CResultOf<Move>::guarded([&]() {
        bool found = false;
        const Book b = readBook(&found);
        return found ? checkClose(b) : CResultOf<Move>::failed(tr8(kNoBookInfo));
    });
}

CResultOf<CPeriodClosingService::Move> CPeriodClosingService::planReopen()
{
    return CResultOf<Move>::guarded([&]() {
        bool found = false;
        const Book b = readBook(&found);
        return found ? checkReopen(b) : CResultOf<Move>::failed(tr8(kNoBookInfo));
    });
}

CResult CPeriodClosingService::close(const Move &plan, const Progress &progress)
{
    return move(plan, true, progress);
}

CResult CPeriodClosingService::reopen(const Move &plan, const Progress &progress)
{
    return move(plan, false, progress);
}

CResult CPeriodClosingService::move(const Move &plan, bool forward, const Progress &progress)
{
    const auto step = [&progress](const char *text) {
        if (progress) {
            progress(tr8(text), false);
        }
    };
    return CResult::guarded([&]() {
        step(kMoveChecking);
        CDbTransaction tx(m_db);
        Book b;
        if (!lockBook(&b)) {
            return CResult::failed(tr8(kNoBookInfo));
        }
        if (b.year != plan.year || b.period != plan.from) {
            return CResult::refused(tr8(kChanged));
        }
        const CResultOf<Move> again = forward ? checkClose(b) : checkReopen(b);
        if (!again.ok) {
            return static_cast<CResult>(again);
        }
        if (!(again.value == plan)) {
            return CResult::refused(tr8(kChanged));
        }
        step(forward ? kMoveStock : kMoveDropStock);
        if (forward) {
            // the period's closing stock, which its reports and the next period's start from
            m_db.scalar(QStringLiteral("select qv_stock_closing_write(?)"), {b.end},
                        QStringLiteral("writing the closing stock"));
        } else {
            // the period open again may change: its balance and any later one go
            m_db.execute(QStringLiteral("delete from qv_stock_closing_date\n"
                                        " where ywrq >= (select sysmonth_begin from sysmonth where sysmonth_qj = ?)"),
                         {plan.to}, QStringLiteral("dropping the closing stock"));
        }
        const int changed = m_db.execute(QStringLiteral("update lsztxx\n"
                                                        "set lsztxx_dqqj = ?\n"
                                                        "where lsztxx_bh = '01' and lsztxx_cshzt <> 0\n"
                                                        "  and lsztxx_dqqj = ? and lsztxx_dqnd = ?"),
                                         {plan.to, plan.from, plan.year}, QStringLiteral("moving the period"));
        if (changed != 1) {
            return CResult::refused(tr8(kChanged));
        }
        step(kMoveCommit);
        tx.commit();
        return CResult::done(tr8(forward ? kClosed : kReopened));
    });
}

QString CPeriodClosingService::closeQuestion(const Move &plan)
{
    return tr8(kCloseQuestion).arg(plan.year).arg(periodText(plan.to));
}

QString CPeriodClosingService::reopenQuestion(const Move &plan)
{
    return tr8(kReopenQuestion).arg(plan.year).arg(periodText(plan.to));
}

CResult CPeriodClosingService::endInitialisation()
{
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        Book b;
        if (!lockBook(&b)) {
            return CResult::failed(tr8(kNoBookInfo));
        }
        if (b.opened) {
            return CResult::refused(tr8(kChanged));
        }
        const int changed = m_db.execute(QStringLiteral("update lsztxx\n"
                                                        "set lsztxx_cshzt = 1\n"
                                                        "where lsztxx_bh = '01' and lsztxx_cshzt = 0\n"
                                                        "  and lsztxx_dqqj = ? and lsztxx_dqnd = ?"),
                                         {b.period, b.year}, QStringLiteral("ending the opening phase"));
        if (changed != 1) {
            return CResult::refused(tr8(kChanged));
        }
        tx.commit();
        return CResult::done(tr8(kInitEnded));
    });
}

CResult CPeriodClosingService::undoInitialisation()
{
    return CResult::guarded([&]() {
        CDbTransaction tx(m_db);
        Book b;
        if (!lockBook(&b)) {
            return CResult::failed(tr8(kNoBookInfo));
        }
        if (!b.opened) {
            return CResult::refused(tr8(kChanged));
        }
        // the calendar is the current year's: the start period's dates mean nothing after a year close
        if (b.year != b.startYear) {
            return CResult::refused(tr8(kYearClosed));
        }
        const QString begin = m_db.scalar(QStringLiteral("select sysmonth_begin from sysmonth where sysmonth_qj = ?"),
                                          {b.startPeriod}, QStringLiteral("reading the start period"))
                                  .toString()
                                  .trimmed();
        if (begin.isEmpty()) {
            return CResult::refused(tr8(kNoBookInfo));
        }
        // audited movements of the business phase, stock or current account (audited invoices
        // leave their payable or receivable there)
        const bool booked =
            m_db.scalar(QStringLiteral("select exists(select 1 from v_ball where ff_shbz = 1 and ff_ywrq >= ?)\n"
                                       "    or exists(select 1 from v_ballzl where ff_shbz = 1 and ff_ywrq >= ?)"),
                        {begin, begin}, QStringLiteral("looking for audited documents"))
                .toBool();
        if (booked) {
            return CResult::refused(tr8(kBooked));
        }
        const int changed = m_db.execute(QStringLiteral("update lsztxx\n"
                                                        "set lsztxx_cshzt = 0\n"
                                                        "where lsztxx_bh = '01' and lsztxx_cshzt <> 0\n"
                                                        "  and lsztxx_dqqj = ? and lsztxx_dqnd = ?"),
                                         {b.period, b.year}, QStringLiteral("returning to the opening phase"));
        if (changed != 1) {
            return CResult::refused(tr8(kChanged));
        }
        tx.commit();
        return CResult::done(tr8(kInitUndone));
    });
}

CResultOf<CPeriodClosingService::YearMove> CPeriodClosingService::checkYearClose(const Book &b)
{
    if (!b.opened) {
        return CResultOf<YearMove>::refused(tr8(kNotOpened));
    }
    const QVariant yearEnd = m_db.scalar(QStringLiteral("select lsztxx_dqqj = (select max(sysmonth_qj) from sysmonth)\n"
                                                        "from lsztxx\n"
                                                        "where lsztxx_bh = '01'"),
                                         {}, QStringLiteral("reading the calendar"));
    if (!yearEnd.isValid() || yearEnd.isNull() || b.begin.isEmpty() || b.end.isEmpty()) {
        return CResultOf<YearMove>::refused(tr8(kNoBookInfo));
    }
    if (!yearEnd.toBool()) {
        return CResultOf<YearMove>::refused(tr8(kNotYearEnd));
    }
    QString unaudited;
    if (documentIn(b.begin, b.end, 0, &unaudited)) {
        return CResultOf<YearMove>::refused(tr8(kYearCloseUnaudited).arg(unaudited));
    }
    return CResultOf<YearMove>::done(YearMove{b.year, b.period});
}

CResult CPeriodClosingService::clearingRefusal()
{
    // headers, not the movement views: a document without lines is unaudited all the same
    CRecordset unaudited =
        m_db.query(QStringLiteral("select sjdh from (\n"
                                  "    select 1 as src, kcrkd1_ywrq as d, kcrkd1_sjdh as sjdh from kcrkd1 where kcrkd1_shbz = 0\n"
                                  "    union all select 2, kcckd1_ywrq, kcckd1_sjdh from kcckd1 where kcckd1_shbz = 0\n"
                                  "    union all select 3, kcykd1_ywrq, kcykd1_sjdh from kcykd1 where kcykd1_shbz = 0\n"
                                  "    union all select 4, kcyxd1_ywrq, kcyxd1_sjdh from kcyxd1 where kcyxd1_shbz = 0\n"
                                  "    union all select 5, cgfp1_ywrq, cgfp1_sjdh from cgfp1 where cgfp1_shbz = 0\n"
                                  "    union all select 6, xsfp1_ywrq, xsfp1_sjdh from xsfp1 where xsfp1_shbz = 0\n"
                                  "    union all select 7, fkd1_ywrq, fkd1_sjdh from fkd1 where fkd1_shbz = 0\n"
                                  "    union all select 8, yfkd1_ywrq, yfkd1_sjdh from yfkd1 where yfkd1_shbz = 0\n"
                                  "    union all select 9, skd1_ywrq, skd1_sjdh from skd1 where skd1_shbz = 0\n"
                                  "    union all select 10, yskd1_ywrq, yskd1_sjdh from yskd1 where yskd1_shbz = 0\n"
                                  ") s\n"
                                  "order by src, d, sjdh\n"
                                  "limit 1"),
                   {}, QStringLiteral("looking for unaudited documents"));
    if (unaudited.next()) {
        return CResult::refused(tr8(kClearingUnaudited).arg(unaudited.text(0).trimmed()));
    }
    // the outsourcing write-off pairs returns with issue lines; clearing either side would leave
    // the other open for ever. The message says what is missing: an issue's write-off, a return's
    // write-off, its invoice, or both.
    CRecordset open = m_db.query(
        QStringLiteral("select sjdh, what from (\n"
                       "    select h.kcckd1_ywrq as d, h.kcckd1_sjdh as sjdh, 0 as what from kcckd1 h\n"
                       "    where h.kcckd1_pjlx = 'B6' and exists (select 1 from kcckd2 l\n"
                       "        where l.kcckd2_lsbh = h.kcckd1_lsbh and l.kcckd2_hxsl <> coalesce(l.kcckd2_sfsl, 0))\n"
                       "    union all\n"
                       "    select kcrkd1_ywrq, kcrkd1_sjdh,\n"
                       "           case when kcrkd1_hxbz = 0 then 1 else 0 end\n"
                       "         + case when kcrkd1_gjbz = 0 then 2 else 0 end\n"
                       "    from kcrkd1\n"
                       "    where kcrkd1_pjlx = 'A7' and (kcrkd1_hxbz = 0 or kcrkd1_gjbz = 0)\n"
                       ") s\n"
                       "order by d, sjdh\n"
                       "limit 1"),
        {}, QStringLiteral("looking for open outsourcing"));
    if (open.next()) {
        static const char *const texts[] = {kClearingIssueOpen, kClearingReturnNotWrittenOff,
                                            kClearingReturnNotInvoiced, kClearingReturnOpen};
        const int what = open.value(1).toInt();
        return CResult::refused(tr8(texts[what >= 0 && what <= 3 ? what : 0]).arg(open.text(0).trimmed()));
    }
    return CResult::done();
}

CResultOf<CPeriodClosingService::YearMove> CPeriodClosingService::planYearClose(bool clearDocuments)
{
    return CResultOf<YearMove>::guarded([&]() {
        bool found = false;
        const Book b = readBook(&found);
        if (!found) {
            return CResultOf<YearMove>::failed(tr8(kNoBookInfo));
        }
        CResultOf<YearMove> plan = checkYearClose(b);
        if (plan.ok && clearDocuments) {
            const CResult refusal = clearingRefusal();
            if (!refusal.ok) {
                return CResultOf<YearMove>::refused(refusal.message);
            }
        }
        return plan;
    });
}

QString CPeriodClosingService::yearCloseQuestion(const YearMove &plan)
{
    return tr8(kYearCloseQuestion).arg(plan.next());
}

QStringList CPeriodClosingService::otherSessions()
{
    QStringList out;
    try {
        CRecordset rs = m_db.query(
            QStringLiteral("select distinct coalesce(nullif(application_name, ''), host(client_addr), usename::text, '')\n"
                           "from pg_stat_activity\n"
                           "where datname = current_database() and pid <> pg_backend_pid()\n"
                           "  and backend_type = 'client backend'\n"
                           "order by 1"),
            {}, QStringLiteral("listing the book's sessions"));
        while (rs.next()) {
            out << rs.text(0);
        }
    } catch (const CDbError &) {
        // the list only informs the question; without it the user is asked all the same
    }
    return out;
}

CResult CPeriodClosingService::closeYear(const YearMove &plan, bool clearDocuments, const Progress &progress)
{
    const auto step = [&](const char *text, bool done) {
        if (progress) {
            progress(tr8(text), done);
        }
    };
    try {
        const bool outermost = !m_db.inTransaction();
        CDbTransaction tx(m_db);
        if (outermost) {
            // one snapshot for the checks, the backup and the work; the lock comes before any read
            m_db.execute(QStringLiteral("set transaction isolation level repeatable read"), {},
                         QStringLiteral("starting the year close"));
        }
        if (clearDocuments) {
            // no document may change under the clearing: writers at work finish first, later ones
            // wait for the commit (a deadlock with one of them rolls the close back, below). The
            // locks go in the book's one order (COpenPeriod::lockPeriod): the book's row, which every
            // writer that checks the period or saves a document takes before anything else, then
            // the receipts' serial, which the carry-forward takes, then the documents.
            m_db.execute(QStringLiteral("lock table lsztxx in exclusive mode"), {}, QStringLiteral("locking the book"));
            m_db.lockKeys({CDbLockKey{CDbLockKey::HeaderSerial, QStringLiteral("kcrkd1")}}, QStringLiteral("numbering"));
            m_db.execute(QStringLiteral("lock table kcrkd1, kcrkd2, kcckd1, kcckd2, kcykd1, kcykd2, kcyxd1, kcyxd2,\n"
                                        "    cgfp1, xsfp1, fkd1, yfkd1, skd1, yskd1, wlhxd1, wwhxd1, cgdd2, xsdd2\n"
                                        "    in exclusive mode"),
                         {}, QStringLiteral("locking the documents"));
        }
        Book b;
        if (!lockBook(&b)) {
            return CResult::failed(tr8(kNoBookInfo));
        }
        if (b.year != plan.year || b.period != plan.period) {
            return CResult::refused(tr8(kChanged));
        }
        const CResultOf<YearMove> again = checkYearClose(b);
        if (!again.ok) {
            return static_cast<CResult>(again);
        }
        if (clearDocuments) {
            const CResult refusal = clearingRefusal();
            if (!refusal.ok) {
                return refusal;
            }
        }
        QString backupFile;
        if (m_backup) {
            const QString snapshot =
                m_db.scalar(QStringLiteral("select pg_export_snapshot()"), {}, QStringLiteral("exporting the snapshot"))
                    .toString();
            const CResultOf<QString> written = m_backup(snapshot);
            if (!written.ok) {
                return CResult::failed(tr8(kBackupFailed).arg(written.message));
            }
            backupFile = written.value;
        }

        if (clearDocuments) {
            // the old year's balances would follow every cleared line; the year end's is written anew
            m_db.execute(QStringLiteral("delete from qv_stock_closing_date"), {},
                         QStringLiteral("dropping the closing stock"));
            this->clearDocuments(plan, step);
        }
        // The year's closing stock stays, as the next year's start; the months before it go with
        // the calendar that named them.
        m_db.scalar(QStringLiteral("select qv_stock_closing_write(?)"), {b.end},
                    QStringLiteral("writing the closing stock"));
        m_db.execute(QStringLiteral("delete from qv_stock_closing_date\n"
                                    " where ywrq < ? and ywrq >= (select min(sysmonth_begin) from sysmonth)"),
                     {b.end}, QStringLiteral("dropping the months' closing stock"));
        step(kStepCalendar, false);
        m_db.scalar(QStringLiteral("select qv_default_calendar(?)"), {plan.next()},
                    QStringLiteral("building the new calendar"));
        step(kStepCalendar, true);
        step(kStepBook, false);
        const int changed = m_db.execute(QStringLiteral("update lsztxx\n"
                                                        "set lsztxx_dqnd = ?, lsztxx_dqqj = 1\n"
                                                        "where lsztxx_bh = '01' and lsztxx_cshzt <> 0\n"
                                                        "  and lsztxx_dqnd = ? and lsztxx_dqqj = ?"),
                                         {plan.next(), plan.year, plan.period}, QStringLiteral("moving to the new year"));
        if (changed != 1) {
            return CResult::refused(tr8(kChanged));
        }
        step(kStepBook, true);
        tx.commit();
        return CResult::done(backupFile.isEmpty() ? tr8(kYearCloseDone) : tr8(kYearCloseDoneBackup).arg(backupFile));
    } catch (const CDbError &e) {
        // a deadlock with another user's audit or costing run ends the same way: nothing was changed
        if (e.sqlState() == QLatin1String("40001") || e.sqlState() == QLatin1String("40P01")) {
            return CResult::refused(tr8(kSerialization));
        }
        return CResult::failed(e.userText());
    }
}

void CPeriodClosingService::clearDocuments(const YearMove &plan, const std::function<void(const char *, bool)> &step)
{
    step(kStepCarry, false);
    // everything below this serial is an old document; the carry-forward receipts take it and up
    const int first = m_db.scalar(QStringLiteral("select coalesce(max(kcrkd1_lsbh), 0) + 1 from kcrkd1"), {},
                                  QStringLiteral("numbering"))
                          .toInt();
    // The stock on hand per warehouse, material, feature and batch, before anything goes: one
    // receipt per warehouse with movements (an empty one where they all came to nothing), entry
    // numbers counting on across the receipts. A key keeps its value even without quantity.
    m_db.execute(
        QStringLiteral(
            "with b as (\n"
            "    select ff_ckbh as ckbh, ff_wlbh as wlbh, ff_mbbh as mbbh, ff_pch as pch,\n"
            "           sum(ff_sl * ff_flag) as sl, sum(ff_fsl * ff_flag) as fsl,\n"
            "           sum(coalesce(ff_je, 0) * ff_flag) as je\n"
            "      from v_ball\n"
            "     where ff_shbz = 1 and ff_qcbz = 0\n"
            "     group by 1, 2, 3, 4),\n"
            "w as (\n"
            "    select ckbh, ?::int - 1 + row_number() over (order by ckbh) as lsbh, round(sum(je), 2) as je\n"
            "      from b\n"
            "     group by ckbh),\n"
            "l as (\n"
            "    select w.lsbh, row_number() over (order by b.ckbh, b.wlbh, b.mbbh, b.pch) as flh, b.*\n"
            "      from b join w on w.ckbh = b.ckbh\n"
            "     where b.sl <> 0 or b.fsl <> 0 or b.je <> 0),\n"
            "h as (\n"
            "    insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_rkcbh, kcrkd1_qcbz,\n"
            "                        kcrkd1_shbz, kcrkd1_jzbz, kcrkd1_zy, kcrkd1_je, kcrkd1_zdr, kcrkd1_shr)\n"
            "    select lsbh, null, 'A4', ?, ckbh, 0, 1, 1, ?, je, ?, ? from w)\n"
            "insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_mbbh, kcrkd2_pch, kcrkd2_sssl,\n"
            "                    kcrkd2_fsssl, kcrkd2_dj, kcrkd2_hsdj, kcrkd2_je, kcrkd2_hsje)\n"
            "select l.lsbh, l.flh, l.wlbh, l.mbbh, l.pch, l.sl, l.fsl, p.dj, p.dj, l.je, l.je\n"
            "  from l\n"
            " cross join lateral (select case when l.sl <> 0\n"
            "                                 then round(l.je / l.sl, (select lsztxx_djjd from lsztxx\n"
            "                                                           where lsztxx_bh = '01'))\n"
            "                                 else 0 end as dj) p\n"
            " order by l.flh"),
        {first, QStringLiteral("%1").arg(plan.year, 4, 10, QLatin1Char('0')) + QStringLiteral("0101"),
         QStringLiteral("期末结转"), m_userName, m_userName},
        QStringLiteral("carrying the stock forward"));
    step(kStepCarry, true);

    step(kStepStock, false);
    // Kept: audited purchase receipts and sales issues no invoice matched yet, as opening documents.
    // The order lines the others fulfilled keep that as carried-over quantity, so no order reopens.
    m_db.execute(QStringLiteral("update cgdd2 d\n"
                                "   set cgdd2_jzsl = d.cgdd2_jzsl + x.sl, cgdd2_jzfsl = d.cgdd2_jzfsl + x.fsl\n"
                                "  from (select l.kcrkd2_czlsbh as lsbh, l.kcrkd2_czflh as flh,\n"
                                "               sum(coalesce(l.kcrkd2_sssl, 0)) as sl,\n"
                                "               sum(coalesce(l.kcrkd2_fsssl, 0)) as fsl\n"
                                "          from kcrkd2 l\n"
                                "          join kcrkd1 h on h.kcrkd1_lsbh = l.kcrkd2_lsbh\n"
                                "         where h.kcrkd1_pjlx = 'A2' and h.kcrkd1_djly = '采购订单'\n"
                                "           and h.kcrkd1_shbz <> 0 and h.kcrkd1_gjbz <> 0\n"
                                "           and l.kcrkd2_czlsbh is not null\n"
                                "         group by 1, 2) x\n"
                                " where d.cgdd2_lsbh = x.lsbh and d.cgdd2_flh = x.flh and (x.sl <> 0 or x.fsl <> 0)"),
                 {}, QStringLiteral("carrying the purchase orders' receipts"));
    m_db.execute(QStringLiteral("update xsdd2 d\n"
                                "   set xsdd2_jzsl = d.xsdd2_jzsl + x.sl, xsdd2_jzfsl = d.xsdd2_jzfsl + x.fsl\n"
                                "  from (select l.kcckd2_czlsbh as lsbh, l.kcckd2_czflh as flh,\n"
                                "               sum(coalesce(l.kcckd2_sfsl, 0)) as sl,\n"
                                "               sum(coalesce(l.kcckd2_fsfsl, 0)) as fsl\n"
                                "          from kcckd2 l\n"
                                "          join kcckd1 h on h.kcckd1_lsbh = l.kcckd2_lsbh\n"
                                "         where h.kcckd1_pjlx = 'B2' and h.kcckd1_djly = '销售订单'\n"
                                "           and h.kcckd1_shbz <> 0 and h.kcckd1_gjbz <> 0\n"
                                "           and l.kcckd2_czlsbh is not null\n"
                                "         group by 1, 2) x\n"
                                " where d.xsdd2_lsbh = x.lsbh and d.xsdd2_flh = x.flh and (x.sl <> 0 or x.fsl <> 0)"),
                 {}, QStringLiteral("carrying the sales orders' issues"));
    // lines before their headers, in one statement each: the balance triggers then take a whole
    // table's lines out at once instead of header by header
    m_db.execute(QStringLiteral("delete from kcrkd2 l\n"
                                " using kcrkd1 h\n"
                                " where h.kcrkd1_lsbh = l.kcrkd2_lsbh and h.kcrkd1_lsbh < ?\n"
                                "   and not (h.kcrkd1_pjlx = 'A2' and h.kcrkd1_shbz <> 0 and h.kcrkd1_gjbz = 0)"),
                 {first}, QStringLiteral("clearing the receipts' lines"));
    m_db.execute(QStringLiteral("delete from kcrkd1\n"
                                " where kcrkd1_lsbh < ?\n"
                                "   and not (kcrkd1_pjlx = 'A2' and kcrkd1_shbz <> 0 and kcrkd1_gjbz = 0)"),
                 {first}, QStringLiteral("clearing the receipts"));
    m_db.execute(QStringLiteral("update kcrkd1 set kcrkd1_qcbz = 1 where kcrkd1_lsbh < ? and kcrkd1_qcbz <> 1"),
                 {first}, QStringLiteral("keeping the uninvoiced receipts"));
    m_db.execute(QStringLiteral("delete from kcckd2 l\n"
                                " using kcckd1 h\n"
                                " where h.kcckd1_lsbh = l.kcckd2_lsbh\n"
                                "   and not (h.kcckd1_pjlx = 'B2' and h.kcckd1_shbz <> 0 and h.kcckd1_gjbz = 0)"),
                 {}, QStringLiteral("clearing the issues' lines"));
    m_db.execute(QStringLiteral("delete from kcckd1\n"
                                " where not (kcckd1_pjlx = 'B2' and kcckd1_shbz <> 0 and kcckd1_gjbz = 0)"),
                 {}, QStringLiteral("clearing the issues"));
    m_db.execute(QStringLiteral("update kcckd1 set kcckd1_qcbz = 1 where kcckd1_qcbz <> 1"), {},
                 QStringLiteral("keeping the uninvoiced issues"));
    m_db.execute(QStringLiteral("delete from kcykd2"), {}, QStringLiteral("clearing the transfers' lines"));
    m_db.execute(QStringLiteral("delete from kcykd1"), {}, QStringLiteral("clearing the transfers"));
    m_db.execute(QStringLiteral("delete from kcyxd2"), {}, QStringLiteral("clearing the conversions' lines"));
    m_db.execute(QStringLiteral("delete from kcyxd1"), {}, QStringLiteral("clearing the conversions"));
    step(kStepStock, true);

    step(kStepInvoices, false);
    // unaudited invoices were refused before: every one left is audited
    m_db.execute(QStringLiteral("delete from cgfp1"), {}, QStringLiteral("clearing the purchase invoices"));
    m_db.execute(QStringLiteral("delete from xsfp1"), {}, QStringLiteral("clearing the sales invoices"));
    step(kStepInvoices, true);

    step(kStepAccounts, false);
    m_db.execute(QStringLiteral("delete from wlhxd1"), {}, QStringLiteral("clearing the write-offs"));
    m_db.execute(QStringLiteral("delete from wwhxd1"), {}, QStringLiteral("clearing the outsourcing write-offs"));
    // a settled document goes; one partly settled stays with what is open as its amount, marked
    // as carried so that nobody unaudits it
    for (const char *table : {"yfkd1", "fkd1", "yskd1", "skd1"}) {
        const QString t = QString::fromLatin1(table);
        m_db.execute(QStringLiteral("delete from %1 where %1_whxje = 0").arg(t), {},
                     QStringLiteral("clearing %1").arg(t));
        m_db.execute(QStringLiteral("update %1 set %1_je = %1_whxje, %1_hxje = 0, %1_jzbz = 1").arg(t), {},
                     QStringLiteral("carrying %1").arg(t));
    }
    step(kStepAccounts, true);
}
