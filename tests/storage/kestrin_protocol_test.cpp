// The storage service's dispatcher without a database: routing by head and sub code, the
// registration answer, the relay to a server group and the refusal of short frames.
#include "storage/core/iocp_engine.h"
#include "storage/core/item_serial.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_settings.h"
#include "ks_fake_peers.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> C1(uint8_t head, int size, std::vector<uint8_t> tail = {})
{
    std::vector<uint8_t> f(static_cast<size_t>(size), 0);
    f[0] = 0xC1;
    f[1] = static_cast<uint8_t>(size);
    f[2] = head;
    for (size_t i = 0; i < tail.size() && 3 + i < f.size(); ++i)
        f[3 + i] = tail[i];
    return f;
}

std::vector<uint8_t> C2(uint8_t head, int size, std::vector<uint8_t> tail = {})
{
    std::vector<uint8_t> f(static_cast<size_t>(size), 0);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(size >> 8);
    f[2] = static_cast<uint8_t>(size & 0xFF);
    f[3] = head;
    for (size_t i = 0; i < tail.size() && 4 + i < f.size(); ++i)
        f[4 + i] = tail[i];
    return f;
}

struct KsStorageDispatch : ::testing::Test
{
    KsStorageDispatch() { settings.LinkKey = kTestLinkKey; }

    FakePeers peers{8};
    KsSettings settings;
    KsSqlTables tables;
    CItemSerial serials;
    CKestrinProtocol protocol{peers, settings, tables, serials};
    LogCapture log;

    void Dispatch(const std::vector<uint8_t>& f, int slot = 0)
    {
        uint8_t head = f[0] == 0xC2 ? f[3] : f[2];
        protocol.ProtocolCore(slot, head, f.data(), static_cast<int>(f.size()));
    }
};
}

TEST(KestrinStorageTable, EveryHeadAndSubOfTheTableReachesItsRow)
{
    for (const CKestrinProtocol::Row& row : CKestrinProtocol::Table())
    {
        for (int sub = row.subLo; sub <= row.subHi; ++sub)
        {
            std::vector<std::vector<uint8_t>> frames;
            switch (row.at)
            {
            case KsSubAt::None:
                frames = {C1(row.head, 40), C2(row.head, 40)};
                break;
            case KsSubAt::Byte3:
                frames = {C1(row.head, 40, {static_cast<uint8_t>(sub)})};
                break;
            case KsSubAt::Byte3Or4:
                frames = {C1(row.head, 40, {static_cast<uint8_t>(sub)}), C2(row.head, 40, {static_cast<uint8_t>(sub)})};
                break;
            case KsSubAt::Byte4:
                frames = {C1(row.head, 40, {0, static_cast<uint8_t>(sub)}),
                          C2(row.head, 40, {static_cast<uint8_t>(sub)})};
                break;
            case KsSubAt::Byte4Fallback:
                frames = {C2(row.head, 40, {static_cast<uint8_t>(sub)})}; // byte 3 is the head: no byte-3 row
                frames[0][3] = row.head;
                frames[0][4] = static_cast<uint8_t>(sub);
                break;
            }
            for (const auto& f : frames)
            {
                bool missing = false;
                const CKestrinProtocol::Row* got =
                    CKestrinProtocol::Route(row.head, f.data(), static_cast<int>(f.size()), missing);
                EXPECT_EQ(got, &row) << row.name << " head " << int(row.head) << " sub " << sub << " frame "
                                     << int(f[0]);
            }
        }
    }
}

TEST(KestrinStorageTable, UnlistedHeadsAndSubsGoNowhere)
{
    struct Case
    {
        std::vector<uint8_t> frame;
        const char* why;
    };
    const Case cases[] = {
        {C1(0x02, 10), "head 0x02"},
        {C1(0x0B, 10), "head 0x0B"},
        {C1(0x82, 10), "head 0x82"},
        {C1(0xFF, 10), "head 0xFF"},
        {C1(0x0F, 10, {0x01}), "0x0F sub 01"},
        {C1(0xEA, 10, {0x05}), "0xEA sub 05"},
        {C1(0xF8, 10, {0x31, 0x00}), "0xF8 sub 31 without the C2 mark"},
        {C1(0x80, 10, {0x02}), "castle sub 02"},
    };
    for (const Case& c : cases)
    {
        bool missing = false;
        EXPECT_EQ(CKestrinProtocol::Route(c.frame[2], c.frame.data(), static_cast<int>(c.frame.size()), missing),
                  nullptr)
            << c.why;
    }
}

TEST(KestrinStorageTable, SubCodesStandWhereTheTableSays)
{
    auto name = [](const std::vector<uint8_t>& f) {
        bool missing = false;
        uint8_t head = f[0] == 0xC2 ? f[3] : f[2];
        const CKestrinProtocol::Row* r = CKestrinProtocol::Route(head, f.data(), static_cast<int>(f.size()), missing);
        return std::string(r ? r->name : "none");
    };
    // 0xF8: byte 3 first, whatever byte 4 holds; the C2 mark 0xFB at byte 4 otherwise.
    std::vector<uint8_t> c1 = C1(0xF8, 20, {0x40, 0xFB});
    EXPECT_EQ(name(c1), "CKestrinProtocol::GDReqArcaBattleAllGuildMarkCnt");
    c1[3] = 0x30;
    EXPECT_EQ(name(c1), "CKestrinProtocol::GDReqArcaBattleGuildJoin");
    // 0x18: byte 3 of a C1 frame, byte 4 of a C2 frame.
    EXPECT_EQ(name(C1(0x18, 20, {0x34})), "CKestrinProtocol::GDCashShopPeriodicItemSave");
    EXPECT_EQ(name(C2(0x18, 20, {0x34})), "CKestrinProtocol::GDCashShopPeriodicItemSave");
    auto c2 = C2(0x18, 20, {0x34});
    c2[4] = 0x00; // the C1 sub position holds 0x34 no more
    EXPECT_EQ(name(c2), "CKestrinProtocol::GDCashShopPointReq");
}

TEST_F(KsStorageDispatch, RegistrationAnswersResultOneAndTheItemCountAndStoresCodeAndGroup)
{
    peers.Add(0, ST_KESTRIN);
    peers.Add(1, ST_KESTRIN);
    peers.SetGroupOf(7, 2);
    auto login = KsRegistration(7);
    Dispatch(login, 0);
    EXPECT_EQ(peers.Last(0x00), (std::vector<uint8_t>{0xC1, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(peers.At(0).serverCode, 7);
    EXPECT_EQ(peers.At(0).serverGroup, 2);
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(7)(2) connect"));

    // A code the map-server table does not list: group -1; a second registration overwrites.
    login[56] = 9;
    Dispatch(login, 1);
    EXPECT_EQ(peers.At(1).serverGroup, -1);
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(9)(-1) connect"));
    EXPECT_EQ(peers.Last(0x00)[3], 1);
}

TEST_F(KsStorageDispatch, ANewRegistrationOfACodeClosesItsOlderConnectionAndNothingMoreOfItRuns)
{
    // Two connections of one world server, the second made after the first stopped answering it.
    for (int slot : {0, 1})
    {
        peers.Add(slot, ST_KESTRIN);
        peers.At(slot).registered = false;
        peers.Reconnect(slot);
    }
    peers.At(0).address = "10.0.0.7";
    peers.At(1).address = "10.0.0.8";
    Dispatch(KsRegistration(7), 0);
    EXPECT_TRUE(peers.Closed().empty());
    Dispatch(KsRegistration(7), 1);
    EXPECT_EQ(peers.Closed(), std::vector<int>{0});
    EXPECT_EQ(peers.At(0).serverCode, -1);
    EXPECT_EQ(peers.At(1).serverCode, 7);
    EXPECT_EQ(peers.Last(0x00)[3], 1);
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(7) registers again (slot 1, from 10.0.0.8): its older connection (slot 0, "
                        "from 10.0.0.7) is closed, and nothing more of it runs"));

    // What is left of the older one (queued, or arriving late) is dropped, even a registration; the newer is served.
    const auto whisper = [](uint8_t to) { return C1(0xC3, 13, {0x02, to}); };
    peers.Clear();
    Dispatch(whisper(1), 0);
    Dispatch(KsRegistration(7), 0);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(log.Count("[Kestrin] Frames of slot 0 dropped: its world server registered again on a newer connection"),
              1);
    EXPECT_EQ(peers.At(1).serverCode, 7);
    Dispatch(whisper(0), 1);
    EXPECT_EQ(peers.SentTo(0).size(), 1u);
}

TEST_F(KsStorageDispatch, AConnectionWithoutTheLinkKeyIsRefusedAndServedNothing)
{
    peers.Add(0, ST_KESTRIN);
    peers.At(0).registered = false;
    peers.At(0).address = "10.1.1.1";
    auto keyless = KsRegistration(7);
    keyless.resize(62);
    keyless[1] = 62;
    const std::vector<uint8_t> refused[] = {KsRegistration(7, "unit-tests-link-kez"), KsRegistration(7, ""), keyless};
    for (const auto& login : refused)
    {
        peers.Clear();
        Dispatch(login, 0);
        EXPECT_EQ(peers.Last(0x00), (std::vector<uint8_t>{0xC1, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    }
    EXPECT_EQ(log.Count("[Kestrin] Valdor(7) registration refused: the link key is missing or wrong (from 10.1.1.1, "
                        "slot 0)"),
              3);
    EXPECT_EQ(peers.At(0).serverCode, -1);
    EXPECT_FALSE(peers.At(0).registered);

    // Nothing but the registration runs, be it answered or stored: a character list, the block codes, a relay
    // to the group.
    peers.Add(1, ST_KESTRIN, 2, 1);
    peers.Clear();
    auto list = C1(0x01, 20);
    std::memcpy(list.data() + 3, "test1", 5);
    Dispatch(list, 0);
    Dispatch(C1(0xFA, 16, {0x01, 0x01, 't', 'e', 's', 't', '1'}), 0);
    Dispatch(C1(0xB0, 44, {0x00, 0x02}), 0);
    EXPECT_TRUE(peers.All().empty());
    EXPECT_EQ(log.Count("[Kestrin] Head 0x01 from slot 0 (10.1.1.1) dropped: the connection has not registered"), 1);
    EXPECT_TRUE(log.Has("[Kestrin] Head 0xFA from slot 0 (10.1.1.1) dropped"));
    EXPECT_TRUE(log.Has("[Kestrin] Head 0xB0 from slot 0 (10.1.1.1) dropped"));

    // The right key registers the connection.
    Dispatch(KsRegistration(7), 0);
    EXPECT_EQ(peers.Last(0x00)[3], 1);
    EXPECT_TRUE(peers.At(0).registered);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(kTestLinkKey), std::string::npos) << line;
}

TEST_F(KsStorageDispatch, CrywolfValuesReachEveryServerOfTheGroupAndNoOther)
{
    peers.Add(0, ST_KESTRIN, 2);  // the sender
    peers.Add(1, ST_KESTRIN, 2);  // same group
    peers.Add(2, ST_KESTRIN, 3);  // another group
    peers.Add(3, ST_PELLAM, 2);   // another service
    peers.Add(4, ST_EXKESTRIN, 2);
    peers.Add(5, ST_KESTRIN, -1); // an unlisted server
    std::vector<uint8_t> sync = C1(0xB0, 44);
    sync[4] = 2;
    for (int i = 0; i < 36; ++i)
        sync[8 + i] = static_cast<uint8_t>(i + 1);
    Dispatch(sync, 0);
    std::vector<uint8_t> relay = {0xC1, 40, 0xB0, 0x01};
    relay.insert(relay.end(), sync.begin() + 8, sync.end());
    ASSERT_EQ(peers.SentTo(0).size(), 1u);
    EXPECT_EQ(peers.SentTo(0)[0].bytes, relay);
    ASSERT_EQ(peers.SentTo(1).size(), 1u);
    EXPECT_EQ(peers.SentTo(1)[0].bytes, relay);
    EXPECT_EQ(peers.All().size(), 2u);

    // Group 0xFFFF reaches the unlisted servers only; a group without servers reaches nobody.
    peers.Clear();
    sync[4] = 0xFF;
    sync[5] = 0xFF;
    Dispatch(sync, 0);
    ASSERT_EQ(peers.All().size(), 1u);
    EXPECT_EQ(peers.All()[0].slot, 5);
    peers.Clear();
    sync[4] = 9;
    sync[5] = 0;
    Dispatch(sync, 0);
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(KsStorageDispatch, EveryBuiltHandlerRefusesAFrameShorterThanItReads)
{
    peers.Add(0, ST_KESTRIN, 0);
    for (const CKestrinProtocol::Row& row : CKestrinProtocol::Table())
    {
        if (!row.run || row.minSize <= 3)
            continue;
        int before = log.Count("error-L2");
        std::vector<uint8_t> f;
        int size = row.minSize - 1;
        bool c2 = size > 255 || row.at == KsSubAt::Byte4; // a byte-4 family comes in C2 frames
        f = c2 ? C2(row.head, size, {row.subLo}) : C1(row.head, size, {row.subLo});
        Dispatch(f);
        EXPECT_EQ(log.Count("error-L2"), before + 1) << row.name;
    }
    EXPECT_TRUE(peers.All().empty());
    // A frame that ends before its sub code.
    int before = log.Count("error-L2");
    auto headOnly = C1(0x0F, 3);
    Dispatch(headOnly);
    EXPECT_EQ(log.Count("error-L2"), before + 1);
}

TEST_F(KsStorageDispatch, PetLevelListsShorterThanTheirCountAreRefused)
{
    peers.Add(0, ST_KESTRIN, 0);
    auto f = C2(0x56, 24 + 16 * 2);
    f[19] = 3; // three entries announced, two sent
    Dispatch(f);
    auto save = C2(0x57, 10 + 24);
    save[4] = 2;
    Dispatch(save);
    EXPECT_EQ(log.Count("error-L2"), 2);
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(KsStorageDispatch, AHeadWithoutARowIsNotAnswered)
{
    peers.Add(0, ST_KESTRIN, 0);
    // 0x82 and the castle subs 0x00, 0x02 and 0x13-0x15 have no handler of the castle family.
    Dispatch(C1(0xFF, 10));
    Dispatch(C1(0x82, 10));
    for (uint8_t sub : {uint8_t{0x00}, uint8_t{0x02}, uint8_t{0x13}})
    {
        auto frame = C1(0x80, 10);
        frame[3] = sub;
        Dispatch(frame);
    }
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(KsStorageDispatch, ItemSerialAnswerCopiesEveryRequestField)
{
    peers.Add(0, ST_KESTRIN, 0);
    for (uint8_t head : {uint8_t{0x52}, uint8_t{0x55}})
    {
        auto req = C1(head, 40);
        for (int i = 3; i < 38; ++i)
            req[static_cast<size_t>(i)] = static_cast<uint8_t>(0x40 + i);
        req[5] = 0x77; // not used: the answer carries 0
        Dispatch(req);
        auto a = peers.Last(0x52);
        ASSERT_EQ(a.size(), 48u);
        EXPECT_EQ(a[0], 0xC1);
        EXPECT_EQ(a[1], 48);
        EXPECT_EQ(a[3], req[3]);
        EXPECT_EQ(a[4], req[4]);
        EXPECT_EQ(a[5], 0);
        EXPECT_EQ(std::vector<uint8_t>(a.begin() + 6, a.begin() + 8),
                  std::vector<uint8_t>(req.begin() + 6, req.begin() + 8));
        EXPECT_EQ(std::vector<uint8_t>(a.begin() + 16, a.begin() + 46),
                  std::vector<uint8_t>(req.begin() + 8, req.begin() + 38));
        EXPECT_EQ(a[46], 0);
        EXPECT_EQ(a[47], 0);
        peers.Clear();
    }
}

TEST(KsStorageTable, OnlyFramesThatStoreWithoutAnAnswerOutliveTheirConnection)
{
    struct Case
    {
        std::vector<uint8_t> frame;
        bool kept;
        const char* what;
    };
    const Case cases[] = {
        {C2(0x07, 8360), true, "character save"},
        {C2(0x11, 7599), true, "inventory save"},
        {C2(0x09, 7708), true, "warehouse save"},
        {C1(0x60, 56), true, "option data save"},
        {C1(0xFE, 26), true, "player-killer record (inline)"},
        {C1(0xF9, 16, {0x02}), true, "battlefield reward (inline)"},
        {C1(0xB2, 16), true, "crywolf save, whose answer only confirms"},
        {C1(0x01, 20), false, "character list"},
        {C1(0x06, 28), false, "character load"},
        {C1(0x04, 40), false, "character creation"},
        {C1(0x05, 38), false, "character deletion"},
        {C1(0x08, 16), false, "warehouse request"},
        {C1(0x4E, 32, {0x00}), false, "companion sub-equipment, answered"},
        {C1(0x81, 5), false, "a family not built yet"},
        {C1(0x02, 5), false, "a head not in the table"},
    };
    for (const Case& c : cases)
    {
        uint8_t head = c.frame[0] == 0xC2 ? c.frame[3] : c.frame[2];
        EXPECT_EQ(CKestrinProtocol::StoresWithoutAnswer(head, c.frame.data(), static_cast<int>(c.frame.size())),
                  c.kept)
            << c.what;
    }
}
