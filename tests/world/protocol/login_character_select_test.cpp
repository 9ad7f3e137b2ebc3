// The log-in, log-out, hack check and the character creation, deletion and selection of the client, and
// the authentication of a client that arrives by a map-server move.
#include "common/account_scramble.h"
#include "common/map_server_table.h"
#include "tests/world/protocol/protocol_fixture.h"
#include "world/base/config_ardo.h"
#include "world/base/settings/connect_member.h"
#include "world/objects/object_messages.h"
#include "world/wire/client/join_senders.h"
#include "world/handlers/client/login_character_select.h"
#include "world/handlers/client/map_server_auth.h"
#include "world/handlers/client/protocol_core.h"
#include "world/handlers/client/request_guards.h"

#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace CL = ClientLoginMsg;

namespace
{
Bytes Scrambled(const std::string& text, size_t width)
{
    Bytes field(width, 0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), width));
    AccountScramble(field.data(), width);
    return field;
}

class LoginTest : public ProtocolFixture
{
public:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        // The map-server table gives the client version and serial the log-in must carry.
        version_ = g_MapServerManager.ClientVersion();
        serial_ = g_MapServerManager.ClientSerial();
        gConfigArdo.EnableCreateChar[0] = 1;
    }

    Bytes Login(const std::string& account, const std::string& machineId = "MID-1") const
    {
        Bytes f(159, 0);
        f[0] = 0xC1;
        f[1] = 159;
        f[2] = 0xF1;
        f[3] = 0x01;
        const Bytes a = Scrambled(account, 10);
        std::copy(a.begin(), a.end(), f.begin() + 4);
        const Bytes p = Scrambled("secret", 20);
        std::copy(p.begin(), p.end(), f.begin() + 14);
        std::memcpy(f.data() + 34, machineId.data(), std::min<size_t>(machineId.size(), 24));
        f[134] = 0x78;
        std::memcpy(f.data() + 138, version_.data(), std::min<size_t>(version_.size(), 5));
        std::memcpy(f.data() + 143, serial_.data(), std::min<size_t>(serial_.size(), 16));
        return f;
    }
    void Recv(void (*handler)(const uint8_t*, int, int), const Bytes& frame, int index)
    {
        handler(frame.data(), static_cast<int>(frame.size()), index);
    }
    uint8_t LoginResult(int index) const
    {
        const auto results = SentTo(index, 0xF1, 0x01);
        return results.empty() ? 0xEE : results.back()[4];
    }
    Bytes Create(const std::string& name, uint8_t classByte) const
    {
        Bytes body(10, 0);
        std::memcpy(body.data(), name.data(), std::min<size_t>(name.size(), 10));
        body.push_back(classByte);
        return C1(0xF3, 0x01, body);
    }
    int CreateResultCount(int index) const { return static_cast<int>(SentTo(index, 0xF3, 0x01).size()); }

    std::string version_;
    std::string serial_;
};
} // namespace

TEST_F(LoginTest, TheGreetingCarriesTheIndexHighByteFirstAndTheClientVersion)
{
    const int user = Connect(kFirstUser);
    sent_.clear();
    Advance(50);
    GCJoinResultSend(user);
    Bytes greeting = {0xC1, 0x0C, 0xF1, 0x00, 0x01, 0x00, static_cast<uint8_t>(user)};
    for (size_t i = 0; i < 5; ++i)
        greeting.push_back(i < version_.size() ? static_cast<uint8_t>(version_[i]) : 0);
    EXPECT_EQ(SentTo(user, 0xF1, 0x00), std::vector<Bytes>{greeting});
    EXPECT_EQ(gObj[user].LastLiveTick, GetTickCount());
}

TEST_F(LoginTest, ASocketWithoutASlotGetsResultFourOrALineWhenInvalid)
{
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    GCServerFullSend(pair[0]);
    uint8_t got[8] = {};
    EXPECT_EQ(::recv(pair[1], got, sizeof(got), MSG_DONTWAIT), 5);
    EXPECT_EQ(Bytes(got, got + 5), (Bytes{0xC1, 0x05, 0xF1, 0x01, 0x04}));
    ::close(pair[0]);
    ::close(pair[1]);
    GCServerFullSend(-1);
    EXPECT_TRUE(Logged("INVALID_SOCKET wsValdor 130"));
}

TEST_F(LoginTest, AccountRequestCarriesTheFieldsAsTheClientSentThem)
{
    const Bytes login = Login("tester");
    const auto* m = reinterpret_cast<const CL::LoginRequest*>(login.data());
    const auto request = BuildAccountRequest(*m, 7, "MACHINE-ID-OF-24-CHARS!!", "10.0.0.7");
    const auto* raw = reinterpret_cast<const uint8_t*>(&request);
    EXPECT_EQ(raw[0], 0xC1);
    EXPECT_EQ(raw[1], 154);
    EXPECT_EQ(raw[2], 0x01);
    EXPECT_EQ(Bytes(raw + 3, raw + 13), Bytes(login.begin() + 4, login.begin() + 14)); // still scrambled
    EXPECT_EQ(Bytes(raw + 13, raw + 33), Bytes(login.begin() + 14, login.begin() + 34));
    EXPECT_EQ(raw[34] | (raw[35] << 8), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 36)), "MACHINE-ID-OF-24-CHARS!!");
    EXPECT_EQ(raw[36 + 24], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 136)), "10.0.0.7");
}

TEST_F(LoginTest, AcceptedLogInWaitsForTheLoginService)
{
    const int user = Connect(kFirstUser);
    Recv(CGLoginRecv, Login("tenletters"), user); // ten characters without a terminator
    const OBJECT_DATA& obj = gObj[user];
    EXPECT_EQ(obj.LoginRequested, 1);
    EXPECT_EQ(obj.LoginAttempts, 1);
    EXPECT_STREQ(obj.AccountID, "tenletters");
    EXPECT_STREQ(obj.lpUserData->MachineID, "MID-1");
    EXPECT_EQ(obj.ClientTickValue, 0x78u);
    EXPECT_EQ(obj.LastLiveTick, GetTickCount()) << "the live-client watch starts over with the log-in";
    EXPECT_TRUE(Logged("Attempt to Login : (5)tenletters (MachineID:MID-1)"));
    EXPECT_TRUE(SentTo(user, 0xF1, 0x01).empty());

    Advance(400);
    Recv(CGLoginRecv, Login("tenletters"), user);
    EXPECT_TRUE(Logged("error: It is after authentication information is sended [5][tenletters][10.1.2.3]"));
    EXPECT_EQ(obj.LoginAttempts, 1);
}

TEST_F(LoginTest, RefusedLogIns)
{
    struct Case
    {
        const char* what;
        std::function<Bytes(LoginTest&)> frame;
        uint8_t result; // 0xEE: no answer
        const char* line;
    };
    const Case cases[] = {
        {"fifth version character differs",
         [](LoginTest& t) {
             Bytes f = t.Login("tester");
             f[142] ^= 1;
             return f;
         },
         6, nullptr},
        {"percent in the account", [](LoginTest& t) { return t.Login("te%ter"); }, 6,
         "Possible Crash attempt IP: 10.1.2.3"},
        {"wrong serial",
         [](LoginTest& t) {
             Bytes f = t.Login("tester");
             f[143] ^= 1;
             return f;
         },
         6, "error-L1: Serial error [tester]"},
        {"no machine id", [](LoginTest& t) { return t.Login("tester", ""); }, 0xEE,
         "[LOGIN ERROR] HWID is EMPTY, [Index]: 5 [IP]: 10.1.2.3"},
        {"shorter than the message", [](LoginTest& t) {
             Bytes f = t.Login("tester");
             f.resize(150);
             return f;
         },
         6, "[CGLoginRecv] frame of 150 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gObjFreeTable();
        gObjAllocateTable();
        lines_.clear();
        sent_.clear();
        const int user = Connect(kFirstUser);
        Bytes f = c.frame(*this);
        f[1] = static_cast<uint8_t>(f.size());
        Recv(CGLoginRecv, f, user);
        EXPECT_EQ(LoginResult(user), c.result);
        EXPECT_EQ(gObj[user].LoginRequested, 0);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line));
        }
        else
        {
            EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                                    [](const std::string& l) { return l.find("Login") != std::string::npos; }),
                      0);
        }
    }
}

TEST_F(LoginTest, MemberListRefusalKeepsTheConnectionForAnotherTry)
{
    gConfigread.ConnectMemberLoad = 1;
    const int user = Connect(kFirstUser);
    Recv(CGLoginRecv, Login("stranger"), user);
    gConfigread.ConnectMemberLoad = 0;
    EXPECT_EQ(LoginResult(user), 2);
    EXPECT_EQ(gObj[user].LoginRequested, 0);
    Advance(400);
    Recv(CGLoginRecv, Login("stranger"), user);
    EXPECT_EQ(gObj[user].LoginRequested, 1);
}

TEST_F(LoginTest, SecondLogInWithin300MsClosesWithItsLine)
{
    const int user = Connect(kFirstUser);
    ASSERT_TRUE(PacketCheckTime(user)); // a request a moment ago
    Advance(100);
    Recv(CGLoginRecv, Login("tester"), user);
    EXPECT_TRUE(Logged("error-L2 : Login time is over [5][tester]"));
    EXPECT_EQ(gObj[user].LoginRequested, 0);
}

TEST_F(LoginTest, LogInAfterTheAccountWasAcceptedCloses)
{
    const int user = LoggedIn(kFirstUser);
    Recv(CGLoginRecv, Login("tester"), user);
    EXPECT_TRUE(Logged("error-L2: Authentication is allowed after connected [5][tester]"));
}

TEST_F(LoginTest, CharacterCreationRefusals)
{
    struct Case
    {
        const char* what;
        uint8_t classByte;
        const char* name;
        uint8_t flags;
        const char* line; // null: refused without a line
    };
    const Case cases[] = {
        {"a low class bit", 0x31, "Nova", 0xFF, nullptr},
        {"magic gladiator without its flag", 0x30, "Nova", 0x00, "error-L1: Magumsa Character create error [tester]"},
        {"dark lord without its flag", 0x40, "Nova", 0x04, "error-L1: Darklord Character create error [tester]"},
        {"lancer without its flag", 0x70, "Nova", 0x0F, "error-L1: GrowLancer Character create error [tester]"},
        {"the admin mark in the name", 0x00, "x[A]y", 0x00, nullptr},
        {"a control byte in the name", 0x00, "No\x1b[2Jva", 0x00,
         "[tester] Character create refused: a control byte in the name"},
        {"a line break in the name", 0x00, "No\r\nva", 0x00, "Character create refused: a control byte in the name"},
        {"no storage service", 0x20, "Nova", 0x00, "Character create refused: no storage service [Nova]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gObjFreeTable();
        gObjAllocateTable();
        lines_.clear();
        sent_.clear();
        Advance(400);
        const int user = LoggedIn(kFirstUser);
        gObj[user].lpUserData->AccountUnlocked = 1;
        gObj[user].ClassCreateFlags = c.flags;
        Recv(CGPCharacterCreate, Create(c.name, c.classByte), user);
        const auto answers = SentTo(user, 0xF3, 0x01);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].size(), 44u);
        EXPECT_EQ(answers[0][4], 0); // refused
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(answers[0].data() + 5), std::strlen(c.name)), c.name);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line));
        }
        EXPECT_FALSE(Logged("Character Created"));
    }
}

TEST_F(LoginTest, AFreshConnectionIsNeverRefusedForItsPredecessor)
{
    // The slot's last connection passed the 300 ms gate a moment ago and went; the next one on the same slot
    // logs in at once.
    const int user = Connect(kFirstUser);
    Recv(CGLoginRecv, Login("tester"), user);
    ASSERT_TRUE(Logged("Attempt to Login : (5)tester"));
    gObjDel(user);
    Connect(kFirstUser);
    lines_.clear();
    Recv(CGLoginRecv, Login("other"), user);
    EXPECT_FALSE(Logged("Login time is over"));
    EXPECT_TRUE(Logged("Attempt to Login : (5)other"));
    EXPECT_EQ(gObj[user].LoginAttempts, 1) << "the count starts again with the connection";
}

TEST_F(LoginTest, CharacterCreationOutsideTheAccountState)
{
    const int early = Connect(kFirstUser);
    Recv(CGPCharacterCreate, Create("Nova", 0), early);
    EXPECT_TRUE(Logged("Requested to create character before authentication [5][10.1.2.3]"));

    Advance(400);
    const int playing = LoggedIn(kFirstUser + 1);
    gObj[playing].Connected = PLAYER_PLAYING;
    Recv(CGPCharacterCreate, Create("Nova", 0), playing);
    EXPECT_TRUE(Logged("[Anti-HACK][CGPCharacterCreate] Attempted Character Create during GamePlay"));
    EXPECT_TRUE(Kicked(playing));

    Advance(400);
    const int locked = LoggedIn(kFirstUser + 2);
    Recv(CGPCharacterCreate, Create("Nova", 0), locked); // the account is not unlocked
    EXPECT_EQ(CreateResultCount(locked), 1);
    EXPECT_EQ(SentTo(locked, 0x0D).size(), 1u); // text 512 as a notice
}

TEST_F(LoginTest, CharacterDeletion)
{
    const int user = LoggedIn(kFirstUser);
    const auto Delete = [](const std::string& code) {
        Bytes body(30, 0);
        std::memcpy(body.data(), "Nova", 4);
        std::memcpy(body.data() + 10, code.data(), code.size());
        return C1(0xF3, 0x02, body);
    };
    Recv(CGPCharDel, Delete("1234567"), user); // the list did not allow deletion yet
    EXPECT_TRUE(Logged("Attempted Character Delete during Prevented Time"));
    EXPECT_TRUE(Kicked(user));

    gObj[user].CharDeleteAllowed = 1;
    gObj[user].lpUserData->AccountUnlocked = 1;
    Advance(400);
    Recv(CGPCharDel, Delete("7654321"), user);
    EXPECT_EQ(SentTo(user, 0xF3, 0x02).back(), (Bytes{0xC1, 0x05, 0xF3, 0x02, 2}));

    Advance(400);
    Recv(CGPCharDel, Delete("1234567"), user); // the right code, but the storage service is away
    EXPECT_EQ(SentTo(user, 0xF3, 0x02).back(), (Bytes{0xC1, 0x05, 0xF3, 0x02, 3}));
    EXPECT_FALSE(Logged("Character Deleted"));

    gObj[user].AccountRestrictFlag = 1;
    Advance(400);
    Recv(CGPCharDel, Delete("1234567"), user);
    EXPECT_EQ(SentTo(user, 0xF3, 0x02).back()[4], 3);
}

TEST_F(LoginTest, SelectionClearsTheDeletionPermissionAndNeedsTheStorageService)
{
    const int user = LoggedIn(kFirstUser);
    gObj[user].CharDeleteAllowed = 1;
    Bytes body(11, 0);
    std::memcpy(body.data(), "Nova", 4);
    Recv(CGCharacterSelectRecv, C1(0xF3, 0x03, body), user);
    EXPECT_EQ(gObj[user].CharDeleteAllowed, 0);
    EXPECT_TRUE(Logged("[tester][Nova] Character select refused: no storage service"));

    // A deletion after the selection is in the prevented time.
    Advance(400);
    Bytes del(30, 0);
    Recv(CGPCharDel, C1(0xF3, 0x02, del), user);
    EXPECT_TRUE(Kicked(user));
}

TEST_F(LoginTest, LogOutChoosesTheCloseKind)
{
    const struct
    {
        uint8_t kind;
        const char* line;
    } cases[] = {{0, "[UserSelClose] Go Exit [tester]"},
                 {1, "[UserSelClose] Go CharSelect [tester]"},
                 {2, "[UserSelClose] Go ServerList [tester]"}};
    for (const auto& c : cases)
    {
        gObjFreeTable();
        gObjAllocateTable();
        const int user = LoggedIn(kFirstUser);
        Recv(CGUserSelCloseRecv, C1(0xF1, 0x02, {c.kind}), user);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(gObj[user].CloseType, c.kind);
        EXPECT_GT(gObj[user].CloseCount, 0);
    }
    lines_.clear();
    const int other = LoggedIn(kFirstUser + 1);
    Recv(CGUserSelCloseRecv, C1(0xF1, 0x02, {3}), other);
    EXPECT_LT(gObj[other].CloseCount, 1);
    EXPECT_FALSE(Logged("[UserSelClose]"));
}

TEST_F(LoginTest, HackCheckReportsAreCountedUpTo100)
{
    const int user = LoggedIn(kFirstUser);
    std::strcpy(gObj[user].Name, "Hero");
    Recv(CGClientHackCheckRecv, C1(0xF1, 0x03, {0x05, 0x07}), user);
    EXPECT_TRUE(Logged("error-L1 : HackCheck [tester][Hero] 0x5 0x7"));
    EXPECT_EQ(gObj[user].HackCheckCount, 0);
    for (int i = 0; i < 105; ++i)
        Recv(CGClientHackCheckRecv, C1(0xF1, 0x03, {0x00, 0x01}), user);
    EXPECT_EQ(gObj[user].HackCheckCount, 100);
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                            [](const std::string& l)
                            { return l.find("HackCheck [tester][Hero] 0x0") != std::string::npos; }),
              100);
}

TEST_F(LoginTest, MapServerAuthenticationTakesTheAccountAndWaitsForTheJoin)
{
    const int user = Connect(kFirstUser);
    Bytes body(45, 0);
    const Bytes account = Scrambled("mover", 10);
    std::copy(account.begin(), account.end(), body.begin() + 1);
    body[0] = 0x01;
    body[13] = 0xAB; // first byte of the client value at 16
    body[21] = 0x11; // first move code at 24
    body[41] = 0x22; // the further value at 44
    Bytes frame = {0xC1, 48, 0xB1};
    frame.insert(frame.end(), body.begin(), body.end());
    ASSERT_EQ(frame.size(), 48u);
    Recv(CGMapServerAuthRecv, frame, user);
    const OBJECT_DATA& obj = gObj[user];
    EXPECT_STREQ(obj.AccountID, "mover");
    EXPECT_EQ(obj.LoginRequested, 1);
    EXPECT_EQ(obj.MoveAuthClientValue[0], 0xAB);
    EXPECT_EQ(obj.MoveAuthCodes[0], 0x11u);
    EXPECT_EQ(obj.MoveAuthValue, 0x22u);
    EXPECT_EQ(obj.Name[0], 0);
    // The header-check and hit-hack reports are awaited from the arrival on.
    EXPECT_EQ(obj.lpUserData->RecvHeaderTick, GetTickCount());
    EXPECT_EQ(obj.lpUserData->HitHackTick, GetTickCount64());

    Recv(CGMapServerAuthRecv, frame, user); // a second one
    EXPECT_TRUE(Logged("error: It is after authentication information is sended [5][mover][10.1.2.3]"));

    gConfigread.ConnectMemberLoad = 1;
    const int stranger = Connect(kFirstUser + 1);
    Recv(CGMapServerAuthRecv, frame, stranger);
    gConfigread.ConnectMemberLoad = 0;
    EXPECT_EQ(SentTo(stranger, 0xB1, 0x01), (std::vector<Bytes>{{0xC1, 0x05, 0xB1, 0x01, 2}}));
    EXPECT_EQ(gObj[stranger].LoginRequested, 0);
}
