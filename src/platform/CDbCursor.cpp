#include "CDbCursor.h"

#include "CDatabase.h"
#include "CDbError.h"

CDbCursor::CDbCursor(CDatabase &db, const QString &sql, const QVariantList &values, const QString &step)
    : m_db(db)
    , m_step(step)
{
    m_db.begin();
    m_level = m_db.transactionDepth();
    // one cursor per transaction level, so the level names it
    m_name = "qv_cursor_" + QByteArray::number(m_level);
    try {
        m_db.runOnce(QStringLiteral("declare %1 no scroll cursor for\n").arg(QString::fromLatin1(m_name)) + sql, values,
                     step);
    } catch (...) {
        m_db.rollback();
        throw;
    }
    m_open = true;
}

CDbCursor::~CDbCursor()
{
    if (!m_open) {
        return;
    }
    try {
        close();
    } catch (const CDbError &) {
        while (m_db.transactionDepth() >= m_level) {
            m_db.rollback();
        }
    }
}

CRecordset CDbCursor::fetch(int count)
{
    if (!m_open || m_atEnd) {
        return CRecordset();
    }
    CRecordset rows(m_db.command("fetch forward " + QByteArray::number(qMax(1, count)) + " from " + m_name, m_step));
    m_atEnd = rows.size() < count;
    return rows;
}

void CDbCursor::close()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    if (m_db.transactionDepth() < m_level) {
        return; // the connection was lost or the level rolled back: the cursor is gone
    }
    while (m_db.transactionDepth() > m_level) {
        m_db.rollback(); // a level opened meanwhile and left open is never committed by us
    }
    // a commit closes the cursor; a savepoint's release does not
    if (m_level > 1) {
        m_db.command("close " + m_name, m_step);
    }
    m_db.commit();
}
