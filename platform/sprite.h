// Sprites: a picture from a file, or blank with a texture rectangle.
#pragma once

#include <string_view>

#include "platform/node.h"
#include "platform/texture.h"

namespace pf {

class Sprite : public Node {
  public:
    // From a file through the texture cache; the content size is the picture's size.
    static Sprite* create(std::string_view file) { return pf::create<Sprite>(file); }
    // Blank: no picture; the texture rectangle gives the content size. Draws its colour at its
    // opacity (white unless set).
    static Sprite* createBlank(Rect rect) { return pf::create<Sprite>(rect); }
    static Sprite* createWithTexture(Texture* texture) { return pf::create<Sprite>(texture); }

    using Node::init;
    bool init(std::string_view file);
    bool init(Rect blankRect);
    bool init(Texture* texture);

    // Swaps the picture; the texture rectangle and content size stay those of the first picture.
    void setTexture(std::string_view file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The part of the texture shown (texture pixels, origin top left); the content size follows.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return rect_; }
    // For frame animations: picture and rectangle at once.
    void setDisplayFrame(Texture* texture, Rect rect);

    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }

    void draw(Renderer& renderer, const Affine& world) override;
    std::string_view pictureName() const override;

  protected:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flipX_ = false;
};

}  // namespace pf
