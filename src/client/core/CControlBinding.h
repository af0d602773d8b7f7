#pragma once

#include "CColumnDef.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class CDatabase;
class CGridModel;
class QAbstractItemModel;
class QObject;

// Binds the controls of a form to database fields: builds the field map from the controls' ids,
// loads a record into the controls, clears them for a new record, expands field placeholders in
// the dictionary's conditions and translates lookup values. Controls are read and written through
// CControlValue only, so nothing here needs a widget. Database failures throw CDbError.
class CControlBinding
{
public:
    using FieldMap = QHash<QString, QObject *>;

    // Walks the children of parent in their order and enters every control whose id names a field
    // (CControlFieldTable); a later control of the same field replaces the earlier one. Children
    // that are no bound control are searched in turn, since group boxes and frames nest controls.
    // Returns the number of controls entered.
    static int MapControlsToFields(const QObject *parent, FieldMap &fields);
    // The control of a field, its name matched regardless of case; nullptr when none.
    static QObject *controlOf(const FieldMap &fields, const QString &field);

    // Runs the query (its aliases are captions) and writes the first row into the controls of the
    // fields that rows caption so; columns without a dictionary row or a control are skipped.
    // Returns false when the query gave no row.
    static bool LoadRecordToControls(CDatabase &db, const QString &sql, const QVariantList &values,
                                     const FieldMap &fields, const QList<CColumnDef> &rows);
    // Clears the controls of the 置空 rows (dates take bookDate) and, when grid is given, every cell
    // from row 1 and column 1 on; the totals row is left to the model, which recomputes it.
    static void ResetControlsByMetadata(const QList<CColumnDef> &rows, const FieldMap &fields, CGridModel *grid,
                                        const QDate &bookDate);
    // Replaces each placeholder "@FIELD " (its blank consumed) by the text of the field's control
    // as SQL: '@FIELD ' becomes the value's literal, a placeholder inside a longer literal the value
    // with its apostrophes doubled, and a bare one the whole literal. A text that begins with "@"
    // stays as it is, and so do names that the map does not hold.
    static QString ExpandFieldPlaceholders(const FieldMap &fields, const QString &text);
    // The key of the lookup table's row whose shown column equals value: true and *value replaced
    // (by "" when no row has it); false and *value unchanged when no lookup names the table.
    static bool LookupKeyByCode(CDatabase &db, const QString &table, QString *value);

    // Shown and stored values of a field through the view v_fieldshow (a book without the view
    // leaves *value unchanged and answers false, as does a field the view does not list). A table
    // or column name of the map that is no plain identifier (客户id) is used, quoted, only when the
    // catalog holds it; any other throws CDbError.
    static bool GetDisplayValue(CDatabase &db, const QString &field, QString *value);
    static bool GetStoredValue(CDatabase &db, const QString &field, QString *value);

    // The column whose caption (horizontal header) is caption, case ignored; -1 for none.
    static int captionColumn(const QAbstractItemModel *grid, const QString &caption);

    // Date texts of the form controls: "yyyymmdd" -> "yyyy.mm.dd", NULL or empty "0000.00.00".
    static QString dottedDate(const QVariant &value);
    static QString dottedDate(const QDate &date); // "%04d.%02d.%02d"; "0000.00.00" for an invalid date

private:
    static bool translateThroughView(CDatabase &db, const QString &field, QString *value, bool toDisplay);
};
