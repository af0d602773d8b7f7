#pragma once

#include <QPushButton>

// A plain push button kept for the forms that name it.
class CMyBCGPToolbarMenuButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
