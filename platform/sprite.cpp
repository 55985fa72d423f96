/*
 * Draws a node as part of a texture or, without one, as a flat rectangle in its colour. rect_ is
 * in texture pixels; setTextureRect derives the content size in points from it, and draw passes
 * both on.
 */
#include "platform/sprite.h"

#include "platform/renderer.h"

namespace pf {

namespace {
Rect wholeRect(const Texture& t) {
    return Rect(0, 0, float(t.width()), float(t.height()));
}
}  // namespace

bool Sprite::init(std::string_view file) {
    return init(TextureCache::get().addImage(file));
}

bool Sprite::init(Rect blankRect) {
    if (!Node::init()) return false;
    // Dropped first, so that setTextureRect takes the rectangle as points, at scale 1.
    texture_.reset();
    setTextureRect(blankRect);
    return true;
}

bool Sprite::init(Texture* texture) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    setTextureRect(wholeRect(*texture));
    return true;
}

void Sprite::setTexture(std::string_view file) {
    setTexture(TextureCache::get().addImage(file));
}

void Sprite::setTexture(Texture* texture) {
    // Picture slots keep the size of the first picture they showed. A sprite whose first picture
    // failed to load has no size to keep, so it takes the new one's.
    bool adopt = texture_ && texture_->empty() && texture && !texture->empty();
    // Assigned only after the test above, which needs the old picture.
    texture_ = texture;
    // Otherwise rect_ stays too: after a 64 by 64 picture, a 128 by 128 one shows just its top
    // left 64 by 64 pixels.
    if (adopt) setTextureRect(wholeRect(*texture));
}

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    // At 0.5 points per pixel, a 100 by 40 rectangle gives a content size of 50 by 20.
    float ppp = texture_ ? texture_->pointsPerPixel() : 1.0f;
    setContentSize(Size(rect.size.width * ppp, rect.size.height * ppp));
}

void Sprite::setDisplayFrame(Texture* texture, Rect rect) {
    // Set before the rectangle, whose size in points depends on this texture's scale.
    texture_ = texture;
    setTextureRect(rect);
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    std::uint8_t opacity = getOpacity();
    if (opacity == 0) return;
    Color3B c = getColor();
    if (!texture_) {
        renderer.fillRect(world, getContentSize(), Color4B{c.r, c.g, c.b, opacity});
        return;
    }
    // Unlike a missing texture, an empty one draws nothing, not even the colour.
    if (texture_->empty()) return;
    renderer.drawTexture(*texture_, rect_, world, getContentSize(), opacity, c, flipX_);
}

std::string_view Sprite::pictureName() const {
    return texture_ ? std::string_view(texture_->name()) : std::string_view();
}

}  // namespace pf
