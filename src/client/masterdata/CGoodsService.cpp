#include "CGoodsService.h"

#include "CDatabase.h"
#include "CDbTransaction.h"
#include "CRecordset.h"

const char *const CGoodsService::kUsedInStock = "该项目在库存单据中已经使用,不能删除!";
const char *const CGoodsService::kUsedInDocuments = "该项目在业务单据中已经使用,不能删除!";
const char *const CGoodsService::kUsageLocked =
    "该物料已被业务单据使用,计量单位、辅助单位、转换系数、特征项、核算方式和批次管理不能修改!";

namespace {

CMasterItemService::Names goodsNames()
{
    CMasterItemService::Names n;
    n.form = QStringLiteral("物料信息");
    n.table = QStringLiteral("lswlzd");
    n.idColumn = QStringLiteral("lswlzd_id");
    n.codeColumn = QStringLiteral("lswlzd_wlbh");
    n.nameColumn = QStringLiteral("lswlzd_wlmc");
    n.categoryColumn = QStringLiteral("lswlzd_lbbh");
    n.enableColumn = QStringLiteral("lswlzd_yxbz");
    n.categoryTable = QStringLiteral("lswllb");
    n.codeCaption = QStringLiteral("物料编号");
    n.idCaption = QStringLiteral("物料ID");
    n.searchCaptions = {QStringLiteral("物料编号"), QStringLiteral("物料名称"), QStringLiteral("规格型号")};
    n.alreadyEnabled = QStringLiteral("该物料已启用");
    n.alreadyDisabled = QStringLiteral("该物料已禁用");
    return n;
}

} // namespace

CGoodsService::CGoodsService(CDatabase &db, const CStatementBuilder::Decimals &decimals)
    : CMasterItemService(db, goodsNames(), decimals)
{
}

bool CGoodsService::isUsed(const QString &code)
{
    return m_db
        .scalar(QStringLiteral("select exists(select 1 from v_ballwl where ff_wlbh = ?)"), {code},
                QStringLiteral("checking the usage"))
        .toBool();
}

QString CGoodsService::usageRefusal(const QString &code)
{
    if (m_db.scalar(QStringLiteral("select exists(select 1 from v_ball where ff_wlbh = ?)"), {code},
                    QStringLiteral("checking the stock usage"))
            .toBool()) {
        return QString::fromUtf8(kUsedInStock);
    }
    return isUsed(code) ? QString::fromUtf8(kUsedInDocuments) : QString();
}

QStringList CGoodsService::lockedColumns() const
{
    return {QStringLiteral("lswlzd_dwbh"), QStringLiteral("lswlzd_dwbhf"),  QStringLiteral("lswlzd_zhxs"),
            QStringLiteral("lswlzd_mblb"), QStringLiteral("lswlzd_hsfsbh"), QStringLiteral("lswlzd_pcgl")};
}

QString CGoodsService::afterWrite(qint64 id, const QHash<QString, QVariant> &before, const CMasterItemSave &request)
{
    // two empty units are no units: only a real common unit forces the factor
    m_db.execute(QStringLiteral("update lswlzd set lswlzd_zhxs = 1\n"
                                " where lswlzd_id = ? and lswlzd_dwbh = lswlzd_dwbhf and lswlzd_dwbhf <> ''"),
                 {id}, QStringLiteral("setting the conversion factor"));
    if (!before.isEmpty() && isUsed(before.value(m_names.codeColumn).toString())) {
        const QStringList columns = lockedColumns();
        CRecordset rs = m_db.query(
            QStringLiteral("select %1 from lswlzd where lswlzd_id = ?").arg(columns.join(QStringLiteral(", "))), {id},
            QStringLiteral("checking the locked fields"));
        if (rs.next()) {
            for (int i = 0; i < columns.size(); ++i) {
                if (rs.text(i) != before.value(columns.at(i)).toString()) {
                    return QString::fromUtf8(kUsageLocked);
                }
            }
        }
    }
    if (request.picture) {
        writePicture(id, *request.picture);
    }
    return QString();
}

void CGoodsService::writePicture(qint64 id, const QByteArray &picture)
{
    m_db.execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_id = ?"),
                 {picture.isEmpty() ? QVariant() : QVariant(picture), id}, QStringLiteral("storing the picture"));
}

CResultOf<QByteArray> CGoodsService::picture(qint64 id)
{
    return CResultOf<QByteArray>::guarded([&] {
        CRecordset rs = m_db.query(QStringLiteral("select lswlzd_tp from lswlzd where lswlzd_id = ?"), {id},
                                   QStringLiteral("reading the picture"));
        if (!rs.next()) {
            return CResultOf<QByteArray>::refused(QString::fromUtf8(kGone));
        }
        return CResultOf<QByteArray>::done(rs.isNull(0) ? QByteArray() : rs.value(0).toByteArray());
    });
}

CResult CGoodsService::storePicture(qint64 id, const QByteArray &picture)
{
    if (picture.size() > kPictureLimit) {
        return CResult::refused(QString::fromUtf8(kPictureTooBig));
    }
    return CResult::guarded([&] {
        CDbTransaction tx(m_db);
        if (m_db.query(QStringLiteral("select 1 from lswlzd where lswlzd_id = ? for update"), {id},
                       QStringLiteral("locking the item"))
                .size() != 1) {
            return CResult::refused(QString::fromUtf8(kGone));
        }
        writePicture(id, picture);
        tx.commit();
        return CResult::done();
    });
}
