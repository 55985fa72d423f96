// The library's native entry: the host's renderer calls nativeInit with the surface size in
// pixels every time its graphics surface is created.
#include <jni.h>

#include <memory>

#include "game/app/app_delegate.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/notification.h"
#include "platform/texture.h"

namespace {
std::unique_ptr<AppDelegate> gApp;  // lives as long as the process
}

extern "C" JNIEXPORT void JNICALL
Java_jp_korvane_tollmere_TollmereRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (!pf::Director::get().getView()) {
        // First surface: the launch sequence attaches the view and runs the first scene.
        pf::View::main().setFrameSize({float(width), float(height)});
        pf::EngineOptions options;
        options.silentAudio = false;
        pf::engineInit(options);
        gApp = std::make_unique<AppDelegate>();
        gApp->applicationDidFinishLaunching();
        return;
    }
    // The graphics context was recreated: every GPU copy died with it. Textures are uploaded
    // again from their pictures when next drawn; the game state is untouched.
    pf::TextureCache::get().releaseGpuTextures();
    pf::NotificationCenter::get().post("event_come_to_foreground");
}
