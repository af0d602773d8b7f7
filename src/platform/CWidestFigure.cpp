#include "CWidestFigure.h"

QList<int> CWidestFigure::ids() const
{
    QList<int> ids;
    for (const Best *best : {&m_positive, &m_negative, &m_longest}) {
        if (best->id >= 0 && !ids.contains(best->id)) {
            ids << best->id;
        }
    }
    return ids;
}
