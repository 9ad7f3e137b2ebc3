// The script exports that act on the world (objects in play, their screens and figures), and what a
// potion tells the client.
#include "../objects/world_objects_fixture.h"

#include "world/base/lua_host.h"
#include "world/objects/potion_use.h"
#include "world/data/items/item.h"
#include "world/objects/object_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

class ScriptWorldExportsTest : public WorldObjectsTest
{
protected:
    bool Run(const std::string& text) { return luaL_dostring(host_.GetLua(), text.c_str()) == LUA_OK; }
    int Call1(const char* function, int a)
    {
        int result = -99;
        EXPECT_TRUE(luacall_Generic_Call(host_, function, "i>i", a, &result));
        return result;
    }
    int Call2(const char* function, int a, int b)
    {
        int result = -99;
        EXPECT_TRUE(luacall_Generic_Call(host_, function, "ii>i", a, b, &result));
        return result;
    }

    CLuaHost host_;
};
} // namespace

TEST_F(ScriptWorldExportsTest, DistanceOfTwoObjectsAndOfIndexesOutsideTheTable)
{
    User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 103, 104);
    ASSERT_TRUE(Run("function dist(a, b) return gObjCalDistance(a, b) end"));
    EXPECT_EQ(Call2("dist", kFirstUser, kFirstUser + 1), 5);
    EXPECT_EQ(Call2("dist", kFirstUser, -1), 0);
    EXPECT_EQ(Call2("dist", kTotal, kFirstUser), 0);
}

TEST_F(ScriptWorldExportsTest, FireCrackerGoesToTheWatchersThenToTheObject)
{
    User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 102, 100);
    gObjStateTimerPass(); // they see each other
    ClearSent();
    ASSERT_TRUE(Run("function fire(i) FireCrackerOpen(i) return 0 end"));
    Call1("fire", kFirstUser);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].index, kFirstUser + 1);
    EXPECT_EQ(sent[1].index, kFirstUser);
    EXPECT_EQ(sent[1].bytes, (Bytes{0xC1, 0x07, 0xF3, 0x40, 0x00, 100, 100}));
    ClearSent();
    Call1("fire", -1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ScriptWorldExportsTest, SpeechLifeAndManaReachTheirUser)
{
    User(kFirstUser, "alice", 0, 100, 100);
    Monster(1, 3, 0, 101, 100, OBJ_NPC);
    ASSERT_TRUE(Run("function speak(npc, user) ChatTargetSend('Welcome', npc, user) "
                    "GCReFillSend(user, 300, 255, 0, 40) GCManaSend(user, 70, 255, 12345, 9) return 0 end"));
    Call2("speak", 1, kFirstUser);
    ASSERT_EQ(FramesTo(kFirstUser, 0xC1, 0x01).size(), 1u);
    const auto life = FramesTo(kFirstUser, 0xC1, 0x26);
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life[0][4] << 8 | life[0][5], 300);
    const auto mana = FramesTo(kFirstUser, 0xC1, 0x27);
    ASSERT_EQ(mana.size(), 1u);
    EXPECT_EQ(mana[0][4] << 8 | mana[0][5], 70);
    EXPECT_EQ(mana[0][6] << 8 | mana[0][7], 9) << "the fourth value is skipped, the fifth is the BP";
}

TEST_F(ScriptWorldExportsTest, GuildMasterCapacityNeedsLevelResetsAndGrandResets)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    gConfigArdo.GuildCreateLevel = 100;
    gConfigArdo.GuildCreateReset = 2;
    gConfigArdo.GuildCreateGrandReset = 1;
    ASSERT_TRUE(Run("function capable(i) return gObjGuildMasterCapacityTest(i) end"));
    struct Case
    {
        int level, resets, grandResets, capable;
    };
    for (const Case c : {Case{100, 2, 1, 1}, Case{99, 2, 1, 0}, Case{100, 1, 1, 0}, Case{100, 2, 0, 0}})
    {
        u.Level = static_cast<int16_t>(c.level);
        u.lpUserData->Resets = c.resets;
        u.GrandResets = c.grandResets;
        EXPECT_EQ(Call1("capable", kFirstUser), c.capable) << c.level << " " << c.resets << " " << c.grandResets;
    }
    EXPECT_EQ(Call1("capable", 1), 0) << "a monster slot has no player record";
    gConfigArdo.GuildCreateLevel = gConfigArdo.GuildCreateReset = gConfigArdo.GuildCreateGrandReset = 0;
}

TEST_F(ScriptWorldExportsTest, TopHitDamageUserAndTheDevilSquareKeys)
{
    OBJECT_DATA& m = Monster(1, 3, 0, 101, 100);
    ASSERT_TRUE(Run("function top(i) return gObjMonsterTopHitDamageUser(i) end "
                    "function keys(i) return gUserFindDevilSquareKeyEyes(i) end"));
    EXPECT_EQ(Call1("top", 1), -1) << "nobody hit it";
    m.HitDamage[3] = {static_cast<int16_t>(kFirstUser), 0, 500, 0, 0};
    m.HitDamage[7] = {static_cast<int16_t>(kFirstUser + 1), 0, 900, 0, 0};
    m.HitDamage[9] = {static_cast<int16_t>(kFirstUser + 2), 0, 900, 0, 0}; // a tie keeps the first
    EXPECT_EQ(Call1("top", 1), kFirstUser + 1);

    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.pInventory[12].m_Code = 7185;
    EXPECT_EQ(Call1("keys", kFirstUser), 0) << "the key alone";
    u.pInventory[203].m_Code = 7186;
    EXPECT_EQ(Call1("keys", kFirstUser), 1);
    u.pInventory[203].m_Code = -1;
    u.pInventory[204].m_Code = 7186; // beyond the bag
    EXPECT_EQ(Call1("keys", kFirstUser), 0);
    u.pInventory[12].m_Code = -1;
    u.pInventory[204].m_Code = -1;
}

TEST_F(ScriptWorldExportsTest, PotionTellsTheClientItsFiguresOrItsRefusal)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.MaxLife = 1000;
    u.Life = 500;
    u.MaxMana = 200;
    u.Mana = 10;
    u.MaxShield = 100;
    u.Shield = 20;
    u.BP = 7;
    u.MaxBP = 50;
    CItem potion;
    potion.m_Code = POTION_LARGE_LIFE;
    PotionSettings saved = gConfigArdo;
    gConfigArdo.LargeLifePotionRate = 10;
    gConfigArdo.CheckAutoPotionHack = 1;
    gConfigArdo.CheckAutoPotionHackTolerance = 1000;
    u.LastPotionTick = Now() - 5000;

    ASSERT_TRUE(gConfigArdo.PotionUse(&u, &potion));
    auto life = FramesTo(kFirstUser, 0xC1, 0x26);
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life[0], (Bytes{0xC1, 0x14, 0x26, 0xFF, 0x02, 0x58, 0, 0, 20, 0, 0, 0, 0x58, 0x02, 0, 0, 20, 0, 0, 0}));
    const auto mana = FramesTo(kFirstUser, 0xC1, 0x27);
    ASSERT_EQ(mana.size(), 1u);
    EXPECT_EQ(mana[0][3], 0xFF);
    EXPECT_EQ(mana[0][6] << 8 | mana[0][7], 7);

    ClearSent();
    Advance(400);
    EXPECT_FALSE(gConfigArdo.PotionUse(&u, &potion));
    life = FramesTo(kFirstUser, 0xC1, 0x26);
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life[0][3], 0xFD) << "refused";
    EXPECT_EQ(life[0][6], 1);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x27).empty());
    static_cast<PotionSettings&>(gConfigArdo) = saved;
}
