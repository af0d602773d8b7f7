#pragma once

#include <QLineEdit>

class QAction;

// An edit with a browse button at its end.
class CMyEdit2 : public QLineEdit
{
    Q_OBJECT
public:
    explicit CMyEdit2(QWidget *parent = nullptr);
    QAction *BrowseAction() const { return m_browse; }

protected:
    virtual void OnBrowse();

private:
    QAction *m_browse;
};
