#include "WorkspaceBar2.h"

WorkspaceBar2::WorkspaceBar2(CQVSoftApp &app, CFrameServices &frame, QWidget *parent)
    : WorkspaceBar(2, app, frame, parent)
{
}
