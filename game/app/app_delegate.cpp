/*
 * Turns the platform's launch and background events into calls on the director, the audio and the
 * notification centre. Launch prepares the view, texture budget, ad spots and resolution before it
 * runs the first scene; the two later events mirror each other, stopping and restarting the same
 * things.
 */
#include "game/app/app_delegate.h"

#include "game/ads/ad_modules.h"
#include "game/flow/scene_flow.h"
#include "game/settings/settings.h"
#include "game/state/notifications.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/notification.h"
#include "platform/texture.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = pf::Director::get();
    // The Android entry takes a director with a view as already launched, so this runs once.
    director.setView(&pf::View::main());

    const Settings& s = Settings::current();
    // Mebibytes to bytes: 64 becomes 67108864.
    pf::TextureCache::get().setBudget(std::size_t(s.textureBudgetMiB) << 20);
    IMobileModule::registerSpotFullScreen(s.imobilePublisher.c_str(), s.imobileMedia.c_str(),
                                          s.imobileSpotTitle.c_str());
    IMobileModule::registerSpotFullScreen(s.imobilePublisher.c_str(), s.imobileMedia.c_str(),
                                          s.imobileSpotMenu.c_str());

    director.setDesignResolutionSize(854, 480, pf::ResolutionPolicy::ShowAll);
    // Read after the design size is set, because that call can change the window size.
    director.setContentScaleFactor(854.0f / director.getWinSize().width);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    pf::Scene* first = makeScene(SceneId::Splash0);
    if (!first) return false;
    director.runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    pf::Director::get().stopAnimation();
    pf::Audio::get().pauseBackgroundMusic();
    pf::NotificationCenter::get().post(notes::kBackground);
}

void AppDelegate::applicationWillEnterForeground() {
    pf::Director::get().startAnimation();
    pf::Audio::get().resumeBackgroundMusic();
    pf::NotificationCenter::get().post(notes::kForeground);
}
