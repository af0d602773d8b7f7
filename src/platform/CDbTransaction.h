#pragma once

class CDatabase;

// Begins a transaction and rolls it back unless commit() ran.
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
    bool m_done = false;
};
