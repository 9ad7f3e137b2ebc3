// The login service's answer to a move to another world server (JG 0x7A): the character is saved once, and once
// the storage service has stored that save and confirmed the saves sent with it, the client is sent to the
// destination's address from the map-server table and the slot waits to go. A save that is not stored, or not in time, keeps the player here.
#include "../objects/world_objects_fixture.h"

#include "common/map_server_table.h"
#include "storage/core/login_messages.h"
#include "tests/world/storage_link_ready.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/handlers/links/service_links.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/storage_save_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // The storage service's answer to the move's save (C1 16 0C).
    static void SaveAnswered(uint32_t ticket, uint8_t stored)
    {
        KsCharacterLinkMsg::CharacterMoveSaveResult a{};
        a.h.set(KsCharacterLinkMsg::kCharMoveSave, sizeof(a));
        a.stored = stored;
        a.index = kFirstUser;
        a.ticket = ticket;
        std::memcpy(a.name, "mover", 5);
        KsProtocolCore(a.h.headcode, reinterpret_cast<const uint8_t*>(&a), sizeof(a));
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
    const StorageLinkReadyForTest storage;
    Deliver(Answer(0, 4));
    // The save for the move waits for the storage service; the client is not sent on before it was stored.
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty());
    EXPECT_EQ(gObj[kFirstUser].m_bMapSvrMoveQuit, 0);
    EXPECT_EQ(gObj[kFirstUser].MapServerMoveSaved, 1);
    EXPECT_EQ(KestrinSavesKept(), 1u);
    const uint32_t ticket = MapServerMoveSaveWaiting(kFirstUser);
    ASSERT_NE(ticket, 0u);
    SaveAnswered(ticket, 1);
    // Stored, but the saves sent with it are not confirmed yet: the next server would read them.
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty());
    EXPECT_EQ(MapServerMoveSaveWaiting(kFirstUser), ticket);
    KestrinSavesConfirmAllForTest();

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
    EXPECT_EQ(MapServerMoveSaveWaiting(kFirstUser), 0u);
    // A second answer finds no move waiting for it.
    ClearSent();
    SaveAnswered(ticket, 1);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty());
    EXPECT_TRUE(Logged("[MapServerMng] The answer to a move's save for slot 6 was dropped: no move of it waits"));
}

TEST_F(MapServerMoveAnswerTest, AMoveWhoseSaveIsNotStoredInTimeKeepsThePlayerHereAndSavedAgain)
{
    struct Case
    {
        const char* what;
        bool linkReady;
        std::function<void(const std::function<void(uint64_t)>& advance, uint32_t ticket)> then;
        const char* line;
    };
    const Case cases[] = {
        {"the storage link is not ready when the move is granted", false, nullptr,
         "Map Server Move refused: the storage link is not ready (6)"},
        {"the storage service did not store the save", true,
         [](const auto&, uint32_t ticket) { SaveAnswered(ticket, 0); },
         "Map Server Move refused: the storage service did not store the character (6)"},
        {"the storage link closed before the answer", true,
         [](const auto&, uint32_t) { MapServerMoveSavesLinkClosed(); },
         "Map Server Move refused: the storage link closed before the save for it was stored (6)"},
        {"the answer did not come in time", true,
         [](const auto& advance, uint32_t ticket) {
             advance(kMapServerMoveSaveWaitMs - 1);
             MapServerMoveSaveTimeouts();
             EXPECT_EQ(MapServerMoveSaveWaiting(kFirstUser), ticket) << "still in time";
             SaveAnswered(ticket + 1, 1); // another move's answer
             EXPECT_EQ(MapServerMoveSaveWaiting(kFirstUser), ticket);
             advance(1);
             MapServerMoveSaveTimeouts();
         },
         "Map Server Move refused: the save for it was not confirmed in time (6)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClearSent();
        KestrinSaveQueueClear();
        OBJECT_DATA& o = gObj[kFirstUser];
        o.MapServerMoveFlag = 1;
        o.MapServerMoveSaved = 0;
        o.STATE = OBJ_STATE_PRESENT + 1;
        std::optional<StorageLinkReadyForTest> storage;
        if (c.linkReady)
            storage.emplace();
        Deliver(Answer(0, 4));
        if (c.then)
        {
            EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty());
            c.then([this](uint64_t ms) { Advance(ms); }, MapServerMoveSaveWaiting(kFirstUser));
        }
        // The failure answer of a move: the empty move message, the slot present again and the notice.
        const auto moves = FramesTo(kFirstUser, 0xC3, 0xB1);
        ASSERT_EQ(moves.size(), 1u);
        ASSERT_EQ(moves[0].size(), 40u);
        EXPECT_EQ(std::vector<uint8_t>(moves[0].begin() + 4, moves[0].end()), std::vector<uint8_t>(36, 0));
        EXPECT_EQ(NoticesTo(kFirstUser).size(), 1u);
        EXPECT_EQ(o.STATE, OBJ_STATE_PRESENT);
        EXPECT_EQ(o.MapServerMoveFlag, 0);
        EXPECT_EQ(o.m_bMapSvrMoveQuit, 0);
        EXPECT_EQ(o.MapServerMoveSaved, 0) << "his next save is stored again";
        EXPECT_EQ(MapServerMoveSaveWaiting(kFirstUser), 0u);
        EXPECT_TRUE(Logged("[MapServerMng] [mover][mover] " + std::string(c.line)));
        KestrinSaveQueueClear();
        EXPECT_EQ(GJSetCharacterInfo(&o, kFirstUser, 0), 1);
        EXPECT_EQ(KestrinSaveQueueFrames(), 1u);
    }
}

TEST_F(MapServerMoveAnswerTest, AMoveAskedWhileTheStorageLinkIsDownIsRefusedBeforeTheLoginServiceIsAsked)
{
    OBJECT_DATA& o = gObj[kFirstUser];
    o.MapServerMoveFlag = 0;
    GJMapServerMoveSend(kFirstUser, 4, 2, 10, 10, kFirstUser);
    const auto moves = FramesTo(kFirstUser, 0xC3, 0xB1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(moves[0].begin() + 4, moves[0].end()), std::vector<uint8_t>(36, 0));
    EXPECT_EQ(o.MapServerMoveFlag, 0) << "not asked: no answer of the login service is awaited";
    EXPECT_TRUE(Logged("[MapServerMng] [mover][mover] Map Server Move refused: the storage link is not ready (6)"));
}

TEST_F(MapServerMoveAnswerTest, AMoveOfTheEntryWhoseSaveIsNotStoredBringsTheCharacterInHere)
{
    const StorageLinkReadyForTest storage;
    OBJECT_DATA& o = gObj[kFirstUser];
    o.MapServerMoveAtEntry = 1;
    o.MapNumber = 2;
    Deliver(Answer(0, 4));
    SaveAnswered(MapServerMoveSaveWaiting(kFirstUser), 0);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xB1).empty()) << "no move message";
    const auto info = FramesTo(kFirstUser, 0xC3, 0xF3);
    ASSERT_FALSE(info.empty()) << "the character information";
    EXPECT_EQ(o.MapNumber, 0);
    EXPECT_EQ(o.MapServerMoveFlag, 0);
    EXPECT_EQ(o.MapServerMoveSaved, 0);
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
