#include "CCommandTable.h"

#include <QRegularExpression>

namespace {
using Node = CCommandTable::Node;
using Kind = CCommandTable::Node::Kind;

Node item(int id, const char *text)
{
    Node n;
    n.kind = Kind::Item;
    n.id = id;
    n.text = QString::fromUtf8(text);
    return n;
}

Node sep()
{
    Node n;
    n.kind = Kind::Separator;
    return n;
}

Node popup(const char *text, QList<Node> children)
{
    Node n;
    n.kind = Kind::Popup;
    n.text = QString::fromUtf8(text);
    n.children = std::move(children);
    return n;
}

// The texts are the function names of the rights rows: blanks and accelerator notes included.
QList<Node> mainMenu()
{
    return {
        popup("系统(&S)",
              {item(121, "日常业务工作区"), item(122, "基础信息工作区"), item(33131, "用户报表工作区"), sep(),
               item(32855, "重新登录"), item(32964, "修改密码         "), sep(),
               item(1089, "退出               Ctrl+X ")}),
        popup("系统设置(&X)", {item(32882, "账套选项"), sep(), item(32845, "用户及权限管理            (&P)")}),
        popup("基础资料维护(&U) ",
              {item(32966, "物料 "), item(32967, "往来户 "), item(32865, "组织机构"), item(32880, "仓库"),
               item(32969, "计量单位"), item(33075, "码表"), item(33118, "辅助资料")}),
        popup("初始化(&C)",
              {item(33107, "基础资料导入"), sep(), item(32919, "期初其他入库单"), item(33138, "期初其他入库单查询"),
               sep(), item(32922, "期初暂估单"), item(33103, "期初暂估单查询"), sep(), item(32923, "在途销售单"),
               item(33104, "在途销售单查询"), sep(), item(33154, "期初应收款单"), item(33155, "期初应收款单查询"),
               sep(), item(33156, "期初应付款单"), item(33157, "期初应付款单查询"), sep(), item(32924, "结束初始化"),
               item(32925, "反初始化")}),
        popup("日常业务(&R)",
              {item(32983, "业务单据总览"),
               popup("采购管理",
                     {item(33035, "采购订单"), item(33037, "采购订单查询"), sep(), item(1135, "采购入库单"),
                      item(33004, "采购入库单查询"), sep(), item(32860, "采购发票"), item(32988, "采购发票查询")}),
               popup("仓库管理", {item(1436, "完工入库单"),  item(33044, "完工入库单查询"), sep(),
                                  item(1433, "领料出库单"),  item(32971, "领料出库单查询"), sep(),
                                  item(1434, "其他入库单"),  item(32972, "其他入库单查询"), sep(),
                                  item(1435, "其他出库单"),  item(32973, "其他出库单查询"), sep(),
                                  item(33052, "形态转换单"), item(33087, "形态转换单查询"), sep(),
                                  item(1431, "调拨移库单"),  item(33017, "调拨移库单查询"), sep(),
                                  item(33098, "盘盈入库单"), item(33099, "盘盈入库单查询"), sep(),
                                  item(33100, "盘亏出库单"), item(33101, "盘亏出库单查询"), sep(),
                                  item(33105, "金额调整单"), item(33106, "金额调整单查询")}),
               popup("销售管理",
                     {item(33036, "销售订单"), item(33038, "销售订单查询"), sep(), item(1427, "销售出库单"),
                      item(32977, "销售出库单查询"), sep(), item(1428, "销售发票"), item(32989, "销售发票查询")}),
               popup("委外加工管理",
                     {item(33159, "委外出库单"), item(33166, "委外出库单查询"), sep(), item(33160, "委外回收单"),
                      item(33168, "委外回收单查询"), sep(), item(33161, "委外发票"), item(33169, "委外发票查询"), sep(),
                      item(33162, "委外核销"), item(33165, "委外核销取消")}),
               popup("往来管理",
                     {item(32916, "付款单"), item(33002, "付款单查询"), sep(), item(33025, "收款单"),
                      item(33026, "收款单查询"), sep(), item(33122, "应付款单"), item(33123, "应付款单查询"), sep(),
                      item(33124, "应收款单"), item(33125, "应收款单查询"), sep(), item(33120, "往来核销"),
                      item(33121, "往来核销取消")}),
               popup("存货核算", {item(32915, "出库核算"), item(33167, "入库核算")}), item(32859, "期末结转")}),
        popup("报表中心(&B)",
              {popup("仓库报表",
                     {item(33053, "库存余额月报"), item(32946, "物料收发存汇总表"), item(32947, "库存明细账"),
                      item(32961, "物料分仓库存表"), item(33046, "物料发出汇总表")}),
               popup("采购报表", {item(33010, "供应商往来余额汇总表"), item(33011, "供应商往来余额明细账")}),
               popup("销售报表", {item(33027, "客户往来余额汇总表"), item(33028, "客户往来余额明细账")}),
               item(33043, "报表设计器")}),
        popup("窗口(&W)", {item(57650, "重叠(&C)"), item(57651, "平铺(&T)"), item(57649, "排列图标(&A)")}),
        popup("帮助(&H)", {item(33045, "使用帮助"), item(32856, "关于")}),
    };
}

QString cutAt(const QString &text, QChar c)
{
    const qsizetype i = text.indexOf(c);
    return i < 0 ? text : text.left(i);
}

const Node *findItem(const QList<Node> &nodes, int id)
{
    for (const Node &n : nodes) {
        if (n.kind == Kind::Popup) {
            if (const Node *hit = findItem(n.children, id)) {
                return hit;
            }
        } else if (n.kind == Kind::Item && n.id == id) {
            return &n;
        }
    }
    return nullptr;
}
} // namespace

const CCommandTable &CCommandTable::instance()
{
    static const CCommandTable table(mainMenu());
    return table;
}

CCommandTable::CCommandTable(QList<Node> menu)
    : m_menu(std::move(menu))
{
    BuildCommandMap(m_menu);
}

void CCommandTable::BuildCommandMap(const QList<Node> &nodes)
{
    for (const Node &n : nodes) {
        if (n.kind == Kind::Popup) {
            BuildCommandMap(n.children);
            continue;
        }
        if (n.kind != Kind::Item || n.text.isEmpty()) {
            continue;
        }
        ++m_itemCount;
        // the id table has a fixed size: items beyond it stay reachable from the menu, not by name
        if (m_nCommandIds.size() >= MaxCommands) {
            continue;
        }
        m_nCommandIds << n.id;
        const QString key = mapKeyOf(n.text);
        m_mapCommandText.insert(key, n.id); // a later item with the same key replaces the earlier
    }
}

int CCommandTable::itemCount() const
{
    return m_itemCount;
}

QString CCommandTable::rawText(int id) const
{
    const Node *n = findItem(m_menu, id);
    return n ? n->text : QString();
}

bool CCommandTable::hasItem(int id) const
{
    return findItem(m_menu, id) != nullptr;
}

int CCommandTable::commandForName(const QString &name) const
{
    return m_mapCommandText.value(name.trimmed(), 0);
}

QString CCommandTable::rightsKeyOf(const QString &rawText)
{
    return cutAt(rawText, QLatin1Char(' '));
}

QString CCommandTable::mapKeyOf(const QString &rawText)
{
    return cutAt(cutAt(rawText.trimmed(), QLatin1Char('(')), QLatin1Char(' '));
}

QString CCommandTable::displayText(const QString &rawText)
{
    const QString t = rawText.trimmed();
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    const QRegularExpressionMatch m = gap.match(t);
    if (!m.hasMatch()) {
        return t;
    }
    const QString head = t.left(m.capturedStart());
    const QString tail = t.mid(m.capturedEnd());
    // "(&P)" belongs to the name; anything else after the padding is an accelerator note
    return tail.startsWith(QLatin1Char('(')) ? head + tail : head + QLatin1Char('\t') + tail;
}

CCommandTable::BookState CCommandTable::bookState(int id)
{
    switch (id) {
    case 33107:
    case 32919:
    case 33138:
    case 32922:
    case 33103:
    case 32923:
    case 33104:
    case 33154:
    case 33155:
    case 33156:
    case 33157:
    case 32924:
        return BookState::BeforeOpened;
    case 32925:
        return BookState::AfterOpened;
    default:
        return BookState::Any;
    }
}
