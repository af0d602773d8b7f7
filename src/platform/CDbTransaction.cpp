#include "CDbTransaction.h"

#include "CDatabase.h"

CDbTransaction::CDbTransaction(CDatabase &db)
    : m_db(db)
{
    m_db.begin();
}

CDbTransaction::~CDbTransaction()
{
    if (!m_done)
        m_db.rollback();
}

void CDbTransaction::commit()
{
    m_db.commit();
    m_done = true;
}
