// The obelisk war's recipes at the chaos machine: the guild marks handed in and the booty exchanged.
#include "tests/world/crafting/mix_fixture.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int kMarks = ItemCode(14, 21);
constexpr int kBooty = ItemCode(13, 147);
constexpr uint8_t kMarkRecipe = 55;
constexpr uint8_t kBootyRecipe = 54;
} // namespace

class ArcaBattleMixTest : public MixFixture
{
protected:
    void SetUp() override
    {
        MixFixture::SetUp();
        g_ArcaBattle = CArcaBattle{};
        g_ArcaBattle.State = 2;
        guild_ = gGuildClass.AddGuild(7, "Wolves", nullptr, "Mixer", 0);
        User().lpUserData->lpGuild = guild_;
        User().lpUserData->GuildStatus = 128;
        arca::SetStorageObserverForTest([this](const uint8_t* frame, int size) { storage_.emplace_back(frame, frame + size); });
    }
    void TearDown() override
    {
        arca::SetStorageObserverForTest({});
        User().lpUserData->lpGuild = nullptr;
        gGuildClass.DelGuild("Wolves");
        g_ArcaBattle = CArcaBattle{};
        MixFixture::TearDown();
    }

    GUILD_DATA* guild_ = nullptr;
    std::vector<Bytes> storage_;
};

TEST_F(ArcaBattleMixTest, MarksAreRefusedAndKeptWhenTheyCannotBeRegistered)
{
    struct Case
    {
        const char* name;
        int state;
        std::vector<BoxPiece> box;
    };
    const Case cases[] = {
        {"the war has begun", 3, {{kMarks, 3}}},
        {"another item beside the marks", 2, {{kMarks, 3}, {ItemCode(14, 13)}}},
        {"marks of another level", 2, {{kMarks, 1}}},
        // The storage link of the unit tests is closed: handing the marks in would lose them unregistered.
        {"the storage link is closed", 2, {{kMarks, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_ArcaBattle.State = c.state;
        Fill(c.box);
        const int before = BoxItems();
        sent_.clear();
        storage_.clear();
        Mix(kMarkRecipe);
        EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(194)});
        EXPECT_EQ(BoxItems(), before);
        EXPECT_TRUE(storage_.empty());
    }
}

TEST_F(ArcaBattleMixTest, BootyOverAHundredOrBesideAnotherItemIsNotExchanged)
{
    const std::vector<std::vector<BoxPiece>> boxes = {{{kBooty}, {ItemCode(14, 13)}}};
    for (const auto& box : boxes)
    {
        Fill(box);
        sent_.clear();
        Mix(kBootyRecipe);
        EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
        EXPECT_EQ(BoxItems(), 2);
    }
    g_MixSystem.ClearChaosBox(kUser);
    Put(0, kBooty, 0, 101);
    sent_.clear();
    Mix(kBootyRecipe);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
    EXPECT_EQ(BoxItems(), 1);
}
