// The material sheet opening on a material of a big book (1,000,000 stock lines, 50,000
// materials, 20,000 partners): building the sheet and its page, binding the controls, loading the
// material and decoding its picture, over a list grid of the 5,000 materials of one category.

#include "BenchMasterData.h"
#include "BenchStats.h"
#include "CBaseGoodModSheet.h"
#include "CBenchStockBook.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CGoodsService.h"
#include "CGridFill.h"
#include "CGridForm.h"
#include "CGridModel.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        std::printf("bench_mdsheet: the material sheet on a book of %d stock lines\n", CBenchStockBook::kLines);
        CBenchStockBook book;
        book.create(QStringLiteral("bench_mdsheet"));
        CDatabase &db = book.db();
        BenchMasterData::fill(db);

        // a photograph-sized picture, as users store them
        QImage image(1024, 768, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::darkCyan);
        for (int i = 0; i < 200; ++i) {
            painter.drawEllipse(i * 5 % 1024, i * 7 % 768, 60, 40);
        }
        painter.end();
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        image.save(&jpeg, "JPG", 90);
        const qint64 id =
            db.scalar(QStringLiteral("select lswlzd_id from lswlzd where lswlzd_wlbh = 'B000001'")).toLongLong();
        db.execute(QStringLiteral("update lswlzd set lswlzd_tp = ? where lswlzd_id = ?"), {jpeg.data(), id});

        CGridForm grid;
        CGoodsService goods(db);
        CGridFill fill(db);
        const CSqlStatement list = goods.listStatement(QStringLiteral("1001"));
        fill.FillGridHeader(goods.headerStatement(), grid.gridModel(), 1, false, true, 0);
        fill.FillGrid(list.sql, grid.gridModel(), 1, CGridFill::Replace, false, false, list.values);
        grid.gridModel()->setRow(1);
        std::printf("  %d rows in the list, a picture of %lld bytes\n", grid.gridModel()->rows() - 1,
                    qint64(jpeg.data().size()));

        const double targetMs = 150;
        BenchStats stats;
        bool loaded = true;
        for (int run = 0; run < 11; ++run) {
            QElapsedTimer t;
            t.start();
            CBaseGoodModSheet sheet(&grid);
            sheet.setDatabase(&db);
            sheet.m_strMode = QStringLiteral("2");
            sheet.m_strCategoryName = QStringLiteral("小类10-1");
            sheet.m_strId = QString::number(id);
            loaded &= sheet.OnInitDialog() && sheet.m_strMode == QLatin1String("2");
            stats.ms << t.nsecsElapsed() / 1e6;
        }
        std::printf("  first opening %.1f ms (the dictionary read once)\n", stats.ms.first());
        stats.printMedian("sheet opening", targetMs);
        if (!loaded) {
            std::fprintf(stderr, "bench_mdsheet: the material did not load\n");
            return 1;
        }
    } catch (const CDbError &e) {
        std::fprintf(stderr, "bench_mdsheet: %s\n", qPrintable(e.userText()));
        return 1;
    }
    return BenchVerdict::exitCode();
}
