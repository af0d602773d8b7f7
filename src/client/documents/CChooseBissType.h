#pragma once

#include <QDialog>
#include <QString>

class CGridForm;
class QPushButton;

// 选择参照单据: the lines of a statement in a grid; 选定 hands back the current line's first column.
// The statement is the caller's program text and must hold no user's value: it runs as written.
class CChooseBissType : public QDialog
{
    Q_OBJECT
public:
    explicit CChooseBissType(const QString &sql, QWidget *parent = nullptr);

    bool OnInitDialog(); // fills the grid; false after an error (shown)
    void OnChoose();     // 选定: nothing without a current data line

    CGridForm *grid() const { return m_grid; }

    QString m_strSql;
    QString m_strResult;

private:
    CGridForm *m_grid = nullptr;
    QPushButton *m_chooseButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
