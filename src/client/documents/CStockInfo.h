#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

class CGridForm;
class QPushButton;

// The stock-information list "库存信息" of one material: per warehouse, feature item and batch the
// audited (账面) and total (实际) auxiliary quantity and quantity. A click marks a row with "√"
// or takes the mark off. The dialog is modeless and deletes itself when closed, showing again
// the window that opened it.
class CStockInfo : public QDialog
{
    Q_OBJECT
public:
    static inline const QColor MarkedBack{0x7D, 0x9B, 0xE3};
    static inline const QString Mark = QStringLiteral("√");
    static inline const QString FormName = QStringLiteral("库存信息");

    explicit CStockInfo(QWidget *parent = nullptr);
    ~CStockInfo() override;

    // Lists the stock of the material through the dictionary form 库存信息; false when the
    // dictionary or the query fails (shown).
    bool LoadStockInfo(const QString &material);
    // Marks an unmarked data row, or takes its mark off, over the whole row.
    void ToggleMark(int row);
    bool IsMarked(int row) const;

    QString m_strMaterial;           // the material listed
    QPointer<QWidget> m_pShowWindow; // shown normally again when the dialog closes
    CGridForm *m_grid = nullptr;
    QPushButton *m_addContinue = nullptr; // 添加后继续
    QPushButton *m_addReturn = nullptr;   // 添加后返回

public slots:
    void done(int result) override; // Esc and the close button alike

protected:
    void closeEvent(QCloseEvent *event) override;
};
