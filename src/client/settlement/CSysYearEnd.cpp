#include "CSysYearEnd.h"

#include "CGridForm.h"
#include "CGridModel.h"
#include "CPgDump.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSysYearEnd::FolderChooser CSysYearEnd::s_folderChooser;

CSysYearEnd::CSysYearEnd(const QString &database, QWidget *parent)
    : QWidget(parent)
    , m_database(database)
    , m_folder(QDir(QCoreApplication::applicationDirPath())
                   .filePath(QStringLiteral("QVBackUp/") + database))
{
    auto *note = new QLabel(QStringLiteral("注意：年结转为不可逆操作，请在操作前进行账套备份!"), this);
    note->setWordWrap(true);
    m_clear = new QCheckBox(QStringLiteral("同时清理业务单据"), this);
    m_backupLine = new QLineEdit(this);
    m_backupLine->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("浏览..."), this);
    connect(m_browse, &QPushButton::clicked, this, &CSysYearEnd::OnBrowse);

    m_progress = new CGridForm(this);
    CGridModel *model = m_progress->gridModel();
    model->setCols(3);
    model->setFixedRows(1);
    model->setFixedCols(1);
    model->setEditable(false);
    model->setColWidth(0, 200);
    model->setColWidth(1, 3600);
    model->setColWidth(2, 1200);
    model->setText(0, 1, QStringLiteral("操作"));
    model->setText(0, 2, QStringLiteral("状态"));
    clearProgress();

    auto *backup = new QHBoxLayout;
    backup->addWidget(new QLabel(QStringLiteral("备份文件:"), this));
    backup->addWidget(m_backupLine, 1);
    backup->addWidget(m_browse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_clear);
    layout->addLayout(backup);
    layout->addWidget(m_progress, 1);

    backupStem(QDateTime::currentDateTime());
}

QString CSysYearEnd::backupStem(const QDateTime &at)
{
    m_stem = CPgDump::yearCloseBaseName(m_database, at);
    m_backupLine->setText(QDir::toNativeSeparators(QDir(m_folder).filePath(m_stem + QStringLiteral(".bak"))));
    m_backupLine->setCursorPosition(m_backupLine->text().size()); // the file's name, where a long path is cut
    m_backupLine->setToolTip(m_backupLine->text());
    return m_stem;
}

void CSysYearEnd::clearProgress()
{
    m_progress->gridModel()->setRows(1);
}

void CSysYearEnd::addProgress(const QString &step, bool done)
{
    CGridModel *model = m_progress->gridModel();
    if (done) {
        model->setText(model->rows() - 1, 2, QStringLiteral("完成!"));
        return;
    }
    model->setRows(model->rows() + 1);
    model->setText(model->rows() - 1, 1, step);
    model->setRow(model->rows() - 1);
}

void CSysYearEnd::setFolderChooser(FolderChooser chooser)
{
    s_folderChooser = std::move(chooser);
}

void CSysYearEnd::OnBrowse()
{
    const QString chosen = s_folderChooser
                               ? s_folderChooser(this, m_folder)
                               : QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份文件夹"), m_folder);
    if (chosen.isEmpty()) {
        return;
    }
    m_folder = QDir::cleanPath(chosen);
    backupStem(QDateTime::currentDateTime());
}
