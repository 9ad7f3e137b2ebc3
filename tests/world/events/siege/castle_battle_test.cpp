// The siege's battle pieces and the owner's castle management on a small object table: the weapons' target
// areas, shots and hits, the crown switches and the crown registration, the gate and upgrade requests with
// their payment and refund, and the repair price.
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/siege_npcs.h"
#include "world/events/siege/siege_weapon.h"

#include "../../protocol/protocol_fixture.h"
#include "tests/world/objects/terrain_fixture.h"
#include "world/base/common_server_cfg.h"
#include "world/data/items/item.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/objects/buff_operations.h"
#include "world/handlers/links/castle_siege_answers.h"
#include "world/objects/viewport.h"
#include "world/handlers/client/castle_management_requests.h"

#include <set>

namespace
{
constexpr int kWeapon = 0;
constexpr int kSwitchA = 0; // class 217
constexpr int kSwitchB = 1; // class 218
constexpr int kCrown = 2;
constexpr int kGuardianJewel = 7199;

class CastleBattleTest : public ProtocolFixture
{
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
        g_CastleSiege.Clear();
        CWeapon::Reset();
    }
    void TearDown() override
    {
        CWeapon::Reset();
        g_CastleSiege.Clear();
        ProtocolFixture::TearDown();
    }

    // A placed NPC of the class on map 30.
    OBJECT_DATA& Npc(int index, int npcClass, int x, int y)
    {
        OBJECT_DATA& o = gObj[index];
        o.Connected = PLAYER_PLAYING;
        o.Type = OBJ_NPC;
        o.Class = static_cast<int16_t>(npcClass);
        o.MapNumber = 30;
        o.X = static_cast<int16_t>(x);
        o.Y = static_cast<int16_t>(y);
        o.Live = 1;
        o.Life = o.MaxLife = 10000;
        return o;
    }
    // A player of the guild on map 30 at the cell, with his siege side.
    OBJECT_DATA& Fighter(int index, const char* name, const char* guild, int side, int x, int y, int status = 0)
    {
        Playing(index, name);
        OBJECT_DATA& o = gObj[index];
        std::strcpy(o.lpUserData->GuildName, guild);
        o.lpUserData->GuildStatus = status;
        o.CastleSide = static_cast<uint8_t>(side);
        o.CastleInvolved = 1;
        o.MapNumber = 30;
        o.X = static_cast<int16_t>(x);
        o.Y = static_cast<int16_t>(y);
        o.Live = 1;
        o.STATE = OBJ_STATE_PRESENT;
        return o;
    }
    // A stored gate or statue record whose object stands at the index.
    _CS_NPC_DATA& Stored(int index, int npcClass, int number, int maxLife, int df = 0, int rg = 0)
    {
        OBJECT_DATA& o = Npc(index, npcClass, 80 + index, 90);
        o.Life = o.MaxLife = maxLife;
        o.CsNpcType = 1;
        o.CsNpcKey = 0x1234 + index;
        _CS_NPC_DATA n;
        n.bNPC_USED = n.bNPC_STORED = 1;
        n.iNPC_NUM = npcClass;
        n.iNPC_INDEX = number;
        n.iNPC_OBJECT = index;
        n.iNPC_STAGE = 2;
        n.iNPC_KEY = o.CsNpcKey;
        n.iNPC_MAXHP = n.iNPC_HP = n.iNPC_FILE_MAXHP = maxLife;
        n.iNPC_DF_LEVEL = df;
        n.iNPC_RG_LEVEL = rg;
        g_CastleSiege.NpcRecords.push_back(n);
        return g_CastleSiege.NpcRecords.back();
    }
    // The castle owner's master with zen and jewels of guardian in his first bag positions.
    OBJECT_DATA& Owner(int index, int money, int jewels)
    {
        std::strcpy(g_CastleSiege.OwnerGuild, "Lions");
        OBJECT_DATA& o = Fighter(index, "Aldric", "Lions", 1, 90, 100, 128);
        o.Money = money;
        for (int i = 0; i < jewels; ++i)
        {
            o.pInventory[12 + i] = CItem{};
            o.pInventory[12 + i].m_Code = kGuardianJewel;
        }
        return o;
    }
    int JewelsOf(int index) const { return CCastleSiege::CountGuardianJewels(index); }
    static Bytes Upgrade(int32_t number, int32_t npcIndex, int32_t type, int32_t value)
    {
        Bytes f = C1Frame(0xB2, 20);
        f[3] = 0x07;
        for (const auto& [at, v] : {std::pair{4, number}, {8, npcIndex}, {12, type}, {16, value}})
            std::memcpy(f.data() + at, &v, 4);
        return f;
    }
    // The B2 07 answer code the user got last, -1 none.
    int UpgradeAnswer(int index) const
    {
        const auto answers = SentTo(index, 0xB2, 0x07);
        return answers.empty() ? -1 : answers.back()[4];
    }
};
}

TEST_F(CastleBattleTest, TheWeaponsPickCellsInsideTheirAreasAndTheEmptyAreaPicksNone)
{
    struct Case
    {
        int npcClass, area;
        int x1, y1, x2, y2; // x2 0: no cell
    };
    const Case cases[] = {
        {221, 0, 62, 103, 72, 112}, {221, 1, 88, 104, 124, 111}, {221, 2, 116, 105, 124, 112},
        {221, 3, 73, 86, 105, 103}, {222, 0, 61, 88, 93, 108},   {222, 1, 92, 89, 127, 111},
        {222, 2, 84, 52, 102, 66},  {222, 3, 0, 0, 0, 0},         {221, 4, 0, 0, 0, 0},
        {221, -1, 0, 0, 0, 0},      {219, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.npcClass) + " area " + std::to_string(c.area));
        for (int draw = 0; draw < 200; ++draw)
        {
            uint8_t x = 7, y = 7;
            const int picked = CWeapon::PickAreaCell(c.npcClass, c.area, &x, &y);
            if (c.x2 == 0)
            {
                ASSERT_EQ(picked, 0);
                ASSERT_EQ(x, 7);
                ASSERT_EQ(y, 7);
                continue;
            }
            ASSERT_EQ(picked, 1);
            ASSERT_GE(x, c.x1);
            ASSERT_LT(x, c.x2);
            ASSERT_GE(y, c.y1);
            ASSERT_LT(y, c.y2);
        }
    }
}

TEST_F(CastleBattleTest, AShotIsKeptTenSecondsInATableOfFifty)
{
    for (int i = 0; i < CWeapon::kShotEntries; ++i)
        ASSERT_EQ(CWeapon::RememberShot(i % 2, static_cast<uint8_t>(i), 9), 1);
    EXPECT_EQ(CWeapon::RememberShot(0, 1, 1), 0) << "a full table takes no shot";
    uint8_t x = 0, y = 0;
    ASSERT_TRUE(CWeapon::TakeShot(1, x, y));
    EXPECT_EQ(x, 1) << "the weapon's first shot";
    EXPECT_EQ(CWeapon::RememberShot(0, 60, 61), 1) << "a taken shot frees its entry";

    Advance(CWeapon::kShotLifeMs);
    CWeapon::ClearExpiredShots(0);
    EXPECT_TRUE(CWeapon::TakeShot(0, x, y)) << "ten seconds are not past yet";
    Advance(1);
    CWeapon::ClearExpiredShots(0);
    while (CWeapon::TakeShot(0, x, y))
        EXPECT_EQ(x, 60) << "only the later shot of weapon 0 is left";
    EXPECT_TRUE(CWeapon::TakeShot(1, x, y)) << "another weapon's shots stay";
}

TEST_F(CastleBattleTest, AQueuedHitLandsWhenDueWithTheTargetsDecreasesAndTheFloor)
{
    struct Case
    {
        const char* what;
        int weaponLevel, percent, flat;
        int authority;
        double lifeAfter;
    };
    const Case cases[] = {
        {"300 less 20% and 10", 0, 20, 10, 0, 10000 - 230},
        {"the level's floor", 50, 100, 0, 0, 10000 - 5},
        {"a game master is not hit", 0, 0, 0, 0x20, 10000},
    };
    gCastleSiegeWeaponAttackDamage = 300;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OBJECT_DATA& weapon = Npc(kWeapon, 221, 70, 105);
        weapon.Level = static_cast<int16_t>(c.weaponLevel);
        OBJECT_DATA& target = Fighter(kFirstUser, "Target", "Wolves", 2, 70, 106);
        target.Life = target.MaxLife = 10000;
        target.DamageDecrease = static_cast<uint8_t>(c.percent);
        target.DamageDecreaseSkill = static_cast<uint8_t>(c.flat);
        target.Authority = c.authority;
        ASSERT_TRUE(CWeapon::QueueHit(kWeapon, kFirstUser, tick_ + 100));
        Advance(99);
        CWeapon::Run();
        EXPECT_EQ(target.Life, 10000) << "not due yet";
        Advance(1);
        CWeapon::Run();
        EXPECT_EQ(target.Life, c.lifeAfter);
        CWeapon::Run();
        EXPECT_EQ(target.Life, c.lifeAfter) << "a resolved hit leaves the queue";
        gObjDel(kFirstUser);
    }
}

TEST_F(CastleBattleTest, TheHitQueueHoldsAHundredAndDropsTheRest)
{
    for (int i = 0; i < CWeapon::kHitEntries; ++i)
        ASSERT_TRUE(CWeapon::QueueHit(kWeapon, kFirstUser, tick_));
    EXPECT_FALSE(CWeapon::QueueHit(kWeapon, kFirstUser, tick_));
    CWeapon::Run(); // the target is no playing user: every hit is freed unresolved
    EXPECT_TRUE(CWeapon::QueueHit(kWeapon, kFirstUser, tick_));
}

TEST_F(CastleBattleTest, ASwitchHolderWhoWalksAwayReleasesTheSwitchAndClosesTheCrown)
{
    Npc(kSwitchA, 217, 85, 115);
    Npc(kSwitchB, 218, 89, 115);
    Npc(kCrown, 216, 87, 112);
    g_CastleSiege.CastleCrownIndex = kCrown;
    OBJECT_DATA& a = Fighter(kFirstUser, "Pusher", "Wolves", 3, 88, 118);
    Fighter(kFirstUser + 1, "Helper", "Wolves", 3, 89, 116);
    g_CastleSiege.SwitchHolder[0] = kFirstUser;
    g_CastleSiege.SwitchHolder[1] = kFirstUser + 1;

    CCastleCrownSwitch::ProcessPush(kSwitchA);
    EXPECT_EQ(g_CastleSiege.CrownOpen, 1) << "three cells away, both switches held by side 3";
    const auto info = SentTo(kFirstUser, 0xB2, 0x1A);
    ASSERT_EQ(info.size(), 1u);
    Bytes expected(32, 0);
    expected[0] = 0xC1, expected[1] = 0x20, expected[2] = 0xB2, expected[3] = 0x1A, expected[5] = kSwitchA;
    expected[6] = 1, expected[7] = 3;
    std::memcpy(expected.data() + 8, "Wolves", 6);
    std::memcpy(expected.data() + 16, "Pusher", 6);
    EXPECT_EQ(info[0], expected);

    a.X = 89; // four cells
    CCastleCrownSwitch::ProcessPush(kSwitchA);
    EXPECT_EQ(g_CastleSiege.SwitchHolder[0], -1);
    EXPECT_EQ(g_CastleSiege.CrownOpen, 0);
    const auto released = SentTo(kFirstUser, 0xB2, 0x14);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], (Bytes{0xC1, 0x09, 0xB2, 0x14, 0x00, kSwitchA, 0xFF, 0xFF, 0x00}));
    EXPECT_TRUE(Logged("[CastleSiege] [tester][Pusher] Push Castle Crown Switch Canceled (GUILD:Wolves) - CS X:85/Y:115"));
}

TEST_F(CastleBattleTest, HoldersOfTwoAttackingSidesNeverOpenTheCrown)
{
    Npc(kSwitchA, 217, 85, 115);
    Npc(kSwitchB, 218, 89, 115);
    Fighter(kFirstUser, "Pusher", "Wolves", 3, 85, 116);
    Fighter(kFirstUser + 1, "Rival", "Bears", 2, 89, 116);
    g_CastleSiege.SwitchHolder[0] = kFirstUser;
    g_CastleSiege.SwitchHolder[1] = kFirstUser + 1;
    CCastleCrownSwitch::ProcessPush(kSwitchA);
    CCastleCrownSwitch::ProcessPush(kSwitchB);
    EXPECT_EQ(g_CastleSiege.CrownOpen, 0);
    EXPECT_EQ(g_CastleSiege.SwitchHolder[0], kFirstUser) << "each keeps his switch";
    EXPECT_EQ(g_CastleSiege.SwitchHolder[1], kFirstUser + 1);
}

TEST_F(CastleBattleTest, ACrownRegistrantOfAnotherSideThanTheSwitchHoldersIsCancelled)
{
    Npc(kCrown, 216, 87, 112);
    Fighter(kFirstUser, "Pusher", "Wolves", 3, 85, 116);
    Fighter(kFirstUser + 1, "Helper", "Wolves", 3, 89, 116);
    OBJECT_DATA& reg = Fighter(kFirstUser + 2, "Crowner", "Bears", 2, 87, 113);
    reg.CrownAccessTime = 5000;
    g_CastleSiege.SwitchHolder[0] = kFirstUser;
    g_CastleSiege.SwitchHolder[1] = kFirstUser + 1;
    g_CastleSiege.CrownRegistrant = kFirstUser + 2;
    g_CastleSiege.CrownCellX = 87;
    g_CastleSiege.CrownCellY = 113;
    g_CastleSiege.CrownRegisterTick = tick_;
    Advance(2000);

    CCastleCrown::ProcessRegister(kCrown);
    EXPECT_EQ(g_CastleSiege.CrownRegistrant, -1);
    EXPECT_EQ(g_CastleSiege.CrownRegisterTick, 0u);
    const auto access = SentTo(kFirstUser + 2, 0xB2, 0x15);
    ASSERT_EQ(access.size(), 1u);
    // The failed access adds the two seconds to the five already held.
    EXPECT_EQ(access[0], (Bytes{0xC1, 0x0C, 0xB2, 0x15, 2, 0, 0, 0, 0x58, 0x1B, 0, 0}));
    EXPECT_TRUE(Logged("[CastleSiege] [tester][Crowner] Register Castle Crown Canceled (GUILD:Bears)"));

    // A registrant of the holders' side on his cell keeps accumulating.
    Fighter(kFirstUser + 3, "Friend", "Wolves", 3, 87, 113);
    g_CastleSiege.CrownRegistrant = kFirstUser + 3;
    g_CastleSiege.CrownCellX = 87;
    g_CastleSiege.CrownCellY = 113;
    g_CastleSiege.CrownRegisterTick = tick_;
    CCastleCrown::ProcessRegister(kCrown);
    EXPECT_EQ(g_CastleSiege.CrownRegistrant, kFirstUser + 3);
    EXPECT_TRUE(SentTo(kFirstUser + 3, 0xB2, 0x15).empty());
}

TEST_F(CastleBattleTest, TheUpgradeRequestIsCheckedBeforeAnythingIsPaid)
{
    Stored(0, 277, 1, 2600000);
    Stored(1, 277, 2, 1900000);
    Stored(2, 283, 1, 1000000);
    struct Case
    {
        const char* what;
        int32_t number, npcIndex, type, value;
        int money, jewels;
        int code;
    };
    const Case cases[] = {
        {"a gate has no recovery", 277, 1, 2, 1, 9000000, 9, 5},
        {"life 3.5M is the next level from 2.6M", 277, 1, 3, 3500000, 0, 9, 3},
        {"life 3.5M from 1.9M skips a level", 277, 2, 3, 3500000, 9000000, 9, 6},
        {"life below the first level", 277, 2, 3, 2000000, 9000000, 9, 6},
        {"defence two from level zero", 277, 1, 1, 2, 9000000, 9, 6},
        {"a statue's defence needs three jewels", 283, 1, 1, 1, 9000000, 2, 4},
        {"not a gate or statue", 216, 1, 1, 1, 9000000, 9, 6},
        {"no such record", 277, 9, 1, 1, 9000000, 9, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Owner(kFirstUser, c.money, c.jewels);
        sent_.clear();
        const Bytes f = Upgrade(c.number, c.npcIndex, c.type, c.value);
        CGReqNpcUpgrade(f.data(), static_cast<int>(f.size()), kFirstUser);
        EXPECT_EQ(UpgradeAnswer(kFirstUser), c.code);
        EXPECT_EQ(gObj[kFirstUser].Money, c.money) << "nothing was paid";
        EXPECT_EQ(JewelsOf(kFirstUser), c.jewels);
        EXPECT_EQ(gObj[kFirstUser].CastleUpgradeMark, 0);
        gObjDel(kFirstUser);
    }
}

TEST_F(CastleBattleTest, APaidUpgradeThatStorageRefusesIsPaidBack)
{
    Stored(0, 283, 1, 1000000);
    Owner(kFirstUser, 6000000, 4);
    const Bytes f = Upgrade(283, 1, 2, 1); // recovery level 1: three jewels and 5,000,000
    CGReqNpcUpgrade(f.data(), static_cast<int>(f.size()), kFirstUser);
    EXPECT_EQ(UpgradeAnswer(kFirstUser), -1) << "the answer waits for storage";
    EXPECT_EQ(gObj[kFirstUser].Money, 1000000);
    EXPECT_EQ(JewelsOf(kFirstUser), 1) << "one whole position per jewel";
    EXPECT_EQ(SentTo(kFirstUser, 0x28).size(), 3u);
    EXPECT_EQ(gObj[kFirstUser].CastleUpgradeMark, 1);

    // The storage answer 0x80 0x05 with result 0: the zen comes back (the jewels are made anew by storage).
    Bytes answer(36, 0);
    answer[0] = 0xC1, answer[1] = 36, answer[2] = 0x80, answer[3] = 0x05;
    const int16_t group = -1;
    const int32_t fields[] = {kFirstUser, 283, 1, 2, 1, 0};
    std::memcpy(answer.data() + 8, &group, 2);
    std::memcpy(answer.data() + 12, fields, sizeof fields);
    VD_DGAnsCastleNpcUpgrade(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(gObj[kFirstUser].Money, 6000000);
    EXPECT_EQ(gObj[kFirstUser].CastleUpgradeMark, 0);
    EXPECT_EQ(UpgradeAnswer(kFirstUser), 0);
    EXPECT_EQ(g_CastleSiege.NpcRecords[0].iNPC_RG_LEVEL, 0);

    // A second answer for the same request pays nothing more.
    VD_DGAnsCastleNpcUpgrade(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(gObj[kFirstUser].Money, 6000000);
}

// The guild-mark list answer 0x83 reaches the asking player as the B4 list whatever its result; only a result of 1
// carries the entries.
TEST_F(CastleBattleTest, TheGuildMarkListGoesOutWithCountZeroForAResultOtherThanOne)
{
    Playing(kFirstUser, "Aldric");
    for (const int32_t result : {1, 0})
    {
        SCOPED_TRACE(result);
        sent_.clear();
        Bytes answer(20 + 16, 0);
        answer[0] = 0xC2, answer[1] = 0, answer[2] = 36, answer[3] = 0x83;
        const int16_t group = -1;
        const int32_t user = kFirstUser;
        const int32_t count = 1;
        const int32_t marks = 0x01020304;
        std::memcpy(answer.data() + 4, &result, 4);
        std::memcpy(answer.data() + 8, &group, 2);
        std::memcpy(answer.data() + 12, &user, 4);
        std::memcpy(answer.data() + 16, &count, 4);
        std::memcpy(answer.data() + 20, "Lions", 5);
        std::memcpy(answer.data() + 28, &marks, 4);
        VD_DGAnsAllGuildMarkRegInfo(answer.data(), static_cast<int>(answer.size()));
        Bytes expected = {0xC2, 0, 12, 0xB4, static_cast<uint8_t>(result), 0, 0, 0, 0, 0, 0, 0};
        if (result == 1)
        {
            expected[2] = 26;
            expected[8] = 1;
            const uint8_t entry[14] = {'L', 'i', 'o', 'n', 's', 0, 0, 0, 1, 2, 3, 4, 0, 0};
            expected.insert(expected.end(), std::begin(entry), std::end(entry));
        }
        EXPECT_EQ(SentTo(kFirstUser, 0xB4), std::vector<Bytes>{expected});
    }
}

TEST_F(CastleBattleTest, TheRepairPriceFollowsTheMissingLifeAndTheLevels)
{
    struct Case
    {
        int32_t number, df, rg, maxLife, life, price;
    };
    const Case cases[] = {
        {277, 2, 0, 2000000, 1000000, 2500000},
        {277, 0, 3, 1000000, 999999, 0},
        {283, 1, 1, 1000000, 0, 2300000},
        {283, 0, 0, 1000000, 500000, 150000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CastleNpcRepairCost(c.number, c.df, c.rg, c.maxLife, c.life), c.price)
            << c.number << " df " << c.df << " rg " << c.rg << " life " << c.life << "/" << c.maxLife;
}

TEST_F(CastleBattleTest, TheOwnerOpensAGateByItsObjectAndOthersAreRefused)
{
    Stored(0, 277, 1, 1000000);
    Npc(1, 219, 80, 94);
    Owner(kFirstUser, 0, 0);
    Fighter(kFirstUser + 1, "Stranger", "Bears", 2, 80, 92, 128);
    const auto operate = [&](int user, uint8_t operation, int gate) {
        const Bytes f = C1(0xB2, 0x12, {operation, static_cast<uint8_t>(gate >> 8), static_cast<uint8_t>(gate)});
        sent_.clear();
        CGReqCsGateOperate(f.data(), static_cast<int>(f.size()), user);
        const auto answers = SentTo(user, 0xB2, 0x12);
        return answers.empty() ? Bytes{} : answers.back();
    };
    EXPECT_EQ(operate(kFirstUser, 1, 0), (Bytes{0xC1, 8, 0xB2, 0x12, 1, 1, 0, 0}));
    EXPECT_EQ(gObj[0].CastleGateState, 1);
    EXPECT_EQ(operate(kFirstUser, 0, 0), (Bytes{0xC1, 8, 0xB2, 0x12, 1, 0, 0, 0}));
    EXPECT_EQ(gObj[0].CastleGateState, 0);
    EXPECT_EQ(operate(kFirstUser, 1, 1), (Bytes{0xC1, 8, 0xB2, 0x12, 2, 1, 0xFF, 0xFF})) << "a lever is no gate";
    EXPECT_EQ(operate(kFirstUser + 1, 1, 0), Bytes{}) << "an outsider gets no answer";
    EXPECT_TRUE(Logged("[CastleSiege] CGReqCsGateOperate() ERROR - Authority Fail [tester][Stranger], Guild:(Bears)(128)"));
    // A gate object that no longer carries its record's key (a reused slot) is not operated.
    gObj[0].CsNpcKey = 99;
    EXPECT_EQ(operate(kFirstUser, 1, 0), (Bytes{0xC1, 8, 0xB2, 0x12, 0, 1, 0xFF, 0xFF}));
    EXPECT_EQ(gObj[0].CastleGateState, 0);
}

TEST_F(CastleBattleTest, AMercenaryTargetsOnlyOtherSidesInFrontOfIt)
{
    OBJECT_DATA& merc = Npc(0, 286, 100, 100);
    merc.Type = OBJ_MONSTER;
    merc.CastleSide = 1;
    merc.Dir = 1;
    gObjAddToWatcherList(0, kFirstUser, 1);
    gObjAddToWatcherList(0, kFirstUser + 1, 1);
    Fighter(kFirstUser, "Friend", "Lions", 1, 100, 97);
    OBJECT_DATA& enemy = Fighter(kFirstUser + 1, "Enemy", "Wolves", 2, 102, 96);
    EXPECT_EQ(CMercenary::FindTargetInFront(merc), kFirstUser + 1);
    enemy.Y = 94; // six cells: beyond the reach of 5
    EXPECT_EQ(CMercenary::FindTargetInFront(merc), -1);
    enemy.Y = 101; // behind it
    EXPECT_EQ(CMercenary::FindTargetInFront(merc), -1);
}

TEST_F(CastleBattleTest, EachSideMasterGetsHisSidesPlayersAndTheStandingGates)
{
    Stored(0, 277, 1, 1000000);
    Stored(1, 283, 1, 1000000);
    g_CastleSiege.BasicGuilds["Lions"].iCSGUID = 1;
    g_CastleSiege.BasicGuilds["Wolves"].iCSGUID = 2;
    g_CastleSiege.BasicGuildInfoLoadOK = 1;
    Fighter(kFirstUser, "Aldric", "Lions", 1, 90, 100, 128);
    Fighter(kFirstUser + 1, "Guard", "Lions", 1, 91, 102);
    Fighter(kFirstUser + 2, "Howler", "Wolves", 2, 60, 40, 128);
    g_CastleSiege.SendSideMiniMaps();

    const auto points = SentTo(kFirstUser, 0xB6);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (Bytes{0xC2, 0, 10, 0xB6, 1, 0, 0, 0, 91, 102})) << "the master is not a point";
    const auto npcs = SentTo(kFirstUser, 0xBB);
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0], (Bytes{0xC2, 0, 14, 0xBB, 2, 0, 0, 0, 0, 80, 90, 1, 81, 90}));
    // A guild master alone on the map gets a mini-map with no points.
    const auto alone = SentTo(kFirstUser + 2, 0xB6);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0], (Bytes{0xC2, 0, 8, 0xB6, 0, 0, 0, 0}));
    EXPECT_TRUE(SentTo(kFirstUser + 1, 0xB6).empty()) << "only masters get the map";
}

namespace
{
// The battle on an open map 30 with a buff table that holds the four side marks, one replacement group.
class CastleCaptureTest : public CastleBattleTest
{
protected:
    void SetUp() override
    {
        CastleBattleTest::SetUp();
        ASSERT_TRUE(LoadOpenTerrain(MapC[30], 30));
        savedBuffs_ = gBuffScriptLoader;
        gBuffScriptLoader = CBuffScriptLoader{};
        std::string rows;
        for (int mark = 14; mark <= 17; ++mark)
            rows += "<Buff Index=\"" + std::to_string(mark) + "\" EffectType=\"14\" ClearType=\"7\" />";
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml",
                                          "<BuffEffectManager><General>" + rows + "</General></BuffEffectManager>"));
        g_CastleSiege.State = CASTLESIEGE_STATE_STARTSIEGE;
    }
    void TearDown() override
    {
        gBuffScriptLoader = savedBuffs_;
        CastleBattleTest::TearDown();
    }

    TempDir dir_;
    CBuffScriptLoader savedBuffs_;
};
} // namespace

// Wolves (side 2) hold the crown and both switches for 60 s and take the castle from Lions (side 1): every
// player of map 30 then carries the mark of his new side, got the side message with it, and has no crown time.
TEST_F(CastleCaptureTest, AfterACrownCaptureEveryPlayerCarriesTheMarkOfHisNewSide)
{
    constexpr int kDefender = kFirstUser, kHolder = kFirstUser + 1, kSwitcherA = kFirstUser + 2,
                  kSwitcherB = kFirstUser + 3;
    Npc(kCrown, 216, 87, 112);
    g_CastleSiege.CastleCrownIndex = kCrown;
    std::strcpy(g_CastleSiege.OwnerGuild, "Lions");
    {
        CsLock lock(g_CastleSiege.TotalGuildLock);
        g_CastleSiege.TotalGuilds["Lions"] = {};
        g_CastleSiege.TotalGuilds["Lions"].bUsed = 1;
        g_CastleSiege.TotalGuilds["Lions"].iCSGUID = 1;
        g_CastleSiege.TotalGuilds["Lions"].bINVOLVED = 1;
        g_CastleSiege.TotalGuilds["Wolves"] = {};
        g_CastleSiege.TotalGuilds["Wolves"].bUsed = 1;
        g_CastleSiege.TotalGuilds["Wolves"].iCSGUID = 2;
        g_CastleSiege.TotalGuilds["Wolves"].bINVOLVED = 1;
    }
    g_CastleSiege.TotalGuildInfoLoadOK = 1;
    Fighter(kDefender, "Aldric", "Lions", 0, 90, 100, 128);
    Fighter(kHolder, "Crowner", "Wolves", 0, 87, 113);
    Fighter(kSwitcherA, "Pusher", "Wolves", 0, 85, 116);
    Fighter(kSwitcherB, "Helper", "Wolves", 0, 89, 116);
    g_CastleSiege.AssignAllPlayerSides(); // the sides and marks the battle began with
    ASSERT_TRUE(gObjHasBuffEffect(&gObj[kDefender], 14));
    ASSERT_TRUE(gObjHasBuffEffect(&gObj[kHolder], 15));
    gObj[kDefender].CrownAccessTime = 3000;
    gObj[kSwitcherA].CrownAccessTime = 4000;
    g_CastleSiege.SwitchHolder[0] = kSwitcherA;
    g_CastleSiege.SwitchHolder[1] = kSwitcherB;
    g_CastleSiege.CrownOpen = 1;
    g_CastleSiege.CrownRegistrant = kHolder;
    g_CastleSiege.CrownCellX = 87;
    g_CastleSiege.CrownCellY = 113;
    g_CastleSiege.CrownRegisterTick = tick_;
    sent_.clear();

    Advance(59900);
    g_CastleSiege.CheckCrownCapture();
    ASSERT_EQ(g_CastleSiege.CrownRegistrant, kHolder) << "59.9 s is not yet the crown";
    Advance(100);
    g_CastleSiege.CheckCrownCapture();
    ASSERT_TRUE(Logged("[CastleSiege] Castle Winner Has been Changed (GUILD:Wolves)"));
    EXPECT_EQ(g_CastleSiege.CrownRegistrant, -1);

    struct Expected
    {
        int index;
        uint8_t side;
    };
    for (const Expected& e : {Expected{kDefender, 2}, Expected{kHolder, 1}, Expected{kSwitcherA, 1},
                              Expected{kSwitcherB, 1}})
    {
        SCOPED_TRACE(gObj[e.index].Name);
        OBJECT_DATA& o = gObj[e.index];
        EXPECT_EQ(o.CastleSide, e.side);
        for (int mark = 14; mark <= 17; ++mark)
            EXPECT_EQ(gObjHasBuffEffect(&o, mark), mark == 13 + e.side) << "mark " << mark;
        EXPECT_EQ(SentTo(e.index, 0xB2, 0x19), (std::vector<Bytes>{{0xC1, 0x05, 0xB2, 0x19, e.side}}));
        EXPECT_EQ(o.CrownAccessTime, 0u);
    }
    // The old defender goes out to the outer area; the new defenders stay where they took the castle.
    EXPECT_TRUE(gObj[kDefender].X >= 35 && gObj[kDefender].X <= 143 && gObj[kDefender].Y >= 17 &&
                gObj[kDefender].Y <= 47)
        << gObj[kDefender].X << "," << gObj[kDefender].Y;
    EXPECT_EQ(gObj[kHolder].X, 87);
    EXPECT_EQ(gObj[kHolder].Y, 113);
    EXPECT_EQ(gObj[kSwitcherA].X, 85);
    EXPECT_EQ(gObj[kSwitcherB].X, 89);
}
