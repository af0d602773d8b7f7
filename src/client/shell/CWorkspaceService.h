#pragma once

#include "CResultOf.h"

#include <QList>
#include <QString>

class CDatabase;

// The rules of the three navigation trees and of the report folders of tree 3, without a window:
// which rows of syswspace a user sees, whether a node is a published report, the search over
// reports, and the creation and deletion of folders.
class CWorkspaceService
{
public:
    static constexpr int ReportTree = 3;
    static constexpr int FirstFolder = 3010;
    static constexpr int LastFolder = 3099;
    static constexpr int MaxFolderName = 50;

    struct Node
    {
        QString code;
        QString name;
        bool leaf = false; // a function or report; a group or folder otherwise
        int depth = 1;     // 1 for the rows right under the root (four-character codes)

        friend bool operator==(const Node &, const Node &) = default;
    };

    explicit CWorkspaceService(CDatabase &db);

    static QString rootCaption(int tree); // 日常业务, 基础信息, 自定义报表
    static QString prefix(int tree);      // "00", "10", "30"
    // The rows of a tree that the user holds, in code order: a row shows when its code has four
    // characters or its parent shows; rights-only rows never. Failed with the server's text.
    CResultOf<QList<Node>> treeRows(int tree, const QString &userCode);

    // The name is a report leaf of tree 3.
    CResultOf<bool> isReportLeaf(const QString &name);

    // The report leaves whose name contains text (any case), with the folders above them;
    // all rows for an empty text.
    static QList<Node> matchingReports(const QList<Node> &rows, const QString &text);

    // A level-2 folder of tree 3 that only its creator holds; done with the new code.
    CResultOf<QString> newFolder(const QString &userCode, const QString &name);

    // Deletes a folder of tree 3 (level 2 or deeper) that holds nothing and is no report. Done
    // with the success text; done with an empty text when the node is the root or has no row.
    CResult deleteFolder(const QString &code);

private:
    CDatabase &m_db;
};
