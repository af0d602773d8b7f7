#pragma once

#include "WorkspaceBar.h"

// The navigation bar of tree 2 (基础信息), which works as the bar of tree 1.
class WorkspaceBar2 : public WorkspaceBar
{
    Q_OBJECT
public:
    WorkspaceBar2(CQVSoftApp &app, CFrameServices &frame, QWidget *parent = nullptr);
};
