#pragma once

#include "CImportService.h"

#include <QDialog>

#include <functional>
#include <optional>

class CDatabase;
class CGridForm;
class QComboBox;
class QLineEdit;
class QPushButton;

// 基础资料导入: partners, materials or opening balances read from a workbook into the grid, where
// the user corrects them, then written in one go, added to what is stored or replacing it. The
// grid can also be saved as the workbook to fill in.
class CBaseInput : public QDialog
{
    Q_OBJECT
public:
    // Asks for a path: save false to read a workbook, true to save one (proposed: the name to
    // offer). An empty path cancels.
    using PathChooser = std::function<QString(bool save, const QString &proposed)>;

    explicit CBaseInput(QWidget *parent = nullptr); // on the application's book
    CBaseInput(CDatabase &db, const CStatementBuilder::Decimals &decimals, QWidget *parent = nullptr);
    ~CBaseInput() override;

    // Tests give the paths instead of the file dialogs.
    void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *pathEdit() const { return m_path; }
    CGridForm *grid() const { return m_grid; }
    QPushButton *button(const QString &text) const;

    void chooseFile();
    void importRows(CImportService::Mode mode);
    void saveTemplate();
    void addRow();
    void removeRow();

signals:
    // Rows of this kind went into the book: the lists that show them are out of date.
    void imported(CImportService::Kind kind);

private:
    void build();
    void kindChanged();
    std::optional<CImportService::Kind> kind() const;
    void showRows(const CImportService::Rows &rows);
    CImportService::Rows gridRows() const;
    void clearRows();
    QString askPath(bool save, const QString &proposed);

    CDatabase *m_db = nullptr;
    std::unique_ptr<CImportService> m_service;
    CStatementBuilder::Decimals m_decimals;
    QList<CColumnDef> m_columns; // of the kind shown
    QComboBox *m_kind = nullptr;
    QLineEdit *m_path = nullptr;
    CGridForm *m_grid = nullptr;
    PathChooser m_chooser;
};
