#pragma once

#include "CBillFindDialog.h"

#include <QString>

// 查找单据 of a document form: the lines of the type's documents from its query source (<type>查询),
// the newest first, narrowed by the filter dialog. A double click on a line or 确定 picks the
// document of the current line; the form then loads it.
class CBillFind : public CBillFindDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 500;

    // formName: the type; typeColumn and typeCode: the header column that holds the type code and
    // this type's code (the query source lists every type of its tables).
    CBillFind(const QString &formName, const QString &typeColumn, const QString &typeCode, QWidget *parent = nullptr);

    // Whether the type has a query source to find its documents in.
    static bool available(const QString &formName);

    bool LoadCandidates() override;
    void OnConfirm() override;
    // The serial of the document picked, 0 before a pick.
    int chosenSerial() const { return m_serial; }
    QString queryName() const { return m_strFormName + QStringLiteral("查询"); }

protected:
    QString filterTable() const override { return queryName(); }
    bool canTick() const override { return false; }

private:
    void pick(int row);

    QString m_strFormName;
    QString m_strTypeColumn;
    QString m_strTypeCode;
    int m_serial = 0;
};
