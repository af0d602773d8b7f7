#include "CControlValue.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

const char *const CControlValue::kControlIdProperty = "controlId";

bool CControlValue::isComboBox(const QObject *control)
{
    return control && control->inherits("QComboBox");
}

bool CControlValue::isCheckBox(const QObject *control)
{
    if (!control) {
        return false;
    }
    if (control->inherits("QCheckBox") || control->inherits("QRadioButton")) {
        return true;
    }
    const QMetaObject *mo = control->metaObject();
    return !control->inherits("QLineEdit") && !isComboBox(control) && mo->indexOfProperty("checked") >= 0 &&
        control->property("checkable").toBool();
}

QString CControlValue::text(const QObject *control)
{
    if (!control) {
        return {};
    }
    if (isCheckBox(control)) {
        return isChecked(control) ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isComboBox(control)) {
        if (control->property("currentIndex").toInt() < 0) {
            return {};
        }
        return control->property("currentText").toString();
    }
    const QVariant v = control->property("text");
    if (v.isValid()) {
        return v.toString();
    }
    const QMetaProperty user = control->metaObject()->userProperty();
    return user.isValid() ? user.read(control).toString() : QString();
}

bool CControlValue::isChecked(const QObject *control)
{
    return control && control->property("checked").toBool();
}

void CControlValue::setText(QObject *control, const QString &text)
{
    if (!control) {
        return;
    }
    if (isCheckBox(control)) {
        setChecked(control, text.trimmed() != QLatin1String("0") && !text.trimmed().isEmpty());
        return;
    }
    if (isComboBox(control)) {
        // an editable box takes the text; a list box selects the item of that text, none for ""
        if (text.isEmpty() && !control->property("editable").toBool()) {
            control->setProperty("currentIndex", -1);
        } else {
            control->setProperty("currentText", text);
        }
        return;
    }
    control->setProperty("text", text);
    // an edit narrower than its text shows the beginning (a partner's name), not the tail
    if (control->property("cursorPosition").isValid()) {
        control->setProperty("cursorPosition", 0);
    }
}

void CControlValue::setChecked(QObject *control, bool checked)
{
    if (control) {
        control->setProperty("checked", checked);
    }
}

int CControlValue::controlId(const QObject *control)
{
    return control ? control->property(kControlIdProperty).toInt() : 0;
}
