#pragma once

#include "CCustBalanceService.h"

#include <QDialog>
#include <QList>

class CDatabase;
class CGridForm;
class QLabel;
class QPushButton;

// "客户期初余额表": one opening balance per customer of the older partner model, entered in a
// grid (key, customer picked through "...", balance); 保存 keeps the dialog open.
class CCustBalance : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        ColNid = 0,
        ColCustomer = 1,
        ColBalance = 2,
    };

    explicit CCustBalance(QWidget *parent = nullptr);

    // Loads the saved balances, maximises the dialog and runs it through CPrompts.
    int Run();
    bool OnInitDialog(); // loads and maximises; false when the balances could not be read
    void OnAddRow();
    void OnDeleteRow();
    void OnCellButtonClick(int row, int col);
    void OnOK(); // 保存

    CGridForm *m_grid = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_addRow = nullptr;
    QPushButton *m_deleteRow = nullptr;

public slots:
    void accept() override; // Enter and the default button save; only 关闭 closes

private:
    QList<CCustBalanceService::Row> gridRows() const;
    void showRows(const QList<CCustBalanceService::Row> &rows);
    void showResult(const CResult &r);

    CDatabase *m_db = nullptr;
};
