#pragma once

#include <QWidget>

class QPlainTextEdit;

// The activity-log page: text appended verbatim at the end, bounded to the latest lines.
class CTabCase : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 5000;

    explicit CTabCase(QWidget *parent = nullptr);

    QString text() const;
    QPlainTextEdit *editor() const { return m_edit; }

public slots:
    // Some lines come without a line end: nothing is added, CR LF becomes LF.
    void appendText(const QString &text);

private:
    QPlainTextEdit *m_edit;
};
