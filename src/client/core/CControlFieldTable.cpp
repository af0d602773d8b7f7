#include "CControlFieldTable.h"

#include <QHash>

namespace {
// Grouped by table; where two controls carry one field, the later entry is the one a form binds.
constexpr CControlFieldTable::Entry kEntries[] = {
    {1592, "CGDD1_PJLX"},    {1593, "CGDD1_YWRQ"},     {1594, "CGDD1_SJDH"},     {1595, "CGDD1_DWBH"},
    {1597, "CGDD1_BMBH"},    {1598, "CGDD1_JSRBH"},    {1599, "CGDD1_LSBH"},     {1600, "CGDD1_SHBZ"},
    {1601, "CGDD1_HZBZ"},    {1603, "CGDD1_ZDR"},      {1604, "CGDD1_SHR"},      {1609, "CGDD1_DJLY"},
    {1676, "CGDD1_JHRQ"},    {1683, "CGDD1_ZY"},       {1520, "CGFP1_PJLX"},     {1521, "CGFP1_YWRQ"},
    {1522, "CGFP1_SJDH"},    {1523, "CGFP1_DWBH"},     {1524, "CGFP1_JSRBH"},    {1525, "CGFP1_LSBH"},
    {1526, "CGFP1_SHBZ"},    {1527, "CGFP1_HZBZ"},     {1528, "CGFP1_ZY"},       {1529, "CGFP1_ZDR"},
    {1530, "CGFP1_SHR"},     {1612, "CGFP1_DJLY"},     {1544, "F_QSRQ"},         {1545, "F_JSRQ"},
    {1548, "F_LBMC"},        {1549, "F_CKMC"},         {1550, "F_GLTJ"},         {1564, "F_DWMC"},
    {1578, "F_QJ"},          {1579, "F_WLBH"},         {1580, "F_GGXH"},         {1581, "F_WLMC"},
    {1655, "F_SJDH"},        {1669, "F_MBMC"},         {1670, "F_PCH"},          {1688, "F_LBJS"},
    {1729, "F_DWBH"},        {1710, "FKD1_YWRQ"},      {1711, "FKD1_DWBH"},      {1712, "FKD1_LSBH"},
    {1713, "FKD1_ZY"},       {1714, "FKD1_ZDR"},       {1715, "FKD1_SHR"},       {1716, "FKD1_PJLX"},
    {1717, "FKD1_SJDH"},     {1718, "FKD1_JSRBH"},     {1719, "FKD1_SHBZ"},      {1720, "FKD1_ZHBH"},
    {1721, "FKD1_JE"},       {1725, "FKD1_BMBH"},      {1613, "KCCKD1_YWRQ"},    {1614, "KCCKD1_SJDH"},
    {1615, "KCCKD1_DJLY"},   {1616, "KCCKD1_CKCBH"},   {1617, "KCCKD1_DWBH"},    {1618, "KCCKD1_LSBH"},
    {1619, "KCCKD1_BMBH"},   {1620, "KCCKD1_JSRBH"},   {1621, "KCCKD1_CXDH"},    {1622, "KCCKD1_HZBZ"},
    {1623, "KCCKD1_SHBZ"},   {1625, "KCCKD1_ZDR"},     {1626, "KCCKD1_SHR"},     {1627, "KCCKD1_PJLX"},
    {1680, "KCCKD1_ZY"},     {1699, "KCCKD1_GJBZ"},    {1701, "KCCKD1_QCBZ"},    {1702, "KCCKD1_FPH"},
    {1779, "KCCKD1_LLYT"},   {1201, "KCRKD1_CXBZ"},    {1470, "KCRKD1_JSRBH"},   {1476, "KCRKD1_LSBH"},
    {1489, "KCRKD1_SHBZ"},   {1490, "KCRKD1_HZBZ"},    {1491, "KCRKD1_PJLX"},    {1492, "KCRKD1_YWRQ"},
    {1493, "KCRKD1_SJDH"},   {1494, "KCRKD1_BMBH"},    {1495, "KCRKD1_DWBH"},    {1496, "KCRKD1_RKCBH"},
    {1513, "KCRKD1_ZDR"},    {1514, "KCRKD1_SHR"},     {1607, "KCRKD1_DJLY"},    {1679, "KCRKD1_ZY"},
    {1695, "KCRKD1_GJBZ"},   {1697, "KCRKD1_FPH"},     {1700, "KCRKD1_QCBZ"},    {1551, "KCYKD1_PJLX"},
    {1552, "KCYKD1_YWRQ"},   {1553, "KCYKD1_SJDH"},    {1554, "KCYKD1_CKCBH"},   {1555, "KCYKD1_RKCBH"},
    {1556, "KCYKD1_JSRBH"},  {1557, "KCYKD1_BMBH"},    {1558, "KCYKD1_SHBZ"},    {1559, "KCYKD1_HZBZ"},
    {1560, "KCYKD1_LSBH"},   {1561, "KCYKD1_ZY"},      {1562, "KCYKD1_ZDR"},     {1563, "KCYKD1_SHR"},
    {1677, "KCYKD1_DJLY"},   {1681, "KCYKD1_ZY"},      {1531, "KCYXD1_CKCBH"},   {1532, "KCYXD1_RKCBH"},
    {1533, "KCYXD1_JSRBH"},  {1534, "KCYXD1_BMBH"},    {1535, "KCYXD1_SHBZ"},    {1536, "KCYXD1_HZBZ"},
    {1537, "KCYXD1_LSBH"},   {1538, "KCYXD1_ZY"},      {1539, "KCYXD1_ZDR"},     {1540, "KCYXD1_SHR"},
    {1541, "KCYXD1_YWRQ"},   {1542, "KCYXD1_SJDH"},    {1543, "KCYXD1_PJLX"},    {1678, "KCYXD1_DJLY"},
    {1682, "KCYXD1_ZY"},     {1161, "LSWLZD_WLBH"},    {1301, "LSWLZD_GGXH"},    {1305, "LSWLZD_CD"},
    {1308, "LSWLZD_KCSX"},   {1309, "LSWLZD_KCXX"},    {1313, "LSWLZD_WLMC"},    {1315, "LSWLZD_TXM"},
    {1386, "LSWLZD_DWBHF"},  {1397, "LSWLZD_PCGL"},    {1402, "LSWLZD_HSFSBH"},  {1479, "LSWLZD_DWBH"},
    {1480, "LSWLZD_ZJM"},    {1481, "LSWLZD_BZ"},      {1483, "LSWLZD_LBBH"},    {1658, "LSWLZD_ZHXS"},
    {1661, "LSWLZD_FQBZ"},   {1665, "LSWLZD_MBLB"},    {1684, "LSWLZD_ID"},      {1016, "LSZTXX_QSND"},
    {1018, "LSZTXX_QSQJ"},   {1019, "LSZTXX_XSCKDCF"}, {1271, "LSZTXX_GSMC"},    {1272, "LSZTXX_GSDZ"},
    {1273, "LSZTXX_LXFS"},   {1404, "LSZTXX_SLJD"},    {1406, "LSZTXX_MRSL"},    {1408, "LSZTXX_DJJD"},
    {1409, "LSZTXX_MRHS"},   {1410, "LSZTXX_FSJD"},    {1411, "LSZTXX_CSHZT"},   {1442, "LSZTXX_YXFKC"},
    {1443, "LSZTXX_XGTRDJ"}, {1456, "LSZTXX_DQND"},    {1457, "LSZTXX_DQQJ"},    {1518, "LSZTXX_DZ"},
    {1519, "LSZTXX_DH"},     {1782, "LSZTXX_XSCKDGK"}, {1785, "LSZTXX_CGRKDGK"}, {1742, "SKD1_PJLX"},
    {1743, "SKD1_YWRQ"},     {1744, "SKD1_LSBH"},      {1745, "SKD1_SJDH"},      {1746, "SKD1_DWBH"},
    {1747, "SKD1_BMBH"},     {1748, "SKD1_JSRBH"},     {1749, "SKD1_SHBZ"},      {1750, "SKD1_ZY"},
    {1751, "SKD1_ZDR"},      {1752, "SKD1_SHR"},       {1640, "XSDD1_PJLX"},     {1641, "XSDD1_YWRQ"},
    {1642, "XSDD1_SJDH"},    {1643, "XSDD1_DJLY"},     {1644, "XSDD1_BMBH"},     {1645, "XSDD1_DWBH"},
    {1646, "XSDD1_JSRBH"},   {1647, "XSDD1_LSBH"},     {1648, "XSDD1_SHBZ"},     {1649, "XSDD1_HZBZ"},
    {1650, "XSDD1_ZY"},      {1651, "XSDD1_ZDR"},      {1652, "XSDD1_SHR"},      {1690, "XSDD1_JHRQ"},
    {1628, "XSFP1_YWRQ"},    {1629, "XSFP1_SJDH"},     {1630, "XSFP1_DWBH"},     {1631, "XSFP1_DJLY"},
    {1632, "XSFP1_JSRBH"},   {1633, "XSFP1_SHBZ"},     {1634, "XSFP1_HZBZ"},     {1635, "XSFP1_LSBH"},
    {1637, "XSFP1_SHR"},     {1638, "XSFP1_ZDR"},      {1639, "XSFP1_PJLX"},     {1653, "XSFP1_FPH"},
    {1686, "XSFP1_ZY"},      {1731, "YFKD1_PJLX"},     {1732, "YFKD1_YWRQ"},     {1733, "YFKD1_SJDH"},
    {1734, "YFKD1_DWBH"},    {1735, "YFKD1_JE"},       {1736, "YFKD1_ZY"},       {1737, "YFKD1_ZDR"},
    {1738, "YFKD1_SHR"},     {1739, "YFKD1_LSBH"},     {1740, "YFKD1_SHBZ"},     {33120, "YFKD1_JSRBH"},
    {1753, "YSKD1_PJLX"},    {1754, "YSKD1_LSBH"},     {1755, "YSKD1_SHBZ"},     {1756, "YSKD1_YWRQ"},
    {1757, "YSKD1_SJDH"},    {1758, "YSKD1_DWBH"},     {1759, "YSKD1_JSRBH"},    {1760, "YSKD1_JE"},
    {1761, "YSKD1_ZY"},      {1762, "YSKD1_ZDR"},      {1763, "YSKD1_SHR"},      {1111, "ZWDWZD_DWMC"},
    {1278, "ZWDWZD_DWBH"},   {1329, "ZWDWZD_XYED"},    {1497, "ZWDWZD_DWQC"},    {1498, "ZWDWZD_KHH"},
    {1499, "ZWDWZD_HZ"},     {1500, "ZWDWZD_BZ"},      {1501, "ZWDWZD_LXR"},     {1502, "ZWDWZD_DH"},
    {1503, "ZWDWZD_CZ"},     {1504, "ZWDWZD_YB"},      {1505, "ZWDWZD_EMAIL"},   {1506, "ZWDWZD_DZ"},
    {1507, "ZWDWZD_LBBH"},   {1685, "ZWDWZD_ID"},      {1794, "ZWDWZD_XZBH"},    {33121, "ZWDWZD_ZH"},
};

struct Index
{
    QHash<int, const char *> byId;
    QHash<QString, int> byField; // upper-case field name -> control id

    Index()
    {
        byId.reserve(std::size(kEntries));
        for (const CControlFieldTable::Entry &e : kEntries) {
            byId.insert(e.controlId, e.fieldName);
            byField.insert(QString::fromLatin1(e.fieldName).toUpper(), e.controlId);
        }
    }
};

const Index &index()
{
    static const Index s_index;
    return s_index;
}
} // namespace

std::span<const CControlFieldTable::Entry> CControlFieldTable::entries()
{
    return kEntries;
}

QString CControlFieldTable::fieldName(int controlId)
{
    const char *name = index().byId.value(controlId, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

int CControlFieldTable::controlId(const QString &fieldName)
{
    return index().byField.value(fieldName.trimmed().toUpper(), 0);
}

QList<CControlFieldTable::Entry> CControlFieldTable::entriesOfTable(const QString &table)
{
    const QString prefix = table.trimmed().toUpper() + QLatin1Char('_');
    QList<Entry> out;
    for (const Entry &e : kEntries) {
        if (QString::fromLatin1(e.fieldName).toUpper().startsWith(prefix)) {
            out << e;
        }
    }
    return out;
}
