#pragma once

#include <QDialog>
#include <QString>

class CDatabase;
class CGridForm;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "选择-往来单位资料": picks one trading partner by category, by search text, or both, within the
// caller's filter. It writes nothing itself; on OK the caller reads code and name.
class CChooseSupply : public QDialog
{
    Q_OBJECT
public:
    explicit CChooseSupply(QWidget *parent = nullptr);
    ~CChooseSupply() override;

    // Loads the categories and the list's columns and runs the dialog through CPrompts.
    int Run();

    void FillCategoryTree();
    bool LoadPartnerColumns();
    void SearchPartners(const QString &text); // an empty text keeps the last result
    void SelectCategory(QTreeWidgetItem *item);
    bool ChoosePartner(int row); // a data line of the list: results set, dialog accepted

    QString m_strFilter;      // " and ..." of the lookup's definition; empty lists every partner
    QString m_strPartnerCode; // results
    QString m_strPartnerName;
    QString m_strCategoryCode; // the category listed last
    QString m_strCategoryName;

    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_search = nullptr;
    CGridForm *m_grid = nullptr;
    QPushButton *m_exit = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool fill(const QString &sql, const QVariantList &values);
    CDatabase *m_db = nullptr;
};
