// Printing a 1,000-line purchase receipt of a real book the way 直接打印 does: the document's rows read from the
// book, the book's own A4 template, every page rendered to PDF (QV_PRINT_TO_PDF stands in for the printer).
// The median of several runs against the target of 2 s.
#include "BenchStats.h"
#include "CDatabase.h"
#include "CPrintService.h"
#include "CPrintView.h"
#include "CQVSoftApp.h"
#include "CTestBook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (!CTestBook::haveServer()) {
        std::fprintf(stderr, "bench_printbook: set PGTEST_HOST/PORT/USER/PASSWORD (the test cluster)\n");
        return 1;
    }
    const int lines = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    constexpr int kRuns = 5;
    const QString form = QStringLiteral("采购入库单");

    CTestBook book;
    book.create(QStringLiteral("bench_print"));
    book.db().executeScript(QStringLiteral(R"(
insert into lswlzd (lswlzd_wlbh, lswlzd_wlmc, lswlzd_ggxh, lswlzd_zhxs)
select 'WL' || lpad(i::text, 7, '0'), '六角螺栓' || (i %% 97) || '号', 'M8x' || (20 + i %% 40), 1
from generate_series(1, %1) i;
insert into zwdwzd (zwdwzd_dwbh, zwdwzd_dwmc) values ('S01', '华南五金制品有限公司');
insert into lsckzd (lsckzd_bh, lsckzd_mc) values ('01', '原料仓');
insert into kcrkd1 (kcrkd1_lsbh, kcrkd1_sjdh, kcrkd1_pjlx, kcrkd1_ywrq, kcrkd1_dwbh, kcrkd1_rkcbh, kcrkd1_zy,
                    kcrkd1_shbz, kcrkd1_hzbz)
values (1, 'CR0000001', 'A2', '20261212', 'S01', '01', '月度备货', 0, 0);
insert into kcrkd2 (kcrkd2_lsbh, kcrkd2_flh, kcrkd2_wlbh, kcrkd2_sssl, kcrkd2_fsssl, kcrkd2_dj, kcrkd2_slv,
                    kcrkd2_je, kcrkd2_bz)
select 1, i, 'WL' || lpad(i::text, 7, '0'), i %% 300 + 0.5, i %% 300 + 0.5, 1.25, 13, (i %% 300 + 0.5) * 1.25,
       case when i %% 7 = 0 then '加急，分两批到货' else '' end
from generate_series(1, %1) i;
)")
                                .replace(QStringLiteral("%%"), QStringLiteral("%"))
                                .replace(QStringLiteral("%1"), QString::number(lines)));

    CQVSoftApp qv;
    qv.m_pConnection = std::make_unique<CDatabase>(book.params());
    qv.m_nAuxQtyDecimals = 2;
    qv.m_nQtyDecimals = 3;
    qv.m_nPriceDecimals = 4;
    const CResultOf<CSqlStatement> statement = CPrintService(*qv.m_pConnection).documentStatement(form, 1);
    if (!statement.ok) {
        std::fprintf(stderr, "bench_printbook: %s\n", qPrintable(statement.message));
        return 1;
    }

    QTemporaryDir dir;
    BenchStats times;
    qint64 bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString path = dir.filePath(QStringLiteral("print%1.pdf").arg(run));
        qputenv("QV_PRINT_TO_PDF", path.toUtf8());
        QElapsedTimer t;
        t.start();
        CPrintView view;
        view.m_dataStatement = statement.value;
        view.m_strReportName = form;
        view.m_bPrintNow = true;
        view.m_strLineKey = QStringLiteral("fid");
        view.run();
        times.ms << t.nsecsElapsed() / 1e6;
        if (!view.usesStoredTemplate() || !QFileInfo::exists(path)) {
            std::fprintf(stderr, "bench_printbook: the book's template did not print\n");
            return 1;
        }
        bytes = QFileInfo(path).size();
    }
    std::printf("%d-line %s of a real book, its A4 template, %lld bytes of PDF\n", lines, qPrintable(form),
                static_cast<long long>(bytes));
    times.print("read, lay out and print to PDF", 2000);
    return BenchVerdict::exitCode();
}
