#include "CClientTable.h"

#include <QMutexLocker>

const QString CClientTable::StatusOnline = QStringLiteral("正常");
const QString CClientTable::StatusOffline = QStringLiteral("脱机");

CClientTable::Touch CClientTable::touch(const QString &address, quint16 port, const QString &hostName)
{
    QMutexLocker lock(&m_mutex);
    Touch result = Touch::Refreshed;
    int index = FindSlotByAddressLocked(address);
    if (index < 0) {
        index = FindFreeSlotLocked();
        if (index < 0) {
            return Touch::Full;
        }
        result = Touch::Entered;
    }
    CClientSlot &s = m_slots[size_t(index)];
    s.wanAddress.clear();
    s.address = address;
    s.port = QString::number(port);
    s.hostName = hostName;
    s.age = 0;
    s.status = StatusOnline;
    return result;
}

QList<CClientSlot> CClientTable::age()
{
    QMutexLocker lock(&m_mutex);
    QList<CClientSlot> listed;
    for (CClientSlot &s : m_slots) {
        if (s.isFree()) {
            continue;
        }
        s.age += AgeStep;
        s.status = s.age <= OnlineAge ? StatusOnline : StatusOffline;
        if (s.age > FreeAge) {
            s.address.clear();
            continue;
        }
        listed.prepend(s);
    }
    return listed;
}

CClientSlot CClientTable::slotAt(int index) const
{
    QMutexLocker lock(&m_mutex);
    return index >= 0 && index < Capacity ? m_slots[size_t(index)] : CClientSlot();
}

int CClientTable::usedCount() const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const CClientSlot &s : m_slots) {
        n += s.isFree() ? 0 : 1;
    }
    return n;
}

void CClientTable::clear()
{
    QMutexLocker lock(&m_mutex);
    m_slots.fill(CClientSlot());
}

int CClientTable::FindSlotByAddress(const QString &address) const
{
    QMutexLocker lock(&m_mutex);
    return FindSlotByAddressLocked(address);
}

int CClientTable::FindFreeSlot() const
{
    QMutexLocker lock(&m_mutex);
    return FindFreeSlotLocked();
}

int CClientTable::FindSlotByAddressLocked(const QString &address) const
{
    if (address.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < Capacity; ++i) {
        if (m_slots[size_t(i)].address == address) {
            return i;
        }
    }
    return -1;
}

int CClientTable::FindFreeSlotLocked() const
{
    for (int i = 0; i < Capacity; ++i) {
        if (m_slots[size_t(i)].isFree()) {
            return i;
        }
    }
    return -1;
}
