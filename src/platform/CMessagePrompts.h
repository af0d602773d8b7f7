#pragma once

#include "CPrompts.h"

class QWidget;

// The prompts of the running programs: Qt message boxes over the active window.
class CMessagePrompts : public CPrompts
{
public:
    explicit CMessagePrompts(QWidget *parent = nullptr);

protected:
    Answer show(Kind kind, const QString &title, const QString &text, bool withCancel) override;
    int showDialog(QDialog *dialog) override;

private:
    QWidget *m_parent;
};
