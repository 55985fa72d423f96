// The views of the exploration scene and, for each, its layout: the invisible hotspots and the
// puzzle pictures that the view puts into play. The table is content/views.txt, read on first
// use; here are the lookups. The scene makes the sprites.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/content/condition.h"
#include "platform/geometry.h"

namespace content {
struct Fault;
}

inline constexpr char kViewsFile[] = "views.txt";

// Layout fractions are of the design size.
inline constexpr float kViewWidth = 854.0f;
inline constexpr float kViewHeight = 480.0f;
// Shown layout elements sit in front of the background (z 4), hidden ones behind it.
inline constexpr int kLayoutShownZ = 5;
inline constexpr int kLayoutHiddenZ = 3;

enum class ElementKind : std::uint8_t { Hotspot, Picture };

// A picture's opacity. Without a flag it is `fixed`. With one it is 255 exactly when the flag reads
// `shownWhen` and, if `intKey` is set, that integer equals `intEquals`; otherwise 0.
struct OpacityRule {
    std::uint8_t fixed = 0;
    const char* flag = nullptr;
    bool flagDefault = false;
    bool shownWhen = true;
    const char* intKey = nullptr;
    int intDefault = 0;
    int intEquals = 0;
    // Evaluated again on every show of the layout, not only when the sprite is made.
    bool everyShow = false;
};

struct LayoutElement {
    int tag = 0;
    ElementKind kind = ElementKind::Hotspot;
    // Hotspots: the rectangle, as fractions of W and H. Pictures take the size of their file; here
    // is the size the picture is drawn at in the generated pack (and what the layout expects).
    float width = 0, height = 0;
    // Where the anchor point goes, as fractions of W and H (origin bottom left).
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float anchorX = 0.5f, anchorY = 0.5f;
    const char* file = nullptr;  // pictures only
    int firstZ = kLayoutShownZ;  // the z the sprite is created with
    OpacityRule opacity{};       // pictures only; hotspots are always 0
};

struct ViewRow {
    const char* name;           // the picture file, "bg4-1-2a.png"; the key of all dispatch
    const char* makeRiddle;     // puts the layout into play: "makeRiddleBg4_1_2a"
    const char* makeNonRiddle;  // takes it out of play: "makeNonRiddleBg4_1_2a"
    std::span<const LayoutElement> layout;
    // Marked "unreached" in views.txt: no rule of the game leads to it (the house's pictures
    // have it all the same), so the explorer does not count it as dead content.
    bool unreached = false;
};

// All 171 views that have a layout (38 of them empty), room by room.
std::span<const ViewRow> allViews();
// What was wrong in views.txt; empty when it read cleanly.
const std::vector<content::Fault>& viewFaults();

// By picture file ("bg4-1-2a.png"); null for a key picture, an event picture or an unknown name.
// The returned name is a string constant that the scene may keep as its current view.
const ViewRow* findView(std::string_view name);

// A view or picture name kept as a program constant: the scene's current view and return view
// only ever point at such strings. Views keep the table's own name; names formed at run time
// (key pictures) are kept for the life of the process.
const char* internViewName(std::string_view name);

// The layout of a view; empty for views without one.
std::span<const LayoutElement> layoutOf(std::string_view name);

// A layout operation by its name: makeRiddleBg… (show) or makeNonRiddleBg… (hide).
struct LayoutCall {
    const ViewRow* view;
    bool show;
};
std::optional<LayoutCall> findLayoutOperation(std::string_view operation);

// The opacity a sprite gets when it is made (and, for `everyShow` rules, on every show).
std::uint8_t elementOpacity(const LayoutElement& element, const FlagReader& flag,
                            const IntReader& number);

// The hotspot's texture rectangle (0, 0, W × width, H × height) in design points.
pf::Rect hotspotTextureRect(const LayoutElement& element);

// The axis-aligned box, in design points, that encloses the element after its anchor and
// rotation: what the hit test uses.
pf::Rect elementBounds(const LayoutElement& element);
