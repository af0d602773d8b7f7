#pragma once

#include "CDbParams.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// 还原账套: a backup file of the book's own folder, chosen or typed, restored over the book.
class CRestoreBook : public QDialog
{
    Q_OBJECT
public:
    CRestoreBook(const CDbParams &login, const QString &registerName, const QString &folder, const QString &database,
                 QWidget *parent = nullptr);

    QLineEdit *databaseEdit() const { return m_database; }
    QLineEdit *folderEdit() const { return m_folderEdit; }
    QComboBox *fileCombo() const { return m_file; }
    // Where pg_restore is taken from; empty: PATH.
    void setToolFolder(const QString &folder) { m_toolFolder = folder; }

public slots:
    void accept() override; // 恢复

private:
    CDbParams m_login;
    QString m_registerName;
    QString m_folder;
    QString m_toolFolder;
    QLineEdit *m_database;
    QLineEdit *m_folderEdit;
    QComboBox *m_file;
};
