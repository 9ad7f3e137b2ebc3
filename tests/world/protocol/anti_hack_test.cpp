// The client's anti-hack reports (FA 08, 0A, 0D, 11, 15), the kick and random-block messages, and the
// integrity reports (03, 0E, 72) with the packet checksum store.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/base/checksum_table.h"
#include "world/handlers/client/anti_hack_reports.h"
#include "world/handlers/client/client_integrity.h"
#include "world/wire/client/join_senders.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/kicked_connection.h"

#include <functional>

namespace
{
Bytes Fa(uint8_t sub, const std::vector<uint32_t>& words, size_t size = 0)
{
    Bytes f = {0xC1, 0, 0xFA, sub};
    for (uint32_t w : words)
    {
        f.resize(f.size() + 4);
        PutLE32(f.data() + f.size() - 4, w);
    }
    if (size != 0)
        f.resize(size, 0);
    f[1] = static_cast<uint8_t>(f.size());
    return f;
}

// FA 08: kind at 4, value at 5 (unaligned).
Bytes AgilityReport(uint8_t kind, uint32_t value)
{
    Bytes f = {0xC1, 0x09, 0xFA, 0x08, kind, 0, 0, 0, 0};
    PutLE32(f.data() + 5, value);
    return f;
}

class AntiHackTest : public ClientMessagesTest
{
public:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        ResetAntiHack();
        Player(user, "Cheater").Dexterity = 80;
        gObj[user].AddDexterity = 20;
    }
    void TearDown() override
    {
        ResetAntiHack();
        ClientMessagesTest::TearDown();
    }
    static void ResetAntiHack()
    {
        static_cast<AntiHackSettings&>(gConfigArdo) = AntiHackSettings{};
        gConfigArdo.PacketTimeMinTimeMsec = 19000;
        gConfigArdo.HitHackMaxAgility = 23000;
    }
    void Report(const Bytes& f) { Dispatch(f); }
    // The fixture made again for the next case of a table, with nothing sent and nothing logged.
    void Afresh()
    {
        TearDown();
        sent_.clear();
        lines_.clear();
        SetUp();
    }
    // Whether the user was kicked, and the line that must have been written (null: none asked for).
    void ExpectOutcome(bool kicked, const char* log)
    {
        EXPECT_EQ(Kicked(user), kicked);
        if (log != nullptr)
        {
            EXPECT_TRUE(Logged(log));
        }
    }
    void Dispatch(const Bytes& f) { ProtocolCore(f[2], f.data(), static_cast<int>(f.size()), user, 0); }

    const int user = kFirstUser;
};
} // namespace

TEST_F(AntiHackTest, TheKickAndTheRandomBlockCarryHundredRandomBytes)
{
    GCAntiHackKickSend(user);
    GCRandomBlockSend(user);
    for (uint8_t sub : {uint8_t{0xA5}, uint8_t{0xA7}})
    {
        const auto frames = SentTo(user, 0xFA, sub);
        ASSERT_EQ(frames.size(), 1u);
        ASSERT_EQ(frames[0].size(), 104u);
        EXPECT_EQ(frames[0][1], 0x68);
        for (size_t i = 4; i < 104; ++i)
            EXPECT_LT(frames[0][i], 255);
    }
    EXPECT_NE(gObj[user].KickTick, 0u);
}

TEST_F(AntiHackTest, OnlyTheFirstKickStartsTheGraceAndItsEndClosesTheConnection)
{
    GCAntiHackKickSend(user);
    const uint64_t first = GetTickCount64();
    EXPECT_EQ(gObj[user].KickTick, first);
    // A kick earned again within the grace (a client that keeps sending what it is kicked for) moves nothing.
    Advance(3000);
    GCAntiHackKickSend(user);
    EXPECT_EQ(SentTo(user, 0xFA, 0xA5).size(), 2u);
    EXPECT_EQ(gObj[user].KickTick, first);
    Advance(2000);
    KickedConnectionStep(gObj[user], user);
    EXPECT_FALSE(Logged("still connected"));
    Advance(1);
    KickedConnectionStep(gObj[user], user);
    EXPECT_TRUE(Logged("[" + std::to_string(user) + "][Cheater][Cheater][10.1.2.3] kicked 5001 ms ago and still "
                       "connected: the server closes the connection"));
}

TEST_F(AntiHackTest, AgilityReportsAreJudgedByDexterityAndKind)
{
    struct Case
    {
        const char* name;
        uint8_t kind;
        uint32_t value;
        bool kicked;
        const char* log;
    };
    const Case cases[] = {
        {"a dexterity 29 above the server's passes", 1, 129, false, nullptr},
        {"a dexterity 29 below passes", 1, 71, false, nullptr},
        {"a dexterity 30 above punishes", 1, 130, true, "Dexterity check error: 100/130"},
        {"a cheat report of 0 is a speed hack", 2, 0, true, "Cheat detected: SpeedHack"},
        {"a cheat report of another value is a proxy", 3, 7, true, "Cheat detected: Proxy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        lines_.clear();
        gObj[user].KickTick = 0; // each case on a slot that was not kicked before
        gConfigArdo.EnableAgilityCheck = 1;
        Report(AgilityReport(c.kind, c.value));
        EXPECT_EQ(Kicked(user), c.kicked);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(Logged(std::string("[ANTI-HACK] (Cheater)(Cheater)(10.1.2.3) ") + c.log));
        }
    }
    // The exemption flag stops the judgement.
    sent_.clear();
    gObj[user].lpUserData->AntiHackExempt = 1;
    Report(AgilityReport(1, 5000));
    EXPECT_FALSE(Kicked(user));
}

TEST_F(AntiHackTest, ThirdTooEarlyReportPunishesWithNoticeAndKick)
{
    gConfigArdo.EnablePacketTimeCheck = 1;
    gConfigArdo.EnableHackDetectMessage = 1;
    gConfigArdo.HackDetectMessage = "Stop that %s%n";
    Report(AgilityReport(1, 100)); // the first report sets the stamp
    for (int i = 1; i <= 3; ++i)
    {
        Advance(1000);
        Report(AgilityReport(1, 100));
        EXPECT_EQ(LoggedCount("SpeedHack detected -> Tick (Current:"), i);
        EXPECT_EQ(Kicked(user), i == 3) << i;
    }
    const auto notices = SentTo(user, 0x0D);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notices[0].data() + 13)), "Stop that %s%n");
}

TEST_F(AntiHackTest, BreachFilesHeaderAndHitReports)
{
    struct Case
    {
        const char* name;
        std::function<void()> settings;
        std::vector<Bytes> reports;
        bool kicked;
        const char* log;
    };
    const Bytes hitSame = Fa(0x15, {44, 1});
    std::vector<Bytes> sevenSame(7, hitSame);
    std::vector<Bytes> sixSame(6, hitSame);
    std::vector<Bytes> zeroFirst;
    for (uint32_t i = 0; i < 7; ++i)
        zeroFirst.push_back(Fa(0x15, {0, i}));
    const auto hitOn = [] { gConfigArdo.EnableHitHackDetection = 1; };
    const Case cases[] = {
        {"a breach is logged",
         [] {},
         {Fa(0x0A, {77})},
         false,
         "[Cheater][Cheater][10.1.2.3][] AntiHack breach -> Code:77"},
        {"a breach kicks by setting",
         [] { gConfigArdo.AntiHackBreachDisconnectUser = 1; },
         {Fa(0x0A, {77})},
         true,
         "AntiHack breach -> Code:77"},
        {"a wrong receive header is logged, not kicked",
         [] { gConfigArdo.RecvHookProtection = 1; },
         {Fa(0x11, {1, 2})},
         false,
         "AntiHack breach -> Recv header data is wrong"},
        {"seven equal hit figures kick on the seventh", hitOn, sevenSame, true, "Hit Hack detected"},
        {"six equal hit figures do not", hitOn, sixSame, false, nullptr},
        {"seven zero first figures do not", hitOn, zeroFirst, false, nullptr},
        {"hit figures are not judged while the detection is off", [] {}, sevenSame, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Afresh();
        c.settings();
        for (const Bytes& r : c.reports)
            Report(r);
        ExpectOutcome(c.kicked, c.log);
    }
}

// From the character's entry into the world its client's file report is awaited (unless the check is off):
// matching checksums end the wait, others close at once, and no report within 30 s is kicked for.
TEST_F(AntiHackTest, TheFileReportIsAwaitedFromTheWorldEntryAndJudged)
{
    struct Case
    {
        const char* name;
        uint32_t mainExe; // the expected checksum of the main program; 0 switches the check off
        std::vector<Bytes> reports;
        uint32_t waitMs;
        bool kicked;
        const char* log; // a line that must be written, or null
    };
    const std::vector<Case> cases = {
        {"the check off: nothing is awaited", 0, {}, 60000, false, nullptr},
        {"the check off: any report is taken", 0, {Fa(0x0D, {1, 2, 3, 0, 4})}, 60000, false, nullptr},
        {"matching files end the wait", 0xA1, {Fa(0x0D, {0xA1, 0xB2, 0xC3, 0x99, 0xD4})}, 60000, false, nullptr},
        {"no report after 30 s yet", 0xA1, {}, 30000, false, nullptr},
        {"no report beyond 30 s", 0xA1, {}, 30001, true, "[CRC] [Cheater][Cheater] No response - DC"},
        {"other files", 0xA1, {Fa(0x0D, {0xA1, 0xB2, 0xC3, 0, 0xD5})}, 0, false,
         "Invalid Game-Client files (Recv/Valid) (Main:A1/A1) (Zolt:B2/B2) (Player:C3/C3) (LangMprCRC: D5/D4)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Afresh();
        gConfigArdo.MainExeCRC = c.mainExe;
        gConfigArdo.DLLCRC = 0xB2;
        gConfigArdo.PlayerBmdCRC = 0xC3;
        gConfigArdo.LangMprCRC = 0xD4;
        AntiHackAwaitFileReport(gObj[user]);
        for (const Bytes& r : c.reports)
            Report(r);
        Advance(c.waitMs);
        AntiHackFileCheckWatchdog(gObj[user]);
        ExpectOutcome(c.kicked, c.log);
    }
}

TEST_F(AntiHackTest, ShortReportsAreRefusedWithALogLine)
{
    struct Case
    {
        Bytes frame;
        const char* handler;
    };
    const Case cases[] = {
        {Fa(0x08, {}, 8), "[CGAntiHackReportRecv] frame of 8 bytes"},
        {Fa(0x0A, {}, 7), "[CGAntiHackBreachRecv] frame of 7 bytes"},
        {Fa(0x0D, {1, 2, 3, 4}), "[CGClientFileCheckRecv] frame of 20 bytes"},
        {Fa(0x11, {1}), "[CGRecvHeaderCheckRecv] frame of 8 bytes"},
        {Fa(0x15, {1}), "[CGHitHackReportRecv] frame of 8 bytes"},
    };
    gConfigArdo.AntiHackBreachDisconnectUser = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handler);
        Report(c.frame);
        EXPECT_TRUE(Logged(c.handler));
    }
    EXPECT_FALSE(Kicked(user));
}

// ---- client integrity ----------------------------------------------------------------------------------

namespace
{
class IntegrityTest : public ClientMessagesTest
{
public:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(user, "Client");
        gObj[user].ClientTickCheck = 1;
        saved_ = CheckSumTable;
        for (size_t i = 0; i < CheckSumTable.size(); ++i)
            CheckSumTable[i] = static_cast<uint32_t>(0x1000 + i);
        gConfigArdo.CheckSumCheck = 0;
        gDisconnectHackUser = 0;
        gPacketCheckSum.Init();
    }
    void TearDown() override
    {
        CheckSumTable = saved_;
        gConfigArdo.CheckSumCheck = 0;
        gPacketCheckSum.Init();
        ClientMessagesTest::TearDown();
    }
    void Exe(uint32_t value)
    {
        Bytes f = {0xC1, 0x08, 0x03, 0, 0, 0, 0, 0};
        PutLE32(f.data() + 4, value);
        CGCheckSumExeRecv(f.data(), static_cast<int>(f.size()), user);
    }
    // Every slot reports its own value 100 times: the store completes.
    void TeachAll(uint32_t base)
    {
        for (int slot = 0; slot < PACKET_CHECKSUM_SLOTS; ++slot)
            for (int i = 0; i < PACKET_CHECKSUM_SAMPLES; ++i)
                gPacketCheckSum.Insert(user, slot, base + static_cast<uint32_t>(slot));
    }

    const int user = kFirstUser;
    std::array<uint32_t, CHECKSUM_TABLE_SIZE> saved_{};
};
} // namespace

TEST_F(IntegrityTest, ExecutableChecksumAnswers)
{
    struct Case
    {
        const char* name;
        int check;
        uint16_t tableIndex;
        uint32_t value;
        bool kicked;
        const char* log;
    };
    const Case cases[] = {
        {"with the check off any value clears the pending answer", 0, 5, 0xDEAD, false, nullptr},
        {"the right value clears it", 1, 5, 0x1005, false, nullptr},
        {"a wrong value kicks", 1, 5, 0x1006, true, "error-L1 : CheckSum-Exe error 4101 4102 5 [Client]"},
        {"an index above 1023 kicks", 1, 1024, 0x1005, true, "error-L1 : [Client][Client] CheckSum-Exe error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        gConfigArdo.CheckSumCheck = c.check;
        gObj[user].CheckSumPending = 1;
        gObj[user].CheckSumTableIndex = c.tableIndex;
        Exe(c.value);
        EXPECT_EQ(gObj[user].CheckSumPending, c.kicked ? 1 : 0);
        EXPECT_EQ(Kicked(user), c.kicked);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(Logged(c.log));
        }
    }
}

TEST_F(IntegrityTest, EveryFortySixthLiveReportStoresTheClientTime)
{
    const Bytes live = {0xC1, 0x07, 0x0E, 0x34, 0x12, 0x78, 0x56};
    for (int i = 1; i <= 45; ++i)
        CGLiveClientRecv(live.data(), static_cast<int>(live.size()), user);
    EXPECT_EQ(gObj[user].ClientTickValue, 0u);
    EXPECT_EQ(gObj[user].LastLiveTick, GetTickCount());
    CGLiveClientRecv(live.data(), static_cast<int>(live.size()), user);
    EXPECT_EQ(gObj[user].ClientTickValue, 0x12345678u);
    EXPECT_EQ(gObj[user].ClientTickReportCount, 0);

    CGLiveClientRecv(live.data(), 6, user);
    EXPECT_TRUE(Logged("[CGLiveClientRecv] frame of 6 bytes"));
}

TEST_F(IntegrityTest, PacketChecksumSlotsAreLearnedWhileTheCheckIsOff)
{
    // 98 equal samples among 100 do not settle a slot; the 101st report overwrites the oldest sample.
    for (int i = 0; i < 98; ++i)
        gPacketCheckSum.Insert(user, 0, 7);
    gPacketCheckSum.Insert(user, 0, 8);
    gPacketCheckSum.Insert(user, 0, 9);
    EXPECT_FALSE(gPacketCheckSum.IsLearned(0));
    gPacketCheckSum.Insert(user, 0, 7); // replaces the first 7: still 98
    EXPECT_FALSE(gPacketCheckSum.IsLearned(0));
    gPacketCheckSum.Insert(user, 0, 7); // replaces the second: 98 again
    gPacketCheckSum.Insert(user, 1, 1);
    EXPECT_FALSE(gPacketCheckSum.IsLearned(1));

    gPacketCheckSum.Init();
    TeachAll(500);
    EXPECT_TRUE(gPacketCheckSum.IsComplete());
    EXPECT_EQ(gPacketCheckSum.Expected(21), 521u);
    EXPECT_TRUE(Logged("Complete Init Checksum"));

    gPacketCheckSum.Insert(user, 3, 999);
    EXPECT_TRUE(Logged("PacketCheckSum : Compare Fail : [5][Client][Client] (3,999)"));
    EXPECT_LE(gObj[user].CloseCount, 0);
    gDisconnectHackUser = 1;
    gPacketCheckSum.Insert(user, 3, 999);
    EXPECT_GT(gObj[user].CloseCount, 0);

    gPacketCheckSum.Insert(user, 22, 1);
    EXPECT_TRUE(Logged("PacketCheckSum : Invalid FuncIndex : 5, 22"));
}

TEST_F(IntegrityTest, WithTheExecutableCheckOnThePacketChecksumsAreStillLearnedFromTheClients)
{
    // The executable table's first entries are no packet checksums: they must not settle any slot.
    gConfigArdo.CheckSumCheck = 1;
    gPacketCheckSum.Init();
    EXPECT_FALSE(gPacketCheckSum.IsComplete());
    EXPECT_FALSE(gPacketCheckSum.IsLearned(4));

    // Genuine clients report their own values; none of them is held against the executable table.
    gDisconnectHackUser = 1;
    TeachAll(500);
    EXPECT_TRUE(gPacketCheckSum.IsComplete());
    EXPECT_EQ(gPacketCheckSum.Expected(4), 504u);
    EXPECT_EQ(LoggedCount("Insert PacketCheckSum"), PACKET_CHECKSUM_SLOTS * PACKET_CHECKSUM_SAMPLES);
    EXPECT_FALSE(Logged("PacketCheckSum : Compare Fail"));
    EXPECT_LE(gObj[user].CloseCount, 0);

    lines_.clear();
    gPacketCheckSum.Insert(user, 4, 504);
    EXPECT_FALSE(Logged("Compare Fail"));

    // Head 72 arrives enciphered only and is checked for its length.
    const Bytes report = {0xC3, 0x08, 0x72, 4, 0xF8, 0x01, 0, 0};
    ProtocolCore(0x72, report.data(), 6, user, 1);
    EXPECT_FALSE(Logged("Compare Fail"));
    ProtocolCore(0x72, report.data(), 5, user, 1);
    EXPECT_TRUE(Logged("CPacketCheckSum::Insert"));
}
