#pragma once

class CDatabase;

// Begins a transaction (a savepoint when one is open already) and rolls it back unless commit() ran.
class CDbTransaction
{
public:
    explicit CDbTransaction(CDatabase &db);
    ~CDbTransaction();
    CDbTransaction(const CDbTransaction &) = delete;
    CDbTransaction &operator=(const CDbTransaction &) = delete;

    void commit();

private:
    CDatabase &m_db;
    int m_level = 0;
    bool m_done = false;
};
