// The altar's opening takes the atomizer and the hammer with it, but never while the story still
// needs them: the atomizer until the bandage has been wetted, the hammer (or hammer and nail)
// until the five-button lock is open. Otherwise the game could no longer be finished.
#include <string>
#include <vector>

#include "explore_events_fixture.h"

namespace {

class KeptItemsTest : public EventsTest {};

TEST_F(KeptItemsTest, TheAltarTakesOnlyWhatNothingNeedsAnyMore) {
    const struct {
        bool bandageWetted;
        bool buttonsOpen;
        std::vector<std::string> left;
    } cases[] = {
        {true, true, {"item4_3"}},
        {false, true, {"item4_5", "item4_3"}},
        {true, false, {"item4_3", "item4_12b"}},
        {false, false, {"item4_5", "item4_3", "item4_12b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bandageWetted << c.buttonsOpen);
        freshGame();
        store().setInt(keys::kStageProgress, 3);
        setBox({"item4_5", "item4_3", "item4_12b"});
        store().setBool("item4_9b", c.bandageWetted);
        store().setBool("event424a", !c.buttonsOpen);
        start();
        tick();
        ASSERT_TRUE(scene().runEvent("411c"));
        EXPECT_EQ(box(), c.left);
        EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 444);
        pf::Director::get().reset();
    }
}

}  // namespace
