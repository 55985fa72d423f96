// The item popup: the item's picture in a frame, one line of text and a chime, shown over the
// exploration scene when an item is gained or changes state. The scene creates it once (tag 23,
// z 16), makes it visible before posting "ItemStatusLayerMakeItem" + the key without "item",
// and keeps it as a hidden child between popups.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/layer.h"

class ItemStatusLayer : public pf::Layer {
  public:
    static ItemStatusLayer* create();
    bool init() override;

    // The 33 item keys that have a popup, in the order their observers are registered.
    static std::span<const std::string_view> popupKeys();
    // "ItemStatusLayerMakeItem4_12b" for "item4_12b".
    static std::string notificationFor(std::string_view key);
    // The item whose popup closes into a story event, and that event.
    static constexpr std::string_view kFollowUpKey = "item4_24";
    static constexpr char kFollowUpEvent[] = "437f";

    // The handler of one popup notification: picture, line, chime (and the follow-up for the
    // wine). False for a key without a popup.
    bool makeItem(std::string_view key);
    // Closes the popup and hands control back to the scene.
    void returnLayer();

    bool followUp() const { return followUp_; }

    // While shown it takes every touch; only a touch that ends on the frame closes it.
    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;

    // Tags of the children.
    static constexpr int kBackgroundTag = 1;
    static constexpr int kFrameTag = 2;
    static constexpr int kPictureTag = 3;
    static constexpr int kMessageTag = 4;

  private:
    bool followUp_ = false;
};
