#pragma once

#include "CMasterItemSave.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The controls of a sheet as plain objects: a text field carries "text", a check field "checked".
class MasterItemForm
{
public:
    MasterItemForm &set(const QString &field, const QString &text)
    {
        control(field)->setProperty("text", text);
        return *this;
    }
    MasterItemForm &check(const QString &field, bool on)
    {
        control(field)->setProperty("checked", on);
        return *this;
    }
    CMasterItemSave request(bool isNew, qint64 id = 0) const
    {
        CMasterItemSave r;
        r.isNew = isNew;
        r.id = id;
        r.controls = m_controls;
        return r;
    }

private:
    QObject *control(const QString &field)
    {
        QObject *&c = m_controls[field.toUpper()];
        if (!c) {
            m_owned.push_back(std::make_unique<QObject>());
            c = m_owned.back().get();
        }
        return c;
    }

    std::vector<std::unique_ptr<QObject>> m_owned;
    QHash<QString, QObject *> m_controls;
};
