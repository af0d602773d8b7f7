#pragma once

#include "CClientSlot.h"

#include <QList>
#include <QMutex>

#include <array>

// The clients heard from lately: 20 slots keyed by sender address, aged every few seconds.
// The link's receive thread fills slots, the UI thread ages and lists them; one lock guards both.
class CClientTable
{
public:
    static constexpr int Capacity = 20;
    static constexpr int AgeStep = 3;   // seconds added per ageing tick
    static constexpr int OnlineAge = 3; // at most this: "正常", above: "脱机"
    static constexpr int FreeAge = 30;  // above this the slot is freed

    static const QString StatusOnline;  // "正常"
    static const QString StatusOffline; // "脱机"

    enum class Touch {
        Refreshed,
        Entered,
        Full
    };

    // A record from address:port: refresh its slot or take the first free one.
    Touch touch(const QString &address, quint16 port, const QString &hostName);
    // One ageing tick; returns the slots still in use, highest index first (the list's order).
    QList<CClientSlot> age();

    CClientSlot slotAt(int index) const;
    int usedCount() const;
    void clear();

    // Lowest index whose address equals the text / that is free; -1 when there is none.
    int FindSlotByAddress(const QString &address) const;
    int FindFreeSlot() const;

private:
    int FindSlotByAddressLocked(const QString &address) const;
    int FindFreeSlotLocked() const;

    mutable QMutex m_mutex;
    std::array<CClientSlot, Capacity> m_slots;
};
