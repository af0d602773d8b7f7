#include "CFormControls.h"

#include "CColumnDictionary.h"
#include "CControlFieldTable.h"
#include "CControlValue.h"
#include "CDataEdit.h"
#include "CDatabase.h"
#include "CDbError.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QWidget>

const char *const CFormControls::kInitFailed = "控件初始化时出错!";

namespace {
const CColumnDef *rowOfField(const QList<CColumnDef> &rows, const QString &field)
{
    const CColumnDef *found = nullptr;
    for (const CColumnDef &row : rows) {
        if (row.field.trimmed().compare(field, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (row.header) {
            return &row;
        }
        if (!found) {
            found = &row;
        }
    }
    return found;
}

void setUp(CDataEdit *edit, const QString &table, const CColumnDef *row)
{
    int mode = CDataEdit::ModeLookup;
    if (row && row->type == CColumnDef::Type::Date) {
        mode = CDataEdit::ModeDate;
    } else if (row && row->isNumeric()) {
        mode = CDataEdit::ModeNumber;
    }
    edit->SetEditMode(mode);
    edit->SetTableName(table);
    const QString code = row ? row->lookupCode.trimmed() : QString();
    edit->SetLookupCode(code);
    if (row) {
        edit->SetLookupField(*row);
    }
    edit->EnableBrowseButton(!code.isEmpty(), QStringLiteral("..."));
}

// The same walk as the field map's: children in order, into those that are no bound control.
void walk(QObject *parent, const QString &table, const QList<CColumnDef> &rows, QList<CDataEdit *> *edits)
{
    for (QObject *child : parent->children()) {
        const QString field = CControlFieldTable::fieldName(CControlValue::controlId(child));
        if (field.isEmpty()) {
            walk(child, table, rows, edits);
            continue;
        }
        if (auto *edit = qobject_cast<CDataEdit *>(child)) {
            setUp(edit, table, rowOfField(rows, field));
            edits->append(edit);
        }
    }
}
} // namespace

QList<CDataEdit *> CFormControls::InitFormControls(QWidget *form, const QString &table)
{
    QList<CColumnDef> rows;
    try {
        CQVSoftApp *app = CQVSoftApp::instance();
        if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
            throw CDbError(QStringLiteral("没有打开的账套数据库连接。"));
        }
        rows = CColumnDictionary::shared().columns(*app->m_pConnection, table);
    } catch (...) {
        CPrompts::instance().error(QString::fromUtf8(kInitFailed));
        return {};
    }
    return InitFormControls(form, table, rows);
}

QList<CDataEdit *> CFormControls::InitFormControls(QWidget *form, const QString &table, const QList<CColumnDef> &rows)
{
    QList<CDataEdit *> edits;
    if (!form) {
        return edits;
    }
    try {
        walk(form, table, rows, &edits);
    } catch (...) {
        CPrompts::instance().error(QString::fromUtf8(kInitFailed));
    }
    return edits;
}
