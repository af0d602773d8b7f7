#include "CFormCommands.h"

#include "CCommandTable.h"

namespace {
using Spec = CFormCommands::Spec;
using Kind = CFormCommands::Kind;

const char *const kBill = "CBill";
const char *const kBillSkFk = "CBillSkFk";
const char *const kBuyInvoice = "CBuyInvoice";
const char *const kSaleInvoice = "CSaleInvoice";
const char *const kList = "CReportChAccountBill";
constexpr int kListTemplate = 566;

QString menuText(int id)
{
    return CCommandTable::mapKeyOf(CCommandTable::instance().rawText(id));
}

// A document form: its form name is its menu text, which is also the type's IOBDZD_MC.
Spec document(int id, const char *view, int templateId)
{
    Spec s;
    s.id = id;
    s.kind = Kind::Form;
    s.view = QString::fromLatin1(view);
    s.templateId = templateId;
    s.formName = menuText(id);
    return s;
}

Spec list(int id, const QString &formName = {}, const QString &condition = {}, const QString &title = {})
{
    Spec s;
    s.id = id;
    s.kind = Kind::Form;
    s.view = QString::fromLatin1(kList);
    s.templateId = kListTemplate;
    s.formName = formName.isEmpty() ? menuText(id) : formName;
    s.condition = condition;
    s.title = title;
    return s;
}

Spec view(int id, const char *viewClass, const char *title = "", int templateId = 0)
{
    Spec s;
    s.id = id;
    s.kind = Kind::Form;
    s.view = QString::fromLatin1(viewClass);
    s.templateId = templateId;
    s.title = QString::fromUtf8(title);
    return s;
}

Spec modal(int id, const char *what)
{
    Spec s;
    s.id = id;
    s.kind = Kind::Modal;
    s.view = QString::fromLatin1(what);
    return s;
}

Spec runs(int id, int target, int tickBox = 0)
{
    Spec s;
    s.id = id;
    s.kind = Kind::Runs;
    s.runs = target;
    s.tickBox = tickBox;
    return s;
}

QList<Spec> makeSpecs()
{
    return {
        document(33035, kBill, 603), document(1135, kBill, 629), document(1436, kBill, 624),
        document(1433, kBill, 625), document(1434, kBill, 626), document(1435, kBill, 627),
        document(33052, kBill, 583), document(1431, kBill, 584), document(33098, kBill, 646),
        document(33100, kBill, 648), document(33105, kBill, 658), document(33036, kBill, 612),
        document(1427, kBill, 610), document(33159, kBill, 717), document(33160, kBill, 714),
        document(32916, kBillSkFk, 672), document(33025, kBillSkFk, 676), document(33122, kBillSkFk, 665),
        document(33124, kBillSkFk, 677),
        document(32860, kBuyInvoice, 386), document(33161, kBuyInvoice, 715), document(1428, kSaleInvoice, 476),

        list(33037), list(33004), list(32988), list(33044), list(32971), list(32972), list(32973), list(33087),
        list(33017), list(33099), list(33101), list(33106), list(33038, {}, {}, QStringLiteral("销售订单查询")),
        list(32977), list(32989), list(33166), list(33168), list(33169), list(33002), list(33026), list(33123),
        list(33125),
        list(33103, QStringLiteral("采购入库单查询"), QStringLiteral(" and KCRKD1_QCBZ=1"), QStringLiteral("期初暂估单查询")),
        list(33104, QStringLiteral("销售出库单查询"), QStringLiteral(" and KCCKD1_QCBZ=1"), QStringLiteral("在途销售单查询")),

        runs(32919, 1434), runs(33138, 32972), runs(32922, 1135, 1700), runs(32923, 1427, 1701),
        runs(33154, 33124), runs(33155, 33125), runs(33156, 33122), runs(33157, 33123),

        view(32966, "CBaseGoods", "物料信息"), view(32967, "CBaseCust", "往来户"), view(32865, "CBaseEmps", "组织机构"),
        view(32880, "CBaseStock", "仓库信息"), view(32969, "CBaseUnits", "计量单位"), view(33075, "CBaseMB", "码表"),
        view(33118, "CBaseFZ", "辅助资料"), view(32845, "CSysAuthority"),
        view(33120, "CWlhx", "往来核销"), view(33121, "CWlhxQx", "", 675),
        view(33162, "CWwhx", "委外核销"), view(33165, "CWwhxQx", "", 675),
        view(32983, "CReportChAccountBillAll", "业务单据总览"), view(33053, "CReportKcyeyb"),
        view(32946, "CReportSfhz1"), view(32947, "CReportSFMX"), view(32961, "CReportFCKCB", "分仓库存表"),
        view(33046, "CReportChukuFenxi"), view(33010, "CReportBuyBalence"), view(33011, "CReportBuyBalenceMX"),
        view(33027, "CReportSaleBalence"), view(33028, "CReportSaleBalenceMX"),
        view(33043, "CReportURTDesign", "岚沃报表设计器"),

        modal(32882, "CSysSetSheet"), modal(33107, "CBaseInput"), modal(32964, "CModPass"), modal(32856, "CAboutDlg"),
        modal(32859, "CSysPeriodEnd"), modal(32924, "CSysInitEnd"), modal(32925, "CSysInitUndo"),
        modal(32915, "CCostingIssue"), modal(33167, "CCostingReceipt"),
    };
}

QList<CFormCommands::BillType> makeBillTypes()
{
    const struct { const char *name; int command; const char *view; } rows[] = {
        {"采购订单", 33035, kBill}, {"采购入库单", 1135, kBill}, {"完工入库单", 1436, kBill},
        {"领料出库单", 1433, kBill}, {"其他入库单", 1434, kBill}, {"其他出库单", 1435, kBill},
        {"形态转换单", 33052, kBill}, {"调拨移库单", 1431, kBill}, {"盘盈入库单", 33098, kBill},
        {"盘亏出库单", 33100, kBill}, {"金额调整单", 33105, kBill}, {"销售订单", 33036, kBill},
        {"销售出库单", 1427, kBill}, {"委外出库单", 33159, kBill}, {"委外回收单", 33160, kBill},
        {"付款单", 32916, kBillSkFk}, {"收款单", 33025, kBillSkFk},
        {"应付款单", 33156, kBillSkFk}, {"应收款单", 33154, kBillSkFk},
        {"采购发票", 32860, kBuyInvoice}, {"委外发票", 33161, kBuyInvoice}, {"销售发票", 1428, kSaleInvoice},
    };
    QList<CFormCommands::BillType> out;
    for (const auto &r : rows)
        out.append({QString::fromUtf8(r.name), r.command, QString::fromLatin1(r.view)});
    return out;
}
} // namespace

const QList<CFormCommands::Spec> &CFormCommands::all()
{
    static const QList<Spec> specs = makeSpecs();
    return specs;
}

const CFormCommands::Spec *CFormCommands::find(int id)
{
    for (const Spec &s : all()) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

const CFormCommands::Spec *CFormCommands::resolve(int id)
{
    const Spec *s = find(id);
    // the chains are one step long; the bound keeps a bad table from looping
    for (int step = 0; s && s->kind == Kind::Runs && step < 8; ++step)
        s = find(s->runs);
    return s && s->kind != Kind::Runs ? s : nullptr;
}

const QList<CFormCommands::BillType> &CFormCommands::billTypes()
{
    static const QList<BillType> types = makeBillTypes();
    return types;
}

const CFormCommands::BillType *CFormCommands::billType(const QString &typeName)
{
    for (const BillType &t : billTypes()) {
        if (t.typeName == typeName)
            return &t;
    }
    return nullptr;
}
