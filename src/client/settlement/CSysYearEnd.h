#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class CGridForm;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The 年度结转 page of 期末处理: whether the business documents are cleared as well, the backup
// file the close writes first (QVBackUp/<database>/ beside the program unless the user picks
// another folder with 浏览) and the grid of the close's steps.
class CSysYearEnd : public QWidget
{
    Q_OBJECT
public:
    // Asks for a folder, starting at current; empty when the user cancels. Tests replace the dialog.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &current)>;

    explicit CSysYearEnd(const QString &database, QWidget *parent = nullptr);

    QCheckBox *clearBox() const { return m_clear; }
    CGridForm *progressGrid() const { return m_progress; }
    QLineEdit *backupLine() const { return m_backupLine; }
    QPushButton *browseButton() const { return m_browse; }

    QString backupFolder() const { return m_folder; }
    // The archive's name without ".bak" for a backup taken at that moment; the line shows it.
    QString backupStem(const QDateTime &at);

    // Empties the grid, then one row per step, "完成!" beside it once its statements ran.
    void clearProgress();
    void addProgress(const QString &step, bool done);

    static void setFolderChooser(FolderChooser chooser);

private:
    void OnBrowse();

    QString m_database;
    QString m_folder;
    QString m_stem;
    QCheckBox *m_clear = nullptr;
    QLineEdit *m_backupLine = nullptr;
    QPushButton *m_browse = nullptr;
    CGridForm *m_progress = nullptr;

    static FolderChooser s_folderChooser;
};
