#include "CRestoreBook.h"

#include "CBookService.h"
#include "CPrompts.h"
#include "CTabBook.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

CRestoreBook::CRestoreBook(const CDbParams &login, const QString &registerName, const QString &folder,
                           const QString &database, QWidget *parent)
    : QDialog(parent)
    , m_login(login)
    , m_registerName(registerName)
    , m_folder(folder)
{
    setWindowTitle(QStringLiteral("还原账套"));
    const CBookService service(login, registerName, folder);
    m_database = new QLineEdit(database, this);
    m_database->setObjectName(QStringLiteral("1035"));
    m_database->setReadOnly(true);
    m_folderEdit = new QLineEdit(QDir::toNativeSeparators(service.backupFolder(database)), this);
    m_folderEdit->setObjectName(QStringLiteral("1036"));
    m_folderEdit->setReadOnly(true);
    m_file = new QComboBox(this);
    m_file->setObjectName(QStringLiteral("1029"));
    m_file->setEditable(true);
    m_file->setInsertPolicy(QComboBox::InsertAlphabetically);
    QStringList files = service.backupFiles(database);
    files.sort();
    m_file->addItems(files);
    m_file->setCurrentIndex(-1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("数据库名称："), m_database);
    form->addRow(QStringLiteral("备份文件夹："), m_folderEdit);
    form->addRow(QStringLiteral("选择备份文件："), m_file);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("恢复"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRestoreBook::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRestoreBook::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
    if (database.isEmpty()) {
        QTimer::singleShot(0, this, &CRestoreBook::reject);
    }
}

void CRestoreBook::accept()
{
    const QString file = m_file->currentText().trimmed();
    if (file.isEmpty()) {
        CPrompts::instance().warning(QStringLiteral("请选择一个源文件!"));
        return;
    }
    CResult result;
    const QString database = m_database->text();
    CTabBook::runBusy(this, [&] {
        CBookService books(m_login, m_registerName, m_folder);
        books.setToolFolder(m_toolFolder);
        result = books.restore(database, file);
    });
    if (!result.ok) {
        CPrompts::instance().error(result.message);
        return;
    }
    CPrompts::instance().information(result.message);
    QDialog::accept();
}
