#pragma once

class QRect;
class QToolBar;
class QWidget;

// Moves a form's controls when its window changes size: beside another control, stretched between
// two, or pinned to a corner. Controls are found by their control id among the parent's children;
// rectangles are in the parent's coordinates, P being the parent's own rectangle (0, 0, width,
// height). A control that is not found makes an operation do nothing (false).
class CFormLayout
{
public:
    // Side 0: left of A with A's size; 1: below A, left edges aligned; 2: right of A, bottom edges
    // aligned; 3: above A, left edges aligned; B keeps its size on sides 1-3. Other sides: nothing.
    static bool PlaceControlBeside(int idA, int idB, int side, int gap, QWidget *parent);
    // C from 5 px inside P's left edge to 5 px inside its right edge, from 5 px below A to 5 px
    // above B. A height below zero is not corrected.
    static bool FitControlBetween(int idA, int idB, int idC, QWidget *parent);
    // Corner 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right, dx and dy inside P; the
    // control keeps its size.
    static bool AnchorControl(int id, int corner, int dx, int dy, QWidget *parent);
    // Form toolbars take their icons by command (QAction icons); this gives the toolbar the size
    // of those icons, 16 x 16. Returns the index of the first image, 0 (-1 without a toolbar).
    static int AddToolbarBitmap(QToolBar *toolbar);

    static QWidget *control(QWidget *parent, int controlId); // nullptr when the parent has none
    static QRect rectIn(QWidget *parent, QWidget *control);  // the control's rectangle in parent coordinates

private:
    static void moveTo(QWidget *parent, QWidget *control, int left, int top, int right, int bottom);
};
