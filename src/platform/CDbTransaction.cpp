#include "CDbTransaction.h"

#include "CDatabase.h"

CDbTransaction::CDbTransaction(CDatabase &db)
    : m_db(db)
{
    m_db.begin();
    m_level = m_db.transactionDepth();
}

CDbTransaction::~CDbTransaction()
{
    if (m_done) {
        return;
    }
    // levels opened inside this one and left open go with it; a lost connection has none left
    while (m_db.transactionDepth() >= m_level) {
        m_db.rollback();
    }
}

void CDbTransaction::commit()
{
    m_db.commit();
    m_done = true;
}
