// The client packet dispatcher: the enciphered-only guard, invalid heads, unknown sub codes, row
// conditions, the 300 ms gate, the relay to the viewers and a few rows handled inside the dispatcher.
#include "tests/world/protocol/protocol_fixture.h"
#include "world/handlers/client/protocol_core.h"
#include "world/handlers/client/request_guards.h"

#include <set>
#include <utility>

namespace
{
class DispatcherTest : public ProtocolFixture
{
protected:
    // The frame as the engine hands it over: an enciphered one with the length after its head.
    void Dispatch(const Bytes& frame, int index, bool enciphered = false)
    {
        const int length = static_cast<int>(frame.size()) - (enciphered ? 2 : 0);
        ProtocolCore(frame[2], frame.data(), length, index, enciphered ? 1 : 0);
    }
    int Playing(int index)
    {
        LoggedIn(index);
        gObj[index].Connected = PLAYER_PLAYING;
        std::strcpy(gObj[index].Name, "Hero");
        return index;
    }
};
} // namespace

TEST_F(DispatcherTest, TableHasOneRowPerHeadAndSubAndNoHeadAboveFC)
{
    std::set<std::pair<int, int>> seen;
    for (const ClientPacketRow& row : ClientPacketTable())
    {
        EXPECT_LE(row.head, 0xFC) << row.name;
        EXPECT_TRUE(seen.insert({row.head, row.sub}).second) << std::hex << int(row.head) << " " << row.sub;
        EXPECT_EQ(FindClientPacketRow(row.head, static_cast<uint8_t>(row.sub < 0 ? 0 : row.sub)) != nullptr, true);
    }
}

TEST_F(DispatcherTest, EncipheredOnlyRowsAreTheMarkedOnes)
{
    // (head, sub or -1) of every row that passes the guard first.
    const std::set<std::pair<int, int>> marked = {
        {0xF1, 0x01}, {0xF1, 0x02}, {0xF1, 0x03}, {0x19, -1}, {0x1C, -1}, {0x1E, -1}, {0x22, -1},
        {0x30, -1},   {0x32, -1},   {0x33, -1},   {0x36, -1}, {0x3C, -1}, {0x3D, -1}, {0x40, -1},
        {0x41, -1},   {0x4E, 0x00}, {0x4E, 0x09}, {0x72, -1}, {0xB0, -1}, {0xB1, 0x01}};
    std::set<std::pair<int, int>> found;
    for (const ClientPacketRow& row : ClientPacketTable())
        if (row.enciphered)
            found.insert({row.head, row.sub});
    EXPECT_EQ(found, marked);
}

TEST_F(DispatcherTest, PlainLoginIsRefusedAndKickedWhileTheEncipheredOneReachesItsHandler)
{
    const int user = Connect(kFirstUser);
    const Bytes shortLogin = C1(0xF1, 0x01, Bytes(10, 0));
    Dispatch(shortLogin, user, false);
    EXPECT_TRUE(Logged("Error-L1 : Not Encrypt"));
    EXPECT_TRUE(Kicked(user));
    EXPECT_FALSE(Logged("[CGLoginRecv]"));

    // The enciphered one, on a connection that was not kicked (a kicked one takes only its leave).
    const int other = Connect(kFirstUser + 1);
    Dispatch(shortLogin, other, true);
    EXPECT_TRUE(Logged("[CGLoginRecv] frame of 14 bytes is shorter than its 159"));
    EXPECT_FALSE(Kicked(other));
}

TEST_F(DispatcherTest, InvalidHeadsAreLoggedAndKickedAndIgnoredHeadsAreSilent)
{
    const int user = Connect(kFirstUser);
    struct Case
    {
        uint8_t head;
        bool invalid;
    };
    for (const Case& c : {Case{0x04, true}, Case{0xFD, true}, Case{0xFE, true}, Case{0xFF, true},
                          Case{0x3E, false}, Case{0x59, false}, Case{0x0E, false}})
    {
        lines_.clear();
        sent_.clear();
        Dispatch(C1(c.head, -1, {1, 2, 3}), user);
        EXPECT_EQ(Logged("Invalid packet received OP:"), c.invalid) << int(c.head);
        EXPECT_EQ(Kicked(user), c.invalid) << int(c.head);
        EXPECT_FALSE(Logged("Not Encrypt")) << int(c.head);
        if (!c.invalid && c.head != 0x0E)
        {
            EXPECT_TRUE(lines_.empty()) << int(c.head);
        }
    }
}

TEST_F(DispatcherTest, UnknownSubCodesOfLoggedHeadsAreLoggedOthersDropped)
{
    const int user = Connect(kFirstUser);
    struct Case
    {
        uint8_t head;
        uint8_t sub;
        const char* line; // null: nothing is logged
    };
    for (const Case& c : {Case{0xF1, 0x09, "UNKNOWN F1 PACKET: c1 7 f1 9 1 2 3 0 0 0"},
                          Case{0xF3, 0x77, "UNKNOWN F3 PACKET: c1 7 f3 77"},
                          Case{0xF6, 0x44, "UNKNOWN QUEST PROTOCOL (f6/44/1)"},
                          Case{0xF8, 0x99, "UNKNOWN F8 PACKET"}, Case{0xEC, 0x99, "C1 7 EC 99 1 2 3 0 0 0 0 0"},
                          Case{0x4C, 0x02, nullptr}})
    {
        lines_.clear();
        Dispatch(C1(c.head, c.sub, {1, 2, 3}), user);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line)) << c.line;
        }
        else
        {
            EXPECT_TRUE(lines_.empty());
        }
        EXPECT_FALSE(Kicked(user));
    }
}

TEST_F(DispatcherTest, FramesTooShortForTheirSubCodeAreDroppedWithALine)
{
    const int user = Connect(kFirstUser);
    const Bytes frame = {0xC1, 0x03, 0xF3};
    Dispatch(frame, user);
    EXPECT_TRUE(Logged("without its sub code"));
    EXPECT_TRUE(sent_.empty());
}

TEST_F(DispatcherTest, RowConditionsDropTheFrameSilently)
{
    const int user = LoggedIn(kFirstUser);
    std::strcpy(gObj[user].Name, "Hero");
    Dispatch(C1(0xF3, 0x26), user); // the battlefield value is for playing users only
    EXPECT_TRUE(SentTo(user, 0xF3, 0x26).empty());
    gObj[user].Connected = PLAYER_PLAYING;
    Dispatch(C1(0xF3, 0x26), user);
    EXPECT_EQ(SentTo(user, 0xF3, 0x26).size(), 1u);
    gObj[user].CloseCount = 3; // closing
    Dispatch(C1(0xF3, 0x26), user);
    EXPECT_EQ(SentTo(user, 0xF3, 0x26).size(), 1u);
}

TEST_F(DispatcherTest, ASlotThatTakesOnlyItsLeaveGetsItsLeaveAndNothingElse)
{
    const int partner = Playing(kFirstUser + 1);
    const auto partnerIs = [&](uint8_t head) { return Bytes{0, static_cast<uint8_t>(partner), head}; };
    // Requests that would change the slot or another player; each is refused before its row's own checks.
    const struct
    {
        Bytes frame;
        const char* row;
    } refused[] = {
        {C1(0x00, -1, Bytes(12, 'a')), "PChatProc (00)"},
        {C1(0x02, -1, Bytes(12, 'a')), "CGChatWhisperRecv (02)"},
        {C1(0x23, -1, {100, 100, 12}), "CGItemDropRequest (23)"},
        {C1(0x36, -1, partnerIs(0)), "CGTradeRequestSend (36)"},
        {C1(0x3A, -1, {0xE8, 0x03, 0, 0}), "CGTradeMoneyRecv (3A)"},
        {C1(0x3F, 0x06, partnerIs(204)), "CPersonalStore::BuyItemRecv (3F 06)"},
        {C1(0x40, -1, partnerIs(0)), "CGPartyRequestRecv (40)"},
        {C1(0x50, -1, partnerIs(0)), "CGGuildRequestRecv (50)"},
        {C1(0x86, -1, {1}), "CGChaosMixRecv (86)"},
        {C1(0xAA, 0x01, partnerIs(0)), "CGDuelRequestRecv (AA 01)"},
        {C1(0xD2, 0x03, Bytes(12, 1)), "CGCashShopItemBuy (D2 03)"},
        {C1(0xF3, 0x03, Bytes(11, 'H')), "CGCharacterSelectRecv (F3 03)"},
    };
    const struct
    {
        int index;
        const char* why;
        void (*mark)(OBJECT_DATA&);
    } slots[] = {
        {kFirstUser, "kicked", [](OBJECT_DATA& o) { o.KickTick = GetTickCount64(); }},
        {kFirstUser + 2, "saved for its server move", [](OBJECT_DATA& o) { o.MapServerMoveSaved = 1; }},
    };
    for (const auto& slot : slots)
    {
        SCOPED_TRACE(slot.why);
        const int user = Playing(slot.index);
        gObj[user].Money = 5000;
        slot.mark(gObj[user]);
        for (const auto& r : refused)
        {
            SCOPED_TRACE(r.row);
            lines_.clear();
            sent_.clear();
            Advance(400); // past the 300 ms gate of the rows that have one
            Dispatch(r.frame, user, true);
            EXPECT_TRUE(Logged(std::string("[ProtocolCore] [tester][Hero] ") + r.row + " refused: " + slot.why +
                               ", the slot takes only its leave [" + std::to_string(user) + "]"));
            EXPECT_EQ(lines_.size(), 1u) << "no handler ran";
            EXPECT_TRUE(sent_.empty()) << "nobody was told anything";
            EXPECT_EQ(gObj[user].Money, 5000);
            EXPECT_EQ(static_cast<int>(gObj[partner].m_IfState.use), 0) << "no window opened on the other player";
        }

        // What it still takes: a row that does nothing, the live report (its own liveness), and its leave.
        lines_.clear();
        Dispatch(C1(0x3E, -1), user);
        EXPECT_TRUE(lines_.empty());
        Advance(1000);
        Dispatch(C1(0x0E, -1, {0x34, 0x12, 0x78, 0x56}), user);
        EXPECT_EQ(gObj[user].LastLiveTick, GetTickCount());
        EXPECT_FALSE(Logged("refused"));
        Dispatch(C1(0xF1, 0x02, {CLOSE_TYPE_CHARACTER_SELECT}), user, true);
        EXPECT_TRUE(Logged("[UserSelClose] Go CharSelect [tester][Hero]"));
        EXPECT_EQ(gObj[user].CloseCount, CLOSE_COUNTDOWN_SECONDS);
        EXPECT_FALSE(Logged("refused"));
    }
}

TEST_F(DispatcherTest, RequestGateLetsTheSecondRequestThroughOnlyAfter300Ms)
{
    const int user = Connect(kFirstUser);
    EXPECT_TRUE(PacketCheckTime(user));
    Advance(299);
    EXPECT_FALSE(PacketCheckTime(user));
    Advance(1);
    EXPECT_TRUE(PacketCheckTime(user));
    EXPECT_FALSE(PacketCheckTime(kTotal));
    EXPECT_FALSE(PacketCheckTime(-1));
}

TEST_F(DispatcherTest, SpeechGoesBackToTheSenderAndToTheUsersThatSeeIt)
{
    const int speaker = Playing(kFirstUser);
    const int viewer = Playing(kFirstUser + 1);
    const int monsterSlot = 1;
    VIEWPORT_ENTRY* seenBy = gObj[speaker].WatcherList;
    ASSERT_NE(seenBy, nullptr);
    seenBy[0] = {2, static_cast<int16_t>(viewer), OBJ_USER};
    seenBy[1] = {2, static_cast<int16_t>(monsterSlot), OBJ_MONSTER};
    seenBy[2] = {0, static_cast<int16_t>(kFirstUser + 2), OBJ_USER}; // a free entry
    seenBy[3] = {2, static_cast<int16_t>(speaker), OBJ_USER};        // never to the object itself
    const Bytes speech = C1(0x01, -1, {0x00, 0x05, 'h', 'i', 0});
    Dispatch(speech, speaker);
    EXPECT_EQ(SentTo(speaker, 0x01).size(), 1u);
    EXPECT_EQ(SentTo(viewer, 0x01), std::vector<Bytes>{speech});
    EXPECT_TRUE(SentTo(kFirstUser + 2, 0x01).empty());
    Dispatch(speech, speaker); // within 300 ms: dropped
    EXPECT_EQ(SentTo(speaker, 0x01).size(), 1u);
}

TEST_F(DispatcherTest, RowsAnsweredInsideTheDispatcher)
{
    const int user = Playing(kFirstUser);
    Dispatch(C1(0xF3, 0x15), user);
    Bytes echo = {0xC1, 0x0F, 0xF3, 0x15, 'H', 'e', 'r', 'o', 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SentTo(user, 0xF3, 0x15), std::vector<Bytes>{echo});

    Dispatch(C1(0x4F, 0x05), user);
    EXPECT_EQ(SentTo(user, 0x4F, 0x05), (std::vector<Bytes>{{0xC1, 0x05, 0x4F, 0x05, 1}}));
    EXPECT_TRUE(Logged("[Vuziruv Case] (tester)(Hero) Open failed - No info from DB."));

    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    Dispatch(C1(0xAA, 0x03), user);
    gConfigread.ServerType = SERVER_TYPE_NORMAL;
    const std::vector<Bytes> leave = SentTo(user, 0xAA, 0x03);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_EQ(leave[0].size(), 0x11u);
    EXPECT_EQ(leave[0][4], 4);

    gObj[user].RegenOk = 1;
    Dispatch(C1(0xF3, 0x12), user);
    EXPECT_EQ(gObj[user].RegenOk, 2);
    EXPECT_TRUE(Logged("[MoveDataLoadingOK] Regenok [tester][Hero] 1"));
}

TEST_F(DispatcherTest, TheMinimapPartyFlagIsForPartyMembersInPlay)
{
    const int user = Playing(kFirstUser);
    USER_DATA& data = *gObj[user].lpUserData;
    Dispatch(C1(0xE7, 0x01), user); // not in a party: nothing
    EXPECT_EQ(data.PartyPositionDisplay, 0);
    gObj[user].PartyNumber = 2;
    Dispatch(C1(0xE7, 0x01), user);
    EXPECT_EQ(data.PartyPositionDisplay, 1);
    gObj[user].Connected = PLAYER_LOGGED; // no longer in play: the clear is dropped
    Dispatch(C1(0xE7, 0x02), user);
    EXPECT_EQ(data.PartyPositionDisplay, 1);
    gObj[user].Connected = PLAYER_PLAYING;
    Dispatch(C1(0xE7, 0x02), user);
    EXPECT_EQ(data.PartyPositionDisplay, 0);
}

TEST_F(DispatcherTest, WindowStatesKeptByTheDispatcherItself)
{
    const int user = Playing(kFirstUser);
    USER_DATA& data = *gObj[user].lpUserData;
    Dispatch(C1(0xAF, 0x03), user); // an ordinary world has no battlefield window
    EXPECT_EQ(data.BattleCoreWindow, 0);
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    Dispatch(C1(0xAF, 0x03), user);
    EXPECT_EQ(data.BattleCoreWindow, 1);

    gObj[user].SurvivalMoveMark = 255;
    gObj[user].Connected = PLAYER_LOGGED; // not past the log-in: dropped
    Dispatch(C1(0xAF, 0x08), user);
    EXPECT_EQ(gObj[user].SurvivalMoveMark, 255);
    gObj[user].Connected = PLAYER_PLAYING;
    Dispatch(C1(0xAF, 0x08), user);
    EXPECT_EQ(gObj[user].SurvivalMoveMark, 0);
    EXPECT_EQ(data.BattleCoreWindow, 0);
    gConfigread.ServerType = SERVER_TYPE_NORMAL;

    gObj[user].PersonalShopViewing = 1;
    gObj[user].PersonalShopViewIndex = kFirstUser + 1;
    std::strcpy(gObj[user].PersonalShopViewName, "Seller");
    Dispatch(C1(0x3F, 0x07), user);
    EXPECT_EQ(gObj[user].PersonalShopViewing, 0);
    EXPECT_EQ(gObj[user].PersonalShopViewIndex, -1);
    EXPECT_EQ(gObj[user].PersonalShopViewName[0], 0);

    gObj[user].HuntingRecordWindow = 1;
    Dispatch(C1(0xEC, 0x51), user);
    EXPECT_EQ(gObj[user].HuntingRecordWindow, 0);
    EXPECT_TRUE(Logged("[HuntingRecord][tester][Hero] : Hunting Record Window Close."));
}

TEST_F(DispatcherTest, EventEntriesFromOutsideTheUserRangeAreLogged)
{
    const int monsterSlot = 1;
    Dispatch(C1(0xBF, 0x0E, {0}), monsterSlot);
    EXPECT_TRUE(Logged("return protocol 21984"));
    Dispatch(C1(0xF7, 0x01, {1}), monsterSlot);
    EXPECT_TRUE(Logged("return protocol 22002"));
    lines_.clear();
    const int user = Playing(kFirstUser);
    Dispatch(C1(0xBF, 0x0E, {0}), user);
    Dispatch(C1(0xF7, 0x01, {1}), user);
    EXPECT_FALSE(Logged("return protocol"));
}

TEST_F(DispatcherTest, ShortFramesOfInlineRowsAreRefusedBeforeAnyFieldIsRead)
{
    const int user = Playing(kFirstUser);
    Dispatch(C1(0xFC, -1, {1}), user); // the SNS log reads bytes 3-5
    EXPECT_TRUE(Logged("[SNSDataLog] frame of 4 bytes"));
    EXPECT_FALSE(Logged("[SNSDataLog][tester]"));
    Dispatch(C1(0xFC, -1, {1, 2, 3}), user);
    EXPECT_TRUE(Logged("[SNSDataLog][tester][Hero] - (Code: 1/2/3)"));
}

TEST_F(DispatcherTest, EveryRowSurvivesAFrameOfOnlyItsHead)
{
    // Whatever the handler reads, a frame that ends right after its codes must not be read past.
    Playing(kFirstUser);
    for (const ClientPacketRow& row : ClientPacketTable())
    {
        Bytes frame = C1(row.head, row.sub);
        std::vector<uint8_t> exact(frame.begin(), frame.end()); // no spare byte after the frame
        ProtocolCore(row.head, exact.data(), static_cast<int>(exact.size()), kFirstUser, 1);
        Advance(400);
        gObj[kFirstUser].KickTick = 0; // a row that kicked must not keep the next one from its handler
    }
    SUCCEED();
}

TEST_F(DispatcherTest, RowsHandedToTheirSubsystems)
{
    const int user = Playing(kFirstUser);
    // The character window asks again: the extended statistics, then the elemental figures.
    Dispatch(C1(0xEC, 0x27), user);
    const std::vector<Bytes> window = SentTo(user, 0xEC);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0][3], 0x29);
    EXPECT_EQ(window[1][3], 0x26);

    // The shadow phantom buff of the quest NPC, switched off: the user is told so.
    sent_.clear();
    Dispatch(C1(0xF6, 0x31), user);
    const std::vector<Bytes> notices = SentTo(user, 0x0D);
    ASSERT_EQ(notices.size(), 1u);
    const std::string text(notices[0].begin(), notices[0].end());
    EXPECT_NE(text.find("[Shadown Elf] is Disable.!"), std::string::npos);
}
