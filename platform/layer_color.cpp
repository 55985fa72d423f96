#include <algorithm>
#include <cmath>

#include "platform/layer.h"
#include "platform/renderer.h"

namespace pf {

bool LayerColor::init(Color4B color) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

bool LayerColor::init(Color4B color, float width, float height) {
    if (!init(color)) return false;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& world) {
    Color3B c = getColor();
    renderer.fillRect(world, getContentSize(), Color4B{c.r, c.g, c.b, getOpacity()});
}

bool LayerGradient::init(Color4B start, Color4B end, Vec2 vector) {
    if (!Layer::init()) return false;
    start_ = start;
    end_ = end;
    vector_ = vector;
    return true;
}

void LayerGradient::draw(Renderer& renderer, const Affine& world) {
    // The corner furthest along the vector has the end colour, the opposite corner the start
    // colour, and the colour is linear in between (the corners' projections onto the vector).
    // A zero vector has no direction: the start colour throughout.
    const float len = std::fabs(vector_.x) + std::fabs(vector_.y);
    const float opacity = float(getOpacity()) / 255;
    auto at = [&](float cx, float cy) {  // corner at (±1, ±1)
        float t = len > 0 ? 0.5f + (cx * vector_.x + cy * vector_.y) / (2 * len) : 0.0f;
        auto mix = [t](std::uint8_t s, std::uint8_t e) {
            return std::uint8_t(std::lround(float(s) + (float(e) - float(s)) * t));
        };
        float a = (float(start_.a) + (float(end_.a) - float(start_.a)) * t) * opacity;
        return Color4B{mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b),
                       std::uint8_t(std::clamp(std::lround(a), 0L, 255L))};
    };
    renderer.fillGradient(world, getContentSize(), at(-1, -1), at(1, -1), at(1, 1), at(-1, 1));
}

}  // namespace pf
