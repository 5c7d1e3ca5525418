#pragma once
// A floating-point rectangle by its four sides, as layer locations are kept.

#include <QRectF>

struct FloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    QRectF ToQRectF() const { return QRectF(QPointF(Left, Top), QPointF(Right, Bottom)); }
    friend bool operator==(const FloatRect&, const FloatRect&) = default;
};
