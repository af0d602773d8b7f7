#pragma once

#include <QObject>
#include <QString>

// The client's one document object: it holds no data, is never saved and carries the title
// "系统" that the main window was created with.
class CMdDoc : public QObject
{
    Q_OBJECT
public:
    explicit CMdDoc(QObject *parent = nullptr);

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    bool isModified() const { return false; }

private:
    QString m_title;
};
