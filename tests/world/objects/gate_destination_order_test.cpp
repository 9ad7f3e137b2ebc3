// Who reacts once a gate move knows its destination: an equipped companion whose condition is the map tells its
// new state first, then the obelisk war gives the winners' guild buff.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"
#include "tests/world/store_reset.h"

#include "world/economy/pexi_system.h"
#include "world/events/siege/arca_battle.h"
#include "world/objects/object_moves.h"
#include "world/objects/user_data.h"
#include "world/skills/buff_operations.h"
#include "world/skills/buff_script_loader.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWinnersGate = 418; // to map 91
constexpr int kCompanionMap = 91;

class GateDestinationOrderTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[kCompanionMap], dir_, kCompanionMap, "m91.att"));
        LoadGates(Gate(kWinnersGate, kCompanionMap, 50, 50, 50, 50));
        buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        gBuffScriptLoader = CBuffScriptLoader{};
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml",
                                          "<BuffEffectManager><General>"
                                          "<Buff Index=\"179\" EffectType=\"179\" Name=\"War\"/>"
                                          "<Buff Index=\"187\" EffectType=\"187\" Name=\"Guild\"/>"
                                          "</General></BuffEffectManager>"));
        RebuildStores(g_ArcaBattle);
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        RebuildStores(g_ArcaBattle);
        gBuffScriptLoader = *buffs_;
        GateTest::TearDown();
    }

    EffectTrace trace_;
    GUILD_DATA guild_{};
    CPexiInfo companion_{};
    std::unique_ptr<CBuffScriptLoader> buffs_;
};

TEST_F(GateDestinationOrderTest, TheCompanionsConditionStateComesBeforeTheObeliskWarsGuildBuff)
{
    OBJECT_DATA& u = User(kFirstUser, "hero", 1, 100, 100);
    u.Level = 50;
    std::strcpy(guild_.Name, "Lions");
    u.lpUserData->lpGuild = &guild_;
    std::strcpy(g_ArcaBattle.WinningGuilds[0].Name, "Lions");
    g_ArcaBattle.WinningGuilds[0].Group = 1;
    gObjAddBuffEffect(&u, 179, 0, 0, 0, 0, -10, 0, -1);
    // an equipped companion whose condition is to stand on the destination map
    companion_.ConditionType = 1;
    companion_.ConditionValue1 = kCompanionMap;
    u.pPexiInventory[0].m_Code = 7110;
    u.CompanionOptions[0].Info = &companion_;
    u.CompanionOptions[0].Condition = 0;
    trace_.Clear();

    ASSERT_EQ(gObjMoveGate(u.m_Index, kWinnersGate), 1);
    const std::vector<std::string> heads = trace_.Heads();
    // the condition state, then the guild buff's state, his viewport mark and his figures
    const std::vector<std::string> first = {"client 6: C1 06 4E 07", "client 6: C1 20 2D 00", "client 6: C1 07 07 01",
                                            "client 6: C1 0C EC 30", "client 6: C1 94 EC 29", "client 6: C1 8C EC 26",
                                            "client 6: C1 1C EC 25"};
    ASSERT_GE(heads.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + static_cast<long>(first.size())), first);
    EXPECT_EQ(trace_.Lines().front(), "client 6: C1 06 4E 07 00 01") << "slot 0, its condition holds";
    EXPECT_EQ(u.CompanionOptions[0].Condition, 1);
    u.lpUserData->lpGuild = nullptr;
    u.pPexiInventory[0].m_Code = -1;
    u.CompanionOptions[0] = PEXI_OPTION_STATE{};
}
} // namespace
