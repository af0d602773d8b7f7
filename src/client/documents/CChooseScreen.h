#pragma once

#include "CSqlStatement.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

// The filter dialog 过滤设置 of the reference pickers: ten lines of logic (同时/或者), field, relation
// and value over the columns a picker list offers to the filter (筛选=1). It shows the caller's
// filter state (40 texts, four per line) and writes it back on OK, with the condition and a
// description of it; a cancel changes nothing.
class CChooseScreen : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kLines = 10;

    // The caller sets m_pConditions and m_strTable, runs the dialog and, when accepted, shows
    // m_strDisplay and applies m_condition.
    explicit CChooseScreen(QWidget *parent = nullptr);
    // state: the caller's filter state, kept between openings (not owned; resized to 40 texts).
    CChooseScreen(const QString &tableName, QStringList *state, QWidget *parent = nullptr);

    QStringList *m_pConditions = nullptr; // the caller's condition store, four texts a row
    QString m_strTable;                   // the form or list name (表名, SYSFILTERSET_TBNAME)
    QString m_strDisplay;                 // on OK: the conditions in words
    CSqlStatement m_condition;            // on OK: empty or " and ...", values bound

    // Fills line (0-based) as the user would.
    void setLine(int line, const QString &logic, const QString &caption, const QString &relation, const QString &value);

    QString m_strTableName;
    QStringList *m_pFilterState = nullptr;
    QString m_strCondition;   // on OK: " and <cmp>" / " or <cmp>" per filled line
    QString m_strDescription; // on OK: the lines in words

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUp();

    struct Line
    {
        QComboBox *logic;
        QComboBox *field;
        QComboBox *relation;
        QLineEdit *value;
    };
    QList<Line> m_lines;
};
