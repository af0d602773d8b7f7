#pragma once

#include <QString>

#include <functional>

// The outcome of a service call. Every service returns it (CResultOf<T> when it also hands back a
// value), and the form shows the message through the prompts interface (CPrompts), putting the
// focus on the field at fault. A refusal is the user's to mend and is shown as a notice; a failure
// is the database's or the system's and is shown as an error. A service that refuses or fails has
// changed nothing.
class CResult
{
public:
    bool ok = false;
    QString message;      // what the user is told: the refusal, the failure, or a word on success
    QString field;        // the input at fault, by the name the form gives it; empty when none
    bool failure = false; // the database or the system failed, not a rule about the input

    static CResult done(const QString &message = {});
    static CResult refused(const QString &message, const QString &field = {});
    static CResult failed(const QString &message);
    // Runs a step; a database failure becomes the result, with the server's message.
    static CResult guarded(const std::function<CResult()> &step);
};
