#pragma once

#include <QWidget>

// The page 基本信息 of the partner sheet: the partner's fields as entry edits carrying their
// control ids, the required ones marked, and the hidden key.
class CBaseCustP1 : public QWidget
{
    Q_OBJECT
public:
    enum {
        TemplateId = 321
    };

    explicit CBaseCustP1(QWidget *parent = nullptr);
};
