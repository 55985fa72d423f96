// The ad modules on desktop and headless: one trace line per call, API keys masked.
#include <functional>

#include "bridge_fixture.h"
#include "game/ads/ad_modules.h"

namespace {
// Calls the ad modules and compares the log lines that the bridge fixture collects in lines_. With
// tracing on, each call must give its one expected line; with tracing off, none. The two keys
// differ in their first four characters, the part the masked form still shows, so swapped keys
// would fail.
constexpr const char* kBannerKey = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kIconKey = "fedcba9876543210fedcba9876543210fedcba98";
}  // namespace

TEST_F(BridgeTest, EveryAdCallWritesOneTraceLine) {
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { IMobileModule::registerSpotFullScreen("3135", "141016", "341016"); },
         "ad i-mobile registerSpotFullScreen 3135 141016 341016"},
        {[] { IMobileModule::show("341017"); }, "ad i-mobile show 341017"},
        {[] {
             // 0.07 * 854 is 59.78 and 0.16 * 480 is 76.8, traced with one decimal as (59.8,
             // 76.8).
             NendModule::createNADView(kBannerKey, "123456", {0.07f * 854, 0.16f * 480});
         },
         "ad nend createNADView 0123… 123456 (59.8, 76.8)"},
        {[] { NendModule::resume(); }, "ad nend resume"},
        {[] { NendModule::showNADView(); }, "ad nend showNADView"},
        {[] { NendModule::hideNADView(); }, "ad nend hideNADView"},
        {[] { NendIconModule::createNADIconLoader(kIconKey, "654321"); },
         "ad nend-icon createNADIconLoader fedc… 654321"},
        {[] {
             NendIconModule::createNADIconView({0.86f * 854, 0.2f * 480});
         },
         "ad nend-icon createNADIconView (734.4, 96.0)"},
        {[] {
             // 0.01 * 854 is 8.54, traced as 8.5.
             NendIconModule::createNADIconView({0.01f * 854, 0.2f * 480});
         },
         "ad nend-icon createNADIconView (8.5, 96.0)"},
        {[] { NendIconModule::load(); }, "ad nend-icon load"},
        {[] { NendIconModule::resume(); }, "ad nend-icon resume"},
        {[] { NendIconModule::showNADIconView(); }, "ad nend-icon showNADIconView"},
        {[] { NendIconModule::hideNADIconView(); }, "ad nend-icon hideNADIconView"},
        {[] { NendModule::createNADView(nullptr, nullptr, {}); },
         "ad nend createNADView (null) (null) (0.0, 0.0)"},
    };
    for (const auto& [call, line] : cases) {
        // Cleared for each row, so the comparison covers this call alone; it takes the whole
        // vector, so an extra line fails just as a missing one does.
        lines_.clear();
        call();
        EXPECT_EQ(lines_, std::vector<std::string>{"trace: " + line});
    }
}

TEST_F(BridgeTest, AdCallsAreSilentWithoutTracing) {
    // The fixture's SetUp turned tracing on; its TearDown turns it off whatever the test did.
    pf::setTracing(false);
    IMobileModule::show("341016");
    NendModule::createNADView(kBannerKey, "123456", {1, 2});
    NendIconModule::load();
    EXPECT_TRUE(lines_.empty());
}
