// The Acheron guardian's obelisk and its guards, as a player standing beside them sees them come up at the start
// time: each carries the element the run drew for the obelisk, in the element byte of its create record.
#include "world/events/siege/acheron_guardian.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/base/config_read.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/objects/object_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr int kObeliskCell = 100;
constexpr int kObeliskBase = 626; // obelisk class = 626 + its element
constexpr int kGuardBase = 631;   // guard class = 631 + its element

// Three obelisks on one cell of map 0, each group's guards in a box beside it, one guard kind per element.
std::string AcheronFile()
{
    std::string obelisks;
    std::string groups;
    std::string boxes;
    std::string members;
    for (int g = 0; g < 3; ++g)
    {
        const std::string n = std::to_string(g);
        obelisks += "<Obelisk Index=\"" + n + "\" MapNumber=\"0\" PosX=\"100\" PosY=\"100\" />";
        groups += "<Monster Group=\"" + n + "\" MapNumber=\"0\" Count=\"3\" RegenTime=\"3\" />";
        boxes += "<Spawn Group=\"" + n + "\" StartX=\"102\" StartY=\"100\" EndX=\"104\" EndY=\"102\" />";
        for (int e = 1; e <= 5; ++e)
            members += "<Monster Group=\"" + n + "\" Index=\"" + std::to_string(kGuardBase + e) +
                       "\" SpawnSeq=\"1\" Element=\"" + std::to_string(e) + "\" />";
    }
    return "<AcheronGuardianEvent Enable=\"1\" Duration=\"30\" ChannelClose=\"5\">"
           "<ActiveDay Sun=\"0\" Mon=\"0\" Tue=\"0\" Wed=\"0\" Thu=\"0\" Fri=\"0\" Sat=\"1\" />"
           "<Schedule><Start Hour=\"20\" Minute=\"0\" /></Schedule><ObeliskInformation>" +
           obelisks + "</ObeliskInformation><MonsterGroupInformation>" + groups +
           "</MonsterGroupInformation><MonsterGroupSpawn>" + boxes + "</MonsterGroupSpawn><MonsterGroupMember>" +
           members + "</MonsterGroupMember></AcheronGuardianEvent>";
}

// One record of C2 13 as the client reads it: a new object, level 5 and life 100 of the monster rows.
Bytes MonsterRecord(const OBJECT_DATA& m, int monsterClass, int element)
{
    return {static_cast<uint8_t>(0x80 | ((m.m_Index >> 8) & 0x7F)), static_cast<uint8_t>(m.m_Index & 0xFF),
            static_cast<uint8_t>(monsterClass >> 8), static_cast<uint8_t>(monsterClass & 0xFF),
            static_cast<uint8_t>(m.X), static_cast<uint8_t>(m.Y), static_cast<uint8_t>(m.X), static_cast<uint8_t>(m.Y),
            static_cast<uint8_t>(m.Dir * 16), static_cast<uint8_t>(element), 0, 5, 0, 0, 0, 100, 0, 0, 0, 100, 0};
}
} // namespace

class AcheronGuardianTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        serverType_ = gConfigread.ServerType;
        gConfigread.ServerType = SERVER_TYPE_OBELISK_WAR;
        Switch(EVENT_SWITCH_ACHERON_GUARDIAN, 1);
        std::string rows;
        for (int e = 1; e <= 5; ++e)
        {
            rows += MonsterRow(kObeliskBase + e, "Obelisk");
            rows += MonsterRow(kGuardBase + e, "Guard");
        }
        LoadMonsters(rows);
        g_AcheronGuardianEvent = CAcheronGuardianEvent{};
        arca::SetStorageObserverForTest([](const uint8_t*, int) {});
    }
    void TearDown() override
    {
        arca::SetStorageObserverForTest({});
        g_AcheronGuardianEvent = CAcheronGuardianEvent{};
        gConfigread.ServerType = serverType_;
        ScheduledEventTest::TearDown();
    }

    int serverType_ = 0;
};

TEST_F(AcheronGuardianTest, TheObeliskAndItsGuardsShowTheElementTheRunDrewForIt)
{
    g_AcheronGuardianEvent.LoadData(Write("AcheronGuardian.xml", AcheronFile()));
    ASSERT_EQ(g_AcheronGuardianEvent.Enable, 1);
    User(kFirstUser, "Aldric", 0, kObeliskCell, kObeliskCell + 3);
    g_AcheronGuardianEvent.State = 1;

    // The clock stands at 19:59:50 of the active Saturday: ten seconds to the start time, then the start.
    Seconds(g_AcheronGuardianEvent, 11);
    ASSERT_EQ(g_AcheronGuardianEvent.State, 4);
    const AcheronObelisk& obelisk = g_AcheronGuardianEvent.Obelisks[static_cast<size_t>(g_AcheronGuardianEvent.ChosenGroup)];
    const int element = obelisk.Attribute;
    ASSERT_GE(element, 1);
    ASSERT_LE(element, 5);
    ClearSent();
    gObjStateTimerPass();

    // The obelisk took the first monster slot; its guards the three slots left.
    Bytes expected = {0xC2, 0x00, 5 + 4 * 21, 0x13, 4};
    const Bytes first = MonsterRecord(gObj[0], kObeliskBase + element, element);
    expected.insert(expected.end(), first.begin(), first.end());
    for (int guard = 1; guard < 4; ++guard)
    {
        const Bytes record = MonsterRecord(gObj[guard], kGuardBase + element, element);
        expected.insert(expected.end(), record.begin(), record.end());
    }
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x13), std::vector<Bytes>{expected});
}
