// The extended service's dispatcher, the log-in of world servers and of the chat server, the
// character close and the chat relays, on a fake slot table.
#include "platform/ticks.h"
#include "storage/core/iocp_engine.h"
#include "storage/core/ks_settings.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "ks_fake_peers.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes Frame(uint8_t head, int size, uint8_t byte3 = 0)
{
    Bytes f(static_cast<size_t>(size), 0);
    f[0] = 0xC1;
    f[1] = static_cast<uint8_t>(size);
    f[2] = head;
    if (size > 3)
        f[3] = byte3;
    return f;
}

Bytes Login(uint8_t kind, int16_t code, const std::string& key = kTestLinkKey)
{
    Bytes f = Frame(0x00, 94, kind);
    std::memcpy(f.data() + 6, "Valdor", 6);
    std::memcpy(f.data() + 56, &code, 2);
    std::memcpy(f.data() + 62, key.data(), std::min<size_t>(key.size(), 32));
    return f;
}

struct Quorin : ::testing::Test
{
    Quorin() { settings.LinkKey = kTestLinkKey; }

    FakePeers peers{10};
    KsSettings settings;
    CExKestrinProtocol protocol{peers, settings};
    LogCapture log;

    void SetUp() override { protocol.SetRegistrationWaitMs(0); }
    void Dispatch(int slot, const Bytes& f) { protocol.ProtocolCore(slot, f[2], f.data(), static_cast<int>(f.size())); }
    Bytes LastTo(int slot)
    {
        auto s = peers.SentTo(slot);
        return s.empty() ? Bytes{} : s.back().bytes;
    }
    // A world server: registered on the storage service (slot + 5) and logged in here.
    void WorldServer(int slot, int16_t code, const char* address = "127.0.0.1")
    {
        peers.Add(slot + 5, ST_KESTRIN, 0, code, address);
        peers.Add(slot, ST_EXKESTRIN, -1, -1, address);
        Dispatch(slot, Login(1, code));
        ASSERT_EQ(LastTo(slot), (Bytes{0xC1, 8, 0x00, 1, 0, 0, 0, 0}));
    }
};
}

TEST(QuorinTable, EveryHeadAndSubOfTheTableReachesItsRowAndNothingElseDoes)
{
    for (const CExKestrinProtocol::Row& row : CExKestrinProtocol::Table())
        for (int sub = row.subLo; sub <= row.subHi; ++sub)
        {
            Bytes f = Frame(row.head, 30, static_cast<uint8_t>(sub));
            bool missing = false;
            EXPECT_EQ(CExKestrinProtocol::Route(row.head, f.data(), 30, missing), &row) << row.name << " " << sub;
        }
    const Bytes ignored[] = {Frame(0x34, 10), Frame(0x61, 10), Frame(0xF9, 10), Frame(0xA4, 10, 0x09),
                             Frame(0xEB, 10, 0x02), Frame(0xF8, 10, 0x02), Frame(0x53, 10, 0x03)};
    for (const Bytes& f : ignored)
    {
        bool missing = false;
        EXPECT_EQ(CExKestrinProtocol::Route(f[2], f.data(), static_cast<int>(f.size()), missing), nullptr)
            << int(f[2]) << " " << int(f[3]);
    }
}

TEST_F(Quorin, AWorldServerThatLogsInAgainWithItsCodeHasItsOlderConnectionClosedBeforeItIsServed)
{
    WorldServer(0, 3);
    EXPECT_EQ(peers.At(0).peerKind, QUORIN_PEER_WORLD_SERVER);
    EXPECT_EQ(peers.At(0).serverCode, 3);
    EXPECT_TRUE(log.Has("[Quorin] Valdor with ServerCode[3] connected."));

    // Its new connection: the older one is closed, and what is left of it is no world server any more.
    peers.Add(1, ST_EXKESTRIN);
    Dispatch(1, Login(1, 3));
    EXPECT_EQ(LastTo(1), (Bytes{0xC1, 8, 0x00, 1, 0, 0, 0, 0}));
    EXPECT_EQ(peers.Closed(), std::vector<int>{0});
    EXPECT_TRUE(log.Has("[Quorin] Valdor with ServerCode[3] logs in again (slot 1, from 127.0.0.1): its older "
                        "connection (slot 0, from 127.0.0.1) is closed, and nothing more of it runs"));
    EXPECT_EQ(peers.At(1).peerKind, QUORIN_PEER_WORLD_SERVER);
    EXPECT_EQ(peers.At(0).peerKind, 0);
    EXPECT_EQ(peers.At(0).serverCode, -1);
    peers.Clear();
    Dispatch(0, Frame(0x02, 64)); // a character's close that the older connection sent late
    EXPECT_TRUE(log.Has("[Quorin] Head 0x02 from slot 0 dropped: the slot is no logged-in world server"));
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(Quorin, APeerThatIsNoRegisteredWorldServerCannotBecomeOne)
{
    // Code 4 registered on the storage service from another address, code 6 not at all.
    peers.Add(9, ST_KESTRIN, 0, 4, "127.0.0.9");
    peers.Add(2, ST_EXKESTRIN, -1, -1, "127.0.0.2");
    for (int16_t code : {int16_t{4}, int16_t{6}})
    {
        peers.Clear();
        Dispatch(2, Login(1, code));
        EXPECT_EQ(LastTo(2), (Bytes{0xC1, 8, 0x00, 0, 0, 0, 0, 0})) << code;
        EXPECT_EQ(peers.At(2).peerKind, 0);
    }
    EXPECT_EQ(peers.Closed(), (std::vector<int>{2, 2}));
    EXPECT_TRUE(log.Has("is not registered on the storage service: log-in refused"));

    // Its relays reach nobody.
    WorldServer(0, 1);
    peers.Clear();
    Dispatch(2, Frame(0x50, 20));
    EXPECT_TRUE(peers.All().empty());
    EXPECT_TRUE(log.Has("[Quorin] Head 0x50 from slot 2 dropped"));

    // Without a storage service in this process, a code of the map-server table is required.
    settings.UseKestrin = 0;
    peers.SetGroupOf(6, 1);
    Dispatch(2, Login(1, 6));
    EXPECT_EQ(LastTo(2)[3], 1);
}

TEST_F(Quorin, ALogInWithoutTheLinkKeyIsRefusedForAWorldServerAndForTheChatServer)
{
    peers.Add(5, ST_KESTRIN, 0, 3, "10.2.2.2");
    peers.Add(0, ST_EXKESTRIN, -1, -1, "10.2.2.2");
    Bytes keyless = Login(1, 3);
    keyless.resize(62);
    keyless[1] = 62;
    for (const Bytes& login : {Login(1, 3, "unit-tests-link-kez"), Login(1, 3, ""), keyless, Login(2, 0, "wrong")})
    {
        peers.Clear();
        Dispatch(0, login);
        EXPECT_EQ(LastTo(0), (Bytes{0xC1, 8, 0x00, 0, 0, 0, 0, 0}));
        EXPECT_EQ(peers.At(0).peerKind, 0);
    }
    EXPECT_EQ(log.Count("[Quorin] Valdor with ServerCode[3] from 10.2.2.2 refused: the link key is missing or wrong"),
              3);
    EXPECT_TRUE(log.Has("[Murrow] Chat Server from 10.2.2.2 refused: the link key is missing or wrong"));
    peers.Clear();
    Dispatch(0, Frame(0x50, 108));
    EXPECT_TRUE(peers.All().empty());
    Dispatch(0, Login(1, 3));
    EXPECT_EQ(LastTo(0)[3], 1);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(kTestLinkKey), std::string::npos) << line;
}

TEST_F(Quorin, TheChatServerLogsInAndOtherKindsAreAnsweredWithoutChange)
{
    peers.Add(3, ST_EXKESTRIN);
    Dispatch(3, Login(2, 0));
    EXPECT_EQ(LastTo(3), (Bytes{0xC1, 8, 0x00, 1, 0, 0, 0, 0}));
    EXPECT_EQ(peers.At(3).peerKind, QUORIN_PEER_CHAT_SERVER);
    EXPECT_TRUE(log.Has("[Murrow] Chat Server Connected"));
    peers.Add(4, ST_EXKESTRIN);
    Dispatch(4, Login(7, 0));
    EXPECT_EQ(LastTo(4)[3], 1);
    EXPECT_EQ(peers.At(4).peerKind, 0);
}

TEST_F(Quorin, ChatRelaysReachEveryOtherWorldServerWhateverItsGroup)
{
    WorldServer(0, 1);
    WorldServer(1, 2);
    WorldServer(2, 21);
    peers.Add(3, ST_EXKESTRIN);
    Dispatch(3, Login(2, 0)); // the chat server is no world server
    for (uint8_t head : {uint8_t{0x50}, uint8_t{0x51}, uint8_t{0x52}})
    {
        peers.Clear();
        Bytes chat = Frame(head, 108);
        for (int i = 3; i < 108; ++i)
            chat[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        Dispatch(1, chat);
        EXPECT_TRUE(peers.SentTo(1).empty());
        EXPECT_TRUE(peers.SentTo(3).empty());
        ASSERT_EQ(peers.SentTo(0).size(), 1u);
        EXPECT_EQ(peers.SentTo(0)[0].bytes, chat);
        EXPECT_EQ(peers.SentTo(2).size(), 1u);
        EXPECT_EQ(peers.All().size(), 2u);

        // Only that layout is passed on: not a longer or shorter line, nor one of another frame type.
        peers.Clear();
        Bytes longer = chat;
        longer.push_back(0);
        longer[1] = 109;
        Bytes wide(108, 0);
        wide[0] = 0xC2;
        wide[2] = 108;
        wide[3] = head;
        for (const Bytes& f : {Frame(head, 107), longer, wide})
            protocol.ProtocolCore(1, head, f.data(), static_cast<int>(f.size()));
        EXPECT_TRUE(peers.All().empty());
    }
    EXPECT_TRUE(
        log.Has("[Quorin] Head 0x50 from slot 1 not relayed: a frame of type 0xC2 and 108 bytes, not C1 of 108"));
}

TEST_F(Quorin, ACharacterCloseIsRelayedToEveryWorldServerUnlessItHasNoGuild)
{
    WorldServer(0, 1);
    WorldServer(1, 2);
    Bytes close = Frame(0x02, 22);
    std::memcpy(close.data() + 3, "Aldric", 6);
    std::memcpy(close.data() + 13, "Lions", 5);
    peers.Clear();
    Dispatch(0, close);
    EXPECT_EQ(LastTo(0), close);
    EXPECT_EQ(LastTo(1), close);
    peers.Clear();
    close[21] = 1;
    Dispatch(0, close);
    EXPECT_TRUE(peers.All().empty());
    // A short frame is refused.
    Dispatch(0, Frame(0x02, 21));
    EXPECT_TRUE(log.Has("error-L2"));
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(Quorin, AConfirmationOfSavesIsAnsweredAsItCameToTheLoggedInServerOnly)
{
    Bytes confirm = Frame(0x0D, 20);
    confirm[16] = 0x2A; // the ticket
    peers.Add(3, ST_EXKESTRIN);
    Dispatch(3, confirm);
    EXPECT_TRUE(peers.SentTo(3).empty()) << "not logged in";
    WorldServer(0, 1);
    peers.Clear();
    Dispatch(0, confirm);
    EXPECT_EQ(LastTo(0), confirm);
    Dispatch(0, Frame(0x0D, 19));
    EXPECT_EQ(peers.SentTo(0).size(), 1u) << "a short one is refused";
}

TEST_F(Quorin, ALogInBeforeItsRegistrationDoesNotHoldTheQueueAndIsAnsweredWhenTheRegistrationComes)
{
    protocol.SetRegistrationWaitMs(3000);
    platform::SetTickCountForTest(10000);
    const Bytes accepted = {0xC1, 8, 0x00, 1, 0, 0, 0, 0};
    const Bytes refused = {0xC1, 8, 0x00, 0, 0, 0, 0, 0};

    peers.Add(0, ST_EXKESTRIN);
    auto start = std::chrono::steady_clock::now();
    Dispatch(0, Login(1, 3));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(peers.SentTo(0).empty());
    EXPECT_EQ(protocol.PendingLoginCount(), 1);
    // The storage service's queue registers it: the log-in is answered then.
    peers.Add(5, ST_KESTRIN, 0, 3);
    protocol.StorageServerRegistered(3, "127.0.0.1");
    EXPECT_EQ(LastTo(0), accepted);
    EXPECT_EQ(peers.At(0).peerKind, QUORIN_PEER_WORLD_SERVER);
    EXPECT_EQ(protocol.PendingLoginCount(), 0);

    // One that never registers is refused once the wait is over, not before.
    peers.Add(1, ST_EXKESTRIN);
    Dispatch(1, Login(1, 4));
    protocol.StorageServerRegistered(4, "127.0.0.9"); // another address: not this one
    platform::SetTickCountForTest(10000 + 2999);
    protocol.ExpirePendingLogins();
    EXPECT_TRUE(peers.SentTo(1).empty());
    platform::SetTickCountForTest(13000);
    protocol.ExpirePendingLogins();
    EXPECT_EQ(LastTo(1), refused);
    EXPECT_EQ(peers.Closed(), std::vector<int>{1});

    // A connection that closed while it waited: the next connection of its slot hears nothing.
    peers.Add(2, ST_EXKESTRIN);
    Dispatch(2, Login(1, 6));
    peers.Reconnect(2);
    peers.Add(6, ST_KESTRIN, 0, 6);
    protocol.StorageServerRegistered(6, "127.0.0.1");
    EXPECT_TRUE(peers.SentTo(2).empty());
    EXPECT_EQ(peers.At(2).peerKind, 0);
    EXPECT_EQ(protocol.PendingLoginCount(), 0);
    platform::SetTickCountForTest(std::nullopt);
}
