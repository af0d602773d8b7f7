#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The inline strings of the first worksheet of an .xlsx, which liborcus passes over: a streamed
// sheet (our own .xlsx writer's) keeps its texts in the cells instead of the shared table. The
// first sheet of such a file is sheet1.xml.
class COrcusInlineStrings
{
public:
    using Cell = std::function<void(int row, int col, const QString &text)>;
    // Calls cell for every inline string of the file's content (0-based row and column).
    static void read(const QByteArray &content, const Cell &cell);
};
