// Chat lines routed by their first character, the flood rule, whispers on this server and across servers,
// the object speech relay, and chat texts that look like format strings.
#include "tests/world/protocol/client_messages_fixture.h"
#include "tests/world/world_state_restore.h"
#include "common/map_server_table.h"
#include "world/handlers/client/chat.h"
#include "world/social/guild_class.h"

#include <functional>

namespace
{
// C1 00: name (10, left empty by the client) and the text with its zero.
Bytes ChatLine(const std::string& text)
{
    Bytes f = {0xC1, 0, 0x00};
    f.resize(13, 0);
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(0);
    f[1] = static_cast<uint8_t>(f.size());
    return f;
}

// C1 02: target name (10) and the text (90).
Bytes WhisperLine(const std::string& target, const std::string& text)
{
    Bytes f(103, 0);
    f[0] = 0xC1;
    f[1] = 103;
    f[2] = 0x02;
    std::memcpy(f.data() + 3, target.data(), std::min<size_t>(target.size(), 10));
    std::memcpy(f.data() + 13, text.data(), std::min<size_t>(text.size(), 89));
    return f;
}

std::string NameAt(const Bytes& f, size_t at)
{
    return std::string(reinterpret_cast<const char*>(f.data() + at),
                       strnlen(reinterpret_cast<const char*>(f.data() + at), 10));
}

std::string TextAt(const Bytes& f, size_t at)
{
    return std::string(reinterpret_cast<const char*>(f.data() + at),
                       strnlen(reinterpret_cast<const char*>(f.data() + at), f.size() - at));
}

class ChatTest : public ClientMessagesTest
{
public:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(alice, "Alice");
        Player(bob, "Bob", 102, 100);
        Player(carol, "Carol", 150, 150);
        Player(dave, "Dave", 160, 160);
        Sees(bob, alice); // only Bob stands in Alice's viewport
        guild_.Number = 7;
        std::strcpy(guild_.Name, "Knights");
        std::strcpy(guild_.MemberName[0], "Alice");
        std::strcpy(guild_.MemberName[1], "Carol");
        guild_.Use[0] = guild_.Use[1] = 1;
        guild_.MemberIndex[0] = static_cast<int16_t>(alice);
        guild_.MemberIndex[1] = static_cast<int16_t>(carol);
        for (int i = 2; i < MAX_GUILD_MEMBER; ++i)
            guild_.MemberIndex[i] = -1;
    }
    void Say(const std::string& text, int from = -1)
    {
        const Bytes line = ChatLine(text);
        PChatProc(line.data(), static_cast<int>(line.size()), from < 0 ? alice : from);
    }
    void JoinGuild(int index)
    {
        gObj[index].lpUserData->GuildNumber = guild_.Number;
        gObj[index].lpUserData->lpGuild = &guild_;
    }
    // The chat frames (head 00) each user got, as their texts.
    std::vector<std::string> ChatTexts(int index) const
    {
        std::vector<std::string> out;
        for (const Bytes& f : SentTo(index, 0x00))
            out.push_back(TextAt(f, 13));
        return out;
    }

    const int alice = kFirstUser;
    const int bob = kFirstUser + 1;
    const int carol = kFirstUser + 2;
    const int dave = kFirstUser + 3;
    GUILD_DATA guild_;
};

struct RouteCase
{
    const char* name;
    std::function<void(ChatTest&)> setUp;
    std::string text;
    bool alice, bob, carol, dave; // who receives the chat frame
};
} // namespace

TEST_F(ChatTest, LinesAreRoutedByTheirFirstCharacter)
{
    const auto inParty = [](ChatTest& t) {
        gObj[t.alice].PartyNumber = 3;
        gObj[t.carol].PartyNumber = 3;
        gParty.SetMembersForTest(3, {t.alice, t.carol, -1, -1, -1});
    };
    const auto inGuild = [](ChatTest& t) { t.JoinGuild(t.alice); };
    const auto inFaction = [](ChatTest& t) {
        gObj[t.alice].lpUserData->GensInfluence = 1;
        gObj[t.carol].lpUserData->GensInfluence = 1;
        gObj[t.bob].lpUserData->GensInfluence = 2;
    };
    const auto none = [](ChatTest&) {};
    const std::vector<RouteCase> cases = {
        {"speech reaches the sender and his viewport", none, "hello there", true, true, false, false},
        {"tilde is party chat", inParty, "~to the party", true, false, true, false},
        {"bracket is party chat", inParty, "]to the party", true, false, true, false},
        {"party chat without a party goes nowhere", none, "~nobody", false, false, false, false},
        {"at sign is guild chat", inGuild, "@to the guild", true, false, true, false},
        {"guild chat without a guild goes nowhere", none, "@nobody", false, false, false, false},
        {"dollar is faction chat", inFaction, "$to the faction", true, false, true, false},
        {"faction chat without a faction goes nowhere", none, "$nobody", false, false, false, false},
        {"an exclamation without the right is speech", none, "!shout", true, true, false, false},
        {"a slash and one character is speech", none, "/a", true, true, false, false},
        {"a command is not spoken", none, "/command", false, false, false, false},
    };
    for (const RouteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        sent_.clear();
        relayed_.clear();
        lines_.clear();
        SetUp();
        c.setUp(*this);
        Say(c.text);
        EXPECT_EQ(!ChatTexts(alice).empty(), c.alice);
        EXPECT_EQ(!ChatTexts(bob).empty(), c.bob);
        EXPECT_EQ(!ChatTexts(carol).empty(), c.carol);
        EXPECT_EQ(!ChatTexts(dave).empty(), c.dave);
        for (int who : {alice, bob, carol, dave})
            for (const Bytes& f : SentTo(who, 0x00))
            {
                EXPECT_EQ(NameAt(f, 3), "Alice");
                EXPECT_EQ(TextAt(f, 13), c.text);
                EXPECT_EQ(f[1], f.size());
            }
    }
}

TEST_F(ChatTest, FactionAndGroupChatAreRelayedToTheOtherServers)
{
    gObj[alice].lpUserData->GensInfluence = 2;
    Say("$gens");
    ASSERT_EQ(Relayed(1, 0x52).size(), 1u);
    EXPECT_EQ(GetLE32(Relayed(1, 0x52)[0].data() + 4), 2u);

    JoinGuild(alice);
    guild_.UnionNumber = 9;
    gServerGroupUnionChatting = 1;
    Advance(1000);
    Say("@@union");
    ASSERT_EQ(Relayed(1, 0x51).size(), 1u);
    EXPECT_EQ(GetLE32(Relayed(1, 0x51)[0].data() + 4), 9u);
    EXPECT_EQ(TextAt(Relayed(1, 0x51)[0], 18), "@@union");

    gServerGroupUnionChatting = 0;
    Advance(1000);
    Say("@@union again");
    EXPECT_EQ(Relayed(1, 0x51).size(), 1u);
}

TEST_F(ChatTest, PartyChatOfAMatchingRoomGoesToTheExtendedService)
{
    gObj[alice].lpUserData->PartyMatchingRegistered = 1;
    gObj[alice].lpUserData->PartyMatchingNumber = 12;
    Say("~room line");
    const auto relayed = Relayed(1, 0xA4, 0x12);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(GetLE32(relayed[0].data() + 4), 12u);
    EXPECT_EQ(TextAt(relayed[0], 8), "~room line");
    EXPECT_TRUE(ChatTexts(alice).empty());
}

TEST_F(ChatTest, GuildNoticeIsTheMastersOnlyAndRefusesPercentSigns)
{
    JoinGuild(alice);
    JoinGuild(carol);
    Say("@>hello guild", carol); // Carol is not the master
    EXPECT_TRUE(Relayed(1, 0x38).empty());
    EXPECT_TRUE(ChatTexts(alice).empty());

    Say("@>50% off");
    EXPECT_TRUE(Relayed(1, 0x38).empty());
    EXPECT_EQ(SentTo(alice, 0x0D).size(), 1u); // message 514

    Advance(1000);
    Say("@>meet at noon");
    const auto saved = Relayed(1, 0x38);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(NameAt(saved[0], 3).substr(0, 7), "Knights");
    EXPECT_EQ(TextAt(saved[0], 12), "meet at noon");
    EXPECT_TRUE(Logged("Guild announcement Knights meet at noon"));
}

TEST_F(ChatTest, AnnouncementsGoToThisServerOrToTheWholeGroup)
{
    gObj[alice].AuthorityCode = 1;
    Say("!doors open");
    for (int who : {alice, bob, carol, dave})
    {
        const auto notices = SentTo(who, 0x0D);
        ASSERT_EQ(notices.size(), 1u) << who;
        EXPECT_EQ(notices[0][3], 0); // type 0
        EXPECT_EQ(TextAt(notices[0], 13), "Alice : doors open");
    }
    EXPECT_TRUE(Logged("Announcement: Alice Alice doors open"));
    EXPECT_TRUE(ChatTexts(bob).empty());

    // A server outside the map-server table has no group: the group announcement goes nowhere (it once went to
    // group 0xFFFF); listed in group 3, it goes to group 3.
    sent_.clear();
    Advance(1000);
    Say("!!to every server");
    EXPECT_TRUE(Relayed(0, 0x80, 0x0F).empty());
    g_MapServerManager.LoadData(
        dir_.Write("MapServerInfo.xml", "<MapServer><ServerList><Server Code=\"" + std::to_string(gConfigread.ServerCode) +
                                            "\" Group=\"3\" Initiation=\"1\" IP=\"127.0.0.1\" Port=\"55901\" />"
                                            "</ServerList></MapServer>")
            .c_str());
    Advance(1000);
    Say("!!to every server");
    ResetMapServerTable();
    const auto multicast = Relayed(0, 0x80, 0x0F);
    ASSERT_EQ(multicast.size(), 1u);
    EXPECT_EQ(GetLE16(multicast[0].data() + 4), 3);
    EXPECT_NE(TextAt(multicast[0], 6).find("[Alice]: to every server"), std::string::npos);
    EXPECT_EQ(SentCount(0x0D), 0u);

    Advance(1000);
    Say("!a"); // length 2 is speech
    EXPECT_EQ(ChatTexts(bob).size(), 1u);
}

TEST_F(ChatTest, TheEighthLineWithinASecondKicksAndAPauseResetsTheCount)
{
    for (int i = 1; i <= 7; ++i)
    {
        Say("line " + std::to_string(i));
        Advance(100);
    }
    EXPECT_FALSE(Kicked(alice));
    EXPECT_EQ(ChatTexts(bob).size(), 7u);
    Say("line 8");
    EXPECT_TRUE(Kicked(alice));
    EXPECT_TRUE(Logged("lpObj->m_ChatFloodCOunt > 6"));
    EXPECT_EQ(ChatTexts(bob).size(), 7u);

    // After a pause of one second the count starts again.
    Advance(1000);
    for (int i = 1; i <= 7; ++i)
    {
        Say("again " + std::to_string(i), carol);
        Advance(999);
    }
    Advance(1000);
    for (int i = 1; i <= 7; ++i)
    {
        Say("more " + std::to_string(i), carol);
        Advance(10);
    }
    EXPECT_FALSE(Kicked(carol));
}

TEST_F(ChatTest, LengthPenaltyAndLockAreRefusedBeforeRouting)
{
    Say(std::string(89, 'a'));
    EXPECT_EQ(ChatTexts(bob).size(), 1u);
    Advance(1000);
    Say(std::string(90, 'b'));
    EXPECT_TRUE(Logged("[Anti-HACK][PChatProc][Alice][Alice] Chat Message Len : 90"));
    EXPECT_EQ(ChatTexts(bob).size(), 1u);

    Advance(1000);
    gObj[alice].PenaltyMask = 2;
    Say("muted");
    EXPECT_EQ(ChatTexts(bob).size(), 1u);

    Advance(1000);
    gObj[alice].PenaltyMask = 0;
    gObj[alice].lpUserData->AccountUnlocked = 0;
    Say("locked");
    EXPECT_EQ(ChatTexts(bob).size(), 1u);

    // A blocked chat gets message 139 instead; a command still runs (it is not spoken either way).
    Advance(1000);
    gObj[alice].lpUserData->AccountUnlocked = 1;
    gObj[alice].ChatLimitTime = 30;
    Say("blocked");
    EXPECT_EQ(ChatTexts(bob).size(), 1u);
    EXPECT_EQ(SentTo(alice, 0x0D).size(), 1u);
    gObj[alice].ChatLimitTime = 0;

    // A frame whose text runs past its end is refused with a log line.
    Bytes cut = ChatLine("cut");
    cut.pop_back();
    cut[1] = static_cast<uint8_t>(cut.size());
    PChatProc(cut.data(), static_cast<int>(cut.size()), alice);
    EXPECT_TRUE(Logged("[PChatProc] frame of 16 bytes without its text"));
    PChatProc(cut.data(), 5, alice);
    EXPECT_EQ(ChatTexts(bob).size(), 1u);
}

TEST_F(ChatTest, BattlefieldLinesCarryTheHomeServerCode)
{
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    std::strcpy(gObj[alice].lpUserData->BattleCoreName, "Alice7");
    gObj[alice].lpUserData->BattleCoreServerCode = 7;
    gObj[alice].PartyNumber = 3;
    gParty.SetMembersForTest(3, {alice, carol, -1, -1, -1});
    Say("~go");
    const auto got = SentTo(carol, 0x00);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(TextAt(got[0], 13), "~[#7]~go");
    EXPECT_EQ(NameAt(got[0], 3), "Alice7");
    EXPECT_EQ(got[0][1], got[0].size());

    Advance(1000);
    Say("plain");
    EXPECT_EQ(TextAt(SentTo(bob, 0x00).back(), 13), "[#7]plain");
}

TEST_F(ChatTest, ChatTextIsNeverAFormat)
{
    const std::string tricky = "%s%s%n%x %d%%";
    Say(tricky);
    ASSERT_EQ(ChatTexts(bob).size(), 1u);
    EXPECT_EQ(ChatTexts(bob)[0], tricky);

    gObj[alice].AuthorityCode = 1;
    Advance(1000);
    Say("!" + tricky);
    EXPECT_EQ(TextAt(SentTo(bob, 0x0D).back(), 13), "Alice : " + tricky);

    gConfigread.SavePrivateChat = 1;
    Advance(1000);
    const Bytes w = WhisperLine("Bob", tricky);
    CGChatWhisperRecv(w.data(), static_cast<int>(w.size()), alice);
    EXPECT_EQ(TextAt(SentTo(bob, 0x02).back(), 13), tricky);
}

TEST_F(ChatTest, WhispersReachALocalTargetOrTheOtherServers)
{
    struct Case
    {
        const char* name;
        const char* target;
        int multiChannel;
        bool delivered; // Carol gets C1 02
        bool notFound;  // Alice gets C1 04 0C 00
        bool relayed;   // C1 80 C2 to the storage service
    };
    const Case cases[] = {
        {"a local target", "Carol", 0, true, false, false},
        {"an unknown target without cross-server whispers", "Nobody", 0, false, true, false},
        {"an unknown target with cross-server whispers", "Nobody", 1, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        relayed_.clear();
        Advance(300);
        gObj[alice].WhisperRelayState = 0;
        gConfigArdo.IsMultiChannelWhisper = static_cast<uint8_t>(c.multiChannel);
        const Bytes w = WhisperLine(c.target, "psst");
        CGChatWhisperRecv(w.data(), static_cast<int>(w.size()), alice);

        const auto delivered = SentTo(carol, 0x02);
        EXPECT_EQ(!delivered.empty(), c.delivered);
        if (!delivered.empty())
        {
            EXPECT_EQ(delivered[0],
                      (Bytes{0xC1, 18, 0x02, 'A', 'l', 'i', 'c', 'e', 0, 0, 0, 0, 0, 'p', 's', 's', 't', 0}));
        }
        EXPECT_EQ((SentTo(alice, 0x0C) == std::vector<Bytes>{Bytes{0xC1, 0x04, 0x0C, 0x00}}), c.notFound);
        const auto relay = Relayed(0, 0xC2);
        EXPECT_EQ(relay.size(), c.relayed ? 1u : 0u);
        if (!relay.empty())
        {
            const Bytes& r = relay[0];
            ASSERT_EQ(r.size(), 128u);
            EXPECT_EQ(r[1], 0x80);
            EXPECT_EQ(GetLE16(r.data() + 4), 0xFFFF);
            EXPECT_EQ(GetLE32(r.data() + 12), static_cast<uint32_t>(alice));
            EXPECT_EQ(NameAt(r, 16), "Nobody");
            EXPECT_EQ(NameAt(r, 26), "Alice");
            EXPECT_EQ(TextAt(r, 36), "psst");
            EXPECT_EQ(gObj[alice].WhisperRelayState, 1);
            EXPECT_EQ(gObj[alice].WhisperRelayCount, 0);
        }
    }
}

TEST_F(ChatTest, WhispersAreGatedMutedAndCheckedForLength)
{
    const Bytes w = WhisperLine("Carol", "one");
    CGChatWhisperRecv(w.data(), static_cast<int>(w.size()), alice);
    CGChatWhisperRecv(w.data(), static_cast<int>(w.size()), alice); // within 300 ms
    EXPECT_EQ(SentTo(carol, 0x02).size(), 1u);

    Advance(300);
    gObj[alice].PenaltyMask = 2;
    CGChatWhisperRecv(w.data(), static_cast<int>(w.size()), alice);
    EXPECT_EQ(SentTo(carol, 0x02).size(), 1u);

    Advance(300);
    gObj[alice].PenaltyMask = 0;
    CGChatWhisperRecv(w.data(), 12, alice);
    EXPECT_TRUE(Logged("[CGChatWhisperRecv] frame of 12 bytes"));
    EXPECT_EQ(SentTo(carol, 0x02).size(), 1u);
}

TEST_F(ChatTest, ObjectSpeechIsRelayedOnlyForTheSendersOwnObject)
{
    Bytes own = {0xC1, 0, 0x01, 0, static_cast<uint8_t>(alice), 'h', 'i', 0};
    own[1] = static_cast<uint8_t>(own.size());
    CGObjectSpeechRelay(own.data(), static_cast<int>(own.size()), alice);
    EXPECT_EQ(SentTo(alice, 0x01), std::vector<Bytes>{own});
    EXPECT_EQ(SentTo(bob, 0x01), std::vector<Bytes>{own});

    sent_.clear();
    Bytes other = own;
    other[4] = static_cast<uint8_t>(carol);
    CGObjectSpeechRelay(other.data(), static_cast<int>(other.size()), alice);
    EXPECT_EQ(SentCount(0x01), 0u);
    EXPECT_TRUE(Logged("speech of object 7 refused"));

    CGObjectSpeechRelay(own.data(), 5, alice);
    EXPECT_TRUE(Logged("[CGObjectSpeechRelay] frame of 5 bytes refused"));
    EXPECT_EQ(SentCount(0x01), 0u);
}
