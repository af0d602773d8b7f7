#include "CMdDoc.h"

CMdDoc::CMdDoc(QObject *parent)
    : QObject(parent)
    , m_title(QStringLiteral("系统"))
{
}
