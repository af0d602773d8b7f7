// Rendering a 1,000-line document (12 columns, header boxes, totals, page footers) to PDF:
// the median of several runs against the target of 2 s.
#include "BenchStats.h"
#include "CReportDocument.h"
#include "CReportRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

static CReportDocument document(const QStringList &columns)
{
    CReportDocument d;
    d.name = QStringLiteral("采购入库单");
    CReportDocument::Band &title = d.bands[CReportDocument::Title];
    title.present = true;
    title.height = 1;
    CReportDocument::Control heading;
    heading.text = QStringLiteral("采购入库单");
    heading.stretch = true;
    heading.height = 0.8;
    heading.hasFont = true;
    heading.font = {QStringLiteral("宋体"), 16, true};
    title.controls.append(heading);

    CReportDocument::Band &header = d.bands[CReportDocument::Header];
    header.present = true;
    header.height = 1.4;
    const QStringList boxes{QStringLiteral("单据号"), QStringLiteral("日期"), QStringLiteral("供应商"),
                            QStringLiteral("仓库"), QStringLiteral("部门"), QStringLiteral("经办人")};
    for (int i = 0; i < boxes.size(); ++i) {
        CReportDocument::Control label;
        label.text = boxes.at(i) + QLatin1Char(':');
        label.left = (i % 3) * 6;
        label.top = (i / 3) * 0.7;
        label.width = 1.6;
        label.height = 0.6;
        CReportDocument::Control value = label;
        value.kind = CReportDocument::ControlKind::Field;
        value.text.clear();
        value.field = boxes.at(i);
        value.left += 1.6;
        value.width = 4.2;
        header.controls << label << value;
    }

    d.grid.present = true;
    CReportDocument::Band &totals = d.bands[CReportDocument::Totals];
    totals.present = true;
    totals.height = 0.6;
    CReportDocument::Control caption;
    caption.text = QStringLiteral("合计");
    caption.width = 2;
    caption.height = 0.6;
    totals.controls.append(caption);
    for (const QString &name : columns) {
        CReportDocument::Column c;
        c.name = c.title = c.field = name;
        const bool number = name.contains(QStringLiteral("数量")) || name.contains(QStringLiteral("额")) ||
                            name.contains(QStringLiteral("价"));
        c.align = number ? CReportDocument::Align::Right : CReportDocument::Align::Left;
        c.format = name.contains(QStringLiteral("数量")) ? QStringLiteral("NZ")
                   : name.contains(QStringLiteral("价"))  ? QStringLiteral("ND")
                   : number                               ? QStringLiteral("NJ")
                                                          : QStringLiteral("text");
        d.grid.columns.append(c);
        if (number && !name.contains(QStringLiteral("价"))) {
            CReportDocument::Control total;
            total.kind = CReportDocument::ControlKind::Total;
            total.field = total.alignTo = name;
            total.height = 0.6;
            totals.controls.append(total);
        }
    }
    CReportDocument::Band &footer = d.bands[CReportDocument::PageFooter];
    footer.present = true;
    footer.height = 0.6;
    CReportDocument::Control pages;
    pages.text = QStringLiteral("制单:[#制单人#]    第[#页码#]页 共[#页数#]页");
    pages.width = 18;
    pages.height = 0.5;
    pages.align = CReportDocument::Align::Right;
    footer.controls.append(pages);
    return d;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    constexpr int kRuns = 5;

    const QStringList lineColumns{QStringLiteral("物料编码"), QStringLiteral("物料名称"), QStringLiteral("规格型号"),
                                  QStringLiteral("单位"),     QStringLiteral("批号"),     QStringLiteral("数量"),
                                  QStringLiteral("辅助数量"), QStringLiteral("单价"),     QStringLiteral("金额"),
                                  QStringLiteral("税额"),     QStringLiteral("价税合计"), QStringLiteral("备注")};
    const CReportDocument doc = document(lineColumns);
    CReportData data;
    data.columns = QStringList{QStringLiteral("单据号"), QStringLiteral("日期"),   QStringLiteral("供应商"),
                               QStringLiteral("仓库"),   QStringLiteral("部门"),   QStringLiteral("经办人"),
                               QStringLiteral("制单人")} +
                   lineColumns;
    data.quantityDecimals = 3;
    data.priceDecimals = 4;
    for (int i = 1; i <= lines; ++i) {
        data.rows.append({QStringLiteral("CGRK-20261212-0001"), QStringLiteral("20261212"),
                          QStringLiteral("华南五金制品有限公司"), QStringLiteral("原料仓"), QStringLiteral("采购部"),
                          QStringLiteral("李四"), QStringLiteral("张三"), QStringLiteral("WL%1").arg(i, 7, 10, QLatin1Char('0')),
                          QStringLiteral("六角螺栓%1号").arg(i % 97), QStringLiteral("M8x%1").arg(20 + i % 40),
                          QStringLiteral("个"), QStringLiteral("B2026%1").arg(i % 13), QStringLiteral("%1.500").arg(i % 300),
                          QStringLiteral("%1.25").arg(i % 30), QStringLiteral("0.3567"),
                          QStringLiteral("%1.10").arg(i % 500), QStringLiteral("%1.43").arg(i % 65),
                          QStringLiteral("%1.53").arg(i % 565), i % 7 == 0 ? QStringLiteral("加急，分两批到货") : QString()});
    }
    data.parameters = {};

    QTemporaryDir dir;
    BenchStats times;
    int pages = 0;
    qint64 bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString path = dir.filePath(QStringLiteral("print%1.pdf").arg(run));
        QElapsedTimer t;
        t.start();
        CReportRenderer renderer(doc, data);
        if (!renderer.renderPdf(path)) {
            std::printf("render failed: %s\n", qPrintable(renderer.errorText()));
            return 1;
        }
        times.ms << t.nsecsElapsed() / 1e6;
        pages = renderer.pageCount();
        bytes = QFileInfo(path).size();
    }
    std::printf("%d lines x %d columns, %d pages, %lld bytes of PDF\n", lines, int(lineColumns.size()), pages,
                static_cast<long long>(bytes));
    times.print("render to PDF", 2000);
    return BenchVerdict::exitCode();
}
