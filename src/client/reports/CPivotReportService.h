#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"

#include <QDate>
#include <QList>

#include <functional>
#include <QString>
#include <QStringList>

class CDatabase;

// The two pivot reports: 分仓库存表 (stock at a cut-off date, a group of 辅数, 数量, 金额 per
// warehouse and the 合计 group) and 物料发出汇总表 (issues in a date range by category, document
// type and optionally warehouse, a 数量, 金额 pair per receiving department). Each build makes the
// report's working table in the session and returns the statement of the grid with every
// warehouse or department bound as a value, and for each column its two caption rows, so that a
// name that holds 数量 or 金额 is shown whole over its columns.
//
// Groups come in the book's collation (pinyin). A column's caption is the name followed by its
// word, the name cut on a character boundary so that the caption keeps to the server's 63 bytes;
// names that cut alike take "#2", "#3", ... before the word. A row without a warehouse (department)
// falls into the group 无仓库 (无部门).
class CPivotReportService
{
public:
    // A grid column after 序号: its caption row 0 and row 1 (equal for a leading column).
    struct Column
    {
        QString group;
        QString word;
        bool operator==(const Column &o) const { return group == o.group && word == o.word; }
    };
    struct Pivot
    {
        CSqlStatement statement;
        QList<Column> columns;
    };

    struct StockOptions
    {
        QDate cutOff;
        bool byFeature = false; // 特征项分组
        bool byBatch = false;   // 批次分组
    };
    struct IssueOptions
    {
        QDate from;
        QDate to;
        int level = 0; // 类别级数; 0: none chosen
        bool byWarehouse = false;
    };

    static const char *const kStockTable; // the working tables' words: rpt_<word>
    static const char *const kIssueTable;
    static const char *const kNoLevel;
    static const char *const kNoWarehouse;
    static const char *const kNoDepartment;
    static constexpr int kMaxCaptionBytes = 63;

    explicit CPivotReportService(CDatabase &db);

    // Inside a refresh transaction (CReportRefresh): makes the working table and returns the
    // grid's statement, or an empty pivot (no statement, no columns) when no row qualifies.
    CResultOf<Pivot> buildStock(const StockOptions &options);
    CResultOf<Pivot> buildIssue(const IssueOptions &options);

    // A whole refresh in its own transaction, for callers without a view: the final statement
    // (the filter condition, empty or " and ..." over the report's captions, applied around it),
    // or the refusal "没有找到符合条件的记录!" when no row qualifies.
    CResultOf<Pivot> refreshStock(const StockOptions &options, const CSqlStatement &filter = {});
    CResultOf<Pivot> refreshIssue(const IssueOptions &options, const CSqlStatement &filter = {});

    // The category levels of the book, ascending, as the level list shows them.
    QStringList levels();

    // Rows in the order the views show them (captions quoted; the filter's outer select is q).
    static QString stockOrder();
    static QString issueOrder();

    // The column names of the groups: one name per group to which the words are appended, unique
    // and not in reserved, each name + word within kMaxCaptionBytes bytes of UTF-8.
    static QStringList captionNames(const QStringList &groups, int wordBytes, const QStringList &reserved = {});
    // The longest start of text that fits in bytes of UTF-8, never halving a character.
    static QString cutUtf8(const QString &text, int bytes);

private:
    // One refresh transaction around a build.
    CResultOf<Pivot> refresh(const std::function<CResultOf<Pivot>()> &build);
    QStringList groupsOf(const QString &table, const QString &column);
    static CResultOf<Pivot> withFilter(const CResultOf<Pivot> &built, const CSqlStatement &filter,
                                       const QString &order);

    CDatabase &m_db;
};
