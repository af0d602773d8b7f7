#include "CFormCommands.h"

#include "CCommandTable.h"

namespace {
using Route = CFormCommands::Route;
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

// The document types, each with the command of its form, the view that shows it and the type's
// layout. The type name is the form name, the menu text of the command and the IOBDZD_MC.
struct DocumentType
{
    const char *name;
    int command;
    const char *view;
    int templateId;
};
const DocumentType kDocumentTypes[] = {
    {"采购订单", 33035, kBill, 603},       {"采购入库单", 1135, kBill, 629},      {"完工入库单", 1436, kBill, 624},
    {"领料出库单", 1433, kBill, 625},      {"其他入库单", 1434, kBill, 626},      {"其他出库单", 1435, kBill, 627},
    {"形态转换单", 33052, kBill, 583},     {"调拨移库单", 1431, kBill, 584},      {"盘盈入库单", 33098, kBill, 646},
    {"盘亏出库单", 33100, kBill, 648},     {"金额调整单", 33105, kBill, 658},     {"销售订单", 33036, kBill, 612},
    {"销售出库单", 1427, kBill, 610},      {"委外出库单", 33159, kBill, 717},     {"委外回收单", 33160, kBill, 714},
    {"付款单", 32916, kBillSkFk, 672},     {"收款单", 33025, kBillSkFk, 676},     {"应付款单", 33122, kBillSkFk, 665},
    {"应收款单", 33124, kBillSkFk, 677},   {"采购发票", 32860, kBuyInvoice, 386}, {"委外发票", 33161, kBuyInvoice, 715},
    {"销售发票", 1428, kSaleInvoice, 476},
};

Route document(const DocumentType &type)
{
    Route r;
    r.id = type.command;
    r.kind = Kind::Form;
    r.view = QString::fromLatin1(type.view);
    r.templateId = type.templateId;
    r.formName = QString::fromUtf8(type.name);
    return r;
}

Route list(int id, const QString &formName = {}, const QString &condition = {}, const QString &title = {})
{
    Route r;
    r.id = id;
    r.kind = Kind::Form;
    r.view = QString::fromLatin1(kList);
    r.templateId = kListTemplate;
    r.formName = formName.isEmpty() ? menuText(id) : formName;
    r.condition = condition;
    r.title = title;
    return r;
}

Route view(int id, const char *viewClass, const char *title = "", int templateId = 0)
{
    Route r;
    r.id = id;
    r.kind = Kind::Form;
    r.view = QString::fromLatin1(viewClass);
    r.templateId = templateId;
    r.title = QString::fromUtf8(title);
    return r;
}

Route modal(int id, const char *what)
{
    Route r;
    r.id = id;
    r.kind = Kind::Modal;
    r.view = QString::fromLatin1(what);
    return r;
}

Route runs(int id, int target, int tickBox = 0)
{
    Route r;
    r.id = id;
    r.kind = Kind::Runs;
    r.runs = target;
    r.tickBox = tickBox;
    return r;
}

QList<Route> makeRoutes()
{
    QList<Route> routes;
    for (const DocumentType &type : kDocumentTypes) {
        routes << document(type);
    }
    routes << QList<Route>{
        list(33037),
        list(33004),
        list(32988),
        list(33044),
        list(32971),
        list(32972),
        list(32973),
        list(33087),
        list(33017),
        list(33099),
        list(33101),
        list(33106),
        list(33038, {}, {}, QStringLiteral("销售订单查询")),
        list(32977),
        list(32989),
        list(33166),
        list(33168),
        list(33169),
        list(33002),
        list(33026),
        list(33123),
        list(33125),
        list(33103, QStringLiteral("采购入库单查询"), QStringLiteral(" and KCRKD1_QCBZ=1"),
             QStringLiteral("期初暂估单查询")),
        list(33104, QStringLiteral("销售出库单查询"), QStringLiteral(" and KCCKD1_QCBZ=1"),
             QStringLiteral("在途销售单查询")),

        runs(32919, 1434),
        runs(33138, 32972),
        runs(32922, 1135, CFormCommands::ProvisionalReceiptBox),
        runs(32923, 1427, CFormCommands::SalesInTransitBox),
        runs(33154, 33124),
        runs(33155, 33125),
        runs(33156, 33122),
        runs(33157, 33123),

        view(32966, "CBaseGoods", "物料信息"),
        view(32967, "CBaseCust", "往来户"),
        view(32865, "CBaseEmps", "组织机构"),
        view(32880, "CBaseStock", "仓库信息"),
        view(32969, "CBaseUnits", "计量单位"),
        view(33075, "CBaseMB", "码表"),
        view(33118, "CBaseFZ", "辅助资料"),
        view(32845, "CSysAuthority"),
        view(33120, "CWlhx", "往来核销"),
        view(33121, "CWlhxQx", "", 675),
        view(33162, "CWwhx", "委外核销"),
        view(33165, "CWwhxQx", "", 675),
        view(32983, "CReportChAccountBillAll", "业务单据总览"),
        view(33053, "CReportKcyeyb"),
        view(32946, "CReportSfhz1"),
        view(32947, "CReportSFMX"),
        view(32961, "CReportFCKCB", "分仓库存表"),
        view(33046, "CReportChukuFenxi"),
        view(33010, "CReportBuyBalence"),
        view(33011, "CReportBuyBalenceMX"),
        view(33027, "CReportSaleBalence"),
        view(33028, "CReportSaleBalenceMX"),
        view(33043, "CReportURTDesign", "岚沃报表设计器"),

        modal(32882, "CSysSetSheet"),
        modal(33107, "CBaseInput"),
        modal(32964, "CModPass"),
        modal(32856, "CAboutDlg"),
        modal(32859, "CSysPeriodEnd"),
        modal(32924, "CSysInitEnd"),
        modal(32925, "CSysInitUndo"),
        modal(32915, "CCostingIssue"),
        modal(33167, "CCostingReceipt"),
    };
    return routes;
}

QList<CFormCommands::BillType> makeBillTypes()
{
    QList<CFormCommands::BillType> out;
    for (const DocumentType &type : kDocumentTypes) {
        out.append({QString::fromUtf8(type.name), type.command, QString::fromLatin1(type.view)});
    }
    return out;
}
} // namespace

const QList<CFormCommands::Route> &CFormCommands::all()
{
    static const QList<Route> routes = makeRoutes();
    return routes;
}

const CFormCommands::Route *CFormCommands::find(int id)
{
    for (const Route &s : all()) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

const CFormCommands::Route *CFormCommands::resolve(int id)
{
    const Route *s = find(id);
    // the chains are one step long; the bound keeps a bad table from looping
    for (int step = 0; s && s->kind == Kind::Runs && step < 8; ++step) {
        s = find(s->runs);
    }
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
        if (t.typeName == typeName) {
            return &t;
        }
    }
    return nullptr;
}
