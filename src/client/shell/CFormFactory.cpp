#include "CFormFactory.h"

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
    if (own != m_forms.cend()) {
        return *own;
    }
    return viewClass.isEmpty() ? Creator() : m_views.value(viewClass);
}
