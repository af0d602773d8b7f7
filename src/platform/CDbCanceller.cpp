#include "CDbCanceller.h"

#include <QMutexLocker>

#include <libpq-fe.h>

CDbCanceller::CDbCanceller(pg_cancel *handle)
    : m_handle(handle)
{
}

CDbCanceller::~CDbCanceller()
{
    if (m_handle) {
        PQfreeCancel(m_handle);
    }
}

bool CDbCanceller::cancel()
{
    QMutexLocker lock(&m_lock);
    if (!m_handle) {
        return false;
    }
    char error[256];
    return PQcancel(m_handle, error, int(sizeof error)) == 1;
}
