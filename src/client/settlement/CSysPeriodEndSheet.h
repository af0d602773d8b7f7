#pragma once

#include <QDialog>

#include <functional>

class CDatabase;
class CGridForm;
class CSysYearEnd;
class QCheckBox;
class QPushButton;
class TabSheet;

// 期末处理: the pages 期末结转, 反结转 and 年度结转 over the closing service. The sheet shows the
// checks' refusals, asks before each run and, after a run that moved the book, has the client read
// the book's parameters again (the reloader) and closes. The year close first backs the book up
// with pg_dump into the file its page shows; the tool comes from [CLIENT] PgBin of the program's
// qvConfig.vor when set, else from PATH.
class CSysPeriodEndSheet : public QDialog
{
    Q_OBJECT
public:
    // reloader reads the book's parameters into the client; false with its message on a failure.
    using Reloader = std::function<bool(QString *message)>;

    CSysPeriodEndSheet(CDatabase &db, Reloader reloader, QWidget *parent = nullptr);

    TabSheet *tabs() const { return m_tabs; }
    QPushButton *runButton() const { return m_run; }
    CSysYearEnd *yearEndPage() const { return m_yearEnd; }
    QCheckBox *clearBox() const;
    CGridForm *progressGrid() const;

    static const char *const kReloadFailed; // %1 the period, %2 the reason

private:
    void onTabChanged(int index);
    void onRun();
    void runMove(bool reopen);
    void runYearClose();

    CDatabase &m_db;
    Reloader m_reloader;
    TabSheet *m_tabs = nullptr;
    QPushButton *m_run = nullptr;
    CSysYearEnd *m_yearEnd = nullptr;
};
