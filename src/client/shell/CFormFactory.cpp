#include "CFormFactory.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

CFormFactory &CFormFactory::instance()
{
    static CFormFactory factory;
    return factory;
}

void CFormFactory::registerForm(int commandId, Creator creator)
{
    m_forms.insert(commandId, std::move(creator));
}

void CFormFactory::registerView(const QString &viewClass, Creator creator)
{
    m_views.insert(viewClass, std::move(creator));
}

void CFormFactory::registerAction(int commandId, Action action)
{
    m_actions.insert(commandId, std::move(action));
}

CFormFactory::Creator CFormFactory::creator(int commandId, const QString &viewClass) const
{
    const auto own = m_forms.constFind(commandId);
    if (own != m_forms.cend())
        return *own;
    return viewClass.isEmpty() ? Creator() : m_views.value(viewClass);
}

bool CFormFactory::hasUnsavedInput(const QWidget *form)
{
    if (!form)
        return false;
    const QString mode = form->property(ModeProperty).toString().trimmed();
    return mode == QLatin1String("1") || mode == QLatin1String("2");
}

bool CFormFactory::loadBill(QWidget *form, const QString &serial)
{
    bool loaded = false;
    if (!form || form->metaObject()->indexOfMethod("LoadBill(QString)") < 0)
        return false;
    if (!QMetaObject::invokeMethod(form, LoadBillMethod, Qt::DirectConnection, Q_RETURN_ARG(bool, loaded),
                                            Q_ARG(QString, serial)))
        return false;
    return loaded;
}

bool CFormFactory::setCheck(QWidget *form, int controlId, bool checked)
{
    if (!form || form->metaObject()->indexOfMethod("setCheck(int,bool)") < 0)
        return false;
    return QMetaObject::invokeMethod(form, SetCheckMethod, Qt::DirectConnection, Q_ARG(int, controlId),
                                             Q_ARG(bool, checked));
}
