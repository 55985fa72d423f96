// pageshots: every page of every passage and story as the player sees it, taken with the game's
// own message layer and story scene on the headless renderer, one PNG a page, for the contact
// sheets and for looking at the people and texts page by page.
//   pageshots PACKDIR OUTDIR
// Writes OUTDIR/passage-401-03.png, OUTDIR/story-4-12.png, … Passages are shown over the view the
// game shows them over, and a page that has the scene change the picture behind it (460's vision)
// changes it here too.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/content.h"
#include "game/exploration/events_table.h"
#include "game/narrative/escape1_novel_layer.h"
#include "game/narrative/novel_scene.h"
#include "game/narrative/passages.h"
#include "game/narrative/stories.h"
#include "game/state/keys.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/png_write.h"
#include "platform/ref.h"
#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/touch.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 854, kHeight = 480;

// The view behind a passage an event opens, and behind 440, which nothing opens (the touch
// rules' passages are found in their file).
struct EventView {
    int passage;
    const char* view;
};
constexpr EventView kEventViews[] = {
    {401, "bg4-1"},       {404, "bg4-3-3a-2a-1a"}, {419, "bg4-1-3a-7i"}, {420, "bg4-1-2a-1a-2a"},
    {421, "bg4-1-2a-2e"}, {424, "bg4-1-3a-7i"},    {428, "bg4-5a-1b"},   {431, "bg4-7-2c"},
    {435, "bg4-5a-2b"},   {436, "bg4-3"},          {440, "bg4-1-3a-7i"}, {442, "bg4-5a-2a"},
    {443, "bg4-5a-2b"},   {444, "bg4-1-3a-7i"},    {445, "bg4-5f-1a"},   {450, "bg4-1-3a-7i"},
    {451, "bg4-6-2f-3"},  {452, "bg4-1-3a-7i"},    {457, "bg4-1-3a-7i"}, {460, "bg4-7"},
};

// The view whose touch rule opens the passage ("message N"), from the touch rule file.
std::string ruleView(int passage) {
    std::string error;
    const auto text = content::readFile("touch_rules.txt", &error);
    if (!text) return {};
    const std::string wanted = "message " + std::to_string(passage);
    std::string view;
    for (const content::Line& l : content::lines(*text)) {
        if (l.indent == 0) {
            view = std::string(l.text.substr(0, l.text.find_first_of(":,")));
            continue;
        }
        const auto at = l.text.find(wanted);
        if (at == std::string_view::npos) continue;
        const auto end = at + wanted.size();
        if (end == l.text.size() || !std::isdigit(static_cast<unsigned char>(l.text[end]))) {
            return view;
        }
    }
    return {};
}

// The picture a page's notification has the exploration scene show behind the passage: the last
// picture the event of that name puts up; empty when it changes none.
std::string pictureOfPost(const std::string& post) {
    const events::EventRow* row = events::findEvent(post);
    if (!row) return {};
    std::string picture;
    for (const events::Step& step : row->steps) {
        const bool shows = step.op == events::Op::Picture || step.op == events::Op::Fade ||
                           step.op == events::Op::View;
        if (shows && step.view) picture = step.view;
    }
    return picture;
}

std::string viewOf(int passage) {
    for (const EventView& e : kEventViews) {
        if (e.passage == passage) return e.view;
    }
    return ruleView(passage);
}

class Shooter {
  public:
    explicit Shooter(fs::path out) : out_(std::move(out)) {
        renderer_.reset(pf::Renderer::createOffscreen(kWidth, kHeight));
    }
    bool ok() const { return renderer_ != nullptr && failures_ == 0; }

    void tick(double seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) pf::Director::get().tick(kFrame);
    }
    void tap() {
        const pf::Vec2 at(kWidth / 2.0f, kHeight / 2.0f);
        pf::Touch t{0, at, at};
        auto& touches = pf::Director::get().getTouchDispatcher();
        touches.touchBegan(t);
        touches.touchEnded(t);
        tick(kFrame);
    }
    // Completes the page being typed, waits for its arrow and takes it.
    void page(const std::string& name, const std::function<bool()>& ready) {
        tap();
        for (int i = 0; i < 120 && !ready(); ++i) tick(kFrame);
        // The arrow blinks: take it lit.
        tick(0.1);
        pf::Director::get().render(*renderer_);
        renderer_->endFrame();
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        std::string why;
        const std::string path = (out_ / (name + ".png")).string();
        if (!ready() || !renderer_->readPixels(&rgba, &w, &h) ||
            !pf::writeRgbaPng(path, rgba.data(), w, h, w * 4, &why)) {
            std::fprintf(stderr, "pageshots: %s: not taken %s\n", path.c_str(), why.c_str());
            ++failures_;
        }
        ++taken_;
    }
    int taken() const { return taken_; }

  private:
    fs::path out_;
    std::unique_ptr<pf::Renderer> renderer_;
    int failures_ = 0, taken_ = 0;
};

std::string twoDigits(size_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

void shootPassage(Shooter& shooter, int number) {
    const narrative::Passage* passage = narrative::findPassage(number);
    if (!passage) return;
    pf::Store::get().setInt(keys::kMessageProgress, number);
    pf::Scene* scene = pf::Scene::create();
    pf::Sprite* view = pf::Sprite::create(viewOf(number) + ".png");
    if (view) {
        view->setPosition({kWidth / 2.0f, kHeight / 2.0f});
        scene->addChild(view, 0);
        // The scene's answers to the pages' notifications that change its picture.
        for (const narrative::Page& page : passage->pages) {
            const std::string picture = page.post.empty() ? "" : pictureOfPost(page.post);
            if (picture.empty()) continue;
            pf::NotificationCenter::get().addObserver(
                view, page.post, [view, picture](pf::Ref*) { view->setTexture(picture); });
        }
    }
    Escape1NovelLayer* layer = Escape1NovelLayer::create();
    scene->addChild(layer, 17, 15);
    pf::Director::get().runWithScene(scene);
    shooter.tick(kFrame);
    for (size_t p = 1; p <= passage->pages.size(); ++p) {
        // The first page shows at once; each later one on the touch after the arrow.
        if (p > 1) shooter.tap();
        shooter.page("passage-" + std::to_string(number) + "-" + twoDigits(p),
                     [layer] { return layer->ready(); });
    }
    if (view) pf::NotificationCenter::get().removeAllObservers(view);
    pf::Director::get().reset();
    pf::AutoreleasePool::drain();
}

void shootStory(Shooter& shooter, int number) {
    const narrative::Story* story = narrative::findStory(number);
    if (!story) return;
    pf::Store::get().setInt(keys::kStoryProgress, number);
    pf::Scene* scene = NovelScene::scene();
    pf::Director::get().runWithScene(scene);
    NovelScene* layer = dynamic_cast<NovelScene*>(scene->getChildByTag(1));
    if (!layer) return;
    // The first page starts by itself 1.5 s after the scene.
    shooter.tick(1.6);
    for (size_t p = 1; p <= story->pages.size(); ++p) {
        if (p > 1) shooter.tap();
        shooter.page("story-" + std::to_string(number) + "-" + twoDigits(p),
                     [layer] { return layer->pages().ready(); });
    }
    pf::Director::get().reset();
    pf::AutoreleasePool::drain();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pageshots PACKDIR OUTDIR\n");
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "pageshots: %s is not a directory\n", argv[1]);
        return 1;
    }
    fs::create_directories(argv[2], ec);
    pf::setLogSink([](std::string_view) {});
    pf::EngineOptions engine;
    engine.silentAudio = true;
    engine.waitForHttp = true;
    if (!pf::engineInit(engine)) return 1;
    pf::Assets::get().setSearchPaths({argv[1]});
    const fs::path store = fs::temp_directory_path() / ("pageshots-" + std::to_string(getpid()));
    if (!pf::Store::get().open(store.string())) return 1;
    pf::Director::get().setDesignResolutionSize(kWidth, kHeight, pf::ResolutionPolicy::ShowAll);
    int taken = 0;
    bool ok = false;
    {
        Shooter shooter(argv[2]);
        for (int n : narrative::passageNumbers()) shootPassage(shooter, n);
        for (int n = 1; n <= 6; ++n) shootStory(shooter, n);
        taken = shooter.taken();
        ok = shooter.ok();
    }
    pf::engineShutdown();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix, ec);
    std::printf("pageshots: %d pages in %s\n", taken, argv[2]);
    return ok ? 0 : 1;
}
