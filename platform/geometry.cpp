/*
 * Inverts affine transforms and finds the upright box around a transformed rectangle.
 */
#include "platform/geometry.h"

#include <algorithm>

namespace pf {

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return Affine{};  // degenerate (scale 0): nothing maps back, keep it harmless
    const float inv = 1 / det;
    // The inverse also undoes the translation: a = d = 2 with tx = 10 gives a = 0.5 and tx = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
    // Rotation or negative scale can make any corner the extreme, so all four are compared.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace pf
