#pragma once

#include "CBookOptionsService.h"

#include <QDialog>

class CDatabase;
class CSysSetBase;
class CSysSetCompany;
class CSyssetClmonth;
class QPushButton;
class TabSheet;

// 账套选项: the company, options and calendar pages of the open book in one modal sheet. 保存返回
// saves the three pages in one transaction (CBookOptionsService), reloads the client's copy of
// the parameters and closes; a refusal or failure is shown and the sheet stays open with what the
// user entered (when another client moved the book meanwhile, the client's copy is reloaded all
// the same). 退出 and Esc close without saving.
class CSysSetSheet : public QDialog
{
    Q_OBJECT
public:
    explicit CSysSetSheet(QWidget *parent = nullptr);

    TabSheet *tabs() const { return m_tabs; }
    CSysSetCompany *companyPage() const { return m_company; }
    CSysSetBase *basePage() const { return m_base; }
    CSyssetClmonth *calendarPage() const { return m_calendar; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *exitButton() const { return m_exit; }

    // 保存返回: true when saved (the sheet then closes).
    bool OnSave();

private:
    void load();
    void showAtFault(const QString &field);
    // The parameters into the client's copy, and the status bar told.
    void reloadClientCopy();
    // After a refused save: when another client has moved the book since the sheet opened, the
    // client's copy and the shown year and period follow it; the user's edits stay.
    void followOtherClient(CDatabase &db);

    TabSheet *m_tabs = nullptr;
    CSysSetCompany *m_company = nullptr;
    CSysSetBase *m_base = nullptr;
    CSyssetClmonth *m_calendar = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_exit = nullptr;
    CBookOptionsService::State m_opened; // the book as the sheet read it
};
