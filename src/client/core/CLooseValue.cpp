#include "CLooseValue.h"

#include <QRegularExpression>
#include <QString>

bool CLooseValue::flagSet(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        return false;
    }
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool();
    }
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("t")) {
        return true;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

int CLooseValue::leadingInt(const QVariant &v)
{
    const QString t = v.toString().trimmed();
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+"));
    const QRegularExpressionMatch m = re.match(t);
    return m.hasMatch() ? m.captured(0).toInt() : 0;
}
