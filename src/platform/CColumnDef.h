#pragma once

#include <QString>
#include <Qt>

#include <optional>

// One row of the column dictionary (sys_tbcolumn through v_tbcolumn): a field of a logical table,
// how forms and grids show it, and how the statement builders read and write it.
struct CColumnDef
{
    // The type codes of 类型. Every code with an N is numeric.
    enum class Type {
        Text,        // S
        Date,        // D: yyyymmdd text
        Check,       // C: 1 or 0
        Number,      // N: no book decimals
        AuxQuantity, // NF
        Quantity,    // NZ
        Price,       // ND
        Amount,      // NJ: two decimals
        Percent,     // NB: two decimals
    };
    // The codes of 对齐: horizontal by vertical, and General (text left, numbers right).
    enum class Alignment {
        LeftTop,
        LeftMiddle,
        LeftBottom,
        CentreTop,
        CentreMiddle,
        CentreBottom,
        RightTop,
        RightMiddle,
        RightBottom,
        General,
    };

    QString table{};                          // 表名: the logical table (form, list or report name)
    QString field{};                          // 字段名: the physical column <TABLE>_<FIELD>
    QString caption{};                        // 显示名: header, label in messages, alias in select lists
    Type type = Type::Text;                   // 类型
    int order = 0;                            // 顺序: order in the table; a grid field's column index
    bool header = false;                      // 表头: a control of the form (else a grid column)
    int width = 1200;                         // 列宽: grid column width in twips
    bool shown = true;                        // 显示
    bool merged = false;                      // 合并: equal neighbouring cells merge
    Alignment alignment = Alignment::General; // 对齐
    bool inserted = false;                    // 新增: written by inserts
    bool updated = false;                     // 更新: written by updates
    bool key = false;                         // 主键: the where column of updates
    bool required = false;                    // 必填
    bool clearedOnNew = false;                // 置空: reset when a new record is started
    bool summed = false;                      // 合计: totalled in the totals row
    bool lookupValue = false;                 // 切换: stores the lookup's key, shows and takes its display value
    QString lookupCode{};                     // 帮助: the iojcbdzd_bzbh of the field's lookup; empty: none
    bool filterable = false;                  // 筛选: offered by the filter dialog
    QString bucket{};                         // 标识: sum over the rows whose FF_BS is this value (NULL reads empty)
    QString joinLookup{};         // glzd: not empty: the lookup table is joined and its display column shown
    QString joinAlias{};          // lmark: alias of that joined table; empty: its own name
    bool referenceColumn = false; // 参照: a column of the reference-source picker
    bool reversalColumn = false;  // 冲销: a column of the reversal-source picker
    bool fixedColumn = false;     // 不控: not offered by the column and group-summary dialogs
    bool readOnly = false;        // 只读: the grid cell takes no typing

    // The lookup named by lookupCode, from the view; no number when it names none (or none defined).
    std::optional<int> lookupNumber{}; // iojcbdzd_bh
    QString lookupTable{};             // iojcbdzd_table
    QString lookupShownColumn{};       // iojcbdzd_byzd: the value shown and typed
    QString lookupKeyColumn{};         // iojcbdzd_vkey: the value stored
    QString lookupFilter{};            // iojcbdzd_filter: " and ..." that limits the lookup's rows, or empty

    bool isNumeric() const;
    bool isSummable() const;          // the group summary adds up NF, NZ, ND, NJ and NB
    bool isNegatedOnReversal() const; // the reversal picker negates NF, NZ and NJ
    // Decimals a grid shows for the type, from the book's counts; -1 where none is fixed.
    int decimals(int auxQuantityDecimals, int quantityDecimals, int priceDecimals) const;
    // The alignment of the data cells; General is left for text and right for numbers.
    Qt::Alignment qtAlignment() const;

    // 类型 codes, compared exactly after blanks are cut; false for a code that is none of the nine.
    static bool typeFromCode(const QString &code, Type *type);
    static QString codeOf(Type type);
    static bool alignmentFromCode(int code, Alignment *alignment);

    bool operator==(const CColumnDef &other) const = default;
};
