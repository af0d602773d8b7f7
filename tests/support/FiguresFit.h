#pragma once

#include "CGridModel.h"
#include "CVSFlexGrid.h"

#include <QFontMetrics>
#include <QString>
#include <QStyle>

// The first figure a grid shows cut: a shown cell of a number column (a format or a number type),
// the totals row's included, wider in the grid's font than its column leaves for text once the
// item's margins are off (QCommonStyle's, at both sides, and the grid line). Empty when every figure
// shows whole. Every cell is read: for the tests' grids only.
inline QString cutFigure(CVSFlexGrid *grid)
{
    grid->ensurePolished();
    CGridModel *g = grid->gridModel();
    QFont bold = grid->font();
    bold.setBold(true);
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    for (int c = g->fixedCols(); c < g->cols(); ++c) {
        if (g->colHidden(c) || !g->isFigureCol(c)) {
            continue;
        }
        const int room = CGridModel::twipsToPixels(g->colWidth(c), grid->logicalDpiX()) - margins;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            const QString shown = g->data(g->index(r, c), Qt::DisplayRole).toString();
            const QFontMetrics fm(g->cellBold(r, c) ? bold : grid->font());
            if (fm.horizontalAdvance(shown) > room) {
                return QStringLiteral("row %1, column %2 (%3): \"%4\" needs %5 px, has %6")
                    .arg(r)
                    .arg(c)
                    .arg(g->text(g->captionRow(), c), shown)
                    .arg(fm.horizontalAdvance(shown))
                    .arg(room);
            }
        }
    }
    return QString();
}
