#pragma once

#include "CLookupPickService.h"

#include <QDialog>
#include <QList>
#include <QString>

class CDatabase;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "选择": the tree picker of a lookup, items "code name", with a search that keeps every category
// and the leaves holding the text. Flat lists unless the caller asks for the tree by code length.
class CBaseItemTree : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseItemTree(QWidget *parent = nullptr);
    ~CBaseItemTree() override;

    // Reads the definition, loads the tree and runs the dialog through CPrompts; a lookup without
    // a definition, a failing load or an empty tree is cancelled without showing.
    int Run();
    bool LoadDefinition();
    void ReloadTree(); // the loaded entries under the current search text
    void OnSearchChange(const QString &text);
    bool ChooseItem(QTreeWidgetItem *item); // a leaf with a name: results set, dialog accepted

    QString m_strLookupCode; // input
    QString m_strFilter;     // input: the caller's " and ...", then the definition's filter
    bool m_bTree = false;    // input: nest by the code column "<table>_BH"
    QString m_strResultCode; // outputs
    QString m_strResultName;
    QString m_strLookupName; // from the definition
    QString m_strTable;
    QString m_strKeyField;
    QString m_strNameField;

    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_search = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CDatabase *m_db = nullptr;
    QList<CLookupPickService::Node> m_nodes; // as loaded, before the search
};
