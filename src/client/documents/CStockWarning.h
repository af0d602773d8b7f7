#pragma once

#include <QDialog>
#include <QString>

class CVSFlexGrid;
class QPushButton;

// The negative-stock warning "负库存警告": the rows of a query that would go below zero. The
// document forms hold one for their whole life; the audit's own guard refuses negative stock
// with its database error, so the forms never show it.
class CStockWarning : public QDialog
{
    Q_OBJECT
public:
    explicit CStockWarning(QWidget *parent = nullptr);
    ~CStockWarning() override;

    // Fills the grid with the rows of the query under its captions, widths fitted to the texts.
    // A failing query is shown by the fill and answers false; nothing escapes.
    bool FillWarningGrid(const QString &sql);

    QString m_strSql;                  // the query of the rows shown
    CVSFlexGrid *m_grid = nullptr;     // on the left
    QPushButton *m_okButton = nullptr; // 确认返回
};
