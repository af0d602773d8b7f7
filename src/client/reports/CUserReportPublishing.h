#pragma once

#include "CResultOf.h"

#include <QString>

class CDatabase;

// Publishing a user report as a leaf of the user-report tree, and withdrawing it, without a
// window. A report is published when its query uses every variable it defines and defines every
// "@word " it uses; the leaf goes under a folder of the tree with the next free code of that
// folder, holds the report's name and is granted to its publisher only: the others see it once the
// rights editor grants it, which the publisher is told.
class CUserReportPublishing
{
public:
    static constexpr int MaxSerial = 99; // the main window opens serials 0..99 only

    static const QString kLost;
    static const QString kAlreadyPublished;
    static const QString kAlreadyWithdrawn;
    static const QString kUnusedVariable;   // %1 the variable
    static const QString kUndefinedWord;    // %1 the word
    static const QString kSerialTooHigh;
    static const QString kNoFolder;
    static const QString kFolderFull;
    static const QString kNameTaken;
    static const QString kPublished;
    static const QString kSeenBy;       // %1 who can see the new leaf
    static const QString kSeenByNobody;
    static const QString kWithdrawn;
    static const QString kWithdrawQuestion;

    explicit CUserReportPublishing(CDatabase &db);

    // The checks made before the folder is asked for: the report exists, is not published, its
    // serial can open, its variables and query fit together. Nothing is written.
    CResult check(int serial);
    // Publishes under the folder (a code of the tree's folders), granted to the publisher (a user
    // code); done with the leaf's code and a message that says who sees it and that others need a grant.
    CResultOf<QString> publish(int serial, const QString &folderCode, const QString &publisher = QString());
    CResult withdraw(int serial);

    // The refusals about variables, which the designer shows as warnings.
    static bool isVariableFault(const CResult &result);
    // The "@word" tokens followed by a blank, in the order of the text, as the runner finds them:
    // a '@' opening the text ends the scan, and a '@' with no blank after it is no word.
    static QStringList usedWords(const QString &sql);

private:
    // Steps shared by check and publish, inside the caller's transaction.
    CResult checkReport(int serial, bool lockRow, QString *name);
    // Grants the new leaf to the publisher's rights column, if the book has one; the name shown
    // for the publisher, empty when nobody was granted.
    QString grantPublisher(const QString &code, const QString &publisher);

    CDatabase &m_db;
};
