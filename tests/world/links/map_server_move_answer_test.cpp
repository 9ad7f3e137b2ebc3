// The login service's answer to a move to another world server (JG 0x7A): the client is sent to the
// destination's address from the map-server table, the character is saved once and the slot waits to go.
#include "../objects/world_objects_fixture.h"

#include "common/map_server_table.h"
#include "storage/core/login_messages.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/handlers/links/service_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
namespace PL = PellamLoginMsg;

class MapServerMoveAnswerTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        savedCode_ = gConfigread.ServerCode;
        gConfigread.ServerCode = 3;
        const std::string path = dir_.Write("MapServerInfo.xml", R"(<MapServer><ServerList>
            <Server Code="3" Group="2" Initiation="1" IP="127.0.0.1" Port="55901" />
            <Server Code="4" Group="2" Initiation="1" IP="10.1.2.3" Port="55902" />
            </ServerList><ServerMapping /></MapServer>)");
        g_MapServerManager.LoadData(path.c_str());
        OBJECT_DATA& o = User(kFirstUser, "mover", 0, 100, 100);
        o.MapServerMoveFlag = 1;
    }
    void TearDown() override
    {
        // The next tests find no map-server entry of their own, as without the file.
        g_MapServerManager.LoadData(dir_.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
        KestrinSaveQueueClear();
        gConfigread.ServerCode = savedCode_;
        WorldObjectsTest::TearDown();
    }

    static PL::JGMapSvrMove Answer(int32_t result, uint16_t destination)
    {
        PL::JGMapSvrMove m{};
        m.h.set(0x7A, sizeof(m));
        m.index = kFirstUser;
        std::memcpy(m.account, "mover", 5);
        std::memcpy(m.name, "mover", 5);
        m.currentCode = 3;
        m.destinationCode = destination;
        m.map = 2;
        m.result = result;
        m.tick = 0x11223344;
        m.code1 = 7;
        m.code2 = 8;
        m.code3 = 9;
        return m;
    }
    static void Deliver(const PL::JGMapSvrMove& m)
    {
        PellamProtocolCore(0x7A, reinterpret_cast<const uint8_t*>(&m), sizeof(m));
    }

    int32_t savedCode_ = 0;
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, &b[at], sizeof(v));
    return v;
}
} // namespace

TEST_F(MapServerMoveAnswerTest, AcceptedMoveSendsTheDestinationsAddress)
{
    Deliver(Answer(0, 4));
    const auto moves = FramesTo(kFirstUser, 0xC3, 0xB1);
    ASSERT_EQ(moves.size(), 1u);
    const std::vector<uint8_t>& b = moves[0];
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(b[3], 0x00);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[4]), "10.1.2.3");
    EXPECT_EQ(b[20] | b[21] << 8, 55902);
    EXPECT_EQ(b[22] | b[23] << 8, 2) << "this server's group";
    EXPECT_EQ(U32(b, 24), 0x11223344u);
    EXPECT_EQ(U32(b, 28), 7u);
    EXPECT_EQ(U32(b, 36), 9u);

    const OBJECT_DATA& o = gObj[kFirstUser];
    EXPECT_EQ(o.m_bMapSvrMoveQuit, 1);
    EXPECT_EQ(o.MapServerLeaveTick, Now());
    EXPECT_EQ(o.MapServerMoveSaved, 1) << "saved for the move, no later save";
    EXPECT_TRUE(Logged("[MapServerMng] [mover][mover] JG [0x7A] - Move Map Request OK : MAPSVR_D:4"));
}

TEST_F(MapServerMoveAnswerTest, UnknownDestinationKeepsThePlayerHere)
{
    Deliver(Answer(0, 9));
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty());
    EXPECT_EQ(gObj[kFirstUser].m_bMapSvrMoveQuit, 0);
    EXPECT_EQ(gObj[kFirstUser].MapServerMoveSaved, 0);
    EXPECT_TRUE(Logged("[MapServerMng] Packet Error JG [0x7A] - Failed to find Map Info [mover]-[mover] (9)"));
}

TEST_F(MapServerMoveAnswerTest, RefusedMoveSendsTheEmptyMessage)
{
    Deliver(Answer(1, 4));
    const auto moves = FramesTo(kFirstUser, 0xC3, 0xB1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0][4], 0) << "no address";
    EXPECT_EQ(gObj[kFirstUser].MapServerMoveFlag, 0);
    EXPECT_EQ(gObj[kFirstUser].m_bMapSvrMoveQuit, 0);
}

TEST_F(MapServerMoveAnswerTest, AMoveOfTheEntryThatCannotBeMadeBringsTheCharacterInHere)
{
    // Handed over at its entry (not in the world here yet): refused by the login service, or to a server the
    // table does not know.
    for (const auto& [result, destination] : {std::pair{2, 4}, std::pair{0, 9}})
    {
        SCOPED_TRACE(result);
        sent_.clear();
        OBJECT_DATA& o = gObj[kFirstUser];
        o.MapServerMoveFlag = 1;
        o.MapServerMoveAtEntry = 1;
        o.MapNumber = 2;
        Deliver(Answer(result, destination));
        EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty()) << "no move message";
        const auto info = FramesTo(kFirstUser, 0xC3, 0xF3);
        ASSERT_FALSE(info.empty()) << "the character information";
        EXPECT_EQ(info[0][3], 0x03);
        EXPECT_EQ(info[0][6] | info[0][7] << 8, 0) << "in the town";
        EXPECT_EQ(o.MapNumber, 0);
        EXPECT_EQ(o.MapServerMoveFlag, 0);
        EXPECT_EQ(o.MapServerMoveAtEntry, 0);
        EXPECT_EQ(o.m_bMapSvrMoveQuit, 0);
    }
}
