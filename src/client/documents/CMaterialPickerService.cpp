#include "CMaterialPickerService.h"

#include "CDatabase.h"
#include "CRecordset.h"

#include <QSet>

#include <algorithm>

namespace {
// The feature item is listed by its name, as a document line shows it and its save takes it.
const char kStock[] = R"(select %1
  from (select b.ff_ckbh, coalesce(nullif(c.lsckzd_mc, ''), b.ff_ckbh) as ff_ckmc, b.ff_wlbh,
               qv_feature_name(b.ff_mbbh) as ff_mbbh, b.ff_pch,
               b.ff_fsl as ff_kcfsl, b.ff_sl as ff_kcsl, b.ff_fsl as ff_sjfsl, b.ff_sl as ff_sjsl
          from (select ff_ckbh, ff_wlbh, coalesce(ff_mbbh, '') as ff_mbbh, coalesce(ff_pch, '') as ff_pch,
                       sum(ff_fsl * ff_flag) as ff_fsl, sum(ff_sl * ff_flag) as ff_sl
                  from v_ball
                 where ff_wlbh = ? and ff_shbz = 1 and ff_qcbz = 0
                 group by ff_ckbh, ff_wlbh, coalesce(ff_mbbh, ''), coalesce(ff_pch, '')
                having round(sum(ff_fsl * ff_flag), ?) <> 0 or round(sum(ff_sl * ff_flag), ?) <> 0) b
          left join lsckzd c on c.lsckzd_bh = b.ff_ckbh) f
 order by ff_ckbh, ff_mbbh, ff_pch)";
const QString kCode = QStringLiteral("物料编号");

int carryRank(const QString &caption)
{
    if (caption == kCode) {
        return 0;
    }
    if (caption == QLatin1String("辅数")) {
        return 2;
    }
    if (caption == QLatin1String("数量")) {
        return 3;
    }
    if (caption == QLatin1String("税率") || caption.contains(QLatin1String("单价"))) {
        return 4;
    }
    return 1;
}
} // namespace

CMaterialPickerService::CMaterialPickerService(CDatabase &db, const CStatementBuilder::Decimals &decimals)
    : m_db(db)
    , m_decimals(decimals)
    , m_builder(db, decimals)
{
}

QList<CMaterialPickerService::Category> CMaterialPickerService::categories()
{
    QList<Category> out;
    QSet<QString> seen;
    CRecordset rs = m_db.query(QStringLiteral("select lswllb_bh, lswllb_mc from lswllb order by lswllb_bh"));
    while (rs.next()) {
        Category c{rs.text(0).trimmed(), rs.text(1).trimmed(), {}};
        // code order puts every parent before its children
        const QString parent = c.code.left(c.code.size() - 2);
        if (c.code.size() > 2 && seen.contains(parent)) {
            c.parentCode = parent;
        }
        seen.insert(c.code);
        out << c;
    }
    return out;
}

CSqlStatement CMaterialPickerService::categoryMaterials(const QString &categoryCode)
{
    return {QStringLiteral("select * from (select %1 from %2 where starts_with(lswlzd_lbbh, ?) and lswlzd_yxbz = 1) t "
                           "order by \"物料编号\"")
                .arg(m_builder.selectList(ListName, {}, true, false), m_builder.joinSelect(MaterialName)),
            {categoryCode}};
}

CSqlStatement CMaterialPickerService::searchMaterials(const QString &text)
{
    return {QStringLiteral("select * from (select %1 from %2 where strpos(lower(lswlzd_wlbh), lower(?)) > 0 "
                           "or strpos(lower(lswlzd_wlmc), lower(?)) > 0 or strpos(lower(lswlzd_ggxh), lower(?)) > 0) t "
                           "order by \"物料编号\"")
                .arg(m_builder.selectList(ListName, {}, true, false), m_builder.joinSelect(MaterialName)),
            {text, text, text}};
}

CSqlStatement CMaterialPickerService::stockLines(const QString &material)
{
    return {QString::fromUtf8(kStock).arg(m_builder.selectList(StockName, {}, true, false)),
            {material, m_decimals.auxQuantity, m_decimals.quantity}};
}

CMaterialPickerService::Values CMaterialPickerService::materialValues(const QString &material, const QVariant &rate)
{
    CRecordset rs = m_db.query(
        QStringLiteral("select * from (select ?::numeric as \"税率\", %1 from %2) t where t.\"物料编号\" = ?")
            .arg(m_builder.selectList(MaterialName, {}, true, false), m_builder.joinSelect(MaterialName)),
        {rate, material});
    Values out;
    if (rs.next()) {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            out << qMakePair(rs.fieldName(i), rs.isNull(i) ? QVariant() : QVariant(rs.text(i)));
        }
    }
    return out;
}

QString CMaterialPickerService::defaultRate()
{
    CRecordset rs = m_db.query(QStringLiteral("select lsztxx_mrsl from lsztxx order by lsztxx_bh limit 1"));
    return rs.next() ? rs.text(0).trimmed() : QString();
}

bool CMaterialPickerService::isCarried(const QString &caption)
{
    static const QSet<QString> keys{QStringLiteral("fid"), QStringLiteral("流水号"), QStringLiteral("分录号")};
    return !keys.contains(caption) && !caption.contains(QLatin1String("金额"));
}

void CMaterialPickerService::sortForCarrying(Values &values)
{
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return carryRank(a.first) < carryRank(b.first); });
}

QStringList CMaterialPickerService::lineOwnCaptions()
{
    return {QStringLiteral("特征项"), QStringLiteral("批号"), QStringLiteral("辅数"), QStringLiteral("单位"),
            QStringLiteral("辅助单位")};
}

CMaterialPickerService::Values CMaterialPickerService::typedMaterialValues(const QString &material)
{
    if (material.trimmed().isEmpty()) {
        return {};
    }
    // without a default rate the line's rate is cleared: the one it had went with the old material
    const QString rate = defaultRate();
    return carriedValues(materialValues(material.trimmed(), rate.isEmpty() ? QVariant() : QVariant(rate)));
}

QHash<QString, CMaterialPickerService::Values> CMaterialPickerService::typedMaterialValues(const QStringList &materials)
{
    QStringList codes;
    for (const QString &m : materials) {
        if (!m.trimmed().isEmpty() && !codes.contains(m.trimmed())) {
            codes << m.trimmed();
        }
    }
    QHash<QString, Values> out;
    if (codes.isEmpty()) {
        return out;
    }
    const QString rate = defaultRate();
    CRecordset rs = m_db.query(
        QStringLiteral("select * from (select ?::numeric as \"税率\", %1 from %2) t where t.\"物料编号\" = any(?::text[])")
            .arg(m_builder.selectList(MaterialName, {}, true, false), m_builder.joinSelect(MaterialName)),
        {rate.isEmpty() ? QVariant() : QVariant(rate), CDatabase::textArray(codes)});
    const int codeField = rs.indexOf(kCode);
    while (rs.next()) {
        Values values;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            values << qMakePair(rs.fieldName(i), rs.isNull(i) ? QVariant() : QVariant(rs.text(i)));
        }
        out.insert(rs.text(codeField).trimmed(), carriedValues(values));
    }
    return out;
}

CMaterialPickerService::Values CMaterialPickerService::carriedValues(Values values)
{
    if (values.isEmpty()) {
        return {};
    }
    values.removeIf([](const auto &v) { return v.first == kCode || !isCarried(v.first); });
    // a value this material lacks empties the cell: nothing of a material typed over may stay
    for (auto &v : values) {
        if (v.second.isNull()) {
            v.second = QString();
        }
    }
    for (const QString &caption : lineOwnCaptions()) {
        if (std::none_of(values.cbegin(), values.cend(), [&](const auto &v) { return v.first == caption; })) {
            values << qMakePair(caption, QVariant(QString()));
        }
    }
    sortForCarrying(values);
    return values;
}
