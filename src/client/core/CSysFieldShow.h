#pragma once

#include <QDialog>
#include <QString>

class CDatabase;
class CGridModel;
class CVSFlexGrid;
class QPushButton;

// The column-configuration dialog "列配置": ticks which grid columns of a form are shown. The
// choice is stored in the column dictionary (for every user and every later opening of the form)
// and applied at once to the grid of the form that opened it. The boxes change by mouse only.
class CSysFieldShow : public QDialog
{
    Q_OBJECT
public:
    explicit CSysFieldShow(QWidget *parent = nullptr); // on the application's book connection
    explicit CSysFieldShow(CDatabase &db, QWidget *parent = nullptr);

    QString m_strTable;                 // the form's dictionary name; set by the caller
    CGridModel *m_pOwnerGrid = nullptr; // the form's grid; set by the caller
    CVSFlexGrid *m_grid;                // the list: 序号, 显示名, 显示 (check), 顺序 (hidden)

    // Fills the list from the dictionary; runs by itself when the dialog is first shown.
    void OnInitDialog();
    QPushButton *saveButton() const { return m_save; }
    QPushButton *quitButton() const { return m_quit; }

public slots:
    void accept() override; // 保存: stores every row; on a failure the dialog stays open

protected:
    void showEvent(QShowEvent *event) override;

private:
    CDatabase *database() const;
    void setUp();

    CDatabase *m_db = nullptr; // null: the application's connection
    QPushButton *m_save = nullptr;
    QPushButton *m_quit = nullptr;
    bool m_initialised = false;
};
