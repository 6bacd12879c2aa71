// The line saying a won level was not counted online: it waits while a level is in play,
// then shows each refusal in turn for its time, in the player's words around the store's
// reason, or the store's own line for a reason the game has no words for.
#include "game/flow/GameFlowFixture.h"

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "game/screens/RunRefusedNotice.h"
#include "scene/RunRefusedNoticeElement.h"

namespace
{

class RunRefusedNoticeTest : public game::test::GameFlowFixture
{};

TEST_F(RunRefusedNoticeTest, ARefusalWaitsForTheLevelInPlayThenEachShowsInTurn)
{
    StartPlaying();
    game::RunRefusedNotice& notice = scene::AddRunRefusedNotice(scene.Service<engine::UiCanvas>()->Root());
    notice.Tell("too_fast", "the run is faster than level 7 allows");
    notice.Tell("a_new_rule", "the service's own line");
    Frames(60);
    EXPECT_FALSE(notice.IsShowing()) << "a level in play keeps the field clear";

    PickUpBoxes(manager->CurrentGoal());
    SaveBoxes(); // the level is won: the win screen comes
    Frames(1);
    ASSERT_TRUE(notice.IsShowing());
    EXPECT_TRUE(notice.Panel->ActiveSelf());
    EXPECT_EQ(notice.TxtLine->Text, "Win not counted online: faster than the level allows");
    const int shown = static_cast<int>(game::RunRefusedNotice::M_SHOW_S / M_FRAME_S);
    Frames(shown + 1);
    ASSERT_TRUE(notice.IsShowing());
    EXPECT_EQ(notice.TxtLine->Text, "Win not counted online: the service's own line");
    Frames(shown + 1);
    EXPECT_FALSE(notice.IsShowing());
    EXPECT_FALSE(notice.Panel->ActiveSelf());
}

} // namespace
