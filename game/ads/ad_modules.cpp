// Desktop and headless builds have no ad networks: each call leaves a trace line so runs can
// show what the game asked for. API keys appear only masked; IDs are not secret.
#include "game/ads/ad_modules.h"

#include <string>

#include "game/settings/settings.h"
#include "platform/log.h"

namespace {
// Swaps null for a printable literal, since a null pointer given to %s is undefined behaviour. The
// result is the caller's own pointer or a literal, so nothing needs freeing.
const char* text(const char* s) {
    return s ? s : "(null)";
}
std::string masked(const char* key) {
    // Null is caught here, so maskedSecret only ever receives a real string.
    return key ? maskedSecret(key) : "(null)";
}
}  // namespace

void IMobileModule::registerSpotFullScreen(const char* publisherId, const char* mediaId,
                                           const char* spotId) {
    pf::trace("ad i-mobile registerSpotFullScreen %s %s %s", text(publisherId), text(mediaId),
              text(spotId));
}

void IMobileModule::show(const char* spotId) {
    pf::trace("ad i-mobile show %s", text(spotId));
}

void NendModule::createNADView(const char* apiKey, const char* spotId, pf::Vec2 position) {
    // The temporary string from masked() lives until the whole trace call ends, which keeps its
    // c_str() valid; a pointer saved beforehand would dangle.
    pf::trace("ad nend createNADView %s %s (%.1f, %.1f)", masked(apiKey).c_str(), text(spotId),
              double(position.x), double(position.y));
}

// No state is kept, so this works before createNADView, and repeated calls each leave a line.
void NendModule::resume() {
    pf::trace("ad nend resume");
}
void NendModule::showNADView() {
    pf::trace("ad nend showNADView");
}
void NendModule::hideNADView() {
    pf::trace("ad nend hideNADView");
}

void NendIconModule::createNADIconLoader(const char* apiKey, const char* spotId) {
    pf::trace("ad nend-icon createNADIconLoader %s %s", masked(apiKey).c_str(), text(spotId));
}

// Takes no key or spot, which go to createNADIconLoader; nothing here checks that it ran first.
void NendIconModule::createNADIconView(pf::Vec2 position) {
    pf::trace("ad nend-icon createNADIconView (%.1f, %.1f)", double(position.x),
              double(position.y));
}

void NendIconModule::load() {
    pf::trace("ad nend-icon load");
}
// The "nend-icon" prefix tells this line from NendModule::resume's "nend".
void NendIconModule::resume() {
    pf::trace("ad nend-icon resume");
}
void NendIconModule::showNADIconView() {
    pf::trace("ad nend-icon showNADIconView");
}
void NendIconModule::hideNADIconView() {
    pf::trace("ad nend-icon hideNADIconView");
}
