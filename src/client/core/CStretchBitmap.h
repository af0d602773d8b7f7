#pragma once

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QWidget;

// Paints a bitmap stretched over the whole of a window, below the window's own painting, at
// every paint and size. The window's background brush stays untouched, so removing the
// bitmap brings the plain background back.
class CStretchBitmap : public QObject
{
    Q_OBJECT
public:
    // Watches window until it or this object goes; the window owns the object.
    static CStretchBitmap *install(QWidget *window, const QPixmap &bitmap);
    static CStretchBitmap *of(const QWidget *window); // the one installed, or nullptr
    static void remove(QWidget *window);
    // A stored picture over window. Empty bytes clear it; bytes that cannot be decoded clear it
    // too and show note, a widget inside window, instead of asking: false then.
    static bool showStored(QWidget *window, const QByteArray &bytes, QWidget *note);

    void setBitmap(const QPixmap &bitmap);
    const QPixmap &bitmap() const { return m_bitmap; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CStretchBitmap(QWidget *window, const QPixmap &bitmap);

    QPointer<QWidget> m_window;
    QPixmap m_bitmap;
};
