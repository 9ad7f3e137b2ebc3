// What the others see when an object goes: a player leaving the world or an object removed at once
// vanishes from the viewports of those who saw it; the per-connection state of a slot's former player;
// the status bar's ground-item count; the refreshed character window.
#include "world_objects_fixture.h"

#include "world/wire/client/extended_character_messages.h"
#include "world/app/status_bar.h"
#include "world/items/period_item.h"
#include "world/objects/object_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

class ObjectRemovalTest : public WorldObjectsTest
{
protected:
    void Pass() { gObjStateTimerPass(); }

    bool Sees(const OBJECT_DATA& observer, int index)
    {
        for (int i = 0; i < MAX_VIEWPORT; ++i)
        {
            const VIEWPORT_ENTRY& e = observer.SightList[i];
            if (e.state != VIEWPORT_FREE && e.state != VIEWPORT_DESTROY && e.index == index)
                return true;
        }
        return false;
    }
};

float F32(const Bytes& b, size_t at)
{
    float f;
    std::memcpy(&f, &b[at], sizeof(f));
    return f;
}
} // namespace

TEST_F(ObjectRemovalTest, LeavingTheWorldTakesThePlayerOffTheOthersScreens)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    OBJECT_DATA& bob = User(kFirstUser + 1, "bob", 0, 102, 100);
    Pass();
    ASSERT_TRUE(Sees(bob, kFirstUser));
    ASSERT_TRUE(Sees(alice, kFirstUser + 1));

    ASSERT_EQ(gObjLeaveGame(kFirstUser), 1);
    EXPECT_FALSE(Sees(bob, kFirstUser));
    EXPECT_EQ(bob.WatcherCount, 0);
    EXPECT_EQ(alice.SightCount, 0);
    EXPECT_EQ(alice.WatcherCount, 0);

    // Bob's next packet pass tells his client that alice is gone.
    ClearSent();
    gObjViewportListProtocol(kFirstUser + 1);
    const auto destroys = FramesTo(kFirstUser + 1, 0xC1, 0x14);
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0], (Bytes{0xC1, 0x06, 0x14, 0x01, 0x00, kFirstUser}));
}

TEST_F(ObjectRemovalTest, RemovedMonsterIsGoneFromThePlayersViewport)
{
    OBJECT_DATA& bob = User(kFirstUser, "bob", 0, 100, 100);
    Monster(1, 3, 0, 101, 101);
    Pass();
    ASSERT_TRUE(Sees(bob, 1));

    ASSERT_EQ(gObjRemoveNow(1), 1);
    EXPECT_FALSE(Sees(bob, 1));
    EXPECT_EQ(bob.WatcherCount, 0);
    EXPECT_EQ(gObj[1].SightCount, 0);

    // A later monster in the freed slot is seen afresh once bob's client was told the old one went.
    Monster(1, 3, 0, 101, 101);
    Pass();
    Pass();
    EXPECT_TRUE(Sees(bob, 1));
}

TEST_F(ObjectRemovalTest, NewConnectionDoesNotInheritTheFormerAccountsUnlock)
{
    OBJECT_DATA& old = gObj[kFirstUser];
    old.lpUserData->AccountUnlocked = 1;
    old.lpUserData->SecurityCode = 1234;
    old.lpUserData->LoginRandom = 99;
    old.Connected = PLAYER_EMPTY;

    ASSERT_EQ(gObjAdd(7, "127.0.0.1", kFirstUser), kFirstUser);
    EXPECT_EQ(old.lpUserData->AccountUnlocked, 0);
    EXPECT_EQ(old.lpUserData->SecurityCode, 0);
    EXPECT_EQ(old.lpUserData->LoginRandom, 0u);
    EXPECT_STREQ(old.lpUserData->IpAddress, "127.0.0.1");
}

TEST_F(ObjectRemovalTest, ResetSlotForgetsMasterStatBonusesSkillGrantsAndLifetime)
{
    OBJECT_DATA& o = User(kFirstUser, "alice", 0, 100, 100);
    o.MasterStrengthBonus = 50;
    o.MasterLeadershipBonus = 7;
    o.SkillGrant721 = 3;
    o.LifeSeconds = 30;
    gObjResetRecord(kFirstUser);
    EXPECT_EQ(o.LifeSeconds, 0);
    EXPECT_EQ(o.MasterStrengthBonus, 0);
    EXPECT_EQ(o.MasterLeadershipBonus, 0);
    EXPECT_EQ(o.SkillGrant721, 0);
}

TEST_F(ObjectRemovalTest, StatusBarCountsTheLiveGroundItems)
{
    EXPECT_EQ(StatusBarTexts()[2], "Items: 0");
    struct Slot
    {
        uint8_t live;
        int32_t state;
    };
    // Two lie on the ground, one is being taken, one is claimed and about to go.
    const Slot slots[] = {{1, MAP_ITEM_STATE_NEW}, {1, MAP_ITEM_STATE_SHOWN}, {0, MAP_ITEM_STATE_SHOWN},
                          {1, MAP_ITEM_STATE_LEAVING}};
    for (size_t i = 0; i < std::size(slots); ++i)
    {
        CMapItem& item = MapC[0].m_Item[i];
        item.m_Code = 14 * 512 + 13;
        item.Live = slots[i].live;
        item.State = slots[i].state;
    }
    EXPECT_EQ(StatusBarTexts()[2], "Items: 2");
}

TEST_F(ObjectRemovalTest, CharacterWindowRefreshSendsTheFreshFigures)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    alice.MaxShield = 2700;
    alice.AddShield = 300; // (3000 / 30) / 10 + 1 = 11 shield points a step
    alice.StatShieldRecovery = 0;

    GCCharacterWindowRefresh(kFirstUser);
    const auto stats = FramesTo(kFirstUser, 0xC1, 0xEC);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0][3], 0x29);
    EXPECT_EQ(stats[1][3], 0x26);
    EXPECT_FLOAT_EQ(F32(stats[0], 80), 11.0f);
    EXPECT_FLOAT_EQ(alice.StatShieldRecovery, 11.0f);

    // A slot not in play gets nothing.
    ClearSent();
    alice.Connected = PLAYER_LOGGED;
    GCCharacterWindowRefresh(kFirstUser);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ObjectRemovalTest, RefusedCloseTellsThePlayerWhy)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    struct Case
    {
        const char* name;
        uint32_t fightAgoMs;
        InterfaceState open;
        bool answered; // the close result FF follows the notice
    };
    const Case cases[] = {
        {"fight 59 s ago", 59999, {0, 15, 1023, 0}, true},
        {"trade open", 120000, {1, 0, 1, 0}, false},
        {"warehouse open", 120000, {1, 0, 6, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearSent();
        alice.CloseCount = -1;
        alice.LastFightTick = Now() - c.fightAgoMs;
        alice.m_IfState = c.open;
        gObjBeginClose(kFirstUser, 1);
        EXPECT_EQ(alice.CloseCount, -1);
        const auto notices = FramesTo(kFirstUser, 0xC1, 0x0D);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0][3], 1) << "a type-1 notice";
        EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0xF1).size(), c.answered ? 1u : 0u);
    }
}

TEST_F(ObjectRemovalTest, SkinSwitchPicksTheRecordOthersSeeOfATransformedPlayer)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 102, 100);
    alice.SkinClass = 2; // a shape whose skin the client may show
    struct Case
    {
        uint8_t hide;
        uint8_t head; // C2 45 the changed shape, C2 12 the plain player
    };
    for (const Case c : {Case{1, 0x45}, Case{0, 0x12}})
    {
        SCOPED_TRACE(c.hide);
        alice.lpUserData->EnableUseChangeSkin = c.hide;
        ClearSent();
        gObjViewportListProtocolCreate(&alice);
        EXPECT_EQ(FramesTo(kFirstUser, 0xC2, c.head).size(), 1u);
    }

    // Without a shape the switch goes back to 0.
    alice.SkinClass = -1;
    alice.lpUserData->EnableUseChangeSkin = 1;
    gObjViewportListProtocolCreate(&alice);
    EXPECT_EQ(alice.lpUserData->EnableUseChangeSkin, 0);
}

TEST_F(ObjectRemovalTest, DeletedObjectFreesTheCellsItHeld)
{
    OBJECT_DATA& m = Monster(1, 3, 0, 101, 101);
    m.OccupiedX = 102; // walking: it holds the cell it moves onto as well
    m.OccupiedY = 101;
    MapC[0].SetOccupiedFlag(101, 101);
    MapC[0].SetOccupiedFlag(102, 101);
    MapC[0].SetOccupiedFlag(103, 101); // someone else's
    ASSERT_EQ(gObjDel(1), 1);
    EXPECT_EQ(MapC[0].GetCellAttribute(101, 101) & MAP_ATTR_OCCUPIED, 0);
    EXPECT_EQ(MapC[0].GetCellAttribute(102, 101) & MAP_ATTR_OCCUPIED, 0);
    EXPECT_NE(MapC[0].GetCellAttribute(103, 101) & MAP_ATTR_OCCUPIED, 0);
    MapC[0].ClearOccupiedFlag(103, 101);
}

TEST_F(ObjectRemovalTest, LeavingSavesTheStoredInventoryAndFreesThePeriodRecord)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    gPeriodItemEx.Initialize();
    ASSERT_GE(gPeriodItemEx.AddUser(&alice), 0);
    alice.pInventory = alice.Inventory2; // a working copy left behind without a transaction
    alice.pInventoryMap = alice.InventoryMap2;

    ASSERT_EQ(gObjLeaveGame(kFirstUser), 1);
    EXPECT_EQ(alice.pInventory, alice.Inventory1);
    EXPECT_EQ(alice.pInventoryMap, alice.InventoryMap1);
    EXPECT_TRUE(Logged("[Fix Inv.Ptr] False Location"));
    EXPECT_EQ(gPeriodItemEx.RecordIndexOf(&alice), -1) << "the next character of the slot takes a fresh record";
}
