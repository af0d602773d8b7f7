#pragma once

#include "CUpdateRoad.h"
#include "CUpdateRun.h"
#include "CUpdateSettings.h"

#include <QDialog>
#include <QList>
#include <QString>

class CQvUpdateApp;
class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The update tool's dialog: the two sources, the list of files and status rows, 开始升级 and 退出.
// It only shows what the run on the worker thread reports; the roads decide.
class CQvUpdateDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        VersionColumn,
        StatusColumn,
        ActionColumn
    };

    explicit CQvUpdateDlg(CQvUpdateApp *app, QWidget *parent = nullptr);
    ~CQvUpdateDlg() override;

    // The settings 开始升级 hands to the run, from the program's configuration and the dialog.
    CUpdateSettings settingsForRun() const;
    // The application server's address as typed, "%d.%d.%d.%d"; an empty field counts as 0.
    QString serverIp() const;
    bool isWebSource() const;
    bool isRunning() const { return m_run.isRunning(); }

    QRadioButton *webRadio() const { return m_webRadio; }
    QRadioButton *lanRadio() const { return m_lanRadio; }
    QLineEdit *urlEdit() const { return m_urlEdit; }
    QLineEdit *ipField(int i) const { return m_ipFields.value(i); }
    QTreeWidget *list() const { return m_list; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *exitButton() const { return m_exitButton; }
    QAction *aboutAction() const { return m_aboutAction; }

    // 开始升级
    void OnOK();
    // Closing waits for a run to stop between files, so nothing is left half installed.
    void done(int result) override;

protected:
    // The road of the checked source; tests hand in a scripted one.
    virtual CUpdateRoad *createRoad(const CUpdateSettings &settings);

private:
    void buildLayout();
    void showAbout();
    void onRowAdded(int row, const QString &name, const QString &version, const QString &status);
    void onActionChanged(int row, const QString &text);
    void onStatusRowAdded(int row, const QString &text);
    void onPromptRequested(int kind, const QString &text, const QString &title);
    void onCloseRequested();
    void onFinished();
    void setRow(int row, const QStringList &columns);
    void showPendingPrompts();

    struct PendingPrompt
    {
        int kind;
        QString text;
        QString title;
    };

    CQvUpdateApp *m_app = nullptr;
    QRadioButton *m_webRadio = nullptr;
    QRadioButton *m_lanRadio = nullptr;
    QLineEdit *m_urlEdit = nullptr;
    QList<QLineEdit *> m_ipFields;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QAction *m_aboutAction = nullptr;
    CUpdateRun m_run;
    QList<PendingPrompt> m_pendingPrompts;
    bool m_inPrompt = false;
    bool m_closePending = false;
    bool m_closing = false;
};
