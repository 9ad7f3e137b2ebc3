// The login service's answers on the world server, sent by a fake login service: the account answer and
// the slot it names, the failed-entry message it causes, the request limit, the remote close order, and a granted
// move this server refuses, which it calls off.
#include "link_fixture.h"

#include "common/map_server_table.h"
#include "support/temp_dir.h"

#include "world/base/client_engine.h"
#include "world/app/vyr_timer.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/data/user_data.h"
#include "world/handlers/client/login_character_select.h"
#include "world/base/settings/chat_filters.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

using namespace links_test;

namespace
{
void Put32(Bytes& b, size_t at, int32_t v)
{
    std::memcpy(&b[at], &v, 4);
}

// JG 0x01 (44 bytes): 3 result, 4-5 index, 6-15 account, 16 user number, 20 database number, 24-43 password.
Bytes AccountAnswer(uint8_t result, uint16_t index, const std::string& account, int32_t user, int32_t db)
{
    Bytes b(44, 0);
    b[0] = 0xC1;
    b[1] = 44;
    b[2] = 0x01;
    b[3] = result;
    b[4] = static_cast<uint8_t>(index & 0xFF);
    b[5] = static_cast<uint8_t>(index >> 8);
    std::copy(account.begin(), account.end(), b.begin() + 6);
    Put32(b, 16, user);
    Put32(b, 20, db);
    std::memcpy(&b[24], "secret-password-0123", 20);
    return b;
}

// GJ 0x02 (28 bytes): 4-5 index, 6-16 account with its terminator, 20 user number, 24 database number.
Bytes LoginFail(uint16_t index, const std::string& account, int32_t user, int32_t db)
{
    Bytes b(28, 0);
    b[0] = 0xC1;
    b[1] = 28;
    b[2] = 0x02;
    b[4] = static_cast<uint8_t>(index & 0xFF);
    b[5] = static_cast<uint8_t>(index >> 8);
    std::copy(account.begin(), account.end(), b.begin() + 6);
    Put32(b, 20, user);
    Put32(b, 24, db);
    return b;
}
// JG 0x7B (80 bytes): 4 index, 8 account, 19 name, 30 password, 50 carried flag, 52 carried value, 56 source
// server, 58 map, 60 x, 61 y, 64 result, 68 user number, 72 database number, 76 block code.
Bytes ArrivalAnswer(int32_t index, const std::string& account, const std::string& name, int32_t result)
{
    Bytes b(80, 0);
    b[0] = 0xC1;
    b[1] = 80;
    b[2] = 0x7B;
    Put32(b, 4, index);
    std::copy(account.begin(), account.end(), b.begin() + 8);
    std::copy(name.begin(), name.end(), b.begin() + 19);
    std::memcpy(&b[30], "the-personal-code-01", 20);
    b[50] = 7; // any non-zero carried flag arrives as 1
    Put32(b, 52, 4242);
    b[56] = 4;
    b[58] = 2;
    b[60] = 10;
    b[61] = 20;
    Put32(b, 64, result);
    Put32(b, 68, 5);
    Put32(b, 72, 6);
    b[76] = '0';
    return b;
}
} // namespace

class PellamAnswersTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        ConnectLogin();
    }
    // The storage link up and accepted: character requests reach the fake storage service.
    void StorageReady()
    {
        ConnectStorage();
        ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
        ASSERT_TRUE(WaitFor([] { return KestrinLinkReady(); }));
    }
    // A connection whose log-in request went to the login service for the account.
    int Waiting(int index, const char* account, uint8_t requests)
    {
        OnLoop([&] {
            EXPECT_EQ(gObjAdd(40 + index, "10.0.0.9", index), index);
            OBJECT_DATA& obj = gObj[index];
            std::strcpy(obj.AccountID, account);
            obj.LoginRequested = 1;
            obj.LoginAttempts = requests;
            std::strcpy(obj.lpUserData->MachineID, "MACHINE-1");
            IssueAnswerTicket(AnswerKind::Login, index, account);
            IssueAnswerTicket(AnswerKind::MapServerAuth, index, account);
        });
        return index;
    }
    void TearDown() override
    {
        ClearAnswerTickets();
        LinksFixture::TearDown();
    }
    // The answer arrives on the window thread; the test reads the slot there too.
    template <class T>
    T Slot(int index, T OBJECT_DATA::*field)
    {
        return OnLoopValue<T>([&] { return gObj[index].*field; });
    }
    template <class T>
    T Slot(int index, PlaceField<T> OBJECT_DATA::*field)
    {
        return OnLoopValue<T>([&] { return (gObj[index].*field).Value(); });
    }
};

TEST_F(PellamAnswersTest, AnAcceptedAccountMakesTheSlotAccountAccepted)
{
    const int index = Waiting(kFirstUser, "alpha", 1);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(1, index, "alpha", 5, 9)));
    ASSERT_TRUE(WaitLogged("Login [10.0.0.9] : (alpha) Numer: 5 / DB: 9"));
    EXPECT_EQ(Slot(index, &OBJECT_DATA::Connected), PLAYER_LOGGED);
    EXPECT_EQ(Slot(index, &OBJECT_DATA::LoginRequested), 0);
    EXPECT_EQ(Slot(index, &OBJECT_DATA::DBNumber), 9);
    EXPECT_EQ(Slot(index, &OBJECT_DATA::AccountRestrictFlag), 0);
    // The login service learns that the account is in use here and answers with its VIP state.
    Bytes inUse(16, 0);
    inUse[0] = 0xC1;
    inUse[1] = 16;
    inUse[2] = 0x06;
    std::memcpy(&inUse[3], "alpha", 5);
    inUse[14] = static_cast<uint8_t>(index & 0xFF);
    inUse[15] = static_cast<uint8_t>(index >> 8);
    EXPECT_EQ(pellam_.ReadFrame(), inUse);
    EXPECT_TRUE(pellam_.Quiet()) << "no failed entry for an accepted account";
}

TEST_F(PellamAnswersTest, AnAcceptedAccountForASlotThatNoLongerWaitsForItIsReportedBack)
{
    const int index = Waiting(kFirstUser, "gamma", 1);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(1, index, "alpha", 5, 9)));
    EXPECT_EQ(pellam_.ReadFrame(), LoginFail(index, "alpha", 5, 9));
    EXPECT_EQ(Slot(index, &OBJECT_DATA::Connected), PLAYER_CONNECTED);
    EXPECT_EQ(Slot(index, &OBJECT_DATA::LoginRequested), 1) << "the slot's own log-in still waits";
    EXPECT_STREQ(OnLoopValue<std::string>([&] { return std::string(gObj[index].lpUserData->MachineID); }).c_str(),
                 "MACHINE-1");
}

// A log-in answer that comes after its connection closed and the slot took a new one reaches only the login service
// (the admission handed back), never the new connection's client; the new connection's own answer does.
TEST_F(PellamAnswersTest, ALateAnswerForAClosedConnectionNeverReachesTheSlotsNextConnection)
{
    std::vector<Bytes> toClient;
    std::mutex seen;
    SetClientPacketObserverForTest([&](int, const uint8_t* frame, int length) {
        std::lock_guard guard(seen);
        toClient.emplace_back(frame, frame + length);
    });
    const int index = Waiting(kFirstUser, "alpha", 1);
    OnLoop([&] {
        ASSERT_NE(gObj[index].ConnectionContext, nullptr);
        ++gObj[index].ConnectionContext->Generation; // alpha's connection closed, the slot took the next one
        std::strcpy(gObj[index].AccountID, "beta");
        IssueAnswerTicket(AnswerKind::Login, index, "beta");
    });
    ASSERT_TRUE(pellam_.Send(AccountAnswer(1, index, "alpha", 5, 9)));
    EXPECT_EQ(pellam_.ReadFrame(), LoginFail(index, "alpha", 5, 9));
    ASSERT_TRUE(pellam_.Send(AccountAnswer(3, index, "beta", 6, 10)));
    ASSERT_TRUE(WaitFor([&] { return Slot(index, &OBJECT_DATA::LoginRequested) == 0; }));
    SetClientPacketObserverForTest({});
    EXPECT_TRUE(Logged("Login-service answer for (alpha) dropped: the asking connection has closed"));
    std::lock_guard guard(seen);
    EXPECT_EQ(toClient, (std::vector<Bytes>{{0xC1, 0x05, 0xF1, 0x01, 3}})) << "only beta's own answer";
}

TEST_F(PellamAnswersTest, BlockCode70LogsInAndForbidsCharacterDeletion)
{
    const int index = Waiting(kFirstUser + 1, "delta", 1);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(15, index, "delta", 6, 10)));
    ASSERT_TRUE(WaitLogged("Login [10.0.0.9] : (delta) Numer: 6 / DB: 10"));
    EXPECT_EQ(Slot(index, &OBJECT_DATA::Connected), PLAYER_LOGGED);
    EXPECT_EQ(Slot(index, &OBJECT_DATA::AccountRestrictFlag), 1);
}

TEST_F(PellamAnswersTest, TheFourthRequestIsRefusedWhateverTheServiceSaid)
{
    const int index = Waiting(kFirstUser + 2, "omega", 4);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(0, index, "omega", 7, 11)));
    ASSERT_TRUE(WaitFor([&] { return Slot(index, &OBJECT_DATA::LoginRequested) == 0; }));
    EXPECT_EQ(Slot(index, &OBJECT_DATA::Connected), PLAYER_CONNECTED);
    EXPECT_STREQ(OnLoopValue<std::string>([&] { return std::string(gObj[index].lpUserData->MachineID); }).c_str(),
                 "");
}

TEST_F(PellamAnswersTest, AWrongPasswordLeavesNoAccountThatACharacterSelectCouldLoad)
{
    StorageReady();

    const int index = Waiting(kFirstUser, "alpha", 1);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(0, index, "alpha", 0, 0))); // result 0: wrong password
    ASSERT_TRUE(WaitFor([&] { return Slot(index, &OBJECT_DATA::LoginRequested) == 0; }));
    EXPECT_EQ(OnLoopValue<std::string>([&] { return std::string(gObj[index].AccountID); }), "");

    // The client asks for a character of the account anyway: nothing reaches the storage service.
    Bytes select(14, 0);
    select[0] = 0xC1;
    select[1] = 14;
    select[2] = 0xF3;
    select[3] = 0x03;
    std::memcpy(&select[4], "Aldric", 6);
    OnLoop([&] { CGCharacterSelectRecv(select.data(), static_cast<int>(select.size()), index); });
    EXPECT_TRUE(kestrin_.Quiet(300)) << "a character load went out for an account that was refused";
    EXPECT_TRUE(Logged("Requested to select character before authentication [" + std::to_string(index) + "]"));
}

TEST_F(PellamAnswersTest, AnAccountWithAProhibitedSymbolIsAnsweredWithTheRefusal)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    OnLoop([&] {
        g_ProhibitedSymbols.Load(std::string(source != nullptr ? source : ".") + "/data/Data/Other/ProhibitedSymbols.xml");
    });
    std::mutex lock;
    std::vector<Bytes> toClient;
    SetClientPacketObserverForTest([&](int, const uint8_t* frame, int length) {
        std::lock_guard<std::mutex> guard(lock);
        toClient.emplace_back(frame, frame + length);
    });
    const int index = Waiting(kFirstUser, "bad;one", 1);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(1, index, "bad;one", 5, 9)));
    EXPECT_EQ(pellam_.ReadFrame(), LoginFail(index, "bad;one", 5, 9));
    // The log-in refusal (no such account), not a silence until the connection times out.
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(toClient.begin(), toClient.end(), Bytes{0xC1, 0x05, 0xF1, 0x01, 0x02}) != toClient.end();
    }));
    EXPECT_TRUE(Logged("Login refused: the account [bad;one] holds a prohibited symbol"));
    EXPECT_EQ(Slot(index, &OBJECT_DATA::Connected), PLAYER_CONNECTED);
    EXPECT_EQ(Slot(index, &OBJECT_DATA::LoginRequested), 0);
    EXPECT_EQ(OnLoopValue<std::string>([&] { return std::string(gObj[index].AccountID); }), "");
    SetClientPacketObserverForTest({});
    OnLoop([] { g_ProhibitedSymbols = ProhibitedSymbols{}; });
}

// A limit refusal without a user number is the login service's answer when its database is away: the log says so,
// and the client gets the same result 4 as for a full table or a machine's connection limit. Result 8 is the login
// service's lock after wrong passwords as well as this server's bound on a connection's tries: the line says both.
TEST_F(PellamAnswersTest, ARefusalOfTheLoginServiceIsLoggedWithItsReason)
{
    std::mutex lock;
    std::vector<Bytes> toClient;
    SetClientPacketObserverForTest([&](int, const uint8_t* frame, int length) {
        std::lock_guard<std::mutex> guard(lock);
        toClient.emplace_back(frame, frame + length);
    });
    const std::string tooMany = "too many log-in attempts on the connection, or a lock after wrong passwords (the "
                                "account from this address, or the address) (result 8)";
    const struct
    {
        const char* account;
        uint8_t result;
        int32_t user;
        uint8_t attempts; // the connection's log-in requests so far
        std::string reason;
    } rows[] = {
        {"away", 4, 0, 1, "the login service could not read the account: its database is away (result 4)"},
        {"full", 4, 5, 1, "the machine's connection limit, or no room (result 4)"},
        {"locked", 8, 0, 1, tooMany},
        {"tries", 0, 0, 4, tooMany},
    };
    std::vector<Bytes> told;
    const int index = kFirstUser;
    for (const auto& row : rows)
    {
        Waiting(index, row.account, row.attempts);
        ASSERT_TRUE(pellam_.Send(AccountAnswer(row.result, index, row.account, row.user, row.user)));
        const std::string line = "Login refused : (" + std::to_string(index) + ")" + row.account + " [10.0.0.9]: ";
        EXPECT_TRUE(WaitLogged(line + row.reason)) << row.account;
        told.push_back({0xC1, 0x05, 0xF1, 0x01, row.attempts > 3 ? uint8_t{8} : row.result});
        OnLoop([&] { gObjDel(index); });
    }
    SetClientPacketObserverForTest({});
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(toClient, told);
}

TEST_F(PellamAnswersTest, ARefusedAnswerForASlotThatMovedOnLeavesItsAccount)
{
    // The slot waits for another account now: the old answer must not wipe the new log-in's name.
    const int index = Waiting(kFirstUser, "beta", 1);
    ASSERT_TRUE(pellam_.Send(AccountAnswer(0, index, "alpha", 0, 0)));
    ASSERT_TRUE(WaitLogged("Login-service answer for (alpha) dropped: the slot did not ask for it"));
    EXPECT_EQ(Slot(index, &OBJECT_DATA::LoginRequested), 1);
    EXPECT_EQ(OnLoopValue<std::string>([&] { return std::string(gObj[index].AccountID); }), "beta");
}

TEST_F(PellamAnswersTest, ARemoteCloseOrderIsObeyedOnlyWithItsGuardTag)
{
    ShutdownCountdownKind = 0;
    ASSERT_TRUE(pellam_.Send(Bytes{0xC1, 0x06, 0x20, 'X', 'Y', 'Z'}));
    ASSERT_TRUE(pellam_.Send(Bytes{0xC1, 0x06, 0x40, 0, 0, 0})); // a short notice, refused: the answers are in order
    ASSERT_TRUE(WaitLogged("error-L2 : [Pellam]"));
    EXPECT_EQ(OnLoopValue<int32_t>([] { return ShutdownCountdownKind; }), 0);
    ASSERT_TRUE(pellam_.Send(Bytes{0xC1, 0x06, 0x20, 'K', 'R', 'C'}));
    EXPECT_TRUE(WaitFor([&] { return OnLoopValue<int32_t>([] { return ShutdownCountdownKind; }) == 2; }));
    OnLoop([] {
        ShutdownCountdownKind = 0;
        ShutdownCountdownSeconds = 0;
    });
}

TEST_F(PellamAnswersTest, AnArrivalWithoutItsRequestIsRemoved)
{
    const int index = Waiting(kFirstUser, "mover", 0);
    OnLoop([&] { gObj[index].LoginRequested = 0; });
    ASSERT_TRUE(pellam_.Send(ArrivalAnswer(index, "mover", "Traveller", 0)));
    ASSERT_TRUE(WaitLogged("[MapServerMng] MapSvr MoveReq Error JG [0x7B] - No Request [Traveller]"));
    EXPECT_FALSE(Logged("Join Result OK"));
}

TEST_F(PellamAnswersTest, AnAdmittedArrivalAsksForTheCharacterAndKeepsWhatTheMoveCarried)
{
    StorageReady();

    const int index = Waiting(kFirstUser + 1, "mover", 1);
    OnLoop([&] { gObj[index].MapServerMoveRequested = 1; });
    ASSERT_TRUE(pellam_.Send(ArrivalAnswer(index, "mover", "Traveller", 0)));
    ASSERT_TRUE(WaitLogged("[MapServerMng] [mover][Traveller] JG [0x7B] - Join Result OK : RST:0, BLK:0"));
    const auto request = kestrin_.ReadFrame();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ((*request)[2], 0x06);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->data() + 14), 9), "Traveller");
    OnLoop([&] {
        const USER_DATA& user = *gObj[index].lpUserData;
        // The carried flag says the account is still locked, the value is its security code.
        EXPECT_EQ(user.AccountUnlocked, 0);
        EXPECT_EQ(user.SecurityCode, 4242);
        EXPECT_EQ(gObj[index].MapServerMoveServerCode, 4);
        EXPECT_EQ(gObj[index].MapServerMoveMap, 2);
    });

    // A refused arrival removes its slot.
    const int refused = Waiting(kFirstUser + 2, "other", 1);
    OnLoop([&] { gObj[refused].MapServerMoveRequested = 1; });
    ASSERT_TRUE(pellam_.Send(ArrivalAnswer(refused, "other", "Stranger", 3)));
    ASSERT_TRUE(WaitLogged("[MapServerMng] [other][Stranger] JG [0x7B] - Join Result Failed : RST: [3], BLK: [0]"));
}

// A move the login service granted but this server refuses after the grant (here: its storage link is not ready) is
// called off at the login service with the grant's codes (GJ 0x7D), so that the player's next move is not refused as
// one still pending.
TEST_F(PellamAnswersTest, AGrantedMoveRefusedHereIsCalledOffWithItsCodes)
{
    TempDir dir;
    g_MapServerManager.LoadData(dir.Write("Servers.xml", R"(<MapServer><ServerList>
        <Server Code="7" Group="5" Initiation="1" IP="127.0.0.1" Port="55991" />
        <Server Code="8" Group="5" Initiation="1" IP="127.0.0.1" Port="55992" /></ServerList></MapServer>)")
                                    .c_str());
    const int index = Waiting(kFirstUser, "mover", 1);
    OnLoop([&] {
        OBJECT_DATA& obj = gObj[index];
        std::strcpy(obj.Name, "Traveller");
        obj.Connected = PLAYER_PLAYING;
        obj.MapServerMoveFlag = 1;
    });
    // JG 0x7A (60 bytes): 4 index, 8 account, 19 name, 30 current and 32 destination code, 34 map, 40 result, 44 the
    // move's tick, 48 its three codes.
    Bytes granted(60, 0);
    granted[0] = 0xC1;
    granted[1] = 60;
    granted[2] = 0x7A;
    Put32(granted, 4, index);
    std::memcpy(&granted[8], "mover", 5);
    std::memcpy(&granted[19], "Traveller", 9);
    granted[30] = 7;
    granted[32] = 8;
    granted[34] = 2;
    for (int i = 0; i < 4; ++i)
        Put32(granted, 44 + 4 * i, 0x10203040 + i);
    ASSERT_TRUE(pellam_.Send(granted));

    Bytes calledOff(40, 0);
    calledOff[0] = 0xC1;
    calledOff[1] = 40;
    calledOff[2] = 0x7D;
    std::memcpy(&calledOff[3], "mover", 5);
    std::memcpy(&calledOff[13], "Traveller", 9);
    for (int i = 0; i < 4; ++i)
        Put32(calledOff, 24 + 4 * i, 0x10203040 + i);
    EXPECT_EQ(pellam_.ReadFrame(), calledOff);
    EXPECT_TRUE(Logged("[MapServerMng] [mover][Traveller] Map Server Move refused: the storage link is not ready"));
    g_MapServerManager.LoadData(dir.Write("None.xml", "<MapServer><ServerList /></MapServer>").c_str());
}
