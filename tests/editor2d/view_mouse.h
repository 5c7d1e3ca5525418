#pragma once
// The mouse on a 2D window's view, as a user works it: presses, drags with the left button
// held and releases at view points, or over the middle of a canvas pixel.
#include "platform/widgets/image_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

struct ViewMouse {
    // The view point over the middle of a canvas pixel.
    QPoint at(double x, double y) const
    {
        const QRectF r = view->GetBitmapRect();
        return QPoint(int(r.left() + (x + 0.5) * view->Scale()),
                      int(r.top() + (y + 0.5) * view->Scale()));
    }
    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(view->viewport(), button, {}, p);
    }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(view->viewport(), button, {}, p);
    }
    // A move with the left button held.
    void drag(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
    }
    void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        press(p, button);
        release(p, button);
    }

    ImageView* view = nullptr;
};
