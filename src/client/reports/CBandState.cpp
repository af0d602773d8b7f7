#include "CBandState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSignalBlocker>

CBandState CBandState::capture(const QWidget *band)
{
    CBandState state;
    if (!band) {
        return state;
    }
    for (QWidget *w : band->findChildren<QWidget *>()) {
        if (auto *date = qobject_cast<QDateTimeEdit *>(w)) {
            state.m_values.append({w, date->dateTime()});
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // an editable box's line edit is a child of the box: the box's text stands for it
            state.m_values.append({w, QVariantList{combo->currentIndex(), combo->currentText()}});
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            state.m_values.append({w, int(check->checkState())});
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) &&
                !qobject_cast<QComboBox *>(edit->parentWidget())) {
                state.m_values.append({w, edit->text()});
            }
        }
    }
    return state;
}

void CBandState::apply() const
{
    for (const auto &[held, value] : m_values) {
        QWidget *widget = held.data();
        if (!widget) {
            continue;
        }
        const QSignalBlocker quiet(widget);
        if (auto *date = qobject_cast<QDateTimeEdit *>(widget)) {
            date->setDateTime(value.toDateTime());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            const QVariantList shown = value.toList();
            combo->setCurrentIndex(shown.value(0).toInt());
            if (combo->isEditable()) {
                combo->setEditText(shown.value(1).toString());
            }
        } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            check->setCheckState(static_cast<Qt::CheckState>(value.toInt()));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->setText(value.toString());
        }
    }
}

CBandState::Scope::Scope(const QWidget *band, const CBandState &state)
{
    if (!state.isEmpty()) {
        m_before = capture(band);
        state.apply();
    }
}

CBandState::Scope::~Scope()
{
    m_before.apply();
}
