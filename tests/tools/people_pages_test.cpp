// The people on every page of the passages and stories: no face covers another, every face shows
// above the text frame, and a person shown both in the scene and as the speaker is drawn small in
// the one and large in the other.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/narrative/passages.h"
#include "game/narrative/stories.h"
#include "tools/assetgen/illustrate.h"

namespace {

using assetgen::illustrated::FaceBox;
using assetgen::illustrated::faceOf;

// The layers' picture slots in design points (854 × 480, origin bottom left): a 340 × 440 picture
// anchored at its left edge at (0.56 W, 0.48 H) for the portrait, centred at 0.3 W, 0.5 W and
// 0.7 W, 0.5 H for the slots; the text frame's top edge.
constexpr double kW = 854, kH = 480, kPictureW = 340, kPictureH = 440;
constexpr double kFrameTop = 0.22 * kH + 190 / 2.0;
enum Slot { Portrait, Centre, Left, Right, kSlots };
constexpr const char* kSlotNames[] = {"portrait", "centre", "left", "right"};
struct Corner {
    double left, bottom;
};
constexpr Corner kCorners[] = {
    {0.56 * kW, 0.48 * kH - kPictureH / 2},
    {0.5 * kW - kPictureW / 2, 0.5 * kH - kPictureH / 2},
    {0.3 * kW - kPictureW / 2, 0.5 * kH - kPictureH / 2},
    {0.7 * kW - kPictureW / 2, 0.5 * kH - kPictureH / 2},
};

struct Rect {
    double x0, y0, x1, y1;  // design points, y up
};
Rect onScreen(const FaceBox& f, Slot slot) {
    const Corner c = kCorners[slot];
    return {c.left + f.x, c.bottom + kPictureH - (f.y + f.h), c.left + f.x + f.w,
            c.bottom + kPictureH - f.y};
}
bool overlap(const Rect& a, const Rect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// What the four slots show on one page.
struct Shown {
    std::string where;  // "passage 445 page 10"
    std::string file[kSlots];
};

void set(std::string& slot, const std::string& file) {
    if (file.empty()) return;
    slot = file == "toumei.png" ? std::string() : file;
}

std::vector<Shown> everyPage() {
    std::vector<Shown> pages;
    for (int n : narrative::passageNumbers()) {
        const narrative::Passage* passage = narrative::findPassage(n);
        if (!passage) continue;
        Shown now;
        for (size_t i = 0; i < passage->pages.size(); ++i) {
            const narrative::Page& p = passage->pages[i];
            now.where = "passage " + std::to_string(n) + " page " + std::to_string(i + 1);
            set(now.file[Portrait], p.portrait);
            set(now.file[Centre], p.centre);
            set(now.file[Left], p.left);
            set(now.file[Right], p.right);
            pages.push_back(now);
        }
    }
    for (int n = 1; n <= 6; ++n) {
        const narrative::Story* story = narrative::findStory(n);
        if (!story) continue;
        Shown now;
        for (size_t i = 0; i < story->pages.size(); ++i) {
            const narrative::StoryPage& p = story->pages[i];
            now.where = "story " + std::to_string(n) + " page " + std::to_string(i + 1);
            set(now.file[Portrait], p.portrait);
            set(now.file[Centre], p.centre);
            pages.push_back(now);
        }
    }
    return pages;
}

// The alpha of the generated picture at a point, 0 … 255; -1 when it cannot be read.
int alphaAt(const std::string& file, double x, double y) {
    SDL_Surface* loaded = IMG_Load((std::string(ASSET_PACK_DIR) + "/" + file).c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    const int px = int(x), py = int(y);
    int alpha = -1;
    if (px >= 0 && py >= 0 && px < s->w && py < s->h) {
        alpha = static_cast<const Uint8*>(s->pixels)[py * s->pitch + px * 4 + 3];
    }
    SDL_FreeSurface(s);
    return alpha;
}

// Every picture a page shows in a slot is of a person, and its face is where faceOf says: the
// picture is drawn there, at the eyes and at the mouth.
TEST(PeopleOnPages, EveryPictureOfAPersonHasItsFaceWhereItIsDrawn) {
    const auto pages = everyPage();
    ASSERT_EQ(pages.size(), 145u + 154u);
    std::set<std::string> checked;
    for (const Shown& page : pages) {
        for (int s = 0; s < kSlots; ++s) {
            if (page.file[s].empty() || !checked.insert(page.file[s]).second) continue;
            const auto face = faceOf(page.file[s]);
            ASSERT_TRUE(face.has_value())
                << page.where << ": " << kSlotNames[s] << " " << page.file[s] << " has no face";
            for (double down : {0.5, 0.75}) {
                EXPECT_GE(alphaAt(page.file[s], face->x + face->w / 2, face->y + face->h * down),
                          150)
                    << page.file[s] << ": no face drawn in its face box";
            }
        }
    }
}

TEST(PeopleOnPages, NoFaceCoversAnotherAndEveryFaceShowsAboveTheFrame) {
    for (const Shown& page : everyPage()) {
        std::optional<Rect> faces[kSlots];
        for (int s = 0; s < kSlots; ++s) {
            if (page.file[s].empty()) continue;
            if (auto f = faceOf(page.file[s])) faces[s] = onScreen(*f, Slot(s));
        }
        for (int a = 0; a < kSlots; ++a) {
            if (!faces[a]) continue;
            EXPECT_GE(faces[a]->y0, kFrameTop)
                << page.where << ": the face of " << page.file[a] << " (" << kSlotNames[a]
                << ") is behind the text frame";
            EXPECT_GE(faces[a]->y1, 0);
            EXPECT_LE(faces[a]->y1, kH);
            for (int b = a + 1; b < kSlots; ++b) {
                if (!faces[b]) continue;
                EXPECT_FALSE(overlap(*faces[a], *faces[b]))
                    << page.where << ": " << page.file[a] << " (" << kSlotNames[a] << ") and "
                    << page.file[b] << " (" << kSlotNames[b] << ") cover each other's faces";
            }
        }
    }
}

// The speaker beside the text is the large one; the same person in the scene is a figure in the
// room, a head of less than half the size, so the two read as one person, not as twins.
TEST(PeopleOnPages, TheSceneShowsAFigureAndTheSpeakerABust) {
    for (const Shown& page : everyPage()) {
        if (page.file[Portrait].empty()) continue;
        const auto speaker = faceOf(page.file[Portrait]);
        ASSERT_TRUE(speaker.has_value()) << page.where;
        for (int s = Centre; s < kSlots; ++s) {
            if (page.file[s].empty()) continue;
            const auto scene = faceOf(page.file[s]);
            ASSERT_TRUE(scene.has_value()) << page.where;
            EXPECT_LT(scene->h, speaker->h * 0.5)
                << page.where << ": " << page.file[s] << " is as large as the speaker "
                << page.file[Portrait];
        }
    }
}

}  // namespace
