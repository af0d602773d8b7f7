#include "CCommandDispatcher.h"

#include "CCommandTable.h"

#include <QMetaObject>

CCommandDispatcher::CCommandDispatcher(const CCommandTable &table, RightsCheck rights, Predicate bookOpened,
                                       QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_rights(std::move(rights))
    , m_bookOpened(std::move(bookOpened))
{
}

void CCommandDispatcher::setHandler(int id, Handler handler, Predicate enabled)
{
    m_handlers.insert(id, Entry{std::move(handler), std::move(enabled)});
}

void CCommandDispatcher::removeHandler(int id)
{
    m_handlers.remove(id);
}

bool CCommandDispatcher::isEnabled(int id) const
{
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.cend() || !it->handler) {
        return false;
    }
    switch (CCommandTable::bookState(id)) {
    case CCommandTable::BookState::BeforeOpened:
        if (m_bookOpened && m_bookOpened()) {
            return false;
        }
        break;
    case CCommandTable::BookState::AfterOpened:
        if (!m_bookOpened || !m_bookOpened()) {
            return false;
        }
        break;
    case CCommandTable::BookState::Any:
        break;
    }
    return !it->enabled || it->enabled();
}

const char *const CCommandDispatcher::kDisabled = "该功能在账套当前状态下不能使用!";
const char *const CCommandDispatcher::kOpeningEnded =
    "账套已结束初始化:「%1」属于期初录入,只能在结束初始化之前使用;如需补录期初数据,请先反初始化。";
const char *const CCommandDispatcher::kAlreadyEnded = "账套已经结束初始化,不能再次结束。";
const char *const CCommandDispatcher::kNotEnded = "账套尚未结束初始化,不需要反初始化。";
const char *const CCommandDispatcher::kNoScreen = "「%1」的界面尚未提供。";

QString CCommandDispatcher::disabledReason(int id) const
{
    const QString name = CCommandTable::displayText(m_table.rawText(id)).section(QLatin1Char('\t'), 0, 0);
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.cend() || !it->handler) {
        return QString::fromUtf8(kNoScreen).arg(name);
    }
    const bool opened = m_bookOpened && m_bookOpened();
    switch (CCommandTable::bookState(id)) {
    case CCommandTable::BookState::BeforeOpened:
        if (opened) {
            return id == CCommandTable::EndInitCommand ? QString::fromUtf8(kAlreadyEnded)
                                                       : QString::fromUtf8(kOpeningEnded).arg(name);
        }
        break;
    case CCommandTable::BookState::AfterOpened:
        if (!opened) {
            return QString::fromUtf8(kNotEnded);
        }
        break;
    case CCommandTable::BookState::Any:
        break;
    }
    if (it->enabled && !it->enabled()) {
        return QString::fromUtf8(kNoScreen).arg(name);
    }
    return QString();
}

bool CCommandDispatcher::isProvided(int id) const
{
    const auto it = m_handlers.constFind(id);
    return it != m_handlers.cend() && it->handler && (!it->enabled || it->enabled());
}

CCommandDispatcher::Result CCommandDispatcher::execute(int id)
{
    // rights first, as the menu bar names the function; a command without item asks under ""
    if (m_rights && !m_rights(m_table.rightsKey(id))) {
        emit refused(id);
        return Result::Refused;
    }
    if (!isEnabled(id)) {
        emit disabled(id);
        return Result::Disabled;
    }
    // copy: the handler may replace its own entry (or close the window that owns us)
    const Handler handler = m_handlers.value(id).handler;
    handler();
    emit executed(id);
    return Result::Done;
}

CCommandDispatcher::Result CCommandDispatcher::executeByName(const QString &name)
{
    const int id = m_table.commandForName(name);
    if (id == 0) {
        return Result::Unknown;
    }
    return execute(id);
}

void CCommandDispatcher::post(int id)
{
    QMetaObject::invokeMethod(
        this, [this, id] { execute(id); }, Qt::QueuedConnection);
}
