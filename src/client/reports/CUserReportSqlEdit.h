#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The designer's SQL box: what is typed or pasted is shown in capitals outside quoted text (see
// CUserReportDesign::capitalised), in a fixed font.
class CUserReportSqlEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CUserReportSqlEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Rewrites only the characters whose case changes, so the cursor and the undo steps stay.
    void applyCasing();
};
