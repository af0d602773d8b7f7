#pragma once

#include <QDialog>
#include <QString>

class CDatabase;
class CGridForm;
class QAction;
class QToolBar;

// "基础项": the list picker of a lookup, two columns 编号 and 名称, found by the lookup's code or,
// without one, by its name. On OK the caller reads the chosen line's name and code.
class CBaseItem : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseItem(QWidget *parent = nullptr);
    ~CBaseItem() override;

    // Loads the list and runs the dialog through CPrompts; a lookup without a definition (or a
    // failing load) is cancelled without showing.
    int Run();
    bool LoadList();
    bool OnSelect(); // the current data line: results set, dialog accepted

    QString m_strLookupCode; // IOJCBDZD_BZBH, may be empty
    QString m_strLookupName; // IOJCBDZD_MC when there is no code; the caption
    QString m_strCondition;  // the caller's " and ..." ahead of the definition's filter
    QString m_strResult;     // 名称 of the chosen line
    QString m_strResultCode; // 编号 of the chosen line
    QString m_strKeyField;   // from the definition
    QString m_strNameField;
    QString m_strTable;
    QString m_strFilter;

    QToolBar *m_toolbar = nullptr;
    QAction *m_select = nullptr; // 选择
    CGridForm *m_grid = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CDatabase *m_db = nullptr;
};
