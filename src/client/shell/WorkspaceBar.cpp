#include "WorkspaceBar.h"

#include "CClassTreeWnd.h"
#include "CCommandDispatcher.h"
#include "CDatabase.h"
#include "CFrameServices.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

WorkspaceBar::WorkspaceBar(CQVSoftApp &app, CFrameServices &frame, QWidget *parent)
    : WorkspaceBar(1, app, frame, parent)
{
}

WorkspaceBar::WorkspaceBar(int treeNumber, CQVSoftApp &app, CFrameServices &frame, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_frame(frame)
    , m_treeNumber(treeNumber)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_tree = new CClassTreeWnd(this);
    m_tree->setObjectName(QStringLiteral("workspaceTree%1").arg(treeNumber));
    m_layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { onNodeClicked(item); });
    FillTree();
}

CDatabase *WorkspaceBar::database() const
{
    CDatabase *db = m_app.m_pConnection.get();
    return db && db->isOpen() ? db : nullptr;
}

void WorkspaceBar::showFailure(const QString &message) const
{
    CPrompts::instance().error(message, QStringLiteral("运行错误"));
}

void WorkspaceBar::FillTree()
{
    QList<CWorkspaceService::Node> rows;
    if (CDatabase *db = database()) {
        const CResultOf<QList<CWorkspaceService::Node>> read =
            CWorkspaceService(*db).treeRows(m_treeNumber, m_app.m_strUserCode);
        if (read.ok) {
            rows = shownRows(read.value);
        } else {
            showFailure(read.message);
        }
    }
    m_tree->fill(CWorkspaceService::rootCaption(m_treeNumber), rows);
    if (m_treeNumber == CWorkspaceService::ReportTree) {
        return; // its leaves are reports, which open by name
    }
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (item->data(0, CClassTreeWnd::LeafRole).toBool() && !m_frame.IsCommandProvided(item->text(0).trimmed())) {
            m_tree->markUnavailable(item);
        }
    }
}

void WorkspaceBar::onNodeClicked(QTreeWidgetItem *item)
{
    if (!item) {
        return;
    }
    m_lastClicked = item->text(0).trimmed();
    if (CClassTreeWnd::isUnavailable(item)) {
        CPrompts::instance().information(QStringLiteral("该功能尚未提供!"), QStringLiteral("提示"));
        return;
    }
    // groups and the root name no command: the frame ignores them; the gate has told a refusal.
    // A leaf always answers: one whose name no command knows says so.
    switch (m_frame.RunCommand(m_lastClicked)) {
    case CFrameServices::RunResult::Disabled: {
        const QString reason = m_frame.DisabledReason(m_lastClicked);
        const QString lead = QString::fromUtf8(CCommandDispatcher::kDisabled);
        CPrompts::instance().information(reason.isEmpty() ? lead : lead + QLatin1Char('\n') + reason,
                                         QStringLiteral("提示"));
        break;
    }
    case CFrameServices::RunResult::Unknown:
        if (item->data(0, CClassTreeWnd::LeafRole).toBool()) {
            CPrompts::instance().information(QStringLiteral("该功能尚未提供!"), QStringLiteral("提示"));
        }
        break;
    case CFrameServices::RunResult::Done:
    case CFrameServices::RunResult::Refused:
        break;
    }
}
