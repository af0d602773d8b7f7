#pragma once

#include "CDbParams.h"

#include <QString>
#include <QStringList>
#include <functional>

class CUpdateRoad;

// The database phase of the web road: every book whose database version the update index lists
// gets the script of that version, one transaction per book, in register order.
class CBookScriptUpdate
{
public:
    enum class Outcome {
        NothingToDo, // no book needed a script
        Updated,     // at least one book was updated, none failed
        Failed,      // a book failed and was rolled back; the phase stopped there
        CloseDialog  // no server or no register: the dialog closes
    };
    // Downloads the script of a version into the update folder: false when the download failed
    // (it has shown its own message). *localPath receives the file.
    using FetchScript = std::function<bool(const QString &version, QString *localPath)>;

    CBookScriptUpdate(CUpdateRoad &road, const CDbParams &registerParams);

    Outcome run(const QStringList &fitVersions, const FetchScript &fetch);
    // Books committed by the last run, by name, in order.
    QStringList committedBooks() const { return m_committed; }

    // The batches of a script file: a line that is "GO" in any letter case, and nothing else, ends a
    // batch; lines are joined with "\n", the last batch counts without a closing GO, and batches
    // with nothing but blanks are dropped. False when the file cannot be read.
    static bool ReadScriptFile(const QString &path, QStringList *batches);
    // A book's version is listed when it equals a listed one exactly (case and blanks count).
    static bool IsBookVersionListed(const QStringList &fitVersions, const QString &version);

private:
    CUpdateRoad &m_road;
    CDbParams m_registerParams;
    QStringList m_committed;
};
