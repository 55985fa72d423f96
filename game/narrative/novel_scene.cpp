// The story scene: pages over a background, and how each story ends.
#include "game/narrative/novel_scene.h"

#include "game/content/coverage.h"
#include "game/flow/scene_flow.h"
#include "game/narrative/stories.h"
#include "game/state/keys.h"
#include "platform/action.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

constexpr int kOverlayPriority = -128;
// The centre picture lies above the background but under the message frame, so the portrait,
// lines, speaker and arrow stay in front of both.
constexpr int kZBackground = 0, kZCentre = 6, kZFrame = 9, kZPortrait = 10, kZLines = 11,
              kZSpeaker = 12, kZArrow = 13;
constexpr float kFirstPageDelay = 1.5f;
constexpr float kBackgroundFade = 1.0f;
constexpr float kSceneFade = 1.0f;
constexpr char kSlideSound[] = "se_riddle138.mp3";
// The closing slideshow of story 4: its first picture, then one per touch.
constexpr const char* kSlides[] = {"novelbackground3.png", "novelbackground4.png",
                                   "novelbackground7.png", "novelbackground9.png",
                                   "novelbackground10.png"};
constexpr int kSlideCount = int(std::size(kSlides));
constexpr float kBridgeSeconds = 3.0f;
// The end of story 3: two sounds, then the ending scene.
constexpr float kTrueEndSecondSound = 3.0f;
constexpr float kTrueEndLeave = 1.0f;

pf::Vec2 centreOfWindow() {
    const pf::Size win = pf::Director::get().getWinSize();
    return {win.width / 2, win.height / 2};
}

pf::Store& store() {
    return pf::Store::get();
}

}  // namespace

NovelScene::NovelScene()
    : pages_(*this, {kTagArrow, kZArrow, kTagPortrait, kZPortrait, kTagLine1, kZLines, kTagSpeaker,
                     kZSpeaker}) {}

NovelScene::~NovelScene() = default;

// Wraps the layer in a scene of its own. The result is null if either part can't be made, so the
// caller has to check it.
pf::Scene* NovelScene::scene() {
    pf::Scene* scene = pf::Scene::create();
    NovelScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1, 1);
    return scene;
}

bool NovelScene::init() {
    if (!pf::Layer::init()) return false;
    setTouchPriority(kOverlayPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    storyNumber_ = store().getInt(keys::kStoryProgress, 0);
    if (pf::Sprite* frame = pf::Sprite::create("novelframe1.png")) {
        const pf::Size win = pf::Director::get().getWinSize();
        frame->setPosition(0.5f * win.width, 0.22f * win.height);
        addChild(frame, kZFrame, kTagFrame);
    }
    // Until this runs only the frame has been added; the background, music and text come with the
    // first page.
    scheduleOnce([this] { makeNovel(); }, kFirstPageDelay, "makeNovel");
    return true;
}

// Shows the page at pageIndex_ or, past the last one, ends the story. With three pages, indexes 1
// to 3 are shown and 4 goes to storyEnd. The story number is read from the store each time, so a
// caller that switches stories must store the new number first.
void NovelScene::makeNovel() {
    storyNumber_ = store().getInt(keys::kStoryProgress, 0);
    const narrative::Story* story = narrative::findStory(storyNumber_);
    if (!story) return;
    if (pageIndex_ <= int(story->pages.size())) {
        // makeNovel runs a second time for the same page when a touch completes it; the typing
        // check keeps page 1 from being noted twice.
        if (pageIndex_ == 1 && !pages_.typing())
            coverage::note(coverage::Kind::Story, {}, storyNumber_);
        showPage(story->pages[std::size_t(pageIndex_ - 1)]);
    } else {
        storyEnd();
    }
}

void NovelScene::showPage(const narrative::StoryPage& page) {
    if (!page.centre.empty()) {
        pages_.setPicture(kTagCentre, kZCentre, page.centre, 0.5f, 0.5f, 0.5f);
    }
    // Everything else only when the page is first shown, not when a touch completes it.
    if (!pages_.typing()) {
        pf::Audio& audio = pf::Audio::get();
        // Stopping comes before playing, so a page that has both ends the old track and starts its
        // own.
        if (page.stopMusic) audio.stopBackgroundMusic();
        if (!page.music.empty()) audio.playBackgroundMusic(page.music, true);
        if (!page.sound.empty()) audio.playEffect(page.sound);
        fadeIn_ = page.fadeIn;
        zoomStep_ = page.zoom ? 1 : 0;
        if (!page.background.empty()) {
            if (fadeIn_) {
                makeFadeOutBackGround(page.background);
            } else {
                makeBackGround(page.background);
            }
        }
        // Comes after the background is set, so a sprite made just above is reset too. A page with
        // zoom but no background of its own resets the one already there.
        if (zoomStep_ == 1) {
            if (pf::Node* background = getChildByTag(kTagBackground)) {
                background->setPosition(centreOfWindow());
                background->setScale(1);
            }
        }
        pages_.setPortraitAndSpeaker(page.portrait, page.speaker);
    }
    // Runs on both passes, unlike the block above: this is how a touch that completes the page
    // reaches the text.
    pages_.makeMessage(page.text);
}

// Keeps a single sprite under kTagBackground for the whole scene. Later calls change only its
// texture, so position, scale and opacity carry over from page to page.
void NovelScene::makeBackGround(const std::string& file) {
    if (auto* background = dynamic_cast<pf::Sprite*>(getChildByTag(kTagBackground))) {
        background->setTexture(file);
        return;
    }
    // The slot is made with the plain picture, so every background has the window's size.
    pf::Sprite* background = pf::Sprite::create("background0.png");
    if (!background) return;
    background->setPosition(centreOfWindow());
    addChild(background, kZBackground, kTagBackground);
    background->setTexture(file);
}

void NovelScene::makeFadeOutBackGround(const std::string& file) {
    makeBackGround(file);
    if (pf::Node* background = getChildByTag(kTagBackground)) {
        // A fade still running from an earlier picture would go on changing the opacity alongside
        // the new one, so it is stopped before the opacity goes to 0.
        background->stopAllActions();
        background->setOpacity(0);
        background->runAction(pf::FadeIn::create(kBackgroundFade));
    }
}

void NovelScene::setFrameAndArrowVisible(bool visible) {
    for (int tag : {kTagFrame, kTagArrow}) {
        // Either node may be absent, the frame for instance when its picture failed to load in
        // init.
        if (pf::Node* node = getChildByTag(tag)) node->setVisible(visible);
    }
}

// Goes on to another story within the same scene. The number is stored first because makeNovel
// reads it from there, and the page index goes back to 1 because it still stands past the end of
// the story just told. The frame and arrow return last, after the closing event that hid them.
void NovelScene::startStory(int number) {
    store().setInt(keys::kStoryProgress, number);
    pageIndex_ = 1;
    makeNovel();
    setFrameAndArrowVisible(true);
}

// --- how the stories end -------------------------------------------------------------------

void NovelScene::storyEnd() {
    // Stories 1, 2, 3 and 6 lead out of the scene, 3 after its two sounds. Story 4 runs on through
    // the slideshow into 5, and 5 through a short pause into 6, so a player who starts at 4 leaves
    // at the end of 6.
    switch (storyNumber_) {
        case 1:
        case 2:
        case 6:
            sceneChange();
            break;
        case 3:
            makeNovelEvent3();
            break;
        case 4:
            makeNovelEvent1();
            break;
        case 5:
            pf::Audio::get().stopBackgroundMusic();
            makeNovelEvent2();
            break;
        default:
            break;
    }
}

void NovelScene::makeNovelEvent1() {
    setFrameAndArrowVisible(false);
    pf::Audio::get().playEffect(kSlideSound);
    makeFadeOutBackGround(kSlides[0]);
    // From 1 upwards this value sends touches to the slideshow instead of the pages, and it is
    // also the index of the next slide; slide 0 is already on screen.
    slideshowStep_ = 1;
}

void NovelScene::makeNovelEvent1ChangeBackGround() {
    // With five slides, the first four touches show slides 1 to 4 and bring the step to 5; the
    // fifth touch fails this test and starts story 5.
    if (slideshowStep_ < kSlideCount) {
        pf::Audio::get().playEffect(kSlideSound);
        makeFadeOutBackGround(kSlides[slideshowStep_]);
        ++slideshowStep_;
        return;
    }
    // Back to 0 before story 5 begins, or its touches would still be taken as slideshow touches.
    slideshowStep_ = 0;
    startStory(5);
}

// Holds the plain background for three seconds without frame or arrow, then goes on to story 6 by
// itself, with no touch needed.
void NovelScene::makeNovelEvent2() {
    setFrameAndArrowVisible(false);
    makeBackGround("background0.png");
    scheduleOnce([this] { makeNovelEvent2a(); }, kBridgeSeconds, "makeNovelEvent2a");
}

void NovelScene::makeNovelEvent2a() {
    startStory(6);
}

// The end of story 3 runs on timers: the first sound at once, the second after 3 seconds, the
// scene change 1 second after that, so 4 seconds in all.
void NovelScene::makeNovelEvent3() {
    setFrameAndArrowVisible(false);
    makeFadeOutBackGround("background0.png");
    pf::Audio& audio = pf::Audio::get();
    audio.stopBackgroundMusic();
    audio.playEffect("se_riddle136.mp3");
    scheduleOnce(
        [this] {
            pf::Audio::get().playEffect("se_riddle137.mp3");
            // Scheduled from inside the first timer, so its delay counts from the second sound and
            // not from the start of the event.
            scheduleOnce([this] { sceneChange(); }, kTrueEndLeave, "sceneChange");
        },
        kTrueEndSecondSound, "makeNovelEvent3a");
}

// The way out of this scene for every story that leaves it. leaving_ is never set back here, so a
// second call cannot replace the scene again.
void NovelScene::sceneChange() {
    if (leaving_) return;
    leaving_ = true;
    setTouchEnabled(false);
    const int story = store().getInt(keys::kStoryProgress, 0);
    pf::Scene* next = nullptr;
    if (story == 1) {
        // The exploration scene reads 401 when it is made and starts with its opening event.
        pf::Audio::get().stopBackgroundMusic();
        // Has to be stored before makeScene, because the new scene reads it while it is being
        // made.
        store().setInt(keys::kStoryProgress, 401);
        next = makeScene(SceneId::Game);
    } else if (story == 2 || story == 3 || story == 6) {
        next = makeScene(SceneId::Ending);
    }
    // A story number without a case above leaves next null, and no scene is replaced.
    if (!next) return;
    pf::Director::get().replaceScene(next, kSceneFade);
    pf::Director::get().purgeCachedData();
}

// --- touch ---------------------------------------------------------------------------------

bool NovelScene::onTouchBegan(const pf::Touch&) {
    return true;
}

void NovelScene::onTouchEnded(const pf::Touch&) {
    // Checked before the pages, because pageIndex_ still stands past the end of story 4 while the
    // slides run.
    if (slideshowStep_ >= 1) {
        makeNovelEvent1ChangeBackGround();
        return;
    }
    switch (pages_.touchEnded()) {
        case narrative::PageText::Touch::NextPage:
            // May go one past the last page; makeNovel takes that as the end of the story.
            ++pageIndex_;
            // showPage sets both again from the next page. After the last page there is none, so
            // clearing them here keeps the old values from outliving the story.
            fadeIn_ = false;
            zoomStep_ = 0;
            makeNovel();
            break;
        case narrative::PageText::Touch::Complete:
            // pageIndex_ is unchanged, so this goes through the same page again to complete its
            // text.
            makeNovel();
            break;
        case narrative::PageText::Touch::Nothing:
            break;
    }
}
