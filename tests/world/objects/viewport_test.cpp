// Who sees whom: the frustum and in-sight rule, the lists and their lengths, the packet pass with its
// create and destroy records byte for byte, and two users on one map meeting and parting.
#include "world_objects_fixture.h"

#include "platform/local_time.h"
#include "tests/world/skills/period_buff_answer.h"
#include "world/events/siege/castle_siege.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/handlers/links/service_links.h"
#include "world/objects/buff_effect.h"
#include "world/objects/buff_operations.h"
#include "world/app/vyr_timer.h"
#include "world/objects/object_state.h"
#include "world/objects/viewport.h"
#include "world/data/viewport_records.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Appends a big-endian 16-bit value.
void Be16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}

// A life figure as the records carry it: bits 24-31, 8-15, 16-23, 0-7.
void Life(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 24));
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v >> 16));
    b.push_back(static_cast<uint8_t>(v));
}

void Name(Bytes& b, const char* name)
{
    char field[10] = {};
    std::memcpy(field, name, std::min<size_t>(std::strlen(name), 10));
    b.insert(b.end(), field, field + 10);
}

// The records of a C2 create frame (after head and count).
Bytes RecordsOf(const Bytes& frame, size_t headSize = 5)
{
    return Bytes(frame.begin() + static_cast<long>(headSize), frame.end());
}

class ViewportTest : public WorldObjectsTest
{
protected:
    // One full tick of timer 1012.
    void Pass() { gObjStateTimerPass(); }

    // A player with a value in every field of the player record.
    OBJECT_DATA& DressedUser(int index, const char* name, int x, int y)
    {
        OBJECT_DATA& o = User(index, name, 0, x, y);
        for (int i = 0; i < 18; ++i)
            o.CharSet[i] = static_cast<uint8_t>(0x10 + i);
        o.AppearFlag = 1;
        o.TX = static_cast<int16_t>(x + 1);
        o.TY = static_cast<int16_t>(y + 2);
        o.Dir = 5;
        o.PkLevel = 3;
        o.ElementNumber = 4;
        o.CompanionCodes[0] = 0x1A2B;
        o.RidePetBuffCode = 0x1C2D;
        o.RidePetSlot = 12;
        o.Level = 0x0123;
        o.MaxLife = 0x11223300;
        o.AddLife = 0x44;
        o.Life = 0x0A0B0C0D;
        return o;
    }
};
} // namespace

TEST(ViewFrustum, TemplateCornersAreTheRotatedPoints)
{
    const ViewFrustumTemplate& t = gObjViewFrustumTemplate();
    const int expected[4][2] = {{-20, 0}, {0, 20}, {12, -2}, {2, -12}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(t.X[i], expected[i][0]) << i;
        EXPECT_EQ(t.Y[i], expected[i][1]) << i;
    }
}

TEST_F(ViewportTest, InSightRuleAroundAnObserverAt100_100)
{
    User(kFirstUser, "eye", 0, 100, 100);
    struct Case
    {
        int x, y, expected;
    };
    const Case cases[] = {
        {100, 100, 1}, {101, 99, 1}, {90, 110, 1}, {85, 100, 1},  {100, 115, 1}, {109, 100, 1}, {100, 91, 1},
        {112, 98, 1},  {110, 90, 0}, {89, 111, 0}, {115, 115, 0}, {85, 115, 0},  {85, 110, 0},  {113, 98, 0},
        {116, 100, 0}, {100, 84, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gObjIsInSight(kFirstUser, c.x, c.y), c.expected) << c.x << "," << c.y;
    gBuffEffect.ApplyEffect(&gObj[kFirstUser], 78, 0); // the blinding effect
    EXPECT_EQ(gObjIsInSight(kFirstUser, 103, 100), 2);
    EXPECT_EQ(gObjIsInSight(kFirstUser, 102, 98), 1);
    EXPECT_EQ(gObjIsInSight(kFirstUser, 130, 100), 0);
}

// The scans' in-sight test of one observer against the rule itself: frustums placed where the observer
// stands, placed elsewhere (a frustum not moved with its object), never placed, or corners of no template;
// blinded or not; every cell around.
TEST_F(ViewportTest, AnObserversSightAnswersAsTheInSightRule)
{
    OBJECT_DATA& o = User(kFirstUser, "eye", 0, 100, 100);
    struct Frustum
    {
        const char* what;
        int fx, fy; // where gObjSetViewFrustum places it (-1: corners set by hand)
    };
    const Frustum frustums[] = {{"at the observer", 100, 100}, {"a step behind", 101, 99}, {"far away", 160, 40},
                                {"at a map corner", 0, 255}, {"never placed", -1, -1}};
    for (const Frustum& f : frustums)
        for (const int blinded : {0, 1})
        {
            SCOPED_TRACE(std::string(f.what) + (blinded ? ", blinded" : ""));
            if (f.fx >= 0)
                gObjSetViewFrustum(f.fx, f.fy, kFirstUser);
            else
            {
                const int32_t cx[4] = {0, 0, 0, 0}, cy[4] = {0, 3, -7, 1};
                std::copy(std::begin(cx), std::end(cx), o.FrustumX);
                std::copy(std::begin(cy), std::end(cy), o.FrustumY);
            }
            if (blinded != 0)
                gBuffEffect.ApplyEffect(&o, 78, 0);
            else
                gBuffEffect.RevertEffect(&o, 78, 0);
            const ObserverSight sight(o);
            int seen = 0;
            for (int y = 60; y <= 140; ++y)
                for (int x = 60; x <= 140; ++x)
                {
                    const bool rule = gObjIsInSight(kFirstUser, x, y) == 1;
                    seen += rule ? 1 : 0;
                    ASSERT_EQ(sight.Sees(x, y), rule) << x << "," << y;
                }
            if (f.fx == 100)
            {
                EXPECT_GT(seen, blinded ? 0 : 300);
            }
        }
}

TEST_F(ViewportTest, TwoUsersSeeEachOtherWalkAwayAndComeBack)
{
    DressedUser(kFirstUser, "alice", 100, 100);
    OBJECT_DATA& bob = DressedUser(kFirstUser + 1, "bob", 105, 100);
    bob.STATE = OBJ_STATE_CREATED; // just placed: shown with the new mark
    Pass();

    const auto toAlice = FramesTo(kFirstUser, 0xC2, 0x12);
    ASSERT_EQ(toAlice.size(), 1u);
    Bytes expected = {0xC2, 0x00, 5 + 60, 0x12, 0x01};
    expected.push_back(0x80); // index bits 8-14 of 7, and the new mark
    expected.push_back(kFirstUser + 1);
    expected.push_back(105);
    expected.push_back(100);
    expected.push_back(0x10 | 0x01); // the appear flag in the low two bits of the first appearance byte
    for (int i = 1; i < 18; ++i)
        expected.push_back(static_cast<uint8_t>(0x10 + i));
    Name(expected, "bob");
    expected.push_back(106);
    expected.push_back(102);
    expected.push_back(5 * 16 + 3);
    expected.push_back(4);
    Be16(expected, 0x1A2B);
    expected.push_back(0); // companion level (not kept yet)
    Be16(expected, 0xFFFF);
    expected.push_back(0);
    Be16(expected, 0x1C2D);
    expected.push_back(1); // ridden from position 12
    Be16(expected, 0x0123);
    Life(expected, 0x11223344);
    Life(expected, 0x0A0B0C0D);
    expected.push_back(0);
    expected.push_back(0);
    expected.push_back(0);
    expected.push_back(0); // no buffs
    expected.push_back(0); // filler
    EXPECT_EQ(toAlice[0], expected);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC2, 0x12).size(), 1u);
    EXPECT_EQ(bob.STATE, OBJ_STATE_PRESENT);

    // A pass with nothing new sends nothing.
    ClearSent();
    Pass();
    EXPECT_TRUE(Sent().empty());

    // Bob walks away: each gets the other's destroy record.
    Place(bob, 0, 130, 100);
    Pass();
    const auto gone = FramesTo(kFirstUser, 0xC1, 0x14);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0], (Bytes{0xC1, 0x06, 0x14, 0x01, 0x00, kFirstUser + 1}));
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x14).at(0), (Bytes{0xC1, 0x06, 0x14, 0x01, 0x00, kFirstUser}));
    EXPECT_EQ(gObj[kFirstUser].SightCount, 0);
    EXPECT_EQ(gObj[kFirstUser].WatcherCount, 0);

    // He comes back and leaves the game: the removal scan destroys him.
    ClearSent();
    Place(bob, 0, 103, 100);
    Pass();
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x12).size(), 1u);
    ClearSent();
    bob.Connected = PLAYER_EMPTY;
    Pass();
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x14).at(0), (Bytes{0xC1, 0x06, 0x14, 0x01, 0x00, kFirstUser + 1}));
}

TEST_F(ViewportTest, UsersOnOtherMapsOrLeavingAreNotSeen)
{
    User(kFirstUser, "alice", 0, 100, 100);
    OBJECT_DATA& bob = User(kFirstUser + 1, "bob", 1, 101, 100);
    OBJECT_DATA& carl = User(kFirstUser + 2, "carl", 0, 101, 101);
    carl.STATE = OBJ_STATE_LEAVING;
    Pass();
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC2, 0x12).empty());
    bob.MapNumber = 0;
    Pass();
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x12).size(), 1u);
}

TEST_F(ViewportTest, MonsterAndSummonRecords)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    OBJECT_DATA& wolf = Monster(1, 0x0105, 0, 102, 101);
    wolf.STATE = OBJ_STATE_CREATED;
    wolf.TX = 103;
    wolf.TY = 104;
    wolf.Dir = 2;
    wolf.ElementNumber = 3;
    wolf.Level = 77;
    wolf.MaxLife = 0x00010203;
    wolf.Life = 0x00000405;
    OBJECT_DATA& pet = Monster(kMonsters, 26, 0, 99, 100);
    pet.SummonIndex = kFirstUser;
    pet.Level = 2;
    pet.MaxLife = 100;
    pet.Life = 50;
    Pass();

    const auto monsters = FramesTo(kFirstUser, 0xC2, 0x13);
    ASSERT_EQ(monsters.size(), 1u);
    Bytes m = {0x80, 0x01};
    Be16(m, 0x0105);
    for (int v : {102, 101, 103, 104, 2 * 16, 3})
        m.push_back(static_cast<uint8_t>(v));
    Be16(m, 77);
    Life(m, 0x00010203);
    Life(m, 0x00000405);
    m.push_back(0);
    EXPECT_EQ(Bytes(monsters[0].begin(), monsters[0].begin() + 5), (Bytes{0xC2, 0x00, 5 + 21, 0x13, 0x01}));
    EXPECT_EQ(RecordsOf(monsters[0]), m);

    const auto summons = FramesTo(kFirstUser, 0xC2, 0x1F);
    ASSERT_EQ(summons.size(), 1u);
    Bytes s = {0x00, static_cast<uint8_t>(kMonsters)};
    Be16(s, 26);
    for (int v : {99, 100, 99, 100, 0})
        s.push_back(static_cast<uint8_t>(v));
    Name(s, alice.Name);
    s.push_back(0);
    Be16(s, 2);
    Life(s, 100);
    Life(s, 50);
    s.insert(s.end(), 18, 0); // the owner's appearance only for class 707
    s.push_back(2);
    s.push_back(0);
    EXPECT_EQ(summons[0].size(), 5u + 50u);
    EXPECT_EQ(RecordsOf(summons[0]), s);

    // The monster sees the user in its own lists, with the user watching it back.
    EXPECT_EQ(gObjIsInViewport(1, kFirstUser), 1);
    EXPECT_EQ(gObjIsInViewport(kFirstUser, 1), 1);
}

TEST_F(ViewportTest, ZenPileRecordAndItsDestroyWhenTaken)
{
    User(kFirstUser, "alice", 0, 100, 100);
    ASSERT_EQ(MapC[0].PlaceMoney(0x123456, 101, 102), 1);
    Pass();
    const auto items = FramesTo(kFirstUser, 0xC2, 0x20);
    ASSERT_EQ(items.size(), 1u);
    const Bytes record = {0x80, 0x00, 101, 102, 15, 0x12, 0x34, 0x00, 0x56, 0xE0, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(items[0].begin(), items[0].begin() + 5), (Bytes{0xC2, 0x00, 5 + 16, 0x20, 0x01}));
    EXPECT_EQ(RecordsOf(items[0]), record);

    ClearSent();
    MapC[0].MarkItemTaken(0);
    Pass();
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x14).empty());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x21).at(0), (Bytes{0xC2, 0x00, 0x07, 0x21, 0x01, 0x00, 0x00}));
}

// The storage service hands back a stored buff that blinds (effect 78): the observer loses a player three cells
// away, keeps the ground item there and the player beside him; when the buff runs out he sees the player again.
TEST_F(ViewportTest, ABlindingBuffFromStorageHidesPlayersBeyondTwoCellsUntilItEnds)
{
    const CBuffScriptLoader savedBuffs = gBuffScriptLoader;
    gBuffScriptLoader = CBuffScriptLoader{};
    gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", R"(<BuffEffectManager>
        <General><Buff Index="229" EffectType="229" Name="Blind" Type="1"/></General>
        <Period><Buff Index="229" EffectType1="77" EffectValue1="1" EffectType2="78" EffectValue2="0"
          Duration="3600"/></Period></BuffEffectManager>)"));
    constexpr std::time_t kNow = 1700000000;
    platform::SetTimeForTest(kNow);
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 103, 100);
    User(kFirstUser + 2, "carol", 0, 102, 100);
    ASSERT_EQ(MapC[0].PlaceMoney(10, 103, 101), 1);
    Pass();
    ASSERT_EQ(alice.SightCount, 3);
    // Bob's player record (60 bytes) as alice first saw him.
    constexpr size_t kRecord = 60;
    const auto first = FramesTo(kFirstUser, 0xC2, 0x12);
    ASSERT_EQ(first.size(), 1u);
    Bytes bobRecord;
    for (size_t at = 5; at + kRecord <= first[0].size(); at += kRecord)
        if (first[0][at + 1] == kFirstUser + 1)
            bobRecord.assign(first[0].begin() + static_cast<long>(at), first[0].begin() + static_cast<long>(at + kRecord));
    ASSERT_EQ(bobRecord.size(), kRecord);
    ClearSent();

    // Alice's stored buff 229, two seconds left.
    const std::vector<uint8_t> answer = PeriodBuffAnswer(kFirstUser, "alice", 229, kNow + 2, 77, 78);
    KsProtocolCore(answer[2], answer.data(), static_cast<int>(answer.size()));
    ASSERT_TRUE(gObjHasBuffEffect(&alice, 229));
    Pass();
    const Bytes bobGone = {0xC1, 0x06, 0x14, 0x01, 0x00, static_cast<uint8_t>(kFirstUser + 1)};
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x14), std::vector<Bytes>{bobGone});
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC2, 0x21).empty()) << "the zen pile three cells away stays";
    EXPECT_EQ(alice.SightCount, 2);

    ClearSent();
    for (int second = 0; second < 3; ++second)
        gObjCheckBuffEffectList(&alice);
    ASSERT_FALSE(gObjHasBuffEffect(&alice, 229));
    Pass();
    Bytes again = {0xC2, 0x00, 5 + kRecord, 0x12, 0x01};
    again.insert(again.end(), bobRecord.begin(), bobRecord.end());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x12), std::vector<Bytes>{again}) << "bob is in sight again";
    EXPECT_EQ(alice.SightCount, 3);

    platform::SetTimeForTest(std::nullopt);
    gBuffScriptLoader = savedBuffs;
}

TEST_F(ViewportTest, MonsterListsUseTwentyEntriesOrSeventyFiveOnTheSiegeWorld)
{
    Monster(0, 10, 0, 100, 100);
    auto fill = [] {
        int added = 0;
        for (int k = 0; k < 80; ++k)
            added += gObjAddToSightList(0, 200 + k, OBJ_USER) >= 0 ? 1 : 0;
        return added;
    };
    EXPECT_EQ(fill(), MAX_VIEWPORT_MONSTER);
    EXPECT_EQ(gObjAddToSightList(0, 200, OBJ_USER), -1) << "the same entry twice";
    gObjResetViewportLists(&gObj[0]);
    gObjMonsterViewportLength = MAX_VIEWPORT;
    EXPECT_EQ(fill(), MAX_VIEWPORT);
    gObjMonsterViewportLength = MAX_VIEWPORT_MONSTER;
}

TEST_F(ViewportTest, ClassesNeverSeenStillWatch)
{
    User(kFirstUser, "alice", 0, 100, 100);
    Monster(0, 523, 0, 101, 100);
    Pass();
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC2, 0x13).empty());
    EXPECT_EQ(gObj[kFirstUser].SightCount, 0);
    EXPECT_EQ(gObj[0].SightCount, 1) << "it sees the user";
}

TEST_F(ViewportTest, OneObjectCreateDisappearAndRemoval)
{
    OBJECT_DATA& alice = DressedUser(kFirstUser, "alice", 100, 100);
    User(kFirstUser + 1, "bob", 0, 101, 100);
    Pass();
    ClearSent();

    alice.STATE = OBJ_STATE_CREATED;
    gObjViewportListProtocolCreate(&alice);
    const auto own = FramesTo(kFirstUser, 0xC2, 0x12);
    const auto seen = FramesTo(kFirstUser + 1, 0xC2, 0x12);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(own[0], seen[0]);
    EXPECT_EQ(own[0][5], 0x80) << "new and not teleporting";
    EXPECT_EQ(own[0][5 + 34], 5 * 16 + 3) << "the player's own PK level";

    ClearSent();
    gObjSendDisappearToViewers(&alice);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].index, kFirstUser + 1);
    EXPECT_EQ(Sent()[0].bytes, (Bytes{0xC1, 0x06, 0x14, 0x01, 0x00, kFirstUser}));

    ClearSent();
    gObjRemoveFromOthersViewports(&alice);
    EXPECT_EQ(alice.SightCount, 0);
    EXPECT_EQ(alice.WatcherCount, 0);
    EXPECT_EQ(gObj[kFirstUser + 1].WatcherCount, 0);
    gObjViewportListProtocol(kFirstUser + 1);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x14).at(0), (Bytes{0xC1, 0x06, 0x14, 0x01, 0x00, kFirstUser}));
}

TEST_F(ViewportTest, ALeaverSeenByNobodyLeavesTheListsOfThoseHeSaw)
{
    // From 12 cells east alice sees bob, who does not see her back: she stands among his watchers alone.
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 112, 100);
    OBJECT_DATA& bob = User(kFirstUser + 1, "bob", 0, 100, 100);
    Pass();
    ASSERT_EQ(alice.SightCount, 1);
    ASSERT_EQ(alice.WatcherCount, 0);
    ASSERT_EQ(bob.WatcherCount, 1);

    gObjRemoveFromOthersViewports(&alice);
    EXPECT_EQ(bob.WatcherCount, 0);
    EXPECT_EQ(gObjIsInViewport(kFirstUser + 1, kFirstUser), 0);
    ClearSent();
    const uint8_t line[4] = {0xC1, 0x04, 0x00, 0x01};
    ClientPacketSendToSelfAndWatchers(bob, line, sizeof(line));
    ASSERT_EQ(Sent().size(), 1u) << "nothing for her slot's next connection";
    EXPECT_EQ(Sent()[0].index, kFirstUser + 1);
}

TEST_F(ViewportTest, ObjectBeingPlacedOnAnotherMapAddsNothing)
{
    OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 101, 100);
    alice.RegenOk = 1;
    gObjViewportScanAdd(kFirstUser);
    EXPECT_EQ(alice.SightCount, 0);
}

TEST(ViewportPacket, RecordsThatDoNotFitStartTheNextFrame)
{
    ViewportPacket packet(VIEWPORT_KIND_PLAYER);
    uint8_t record[60];
    for (int i = 0; i < 100; ++i)
    {
        std::memset(record, i, sizeof(record));
        packet.Add(record, sizeof(record));
    }
    const auto frames = packet.Frames();
    ASSERT_EQ(frames.size(), 2u);
    size_t records = 0;
    int expectedFill = 0;
    for (const auto& f : frames)
    {
        ASSERT_LE(f.size(), VIEWPORT_PACKET_BUFFER_SIZE);
        EXPECT_EQ(f[0], 0xC2);
        EXPECT_EQ(static_cast<size_t>((f[1] << 8) | f[2]), f.size());
        EXPECT_EQ(f[3], 0x12);
        EXPECT_EQ(f.size(), 5u + 60u * f[4]);
        for (size_t r = 0; r < f[4]; ++r)
            EXPECT_EQ(f[5 + 60 * r], expectedFill++);
        records += f[4];
    }
    EXPECT_EQ(frames[0][4], (VIEWPORT_PACKET_BUFFER_SIZE - 5) / 60);
    EXPECT_EQ(records, 100u);
}

TEST(ViewportPacket, SubCodedHeadAndDestroyLists)
{
    ViewportPacket gens(VIEWPORT_KIND_GENS);
    PMSG_VIEWPORT_GENS record{};
    record.Influence = 2;
    record.NumberL = 9;
    record.Ranking = 0x01020304;
    gens.Add(&record, sizeof(record));
    const auto frames = gens.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 10), (Bytes{0xC2, 0x00, 22, 0xF8, 0x05, 0x01, 2, 0, 9, 0}));
    EXPECT_EQ(Bytes(frames[0].begin() + 10, frames[0].begin() + 14), (Bytes{0x04, 0x03, 0x02, 0x01}));

    const int16_t objects[] = {0x0102, 7};
    EXPECT_EQ(BuildObjectDestroyFrame(objects), (Bytes{0xC1, 0x08, 0x14, 0x02, 0x01, 0x02, 0x00, 0x07}));
    const int16_t slots[] = {300};
    EXPECT_EQ(BuildItemDestroyFrame(slots), (Bytes{0xC2, 0x00, 0x07, 0x21, 0x01, 0x01, 0x2C}));
    EXPECT_TRUE(BuildObjectDestroyFrame({}).empty());
}

TEST_F(ViewportTest, StateTimerOfQueueBRunsThePasses)
{
    User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 101, 100);
    CVyrTimer timer; // never started: the callback is called by hand
    timer.QueueBCallback(1012);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x12).size(), 1u);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC2, 0x12).size(), 1u);
}

// On the siege world a life stone (class 278) shows its stage in bits 4-6 of its class's high byte, and bit 7 to a
// viewer of its own side while the battle runs, or of its own guild.
TEST_F(ViewportTest, ALifeStoneShowsItsStageAndItsOwnSide)
{
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    GUILD_DATA stoneGuild{};
    GUILD_DATA otherGuild{};
    struct Case
    {
        const char* name;
        int32_t siegeState;
        uint8_t viewerSide;
        GUILD_DATA* viewerGuild;
        uint8_t classHigh;
    };
    const Case cases[] = {
        {"own side in the battle", CASTLESIEGE_STATE_STARTSIEGE, 2, nullptr, 0x01 | 0x80 | 0x30},
        {"own side before the battle", CASTLESIEGE_STATE_READYSIEGE, 2, nullptr, 0x01 | 0x30},
        {"other side", CASTLESIEGE_STATE_STARTSIEGE, 1, &otherGuild, 0x01 | 0x30},
        {"own guild", CASTLESIEGE_STATE_READYSIEGE, 1, &stoneGuild, 0x01 | 0x80 | 0x30},
    };
    for (const Case& c : cases)
    {
        ClearSent();
        OBJECT_DATA& alice = User(kFirstUser, "alice", 0, 100, 100);
        alice.CastleSide = c.viewerSide;
        alice.lpUserData->lpGuild = c.viewerGuild;
        OBJECT_DATA& stone = Monster(1, 278, 0, 102, 101);
        stone.CastleSide = 2;
        stone.LifeStoneGuild = &stoneGuild;
        stone.LifeStoneStage = 3;
        g_CastleSiege.State = c.siegeState;
        Pass();
        const auto monsters = FramesTo(kFirstUser, 0xC2, 0x13);
        ASSERT_EQ(monsters.size(), 1u) << c.name;
        const Bytes records = RecordsOf(monsters[0]);
        EXPECT_EQ(records.at(2), c.classHigh) << c.name;
        EXPECT_EQ(records.at(3), 278 & 0xFF) << c.name;
        alice.lpUserData->lpGuild = nullptr;
        gObjResetViewportLists(&alice);
        gObjResetViewportLists(&stone);
    }
    g_CastleSiege.State = CASTLESIEGE_STATE_NONE;
    gConfigread.ServerType = 0;
}
