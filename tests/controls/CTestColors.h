#pragma once

#include "CSysColors.h"

#include <QApplication>

// A palette whose roles all differ, so a pixel tells which system colour painted it.
class CTestColors : public CSysColors
{
public:
    CTestColors()
        : CSysColors(makePalette(), QApplication::font(), 20)
    {
        setInstance(this);
    }
    ~CTestColors() override { setInstance(nullptr); }

    static QPalette makePalette()
    {
        QPalette p;
        p.setColor(QPalette::Button, QColor(200, 200, 200));
        p.setColor(QPalette::Window, QColor(210, 205, 190));
        p.setColor(QPalette::Base, QColor(255, 255, 250));
        p.setColor(QPalette::Highlight, QColor(10, 36, 106));
        p.setColor(QPalette::HighlightedText, QColor(255, 255, 254));
        p.setColor(QPalette::ButtonText, QColor(1, 2, 3));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 129));
        p.setColor(QPalette::Light, QColor(254, 254, 254));
        p.setColor(QPalette::Midlight, QColor(230, 230, 231));
        p.setColor(QPalette::Dark, QColor(120, 121, 122));
        p.setColor(QPalette::Shadow, QColor(40, 41, 42));
        return p;
    }
};
