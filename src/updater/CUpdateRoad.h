#pragma once

#include "CUpdateIndex.h"
#include "CUpdateSettings.h"

#include <QAtomicInteger>
#include <QObject>
#include <QString>
#include <QStringList>

// The common ground of the web and the LAN road: the rows of the list as the run sees them,
// the pauses, the stop request and the way a road talks to the dialog. A road lives on the
// worker thread of CUpdateRun; everything it shows goes out as queued signals.
class CUpdateRoad : public QObject
{
    Q_OBJECT
public:
    enum class Prompt {
        Information,
        Warning,
        Error
    };

    explicit CUpdateRoad(const CUpdateSettings &settings, QObject *parent = nullptr);
    ~CUpdateRoad() override;

    const CUpdateSettings &settings() const { return m_settings; }

    // Starts the run on the road's own thread. The web road works to its end inside this call; the
    // LAN road returns and goes on in the thread's event loop. Either ends with finished().
    virtual void run() = 0;

    // Thread-safe: the run stops at its next file boundary, and what was half done stays undone.
    void requestStop();
    bool stopRequested() const;
    bool isFinished() const { return m_finished; }

    // The rows of the run, in list order (file rows and status rows).
    int rowCount() const { return int(m_rows.size()); }
    QString rowName(int row) const;
    QString rowStatus(int row) const;
    QString rowAction(int row) const;
    QStringList statusRows() const; // column 0 of every status row, in order

    // Also for the phases a road hands work to (the book scripts).
    int addStatusRow(const QString &text); // and the pause that lets it be read
    void prompt(Prompt kind, const QString &text, const QString &title = {});
    void requestClose();
    // Waits ms (when pacing) while the thread's events go on; returns early when a stop was asked.
    void pause(int ms);

protected:
    // An entry of the index as listed, with its row and status (CUpdateIndex::statusOf).
    struct ListedEntry
    {
        int row = -1;
        CUpdateEntry entry;
        QString status;
    };
    enum class Installed {
        Ok,
        WrongVersion, // a program that is not the version the index announced
        Failed,       // error tells why, unless the prompt already did
        ReplacedSelf  // the running tool was replaced; the close is already requested
    };

    // A row per entry with its status, pausing pauseMs after each.
    QList<ListedEntry> listEntries(const CUpdateIndex &index, int pauseMs = 0);
    // A status row per name of the index that is not a plain file name.
    void listInvalidNames(const CUpdateIndex &index);
    // Puts one fetched entry in place: a program must carry the announced version; the running
    // tool itself is handed to a replacement (the user is told first, the tool then closes).
    Installed installEntry(const CUpdateEntry &entry, const QString &fetched, QString *error);

    int addRow(const QString &name, const QString &version, const QString &status);
    void setAction(int row, const QString &text);
    // Emits finished() once; later calls are ignored.
    void finish(bool ok);

signals:
    void rowAdded(int row, const QString &name, const QString &version, const QString &status);
    void actionChanged(int row, const QString &text);
    void statusRowAdded(int row, const QString &text);
    void promptRequested(int kind, const QString &text, const QString &title);
    // The dialog closes (and the program ends): a self-replacement, or no database to update.
    void closeRequested();
    void finished(bool ok);

private:
    struct Row
    {
        QString name;
        QString version;
        QString status;
        QString action;
        bool statusRow = false;
    };
    CUpdateSettings m_settings;
    QList<Row> m_rows;
    QAtomicInteger<int> m_stop = 0;
    bool m_finished = false;
};
