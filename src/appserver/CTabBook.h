#pragma once

#include "CDbParams.h"

#include <QDialog>

#include <functional>
#include <memory>

class CBookService;

class CVSFlexGrid;
class QAction;
class QToolBar;

// 账套管理: the register's books in a grid, and the commands that make, back up, restore and delete
// books and set a book's start period. Every database step runs on a worker thread with a
// connection of its own while a wait window shows, so the server's window stays responsive.
class CTabBook : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NumberCol = 0;
    static constexpr int NameCol = 1;
    static constexpr int DatabaseCol = 2;

    // login: the database server and log-in of [Server]; folder: the program folder.
    CTabBook(const CDbParams &login, const QString &folder, const QString &registerName = QStringLiteral("master"),
             QWidget *parent = nullptr);

    // Makes the register when missing, offers the demonstration book when it is empty, fills the grid.
    void OnInitDialog();
    void FillGrid();

    CVSFlexGrid *grid() const { return m_grid; }
    QToolBar *toolBar() const { return m_bar; }
    QAction *newAction() const { return m_new; }
    QAction *backupAction() const { return m_backup; }
    QAction *restoreAction() const { return m_restore; }
    QAction *deleteAction() const { return m_delete; }
    QAction *attributesAction() const { return m_attributes; }
    QAction *closeAction() const { return m_close; }
    const CDbParams &login() const { return m_login; }
    const QString &folder() const { return m_folder; }
    const QString &registerName() const { return m_registerName; }
    // Where the book service takes pg_dump and pg_restore from ([Server] PgBin); empty: PATH.
    void setToolFolder(const QString &folder) { m_toolFolder = folder; }
    const QString &toolFolder() const { return m_toolFolder; }

    // Runs job on a worker thread while a wait window shows; returns when it is done.
    static void runBusy(QWidget *parent, const std::function<void()> &job);

public slots:
    void OnNewBook();    // 32775
    void OnBackup();     // 32776
    void OnAttributes(); // 32777
    void OnDelete();     // 32778
    void OnRestore();    // 32780

private:
    // A service of this page for the calling thread (the worker's).
    std::unique_ptr<CBookService> service() const;
    QString selectedText(const QString &caption) const; // the current book row's cell, empty for none
    bool askRemoveStale(const QString &database);       // a row whose database is gone

    CDbParams m_login;
    QString m_folder;
    QString m_registerName;
    QString m_toolFolder;
    QToolBar *m_bar;
    CVSFlexGrid *m_grid;
    QAction *m_new;
    QAction *m_backup;
    QAction *m_restore;
    QAction *m_delete;
    QAction *m_attributes;
    QAction *m_close;
};
