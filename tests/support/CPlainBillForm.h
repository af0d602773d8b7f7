#pragma once

#include "CBillService.h"
#include "CGridModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CDatabase;

// A document form without widgets, as the document tests and benchmarks drive it: a plain object
// with a "text" (or "checked") property per header field, and the line grid made from the
// service's column query with the totals row of the summed columns, as CBill makes them.
class CPlainBillForm
{
public:
    CPlainBillForm(CDatabase &db, const QString &formName, const CBillService::Context &context, int lines = 10);

    // Empty when the form is ready, else why it is not.
    const QString &problem() const { return m_problem; }
    CBillService &service() { return m_service; }
    CGridModel &grid() { return m_grid; }
    const CBillService::FieldMap &fields() const { return m_fields; }

    // 新增: blank header and lines, the proposed number, the type, the maker and the given header
    // values by caption (names as the controls show them, dates as "yyyy.mm.dd").
    void startNew(const QHash<QString, QString> &header);
    // Writes the cells of the line (row 1 is the first line) by caption; grows the lines when needed.
    void setLine(int line, const QHash<QString, QString> &cells);
    QString header(const QString &caption) const;
    void setHeader(const QString &caption, const QString &text);
    void setChecked(const QString &caption, bool checked);
    int lineEnd() const; // the totals row, or the row count without one
    // 删除分录 of a line (row 1 is the first): its row leaves the grid, and a stored line's key is kept
    // for the next save, which deletes it.
    void removeLine(int line);

    CResultOf<CBillService::Saved> saveNew() { return m_service.save(true, 0, m_fields, m_grid); }
    CResultOf<CBillService::Saved> saveEdit(int serial)
    {
        return m_service.save(false, serial, m_fields, m_grid, {}, m_removedLines);
    }
    // 保存 and, with audit, 审核 of the new document: its serial, or 0 after a warning that names the
    // step and the form (what) when either was refused.
    int saveNewAndAudit(bool audit, const QString &what);

    // Loads a stored document as the form does: the header query into the controls, the lines
    // query through the grid fill into the rows above the totals row. False when it is not there.
    bool load(int serial);

private:
    void clearLines();

    CDatabase &m_db;
    CBillService m_service;
    QString m_problem;
    std::vector<std::unique_ptr<QObject>> m_controls;
    CBillService::FieldMap m_fields;
    QHash<QString, QObject *> m_captions;
    CGridModel m_grid;
    QList<int> m_removedLines;
};
