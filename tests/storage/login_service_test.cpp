#include "common/account_scramble.h"
#include "platform/ticks.h"
#include "storage/core/ks_settings.h"
#include "storage/core/login_password.h"
#include "storage/core/login_server_protocol.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <set>
#include <vector>

using namespace PellamLoginMsg;

namespace
{
struct SentFrame
{
    int slot;
    std::vector<uint8_t> bytes;
};

// The world servers' side as the service sees it: what it sent to which slot.
class RecordingLink : public PellamLink
{
public:
    int Send(int slot, const uint8_t* frame, int size, const char*) override
    {
        std::lock_guard lock(m_);
        sent_.push_back({slot, std::vector<uint8_t>(frame, frame + size)});
        return 1;
    }
    void SetServerCode(int slot, int16_t code) override
    {
        std::lock_guard lock(m_);
        codes_[slot] = code;
    }
    int ServerGroup(int16_t code) override
    {
        std::lock_guard lock(m_);
        auto it = groups_.find(code);
        return it == groups_.end() ? -1 : it->second;
    }

    std::string Address(int slot) override { return "10.0.0." + std::to_string(slot); }
    uint64_t ConnectionOf(int slot) override
    {
        std::lock_guard lock(m_);
        return connections_[slot];
    }
    bool AskerConnected(int) override { return askerConnected.load(); }
    void Close(int slot, uint64_t connection) override
    {
        std::lock_guard lock(m_);
        closed_.emplace_back(slot, connection);
        codes_[slot] = -1;
    }
    bool Open(int slot, uint64_t connection) override
    {
        std::lock_guard lock(m_);
        return open_.count({slot, connection}) != 0;
    }
    // The connections closed, and those that count as open.
    std::vector<std::pair<int, uint64_t>> Closed()
    {
        std::lock_guard lock(m_);
        return closed_;
    }
    void SetOpen(int slot, uint64_t connection)
    {
        std::lock_guard lock(m_);
        open_.insert({slot, connection});
    }

    // The connection the slot holds from now on, and whether the asking one is still there.
    void SetConnection(int slot, uint64_t connection)
    {
        std::lock_guard lock(m_);
        connections_[slot] = connection;
    }
    std::atomic<bool> askerConnected{true};

    void SetGroup(int16_t code, int group) { groups_[code] = group; }
    std::vector<SentFrame> Frames(int slot, uint8_t head)
    {
        std::lock_guard lock(m_);
        std::vector<SentFrame> out;
        for (const SentFrame& f : sent_)
            if (f.slot == slot && f.bytes.size() >= 3 && f.bytes[2] == head)
                out.push_back(f);
        return out;
    }
    size_t Count()
    {
        std::lock_guard lock(m_);
        return sent_.size();
    }
    void Clear()
    {
        std::lock_guard lock(m_);
        sent_.clear();
    }
    int16_t CodeOf(int slot)
    {
        std::lock_guard lock(m_);
        return codes_.count(slot) ? codes_[slot] : -1;
    }

private:
    std::mutex m_;
    std::vector<SentFrame> sent_;
    std::map<int, int16_t> codes_;
    std::map<int16_t, int> groups_;
    std::map<int, uint64_t> connections_;
    std::vector<std::pair<int, uint64_t>> closed_;
    std::set<std::pair<int, uint64_t>> open_;
};

template <class T>
T Message(uint8_t head)
{
    T m{};
    m.h.set(head, static_cast<uint8_t>(sizeof(T)));
    return m;
}

template <class T>
T Last(RecordingLink& link, int slot, uint8_t head)
{
    std::vector<SentFrame> frames = link.Frames(slot, head);
    T out{};
    if (frames.empty())
    {
        ADD_FAILURE() << "no frame 0x" << std::hex << int(head) << " on slot " << std::dec << slot;
        return out;
    }
    EXPECT_EQ(frames.back().bytes.size(), sizeof(T));
    std::memcpy(&out, frames.back().bytes.data(), std::min(sizeof(T), frames.back().bytes.size()));
    return out;
}

void Put(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(size, text.size()));
}

std::string Text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

constexpr int kSlotA = 3; // world server code 0
constexpr int kSlotB = 4; // world server code 1
constexpr int kSlotC = 5; // world server code 7, another group

struct LoginServiceFixture : ::testing::Test
{
    std::unique_ptr<TestDatabase> db;
    KsSettings settings;
    RecordingLink link;
    std::unique_ptr<CLoginServerProtocol> service;
    std::unique_ptr<LogCapture> log;

    // The database on the server of the environment; a fixture may put it elsewhere.
    virtual std::unique_ptr<TestDatabase> MakeDatabase() { return std::make_unique<TestDatabase>(); }

    void SetUp() override
    {
        REQUIRE_DATABASE_SERVER();
        db = MakeDatabase();
        ASSERT_TRUE(db->Ok()) << db->Error();
        CQuery::SetServerSettings(db->Settings());
        CQuery::SetDisplayAllQueries(false);
        settings.MeVyrOnlineDB = "VyrOnline";
        settings.User = db->User();
        settings.Pass = db->Password();
        settings.PasswordEncryptType = 3;
        settings.PasswordHashIterations = 1000;
        settings.MachineIDConnectionLimitPerGroup = 3;
        settings.MembStatSync = 1; // its database link opens; the thread itself is not started
        settings.LinkKey = kTestLinkKey;
        link.SetGroup(0, 0);
        link.SetGroup(1, 0);
        link.SetGroup(7, 1);
        log = std::make_unique<LogCapture>();
        service = std::make_unique<CLoginServerProtocol>(link);
        ASSERT_EQ(service->Connect(settings), 1);
    }
    void TearDown() override
    {
        service.reset();
        log.reset();
        platform::SetTickCountForTest(std::nullopt);
        CQuery::SetDisplayAllQueries(true);
    }

    void Deliver(int slot, const void* frame, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(frame);
        service->ProtocolCore(slot, p[2], p, static_cast<int>(size));
    }
    template <class T>
    void Deliver(int slot, const T& m)
    {
        Deliver(slot, &m, sizeof m);
    }

    uint8_t Register(int slot, uint16_t code, const std::string& name, uint16_t machineIdLimit = 3,
                     uint8_t vipLevel = 0)
    {
        auto m = Message<GJServerLogin>(kServerLogin);
        m.one = 1;
        m.port = static_cast<uint16_t>(55901 + code);
        Put(m.serverName, sizeof m.serverName, name);
        m.serverCode = code;
        m.vipLevel = vipLevel;
        m.machineIdLimit = machineIdLimit;
        PutLinkKey(m.linkKey, kTestLinkKey);
        Deliver(slot, m);
        return Last<JGServerLoginResult>(link, slot, kServerLogin).result;
    }
    void RegisterAll()
    {
        ASSERT_EQ(Register(kSlotA, 0, "Valdor-0"), 1);
        ASSERT_EQ(Register(kSlotB, 1, "Valdor-1"), 1);
        ASSERT_EQ(Register(kSlotC, 7, "Valdor-7"), 1);
        SetUserCounts(1, 100, 0);
        SetUserCounts(0, 100, 0);
    }
    void SetUserCounts(int code, int max, int current)
    {
        auto m = Message<GJUserCounts>(kUserCounts);
        m.serverCode = code;
        m.maxUsers = max;
        m.currentUsers = current;
        Deliver(kSlotA, m);
    }

    GJAccountRequest AccountRequest(const std::string& account, const std::string& password, uint16_t index,
                                    const std::string& machineId, const std::string& ip = "10.0.0.9")
    {
        auto m = Message<GJAccountRequest>(kAccountRequest);
        Put(m.account, sizeof m.account, account);
        Put(m.password, sizeof m.password, password);
        AccountScramble(m.account, sizeof m.account);
        AccountScramble(m.password, sizeof m.password);
        m.index = index;
        Put(m.machineId, sizeof m.machineId, machineId);
        Put(m.ip, sizeof m.ip, ip);
        return m;
    }
    JGAccountAnswer Login(int slot, const std::string& account, const std::string& password, uint16_t index = 7,
                          const std::string& machineId = "MACHINE-1", const std::string& ip = "10.0.0.9")
    {
        Deliver(slot, AccountRequest(account, password, index, machineId, ip));
        return Last<JGAccountAnswer>(link, slot, kAccountRequest);
    }

    // Days of date-based VIP of a type bought for the account, through the world server on the slot.
    void BuyVip(int slot, const std::string& account, uint8_t vipType, int32_t days = 30)
    {
        auto buy = Message<GJVipAdd>(kVipAdd);
        Put(buy.account, sizeof buy.account, account);
        buy.vipType = vipType;
        buy.days = days;
        Deliver(slot, buy);
    }
    JGVipState AskVip(int slot, const std::string& account, uint16_t index)
    {
        auto ask = Message<GJVipStateRequest>(kVipState);
        Put(ask.account, sizeof ask.account, account);
        ask.index = index;
        Deliver(slot, ask);
        return Last<JGVipState>(link, slot, kVipState);
    }

    // An account with a type-3 record of the fixture's work factor.
    void AddAccount(const std::string& account, const std::string& password, int blocCode = 0)
    {
        StoreRecord(account, MakePbkdf2Record(password, 1000), blocCode);
    }
    void StoreRecord(const std::string& account, const std::string& record, int blocCode = 0)
    {
        int status = 0;
        db->Psql("INSERT INTO vyronline.MEMB_INFO (memb___id, memb__pwd, bloc_code) VALUES ('" + account +
                     "', decode('" + Hex(record) + "', 'hex'), " + std::to_string(blocCode) +
                     ") ON CONFLICT (memb___id) DO UPDATE SET memb__pwd = EXCLUDED.memb__pwd, bloc_code = "
                     "EXCLUDED.bloc_code",
                 &status);
        ASSERT_EQ(status, 0);
    }
    static std::string Hex(const std::string& bytes)
    {
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (unsigned char c : bytes)
        {
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
        return out;
    }
    std::string Guid(const std::string& account)
    {
        return db->Psql("SELECT memb_guid FROM vyronline.MEMB_INFO WHERE memb___id = '" + account + "'");
    }

    JGMapSvrMove Move(int slot, const std::string& account, const std::string& name, uint16_t from, uint16_t to)
    {
        auto m = Message<GJMapSvrMove>(kMapSvrMove);
        m.index = 7;
        Put(m.account, sizeof m.account, account);
        Put(m.name, sizeof m.name, name);
        Put(m.password, sizeof m.password, "test1234");
        m.carriedFlag = 1;
        m.carriedValue = 4242;
        m.currentCode = from;
        m.destinationCode = to;
        m.map = 3;
        m.x = 130;
        m.y = 120;
        Deliver(slot, m);
        return Last<JGMapSvrMove>(link, slot, kMapSvrMove);
    }
    JGMapSvrAuth Auth(int slot, const JGMapSvrMove& granted, uint16_t code, uint32_t codeDelta = 0,
                      const char* name = nullptr)
    {
        auto m = Message<GJMapSvrAuth>(kMapSvrAuth);
        m.index = 21;
        std::memcpy(m.account, granted.account, sizeof m.account);
        if (name == nullptr)
            std::memcpy(m.name, granted.name, sizeof m.name);
        else
            std::memcpy(m.name, name, std::min(std::strlen(name), sizeof m.name));
        m.serverCode = code;
        m.tick = granted.tick;
        m.code1 = granted.code1 + codeDelta;
        m.code2 = granted.code2;
        m.code3 = granted.code3;
        Deliver(slot, m);
        return Last<JGMapSvrAuth>(link, slot, kMapSvrAuth);
    }
};
}

TEST_F(LoginServiceFixture, ANewRegistrationOfACodeClosesItsOlderConnectionAndItsAccountsLeaveWithIt)
{
    EXPECT_EQ(Register(kSlotA, 0, "Valdor-0"), 1);
    EXPECT_EQ(link.CodeOf(kSlotA), 0);
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 9).result, kLoginAccepted);

    // The world server registers again on a new connection, the older one not closed yet: it is closed first.
    link.SetConnection(kSlotB, 5);
    link.SetOpen(kSlotB, 5);
    EXPECT_EQ(Register(kSlotB, 0, "Valdor-0"), 1);
    EXPECT_TRUE(log->Has("[Pellam] Valdor Valdor-0 registers again with ServerCode 0 (slot 4, from 10.0.0.4): its "
                         "older connection (slot 3, from 10.0.0.3) is closed"));
    EXPECT_EQ(link.Closed(), (std::vector<std::pair<int, uint64_t>>{{kSlotA, 0}}));
    EXPECT_EQ(link.CodeOf(kSlotA), -1);
    EXPECT_EQ(link.CodeOf(kSlotB), 0);
    ASSERT_TRUE(service->Server(0));
    EXPECT_EQ(service->Server(0)->slot, kSlotB);
    EXPECT_EQ(service->ServerCount(), 1);
    EXPECT_FALSE(service->OnlineAccount("test1")) << "the older connection's accounts leave with it";
    EXPECT_EQ(service->WaitStoresRun(10000, 10000), 0u);
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'"), "0");

    // What the older connection sends late is no registered server's; the close it notices leaves the newer.
    auto close = Message<GJUserClose>(kUserClose);
    Put(close.account, sizeof close.account, "test2");
    Deliver(kSlotA, close);
    EXPECT_TRUE(log->Has("[Pellam] CLoginServerProtocol::UserCloseRecv from slot 3 refused: the world server has not "
                         "registered"));
    service->ProtocolCore(0, kServerClosed, nullptr, -1);
    ASSERT_TRUE(service->Server(0));
    EXPECT_EQ(service->Server(0)->slot, kSlotB);
    // One code a connection.
    EXPECT_EQ(Register(kSlotB, 5, "Valdor-0"), 0);
    std::vector<SentFrame> answers = link.Frames(kSlotB, kServerLogin);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].bytes, (std::vector<uint8_t>{0xC1, 0x08, 0x00, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(answers[1].bytes, (std::vector<uint8_t>{0xC1, 0x08, 0x00, 0x00, 0, 0, 0, 0}));
}

TEST_F(LoginServiceFixture, ARegistrationWithoutTheRightLinkKeyIsRefusedAndTheLinkStaysUnregistered)
{
    auto m = Message<GJServerLogin>(kServerLogin);
    m.one = 1;
    Put(m.serverName, sizeof m.serverName, "Intruder");
    m.serverCode = 7;
    const std::string key = kTestLinkKey;
    struct Case
    {
        const char* what;
        std::string key;
        int size;
    };
    const Case cases[] = {
        {"another key", "unit-tests-link-kez", sizeof m},
        {"the key cut short", key.substr(0, key.size() - 1), sizeof m},
        {"the key and more", key + "x", sizeof m},
        {"no key in the field", "", sizeof m},
        {"the older frame without the field", key, kKeylessServerLoginSize},
    };
    for (const Case& c : cases)
    {
        link.Clear();
        PutLinkKey(m.linkKey, c.key);
        m.h.size = static_cast<uint8_t>(c.size);
        Deliver(kSlotA, &m, static_cast<size_t>(c.size));
        EXPECT_EQ(Last<JGServerLoginResult>(link, kSlotA, kServerLogin).result, 0) << c.what;
        EXPECT_EQ(service->ServerCount(), 0) << c.what;
    }
    EXPECT_EQ(log->Count("[Pellam] Valdor Intruder registration refused: the link key is missing or wrong (code 7, "
                         "from 10.0.0.3, slot 3)"),
              5);
    // The refused link is served nothing: the block of an account does not run.
    auto block = Message<GJBlockAccount>(kBlockAccount);
    Put(block.account, sizeof block.account, "test1");
    Deliver(kSlotA, block);
    EXPECT_TRUE(log->Has("[Pellam] block account from slot 3 refused: the world server has not registered"));
    EXPECT_EQ(db->Psql("SELECT bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test1'"), "0");
    // Without a key of its own the service takes no registration, not even one without a key.
    settings.LinkKey = "";
    PutLinkKey(m.linkKey, "");
    m.h.size = sizeof m;
    Deliver(kSlotB, m);
    EXPECT_EQ(Last<JGServerLoginResult>(link, kSlotB, kServerLogin).result, 0);
    settings.LinkKey = kTestLinkKey;
    EXPECT_EQ(Register(kSlotA, 7, "Valdor-7"), 1);
    for (const std::string& line : log->Lines())
        EXPECT_EQ(line.find(kTestLinkKey), std::string::npos) << line;
}

TEST_F(LoginServiceFixture, ASlotsRegistrationEndsWithItsConnectionWhicheverCameFirst)
{
    // The connection was released before its registration ran: the registration finds it gone.
    link.SetConnection(kSlotA, 11);
    service->ConnectionReleased(kSlotA, 11);
    link.askerConnected = false;
    auto m = Message<GJServerLogin>(kServerLogin);
    Put(m.serverName, sizeof m.serverName, "Valdor-0");
    m.serverCode = 0;
    PutLinkKey(m.linkKey, kTestLinkKey);
    Deliver(kSlotA, m);
    link.askerConnected = true;
    EXPECT_EQ(service->ServerCount(), 0);
    EXPECT_TRUE(link.Frames(kSlotA, kServerLogin).empty());
    EXPECT_TRUE(log->Has("[Pellam] Valdor Valdor-0 registration dropped: its connection on slot 3 has closed"));

    // The registration ran first: the release of its connection takes it along, with its accounts.
    link.SetConnection(kSlotA, 12);
    ASSERT_EQ(Register(kSlotA, 0, "Valdor-0"), 1);
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 1).result, kLoginAccepted);
    service->ConnectionReleased(kSlotA, 12);
    EXPECT_EQ(service->ServerCount(), 0);
    EXPECT_LT(service->FindAccount("test1"), 0);

    // The slot's next connection registers, and a late release of an older one leaves it alone.
    link.SetConnection(kSlotA, 13);
    ASSERT_EQ(Register(kSlotA, 0, "Valdor-0"), 1);
    service->ConnectionReleased(kSlotA, 12);
    EXPECT_EQ(service->ServerCount(), 1);
    // What the slot's connection registered is not the next one's: its requests are refused.
    link.SetConnection(kSlotA, 14);
    link.Clear();
    Deliver(kSlotA, AccountRequest("test2", "test1234", 2, "M-2"));
    EXPECT_TRUE(link.Frames(kSlotA, kAccountRequest).empty());
    EXPECT_TRUE(log->Has("[Pellam] CLoginServerProtocol::JGPAccountRequest from slot 3 refused"));
}

TEST_F(LoginServiceFixture, AnAcceptedLogInAnswersTheNumbersAndGoesOnline)
{
    RegisterAll();
    JGAccountAnswer a = Login(kSlotA, "test1", "test1234", 9);
    EXPECT_EQ(a.result, kLoginAccepted);
    EXPECT_EQ(a.index, 9);
    EXPECT_EQ(Text(a.account, kAccountSize), "test1");
    EXPECT_EQ(Text(a.password, kPasswordSize), "test1234");
    EXPECT_EQ(a.userNumber, 1);
    EXPECT_EQ(std::to_string(a.dbNumber), Guid("test1"));
    std::optional<PellamOnlineAccount> online = service->OnlineAccount("TEST1"); // any case
    ASSERT_TRUE(online);
    EXPECT_EQ(online->serverCode, 0);
    EXPECT_EQ(online->serverGroup, 0);
    EXPECT_EQ(online->objectIndex, 9);
    EXPECT_STREQ(online->machineId, "MACHINE-1");
    EXPECT_STREQ(online->ip, "10.0.0.9");
    EXPECT_TRUE(log->Has("[Pellam] Add User (test1) (ServerCode:0) (ServerGroup:0) (Index:9) (IP:10.0.0.9)"));
    EXPECT_EQ(db->Psql("SELECT AccountID || ' ' || ServerName || ' ' || IP || ' ' || State || ' ' || HWID "
                       "FROM vyronline.ConnectionHistory"),
              "test1 Valdor-0 10.0.0.9 Connect MACHINE-1");
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'"), "1");
    // The next account that exists takes the next user number.
    EXPECT_EQ(Login(kSlotA, "test2", "test1234").userNumber, 2);
}

TEST_F(LoginServiceFixture, RefusalsAnswerTheirResultAndLeaveTheTableAlone)
{
    RegisterAll();
    settings.LoginFailuresPerMinute = 0; // the cases' five wrong passwords come from one address
    AddAccount("blocked", "pw1", 1);
    AddAccount("block65", "pw1", 65);
    AddAccount("block70", "pw1", 70);
    AddAccount("block73", "pw1", 73);
    AddAccount("abcdefghij", "pw1"); // ten characters: no terminator on the wire
    struct Case
    {
        std::string account;
        std::string password;
        uint8_t want;
        bool online;
    };
    const std::vector<Case> cases = {
        {"test1", "wrong", kLoginWrongPassword, false},
        {"test1", "", kLoginWrongPassword, false},
        {"nobody", "test1234", kLoginNoAccount, false},
        {"ab'c", "test1234", kLoginNoAccount, false}, // forbidden characters never reach the database
        {"ab c", "test1234", kLoginNoAccount, false},
        {"test1", "pw'x", kLoginNoAccount, false},
        {"test1", "pw%x", kLoginNoAccount, false},
        {"blocked", "pw1", kLoginBlocked, false},
        {"block65", "pw1", kLoginBlocked65, false},
        {"block73", "pw1", kLoginBlocked73, false},
        // A block code never admits a wrong password.
        {"block70", "wrong", kLoginWrongPassword, false},
        {"block65", "wrong", kLoginWrongPassword, false},
        {"blocked", "wrong", kLoginWrongPassword, false},
        // 70 is a log-in with restrictions, entered like any other.
        {"block70", "pw1", kLoginBlocked70, true},
        {"abcdefghij", "pw1", kLoginAccepted, true},
    };
    for (const Case& c : cases)
    {
        link.Clear();
        JGAccountAnswer a = Login(kSlotA, c.account, c.password);
        EXPECT_EQ(a.result, c.want) << c.account << " / " << c.password;
        EXPECT_EQ(std::string(a.account, kAccountSize).substr(0, c.account.size()), c.account.substr(0, 10));
        EXPECT_EQ(service->FindAccount(c.account) >= 0, c.online) << c.account;
        EXPECT_TRUE(link.Frames(kSlotA, kOtherJoin).empty());
    }
    EXPECT_EQ(service->AccountCount(), 2);
    EXPECT_EQ(db->Psql("SELECT count(*) FROM vyronline.ConnectionHistory"), "2");
    EXPECT_TRUE(log->Has("[MeVyrOnline] Wrong Password - ID : test1"));
    EXPECT_TRUE(log->Has("[MeVyrOnline] Account doesn't exist - ID : nobody"));
}

TEST_F(LoginServiceFixture, ASecondLogInIsRefusedWithANoticeToTheAskingServer)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 7).result, kLoginAccepted);
    PellamOnlineAccount before = *service->OnlineAccount("test1");
    JGAccountAnswer again = Login(kSlotB, "test1", "test1234", 8, "MACHINE-2");
    EXPECT_EQ(again.result, kLoginConnected);
    auto other = Last<JGOtherJoin>(link, kSlotB, kOtherJoin);
    EXPECT_EQ(other.h.size, 13);
    EXPECT_EQ(Text(other.account, kAccountSize), "test1");
    EXPECT_TRUE(log->Has("[MeVyrOnline] Account already connected ID : test1"));
    PellamOnlineAccount after = *service->OnlineAccount("test1");
    EXPECT_EQ(after.serverCode, before.serverCode);
    EXPECT_EQ(after.sequence, before.sequence);
    EXPECT_EQ(after.objectIndex, 7);
    EXPECT_TRUE(link.Frames(kSlotA, kUserKill).empty());
}

TEST_F(LoginServiceFixture, MachineIdLimitsCountPerServerAndPerGroupButNotOfflineShops)
{
    RegisterAll();
    for (const char* a : {"m1", "m2", "m3", "m4", "m5"})
        AddAccount(a, "pw");
    // Group 0 (servers 0 and 1) holds at most three accounts of one machine.
    EXPECT_EQ(Login(kSlotA, "m1", "pw", 1, "HW").result, kLoginAccepted);
    EXPECT_EQ(Login(kSlotA, "m2", "pw", 2, "HW").result, kLoginAccepted);
    EXPECT_EQ(Login(kSlotB, "m3", "pw", 3, "HW").result, kLoginAccepted);
    link.Clear();
    EXPECT_EQ(Login(kSlotB, "m4", "pw", 4, "HW").result, kLoginLimit);
    EXPECT_EQ(link.Frames(kSlotB, kOtherJoin).size(), 1u);
    EXPECT_TRUE(log->Has("[MeVyrOnline] Machine ID Limit Reached (Group) (3) MapSvrGroup (0) : Account:m4 HWID:HW"));
    EXPECT_LT(service->FindAccount("m4"), 0);
    // Another group counts on its own.
    EXPECT_EQ(Login(kSlotC, "m5", "pw", 5, "HW").result, kLoginAccepted);
    // An account running an offline shop does not count.
    auto off = Message<GJOffTrade>(kOffTrade);
    Put(off.account, sizeof off.account, "m1");
    Put(off.name, sizeof off.name, "Shopper");
    off.state = 1;
    Deliver(kSlotA, off);
    EXPECT_TRUE(log->Has("[Pellam] (m1)(Shopper) Set OffTrade State: 1"));
    EXPECT_EQ(Login(kSlotB, "m4", "pw", 4, "HW").result, kLoginAccepted);

    // The server's own limit.
    settings.MachineIDConnectionLimitPerGroup = 100;
    ASSERT_EQ(Register(6, 9, "Valdor-9", 1), 1);
    link.SetGroup(9, 2);
    AddAccount("l1", "pw");
    AddAccount("l2", "pw");
    EXPECT_EQ(Login(6, "l1", "pw", 1, "ONE").result, kLoginAccepted);
    EXPECT_EQ(Login(6, "l2", "pw", 2, "ONE").result, kLoginLimit);
    EXPECT_TRUE(log->Has("[MeVyrOnline] Machine ID Limit Reached (Local) (1) ServerCode (9) : Account:l2 HWID:ONE"));
    EXPECT_EQ(Login(6, "l2", "pw", 2, "TWO").result, kLoginAccepted);
}

TEST_F(LoginServiceFixture, TextsFromFramesReachSqlOnlyAsValues)
{
    RegisterAll();
    std::string before = db->Psql("SELECT string_agg(memb___id || ':' || bloc_code, ',' ORDER BY memb___id) "
                                  "FROM vyronline.MEMB_INFO");
    // A block and a disconnect whose account text is built to widen the WHERE clause.
    auto block = Message<GJBlockAccount>(kBlockAccount);
    Put(block.account, sizeof block.account, "x'OR'1'='1");
    Deliver(kSlotA, block);
    auto drop = Message<GJDisconnectAccount>(kDisconnectAccount);
    Put(drop.account, sizeof drop.account, "';DELETE--");
    Deliver(kSlotA, drop);
    EXPECT_EQ(db->Psql("SELECT string_agg(memb___id || ':' || bloc_code, ',' ORDER BY memb___id) "
                       "FROM vyronline.MEMB_INFO"),
              before);
    // A machine id with quotes is a machine id like any other, banned or not.
    const std::string hwid = "HW'); DELETE FROM MEMB_INFO; --";
    EXPECT_EQ(Login(kSlotA, "test1", "test1234", 1, hwid).result, kLoginAccepted);
    db->Psql("INSERT INTO vyronline.Zolt_MachineID_Banned (HWID) VALUES ('HW''); DELETE FROM MEMB_INFO; --')");
    EXPECT_EQ(Login(kSlotA, "test2", "test1234", 2, hwid).result, kLoginBlocked);
    EXPECT_TRUE(log->Has("[MeVyrOnline] MachineID banned: " + hwid));
    EXPECT_EQ(db->Psql("SELECT count(*) FROM vyronline.MEMB_INFO"), "3");
}

TEST_F(LoginServiceFixture, AMoveNeedsTheKeysOfItsTicket)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 7).result, kLoginAccepted);
    int32_t sequence = service->OnlineAccount("test1")->sequence;
    platform::SetTickCountForTest(500000);
    JGMapSvrMove granted = Move(kSlotA, "test1", "Hero", 0, 1);
    ASSERT_EQ(granted.result, kMoveGranted);
    EXPECT_EQ(granted.index, 7);
    EXPECT_EQ(Text(granted.name, kNameSize), "Hero");
    EXPECT_EQ(granted.currentCode, 0);
    EXPECT_EQ(granted.destinationCode, 1);
    EXPECT_EQ(granted.map, 3);
    EXPECT_EQ(granted.x, 130);
    EXPECT_EQ(granted.tick, 500000u);
    EXPECT_LT(granted.code1 - granted.tick, 10000u);
    EXPECT_LT(granted.code2 - granted.tick, 777u);
    EXPECT_LT(granted.code3 - granted.tick, 8911u);
    EXPECT_EQ(service->TicketCount(), 1);
    // A second request while the first is pending.
    EXPECT_EQ(Move(kSlotA, "test1", "Hero", 0, 1).result, kMovePending);
    // Arrivals that anyone who knows the account could send: each is refused and logged, and the account and its
    // pending move stay as they were.
    const struct
    {
        const char* what;
        int slot;
        uint16_t code;
        uint32_t codeDelta;
        const char* name;
        int32_t result;
        const char* why;
    } forged[] = {
        {"at a server that is not the destination", kSlotC, 1, 0, nullptr, kAuthWrongServer,
         "at server 7 refused: the move goes to another server"},
        {"with a wrong key", kSlotB, 1, 1, nullptr, kAuthCodesDiffer, "at server 1 refused: its move codes differ"},
        {"for another character", kSlotB, 1, 0, "Other", kAuthNoMove, "at server 1 refused: no move of that character"},
    };
    for (const auto& f : forged)
    {
        SCOPED_TRACE(f.what);
        JGMapSvrAuth refused = Auth(f.slot, granted, f.code, f.codeDelta, f.name);
        EXPECT_EQ(refused.result, f.result);
        EXPECT_EQ(Text(refused.password, kPasswordSize), "");
        EXPECT_EQ(refused.userNumber, 0);
        EXPECT_EQ(log->Count(std::string("[Pellam] GJReqMapSvrAuth() -> arrival of (test1)(") +
                             (f.name ? f.name : "Hero") + ") " + f.why + "; the move stays pending"),
                  1);
        EXPECT_EQ(service->TicketCount(), 1);
        ASSERT_TRUE(service->OnlineAccount("test1").has_value());
        EXPECT_EQ(service->OnlineAccount("test1")->movePending, 1);
        EXPECT_EQ(service->OnlineAccount("test1")->serverCode, 0);
    }
    EXPECT_FALSE(log->Has("[Pellam] Delete User (test1)"));

    // The destination confirms with the right keys.
    JGMapSvrAuth admitted = Auth(kSlotB, granted, 1);
    EXPECT_EQ(admitted.result, kAuthAdmitted);
    EXPECT_EQ(admitted.index, 21);
    EXPECT_EQ(Text(admitted.password, kPasswordSize), "test1234");
    EXPECT_EQ(admitted.carriedFlag, 1);
    EXPECT_EQ(admitted.carriedValue, 4242);
    EXPECT_EQ(admitted.sourceCode, 0);
    EXPECT_EQ(admitted.map, 3);
    EXPECT_EQ(admitted.x, 130);
    EXPECT_EQ(admitted.y, 120);
    EXPECT_EQ(admitted.userNumber, sequence);
    EXPECT_EQ(std::to_string(admitted.dbNumber), Guid("test1"));
    EXPECT_EQ(admitted.blocCode, 0);
    PellamOnlineAccount moved = *service->OnlineAccount("test1");
    EXPECT_EQ(moved.serverCode, 1);
    EXPECT_EQ(moved.movePending, 0);
    EXPECT_EQ(moved.objectIndex, 21);
    EXPECT_EQ(service->TicketCount(), 0);

    // A wrong key refuses the arrival, answered with its result.
    ASSERT_EQ(Login(kSlotA, "test2", "test1234", 8).result, kLoginAccepted);
    granted = Move(kSlotA, "test2", "Mage", 0, 1);
    ASSERT_EQ(granted.result, kMoveGranted);
    JGMapSvrAuth refused = Auth(kSlotB, granted, 1, 1);
    EXPECT_EQ(refused.result, kAuthCodesDiffer);
    EXPECT_EQ(Text(refused.account, kAccountSize), "test2");
    EXPECT_TRUE(log->Has("[Pellam] GJReqMapSvrAuth() -> User(test2) Character(Mage) fResult(2)"));
    // No move for an account that is not online, or between unknown servers.
    EXPECT_EQ(Move(kSlotA, "test4", "Mage", 0, 1).result, kMoveNotOnline);
    EXPECT_EQ(Move(kSlotA, "test1", "Hero", 1, 42).result, kMoveNoServer);
}

// A server that was granted a move and does not use it calls it off: only the server that holds the account, only
// with the grant's codes; then the account may ask for another move.
TEST_F(LoginServiceFixture, AMoveItsServerCallsOffLetsTheAccountAskForAnother)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 7).result, kLoginAccepted);
    const JGMapSvrMove granted = Move(kSlotA, "test1", "Hero", 0, 1);
    ASSERT_EQ(granted.result, kMoveGranted);
    auto callOff = [&](int slot, const char* name, uint32_t codeDelta) {
        auto m = Message<GJMapSvrMoveCancel>(kMapSvrMoveCancel);
        std::memcpy(m.account, granted.account, sizeof m.account);
        Put(m.name, sizeof m.name, name);
        m.tick = granted.tick;
        m.code1 = granted.code1;
        m.code2 = granted.code2;
        m.code3 = granted.code3 + codeDelta;
        Deliver(slot, m);
    };
    const struct
    {
        const char* what;
        int slot;
        const char* name;
        uint32_t codeDelta;
        const char* why;
    } refused[] = {
        {"from the destination", kSlotB, "Hero", 0, "from server 1 refused: the account is not on that server"},
        {"with another code", kSlotA, "Hero", 1, "from server 0 refused: no such move"},
        {"for another character", kSlotA, "Other", 0, "from server 0 refused: no such move"},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.what);
        callOff(r.slot, r.name, r.codeDelta);
        EXPECT_EQ(log->Count(std::string("[Pellam] GJReqMapSvrMoveCancel() -> (test1)(") + r.name + ") " + r.why), 1);
        EXPECT_EQ(service->TicketCount(), 1);
        EXPECT_EQ(service->OnlineAccount("test1")->movePending, 1);
    }
    EXPECT_EQ(Move(kSlotA, "test1", "Hero", 0, 1).result, kMovePending);

    callOff(kSlotA, "Hero", 0);
    EXPECT_TRUE(log->Has("[Pellam] GJReqMapSvrMoveCancel() -> (test1)(Hero) the move is called off by its server"));
    EXPECT_EQ(service->TicketCount(), 0);
    EXPECT_EQ(service->OnlineAccount("test1")->movePending, 0);
    EXPECT_EQ(service->OnlineAccount("test1")->serverCode, 0);
    const JGMapSvrMove again = Move(kSlotA, "test1", "Hero", 0, 1);
    ASSERT_EQ(again.result, kMoveGranted);
    EXPECT_EQ(Auth(kSlotB, again, 1).result, kAuthAdmitted);
}

// The arriving world server knows only the account: its client's join message names no character.
TEST_F(LoginServiceFixture, AJoinThatNamesNoCharacterTakesTheAccountsTicketAndAnswersItsName)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 7).result, kLoginAccepted);
    JGMapSvrMove granted = Move(kSlotA, "test1", "Hero", 0, 1);
    ASSERT_EQ(granted.result, kMoveGranted);
    JGMapSvrAuth admitted = Auth(kSlotB, granted, 1, 0, "");
    EXPECT_EQ(admitted.result, kAuthAdmitted);
    EXPECT_EQ(Text(admitted.name, kNameSize), "Hero");
    EXPECT_EQ(service->TicketCount(), 0);
    EXPECT_TRUE(log->Has("[Pellam] GJReqMapSvrAuth() -> User(test1) Character(Hero) fResult(0)"));

    // A name that is given must still be the ticket's.
    ASSERT_EQ(Login(kSlotA, "test2", "test1234", 8).result, kLoginAccepted);
    granted = Move(kSlotA, "test2", "Mage", 0, 1);
    ASSERT_EQ(granted.result, kMoveGranted);
    EXPECT_EQ(Auth(kSlotB, granted, 1, 0, "Other").result, kAuthNoMove);
}

// Once the move is confirmed the account plays on its new server: the same join sent again, to that server or
// another, with its keys or wrong ones, is refused and leaves it there, so no second log-in gets in.
TEST_F(LoginServiceFixture, AJoinForAnAccountInAWorldServerNeverFreesIt)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 7).result, kLoginAccepted);
    JGMapSvrMove granted = Move(kSlotA, "test1", "Hero", 0, 1);
    ASSERT_EQ(granted.result, kMoveGranted);
    ASSERT_EQ(Auth(kSlotB, granted, 1, 0, "").result, kAuthAdmitted);
    struct Case
    {
        const char* what;
        int slot;
        uint16_t code;
        uint32_t codeDelta;
    };
    const Case cases[] = {
        {"the join again", kSlotB, 1, 0},
        {"the join again with a wrong key", kSlotB, 1, 1},
        {"the join on another server", kSlotA, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Auth(c.slot, granted, c.code, c.codeDelta, "").result, kAuthNoMove);
        ASSERT_GE(service->FindAccount("test1"), 0);
        EXPECT_EQ(service->OnlineAccount("test1")->serverCode, 1);
    }
    EXPECT_EQ(Login(kSlotA, "test1", "test1234", 9).result, kLoginConnected);
    EXPECT_FALSE(log->Has("[Pellam] Delete User (test1)"));
}

// Password guessing: five wrong passwords within a minute for one account from one address lock that pair, and five
// from one address lock the address, for LoginLockSeconds; a locked try is answered "too many log-in attempts",
// unchecked, with a line of its own. Wrong passwords from many addresses only slow the account down: its owner gets
// in from his own address meanwhile. The launcher proxy's address, which every player behind it shares, is never
// locked. Each lock is logged once; after it the right password gets in as before.
TEST_F(LoginServiceFixture, WrongPasswordsLockTheirPairAndTheirAddressButNeverTheOwner)
{
    RegisterAll();
    settings.LoginFailuresPerMinute = 5;
    settings.LoginLockSeconds = 300;
    settings.LauncherProxyWhiteListIP = "10.0.5.5";
    platform::SetTickCountForTest(1000000);
    // A guesser at five addresses: no address and no pair is locked, the account is slowed down.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Login(kSlotA, "test1", "guess" + std::to_string(i), 7, "MACHINE-1", "10.0.1." + std::to_string(i))
                      .result,
                  kLoginWrongPassword);
    EXPECT_EQ(log->Count("Log-ins locked for"), 0);
    EXPECT_EQ(log->Count("[MeVyrOnline] Log-ins slowed down after 5 wrong passwords in a minute - ID : test1"), 1);
    EXPECT_EQ(Login(kSlotA, "test1", "test1234", 7, "MACHINE-1", "10.0.2.1").result, kLoginAccepted);

    // A guesser at one address locks the account there only.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Login(kSlotA, "test3", "guess" + std::to_string(i), 9, "MACHINE-3", "10.0.4.4").result,
                  kLoginWrongPassword);
    EXPECT_EQ(log->Count("Log-ins locked for 300 s after 5 wrong passwords in a minute - ID : test3 IP : 10.0.4.4"),
              1);
    EXPECT_EQ(log->Count("Log-ins locked for 300 s after 5 wrong passwords in a minute - IP : 10.0.4.4"), 1);
    EXPECT_EQ(Login(kSlotA, "test3", "test1234", 9, "MACHINE-3", "10.0.4.4").result, kLoginTooManyTries);
    EXPECT_EQ(log->Count("[MeVyrOnline] Log-in refused: locked after wrong passwords - ID : test3 IP : 10.0.4.4"), 1);
    EXPECT_EQ(log->Count("[MeVyrOnline] Wrong Password - ID : test3"), 5) << "a locked log-in is not checked";
    EXPECT_LT(service->FindAccount("test3"), 0);
    EXPECT_EQ(Login(kSlotA, "test3", "test1234", 9, "MACHINE-3", "10.0.2.3").result, kLoginAccepted);

    // One address guessing several accounts.
    for (int i = 0; i < 5; ++i)
    {
        AddAccount("guest" + std::to_string(i), "pw1");
        ASSERT_EQ(Login(kSlotA, "guest" + std::to_string(i), "guess", 8, "MACHINE-2", "10.0.3.3").result,
                  kLoginWrongPassword);
    }
    EXPECT_EQ(log->Count("Log-ins locked for 300 s after 5 wrong passwords in a minute - IP : 10.0.3.3"), 1);
    EXPECT_EQ(Login(kSlotA, "test2", "test1234", 8, "MACHINE-2", "10.0.3.3").result, kLoginTooManyTries);
    // The same through the proxy locks nobody behind it.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Login(kSlotA, "guest" + std::to_string(i), "guess", 8, "MACHINE-2", "10.0.5.5").result,
                  kLoginWrongPassword);
    EXPECT_EQ(log->Count("- IP : 10.0.5.5"), 0);
    EXPECT_EQ(Login(kSlotA, "test2", "test1234", 8, "MACHINE-2", "10.0.5.5").result, kLoginAccepted);

    // The lock ends after its time.
    platform::SetTickCountForTest(1000000 + 299999);
    EXPECT_EQ(Login(kSlotA, "guest0", "pw1", 10, "MACHINE-4", "10.0.3.3").result, kLoginTooManyTries);
    platform::SetTickCountForTest(1000000 + 300000);
    EXPECT_EQ(Login(kSlotA, "guest0", "pw1", 10, "MACHINE-4", "10.0.3.3").result, kLoginAccepted);
    EXPECT_EQ(log->Count("Log-ins locked for"), 3);
}

TEST_F(LoginServiceFixture, AMoveOlderThanAMinuteGivesWayToANewLogIn)
{
    RegisterAll();
    platform::SetTickCountForTest(1000000);
    ASSERT_EQ(Login(kSlotA, "test3", "test1234", 7).result, kLoginAccepted);
    ASSERT_EQ(Move(kSlotA, "test3", "Rogue", 0, 1).result, kMoveGranted);
    platform::SetTickCountForTest(1000000 + 59999);
    EXPECT_EQ(Login(kSlotB, "test3", "test1234", 9).result, kLoginConnected);
    platform::SetTickCountForTest(1000000 + 60000);
    EXPECT_EQ(Login(kSlotB, "test3", "test1234", 9).result, kLoginAccepted);
    EXPECT_TRUE(log->Has("[Pellam] Account has timeout for MapServerMove (test3)"));
    auto kill = Last<JGUserKill>(link, kSlotA, kUserKill);
    EXPECT_EQ(Text(kill.account, kAccountSize), "test3");
    EXPECT_EQ(kill.index, 7);
    EXPECT_EQ(kill.mode, 1);
    EXPECT_EQ(service->OnlineAccount("test3")->serverCode, 1);
    EXPECT_EQ(service->TicketCount(), 0);
}

TEST_F(LoginServiceFixture, AClosedLinkTakesItsServerAndItsAccountsAlong)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 1).result, kLoginAccepted);
    ASSERT_EQ(Login(kSlotA, "test2", "test1234", 2, "M2").result, kLoginAccepted);
    ASSERT_EQ(Login(kSlotB, "test3", "test1234", 3, "M3").result, kLoginAccepted);
    // A peer's own 0xFF frame is no close notice.
    uint8_t fake[3] = {0xC1, 0x03, 0xFF};
    Deliver(kSlotA, fake, sizeof fake);
    EXPECT_EQ(service->AccountCount(), 3);
    // The engine's notice carries the server code in place of the slot, then the slot's release repeats it.
    service->ProtocolCore(0, kServerClosed, nullptr, -1);
    service->ServerClosed(0);
    EXPECT_FALSE(service->Server(0));
    EXPECT_EQ(service->ServerCount(), 2);
    EXPECT_LT(service->FindAccount("test1"), 0);
    EXPECT_LT(service->FindAccount("test2"), 0);
    EXPECT_GE(service->FindAccount("test3"), 0);
    EXPECT_EQ(log->Count("[Pellam] Delete User From Server (Code:0) (Group:0)"), 2);
    // The code is free again.
    EXPECT_EQ(Register(8, 0, "Valdor-0"), 1);
}

TEST_F(LoginServiceFixture, ShortLongAndMislabelledFramesAreRefusedBeforeAFieldIsRead)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234").result, kLoginAccepted);
    link.Clear();
    struct Case
    {
        uint8_t head;
        int size;
    };
    const Case heads[] = {{kServerLogin, 94},  {kAccountRequest, 154}, {kLoginFail, 28},     {kBlockAccount, 16},
                          {kUserClose, 28},    {kVipState, 16},        {kLoveHeart, 23},     {kLoveHeartSecond, 3},
                          {kMapSvrMove, 64},   {kMapSvrAuth, 48},      {kUserCounts, 16},    {kOffTrade, 26},
                          {kVipAdd, 20},       {kDisconnectAccount, 13}, {kMapSvrMoveCancel, 40}};
    std::string stats = db->Psql("SELECT string_agg(Number || ':' || heart_count, ',') FROM vyronline.LoveHeartCount");
    for (const Case& c : heads)
    {
        // A frame of the right head whose fields would name test1.
        std::vector<uint8_t> frame(static_cast<size_t>(std::max(c.size + 1, 16)), 0);
        std::memcpy(frame.data() + 3, "test1", 5);
        std::memcpy(frame.data() + 6, "test1", 5);
        frame[0] = 0xC1;
        frame[2] = c.head;
        for (int size : {c.size - 1, c.size + 1})
        {
            frame[1] = static_cast<uint8_t>(size);
            int before = log->Count("error-L2 : [Pellam]");
            Deliver(kSlotA, frame.data(), static_cast<size_t>(size));
            EXPECT_EQ(log->Count("error-L2 : [Pellam]"), before + 1) << int(c.head) << " size " << size;
        }
        // A size byte that disagrees with the frame, and a C2 frame.
        frame[1] = static_cast<uint8_t>(c.size + 1);
        Deliver(kSlotA, frame.data(), static_cast<size_t>(c.size));
        frame[0] = 0xC2;
        frame[1] = static_cast<uint8_t>(c.size);
        Deliver(kSlotA, frame.data(), static_cast<size_t>(c.size));
    }
    EXPECT_EQ(log->Count("error-L2 : [Pellam]"), static_cast<int>(std::size(heads)) * 4);
    EXPECT_EQ(link.Count(), 0u);
    EXPECT_GE(service->FindAccount("test1"), 0);
    EXPECT_EQ(service->ServerCount(), 3);
    EXPECT_EQ(db->Psql("SELECT bloc_code FROM vyronline.MEMB_INFO WHERE memb___id = 'test1'"), "0");
    EXPECT_EQ(db->Psql("SELECT string_agg(Number || ':' || heart_count, ',') FROM vyronline.LoveHeartCount"), stats);
    EXPECT_EQ(db->Psql("SELECT count(*) FROM vyronline.ConnectionHistory"), "1");
    // Nothing but the registration from a link that has not registered.
    Deliver(9, AccountRequest("test2", "test1234", 1, "X"));
    EXPECT_TRUE(log->Has("[Pellam] CLoginServerProtocol::JGPAccountRequest from slot 9 refused"));
    EXPECT_EQ(link.Count(), 0u);
}

TEST_F(LoginServiceFixture, OnlyTheHoldingServerLogsAnAccountOut)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 1).result, kLoginAccepted);
    auto close = Message<GJUserClose>(kUserClose);
    Put(close.account, sizeof close.account, "test1");
    Put(close.lastCharacter, sizeof close.lastCharacter, "Hero");
    Deliver(kSlotB, close);
    EXPECT_GE(service->FindAccount("test1"), 0);
    Deliver(kSlotA, close);
    EXPECT_LT(service->FindAccount("test1"), 0);
    EXPECT_TRUE(log->Has("[Pellam] Delete User (test1)"));
    EXPECT_EQ(db->Psql("SELECT State || ' ' || IP || ' ' || HWID FROM vyronline.ConnectionHistory ORDER BY Id DESC "
                       "LIMIT 1"),
              "Disconnect 10.0.0.9 N/A");
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'"), "0");

    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 1).result, kLoginAccepted);
    auto fail = Message<GJLoginFail>(kLoginFail);
    Put(fail.account, sizeof fail.account, "test1");
    Deliver(kSlotA, fail);
    EXPECT_LT(service->FindAccount("test1"), 0);
    EXPECT_EQ(db->Psql("SELECT State FROM vyronline.ConnectionHistory ORDER BY Id DESC LIMIT 1"), "Login Fail");
}

TEST_F(LoginServiceFixture, DisconnectOrdersGoToTheHoldingServer)
{
    RegisterAll();
    ASSERT_EQ(Login(kSlotB, "test1", "test1234", 12).result, kLoginAccepted);
    service->DisconnectFromDialog("test1");
    auto kill = Last<JGUserKill>(link, kSlotB, kUserKill);
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&kill), reinterpret_cast<uint8_t*>(&kill) + 18),
              (std::vector<uint8_t>{0xC1, 18, 0x07, 't', 'e', 's', 't', '1', 0, 0, 0, 0, 0, 0, 12, 0, 1, 0}));
    EXPECT_TRUE(log->Has("[Pellam] Account(test1) disconnected"));
    EXPECT_LT(service->FindAccount("test1"), 0);
    service->DisconnectFromDialog("test1");
    EXPECT_TRUE(log->Has("[Pellam] Account(test1) not found online"));

    ASSERT_EQ(Login(kSlotB, "test1", "test1234", 12).result, kLoginAccepted);
    auto drop = Message<GJDisconnectAccount>(kDisconnectAccount);
    Put(drop.account, sizeof drop.account, "test1");
    Deliver(kSlotA, drop);
    EXPECT_EQ(link.Frames(kSlotB, kUserKill).size(), 2u);
    EXPECT_LT(service->FindAccount("test1"), 0);
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'"), "0");

    // The account-state pass: the database says offline, so the table follows.
    ASSERT_EQ(Login(kSlotB, "test1", "test1234", 12).result, kLoginAccepted);
    ASSERT_EQ(Login(kSlotB, "test2", "test1234", 13, "M2").result, kLoginAccepted);
    db->Psql("UPDATE vyronline.MEMB_STAT SET ConnectStat = 0 WHERE memb___id = 'test1'");
    link.Clear();
    service->MembStatSyncPass();
    EXPECT_EQ(link.Frames(kSlotB, kUserKill).size(), 1u);
    EXPECT_TRUE(log->Has("[test1] Force Disconnect ConnectStat = 0 but Player is Online"));
    EXPECT_LT(service->FindAccount("test1"), 0);
    EXPECT_GE(service->FindAccount("test2"), 0);
}

TEST_F(LoginServiceFixture, VipStateIsAskedRequiredAndExpires)
{
    ASSERT_EQ(Register(kSlotA, 0, "Valdor-0"), 1);
    ASSERT_EQ(Register(kSlotB, 1, "Valdor-VIP", 3, 2), 1);
    ASSERT_EQ(Login(kSlotA, "test1", "test1234", 5).result, kLoginAccepted);
    JGVipState none = AskVip(kSlotA, "test1", 5);
    EXPECT_EQ(none.kind, kVipNone);
    EXPECT_EQ(none.vipType, 0);
    EXPECT_EQ(none.index, 5);

    // A VIP server admits VIP accounts of its level only.
    EXPECT_EQ(Login(kSlotB, "test2", "test1234", 6).result, kLoginVipRequired);
    EXPECT_TRUE(log->Has("[MeVyrOnline] Account is not a VIP - ID : test2"));
    BuyVip(kSlotA, "test2", 1);
    EXPECT_EQ(Login(kSlotB, "test2", "test1234", 6).result, kLoginVipRequired);
    EXPECT_TRUE(log->Has("[MeVyrOnline] Account has too low VIP level - ID : test2"));
    BuyVip(kSlotA, "test2", 2);
    EXPECT_EQ(Login(kSlotB, "test2", "test1234", 6).result, kLoginAccepted);

    JGVipState dated = AskVip(kSlotB, "test2", 6);
    EXPECT_EQ(dated.kind, kVipDate);
    EXPECT_EQ(dated.vipType, 2);
    std::string expiry = db->Psql("SELECT to_char(ExpireDate, 'YYYYMMDD') FROM vyronline.Zolt_VipAccount "
                                  "WHERE AccountID = 'test2'");
    EXPECT_EQ(std::string(dated.year, 4) + std::string(dated.month, 2) + std::string(dated.day, 2), expiry);
    EXPECT_EQ(service->OnlineAccount("test2")->vipState, kVipDate);

    // Five minutes on, with the time run out: the holding server is told to close the user.
    platform::SetTickCountForTest(uint64_t(GetTickCount()) + PELLAM_VIP_CHECK_MS);
    db->Psql("UPDATE vyronline.Zolt_VipAccount SET ExpireDate = LOCALTIMESTAMP - interval '1 day'");
    link.Clear();
    service->CheckVipExpiry();
    auto kill = Last<JGUserKill>(link, kSlotB, kUserKill);
    EXPECT_EQ(kill.mode, 0);
    EXPECT_EQ(kill.index, 6);
    EXPECT_TRUE(log->Has("[VIP] Account expired - ID : test2"));
    // One order per check period.
    service->CheckVipExpiry();
    EXPECT_EQ(link.Frames(kSlotB, kUserKill).size(), 1u);
    EXPECT_TRUE(link.Frames(kSlotA, kUserKill).empty()); // test1 has no VIP time to lose
}

TEST_F(LoginServiceFixture, LoveHeartsAreCounted)
{
    RegisterAll();
    auto heart = Message<GJLoveHeart>(kLoveHeart);
    Put(heart.account, sizeof heart.account, "test1");
    Put(heart.name, sizeof heart.name, "Hero");
    Deliver(kSlotA, heart);
    Deliver(kSlotA, heart);
    JGLoveHeartResult r = Last<JGLoveHeartResult>(link, kSlotA, kLoveHeart);
    EXPECT_EQ(r.kind, 0); // not online: it cannot win
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(Text(r.name, kNameSize), "Hero");
    EXPECT_EQ(db->Psql("SELECT string_agg(Number || Id || Server || Name, ',' ORDER BY Number) "
                       "FROM vyronline.LoveHeartAll"),
              "1test1Valdor-0Hero,2test1Valdor-0Hero");
    auto second = Message<GJLoveHeartSecond>(kLoveHeartSecond);
    Deliver(kSlotA, second);
    EXPECT_EQ(db->Psql("SELECT string_agg(Number || ':' || heart_count, ',' ORDER BY Number) "
                       "FROM vyronline.LoveHeartCount"),
              "0:2,1:1");
}

TEST_F(LoginServiceFixture, EveryStoredPasswordTypeWorksAndUnknownTypesRefuse)
{
    RegisterAll();
    std::array<uint8_t, 16> digest = YxMD5Digest("md5a", "pw1");
    std::string keyed(reinterpret_cast<const char*>(digest.data()), digest.size());
    StoreRecord("plain", "pw1");
    StoreRecord("md5a", keyed + std::string(16, '\0'));
    StoreRecord("md5hex", KsMD5Hex("pw1"));
    StoreRecord("empty", std::string(32, '\0'));
    struct Case
    {
        int type;
        std::string account;
        std::string password;
        uint8_t want;
    };
    const std::vector<Case> cases = {
        {0, "plain", "pw1", kLoginAccepted},  {0, "plain", "pw2", kLoginWrongPassword},
        {1, "md5a", "pw1", kLoginAccepted},   {1, "md5a", "pw2", kLoginWrongPassword},
        {1, "empty", "pw1", kLoginWrongPassword},
        {2, "md5hex", "pw1", kLoginAccepted}, {2, "md5hex", "pw2", kLoginWrongPassword},
        {3, "plain", "pw1", kLoginWrongPassword}, // a plain text is no type-3 record
        {3, "test1", "test1234", kLoginAccepted},
        {9, "test2", "test1234", kLoginWrongPassword}, // an unknown type admits nobody
        {-1, "test2", "test1234", kLoginWrongPassword},
    };
    for (const Case& c : cases)
    {
        settings.PasswordEncryptType = c.type;
        EXPECT_EQ(Login(kSlotA, c.account, c.password).result, c.want) << c.type << " " << c.account;
        service->DisconnectFromDialog(c.account.c_str());
    }
    EXPECT_TRUE(log->Has("[MeVyrOnline] PasswordEncryptType 9 is unknown: log-in refused - ID : test2"));
    EXPECT_TRUE(log->Has("[MeVyrOnlineDB] Password field is blank - ID : empty"));
}

TEST_F(LoginServiceFixture, AWeakerRecordIsRenewedAtItsNextLogIn)
{
    RegisterAll();
    AddAccount("renew", "pw1"); // 1000 iterations
    settings.PasswordHashIterations = 2000;
    std::string before = db->Psql("SELECT convert_from(memb__pwd, 'UTF8') FROM vyronline.MEMB_INFO "
                                  "WHERE memb___id = 'renew'");
    EXPECT_EQ(Login(kSlotA, "renew", "wrong").result, kLoginWrongPassword);
    EXPECT_EQ(db->Psql("SELECT convert_from(memb__pwd, 'UTF8') FROM vyronline.MEMB_INFO WHERE memb___id = 'renew'"),
              before);
    EXPECT_EQ(Login(kSlotA, "renew", "pw1").result, kLoginAccepted);
    std::string after = db->Psql("SELECT convert_from(memb__pwd, 'UTF8') FROM vyronline.MEMB_INFO "
                                 "WHERE memb___id = 'renew'");
    EXPECT_EQ(Pbkdf2RecordIterations(after), 2000);
    service->DisconnectFromDialog("renew");
    EXPECT_EQ(Login(kSlotA, "renew", "pw1").result, kLoginAccepted);
}

TEST_F(LoginServiceFixture, NoPasswordReachesALogLine)
{
    CQuery::SetDisplayAllQueries(true); // the statements are shown too
    RegisterAll();
    AddAccount("renew", "Sekr1tPw");
    settings.PasswordHashIterations = 2000;
    Login(kSlotA, "test1", "test1234");
    Login(kSlotA, "test2", "Wr0ngPass");
    Login(kSlotA, "renew", "Sekr1tPw");
    Login(kSlotA, "nobody", "N0SuchPw");
    for (const std::string& line : log->Lines())
        for (const char* secret : {"test1234", "Wr0ngPass", "Sekr1tPw", "N0SuchPw", "pbkdf2_sha256$"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_GT(log->Count("SELECT"), 3);
}

TEST_F(LoginServiceFixture, TheKeepAliveDatagramIsEightBytes)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    socklen_t len = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
    CLoginServerProtocol other(link);
    other.SetKeepAliveTarget("127.0.0.1", ntohs(at.sin_port));
    ASSERT_EQ(other.Connect(settings), 1);
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    uint8_t got[16] = {};
    EXPECT_EQ(::recv(fd, got, sizeof got, 0), 8);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 8), (std::vector<uint8_t>{0xC1, 0x08, 0x02, 0, 0, 0, 0, 0}));
    other.Stop();
    ::close(fd);
}

namespace
{
// A fixture of the login service on a cluster of its own, which the test stops.
template <class Fixture>
struct OnOwnCluster : Fixture
{
    std::unique_ptr<OwnCluster> cluster;
    std::unique_ptr<TestDatabase> MakeDatabase() override
    {
        cluster = std::make_unique<OwnCluster>();
        return std::make_unique<TestDatabase>("127.0.0.1", cluster->Port(), cluster->PasswordFile());
    }
    void TearDown() override
    {
        Fixture::TearDown();
        this->db.reset();
        cluster.reset();
    }
};

struct LoginServiceOwnCluster : OnOwnCluster<LoginServiceFixture>
{
};
}

TEST_F(LoginServiceOwnCluster, TheVipPassWithoutItsDatabaseMakesOneAttemptAndKillsNobody)
{
    ASSERT_TRUE(cluster->Started()) << cluster->Error();
    ASSERT_EQ(Register(kSlotB, 1, "Valdor-VIP", 3, 2), 1);
    BuyVip(kSlotB, "test2", 2);
    ASSERT_EQ(Login(kSlotB, "test2", "test1234", 6).result, kLoginAccepted);
    ASSERT_EQ(AskVip(kSlotB, "test2", 6).kind, kVipDate);

    // Five minutes on, the database down: the pass on the window thread returns at once.
    platform::SetTickCountForTest(uint64_t(GetTickCount()) + PELLAM_VIP_CHECK_MS);
    std::thread restart([&] { RunShell(cluster->RestartCommand(4)); });
    ASSERT_TRUE(cluster->WaitDown());
    link.Clear();
    using Clock = std::chrono::steady_clock;
    for (int pass = 0; pass < 3; ++pass)
    {
        auto start = Clock::now();
        service->CheckVipExpiry();
        EXPECT_LT(Clock::now() - start, pass == 0 ? std::chrono::milliseconds(3000) : std::chrono::milliseconds(100))
            << "pass " << pass;
    }
    EXPECT_TRUE(link.Frames(kSlotB, kUserKill).empty()) << "an unknown VIP time has not run out";
    EXPECT_EQ(log->Count("[VIP] Expiry check postponed: the account database cannot be reached"), 1);
    EXPECT_TRUE(service->OnlineAccount("test2").has_value());
    restart.join();

    // The database back and the time run out: the next pass after the pause orders the close.
    db->Psql("UPDATE vyronline.Zolt_VipAccount SET ExpireDate = LOCALTIMESTAMP - interval '1 day'");
    std::this_thread::sleep_for(std::chrono::milliseconds(CQuery::kReconnectPauseMs));
    service->CheckVipExpiry();
    EXPECT_EQ(link.Frames(kSlotB, kUserKill).size(), 1u);
    EXPECT_TRUE(log->Has("[VIP] Account expired - ID : test2"));
}

// A world server's link that closes, or a world server that registers again after a crash this service never saw,
// leaves none of its accounts online in the database.
TEST_F(LoginServiceFixture, AccountsOfAWorldServerThatGoesOrComesBackAreSetOfflineInTheDatabase)
{
    RegisterAll();
    AddAccount("alpha", "pass1234");
    AddAccount("beta", "pass1234");
    ASSERT_EQ(Login(kSlotA, "alpha", "pass1234", 7, "M-1").result, kLoginAccepted);
    ASSERT_EQ(Login(kSlotA, "beta", "pass1234", 8, "M-2").result, kLoginAccepted);
    const std::string stat = "SELECT string_agg(memb___id || ':' || ConnectStat, ',' ORDER BY memb___id) FROM "
                             "vyronline.MEMB_STAT WHERE memb___id IN ('alpha', 'beta')";
    ASSERT_EQ(db->Psql(stat), "alpha:1,beta:1");
    service->ServerClosed(0);
    EXPECT_EQ(db->Psql(stat), "alpha:0,beta:0");

    // Stored online by the server's last run; beta has logged in on another server since.
    ASSERT_EQ(Login(kSlotB, "beta", "pass1234", 8, "M-2").result, kLoginAccepted);
    db->Psql("UPDATE vyronline.MEMB_STAT SET ConnectStat = 1, ServerName = 'Valdor-0' WHERE memb___id = 'alpha'");
    ASSERT_EQ(Register(kSlotA, 0, "Valdor-0"), 1);
    EXPECT_EQ(db->Psql(stat), "alpha:0,beta:1");
}

namespace
{
// A login queue of the test's own: work handed back waits until the test runs it, as the queue thread would.
class PostingLink : public PellamLink
{
public:
    explicit PostingLink(RecordingLink& sent) : sent_(sent) {}
    int Send(int slot, const uint8_t* frame, int size, const char* caller) override
    {
        return sent_.Send(slot, frame, size, caller);
    }
    void SetServerCode(int slot, int16_t code) override { sent_.SetServerCode(slot, code); }
    int ServerGroup(int16_t code) override { return sent_.ServerGroup(code); }
    bool CanPostBack() const override { return true; }
    void PostBack(int, uint64_t, std::function<void()> task) override
    {
        std::lock_guard lock(m_);
        tasks_.push_back(std::move(task));
    }
    uint32_t RequestWaitedMs() override { return waited; }
    bool AskerConnected(int) override { return askerConnected; }

    // Runs handed-back work until n tasks ran or the time passed; the tasks run.
    int Drain(int n, int ms = 10000)
    {
        int ran = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (ran < n && std::chrono::steady_clock::now() < end)
        {
            std::function<void()> task;
            {
                std::lock_guard lock(m_);
                if (!tasks_.empty())
                {
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
            }
            if (!task)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            task();
            ++ran;
        }
        return ran;
    }

    uint32_t waited = 0;
    bool askerConnected = true;

private:
    RecordingLink& sent_;
    std::mutex m_;
    std::deque<std::function<void()>> tasks_;
};

struct LoginServicePool : LoginServiceFixture
{
    std::unique_ptr<PostingLink> posting;
    void SetUp() override
    {
        LoginServiceFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        posting = std::make_unique<PostingLink>(link);
        service = std::make_unique<CLoginServerProtocol>(*posting);
        ASSERT_EQ(service->Connect(settings), 1);
    }
    void TearDown() override
    {
        service.reset();
        LoginServiceFixture::TearDown();
    }
};
}

// The hashing runs beside the queue: the queue has taken every request before the first answer, and each answer
// goes out once its work is handed back.
TEST_F(LoginServicePool, PasswordChecksRunOnWorkersAndTheirResultsComeBackToTheQueue)
{
    RegisterAll();
    constexpr int kCount = 6;
    for (int i = 0; i < kCount; ++i)
    {
        AddAccount("pool" + std::to_string(i), "pass1234");
        Deliver(kSlotA, AccountRequest("pool" + std::to_string(i), i == 0 ? "wrong123" : "pass1234",
                                       static_cast<uint16_t>(10 + i), "M-" + std::to_string(i)));
    }
    EXPECT_TRUE(link.Frames(kSlotA, kAccountRequest).empty()) << "an answer before its check came back";
    // Six from one address: the sixth is held back until one of the five ends, then taken again.
    ASSERT_EQ(posting->Drain(kCount + 1), kCount + 1);
    std::vector<SentFrame> answers = link.Frames(kSlotA, kAccountRequest);
    ASSERT_EQ(answers.size(), static_cast<size_t>(kCount));
    std::map<std::string, int> results;
    for (const SentFrame& f : answers)
    {
        JGAccountAnswer a{};
        std::memcpy(&a, f.bytes.data(), sizeof a);
        results[Text(a.account, kAccountSize)] = a.result;
    }
    EXPECT_EQ(results["pool0"], kLoginWrongPassword);
    for (int i = 1; i < kCount; ++i)
        EXPECT_EQ(results["pool" + std::to_string(i)], kLoginAccepted) << i;
    EXPECT_EQ(service->AccountCount(), kCount - 1);
}

// A request older than a world server waits is refused unworked; one whose world server's link closed while it was
// checked registers nothing: either way the account stays free for the client's next try.
TEST_F(LoginServicePool, ALogInNobodyWaitsForAnyMoreRegistersNothing)
{
    RegisterAll();
    AddAccount("late", "pass1234");
    posting->waited = PELLAM_LOGIN_ANSWER_WAIT_MS;
    EXPECT_EQ(Login(kSlotA, "late", "pass1234").result, kLoginLimit);
    EXPECT_TRUE(log->Has("[MeVyrOnline] Account check refused unworked: the request waited 30000 ms - ID : late"));
    EXPECT_EQ(posting->Drain(1, 300), 0) << "no check was worked";

    posting->waited = 0;
    posting->askerConnected = false;
    Deliver(kSlotA, AccountRequest("late", "pass1234", 7, "MACHINE-1"));
    ASSERT_EQ(posting->Drain(1), 1);
    EXPECT_EQ(Last<JGAccountAnswer>(link, kSlotA, kAccountRequest).result, kLoginLimit);
    EXPECT_FALSE(service->OnlineAccount("late").has_value());
    EXPECT_EQ(db->Psql("SELECT count(*) FROM vyronline.MEMB_STAT WHERE memb___id = 'late' AND ConnectStat = 1"), "0");

    posting->askerConnected = true;
    Deliver(kSlotA, AccountRequest("late", "pass1234", 7, "MACHINE-1"));
    ASSERT_EQ(posting->Drain(1), 1);
    EXPECT_EQ(Last<JGAccountAnswer>(link, kSlotA, kAccountRequest).result, kLoginAccepted);
}

// While the database is away a log-in is refused at once, with the answer of a storage failure, instead of waiting
// with every request behind it; once it is back the next log-in works.
TEST_F(LoginServiceOwnCluster, ALogInWhileTheDatabaseIsAwayIsRefusedAtOnce)
{
    ASSERT_TRUE(cluster->Started()) << cluster->Error();
    RegisterAll();
    std::thread restart([&] { RunShell(cluster->RestartCommand(4)); });
    ASSERT_TRUE(cluster->WaitDown());
    using Clock = std::chrono::steady_clock;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        auto start = Clock::now();
        const JGAccountAnswer refused = Login(kSlotA, "test2", "test1234", 6);
        EXPECT_EQ(refused.result, kLoginLimit) << attempt;
        // No user number: the world server reads it as a refusal without the database.
        EXPECT_EQ(refused.userNumber, 0) << attempt;
        EXPECT_LT(Clock::now() - start, attempt == 0 ? std::chrono::milliseconds(3000) : std::chrono::milliseconds(100))
            << attempt;
    }
    EXPECT_FALSE(service->OnlineAccount("test2").has_value());
    restart.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(CQuery::kReconnectPauseMs));
    EXPECT_EQ(Login(kSlotA, "test2", "test1234", 6).result, kLoginAccepted);
}

namespace
{
// The service with its queue (password checks on workers, stores on their lane) on a cluster the test stops.
struct LoginServiceQueueOwnCluster : OnOwnCluster<LoginServicePool>
{
    // The answers to log-ins on the slot, the account's last.
    size_t Answers() { return link.Frames(kSlotA, kAccountRequest).size(); }
    // A log-in on the queue: answered at once, or once its password check came back.
    uint8_t LogIn(const std::string& account, uint16_t index)
    {
        const size_t before = Answers();
        Deliver(kSlotA, AccountRequest(account, "test1234", index, "MACHINE-" + account));
        if (Answers() == before)
        {
            EXPECT_EQ(posting->Drain(1), 1);
        }
        return Last<JGAccountAnswer>(link, kSlotA, kAccountRequest).result;
    }
};

bool Eventually(const std::function<bool()>& state, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!state())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
}

// A service that started while its database was away logs in once the database is back: every link knew where to
// connect again.
TEST_F(LoginServiceOwnCluster, AServiceStartedWhileItsDatabaseWasAwayWorksOnceItIsBack)
{
    ASSERT_TRUE(cluster->Started()) << cluster->Error();
    ASSERT_TRUE(cluster->Stop());
    service = std::make_unique<CLoginServerProtocol>(link);
    EXPECT_EQ(service->Connect(settings), 0);
    EXPECT_TRUE(log->Has("[ERROR] - PELLAM CANNOT CONNECT TO MSSQL"));
    ASSERT_TRUE(cluster->Start());
    RegisterAll();
    ASSERT_TRUE(Eventually([&] { return Login(kSlotA, "test2", "test1234", 6).result == kLoginAccepted; }))
        << "the log-in never came through";
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test2'"), "1");
}

// A log-out whose statements wait for the database waits beside the queue: the log-ins behind it are answered while
// the database is still away, with the refusal of a database that is away. Once it is back the log-out is stored,
// and the account's next log-in after it.
TEST_F(LoginServiceQueueOwnCluster, ALogOutWaitingForTheDatabaseHoldsUpNoLogInBehindIt)
{
    ASSERT_TRUE(cluster->Started()) << cluster->Error();
    RegisterAll();
    ASSERT_EQ(LogIn("test1", 1), kLoginAccepted);
    ASSERT_TRUE(cluster->Stop());

    auto close = Message<GJUserClose>(kUserClose);
    Put(close.account, sizeof close.account, "test1");
    Put(close.lastCharacter, sizeof close.lastCharacter, "Aldric");
    const size_t before = Answers();
    // What the queue's thread takes in a row: the log-out, then two log-ins.
    std::thread queue([&] {
        Deliver(kSlotA, close);
        Deliver(kSlotA, AccountRequest("test2", "test1234", 2, "MACHINE-test2"));
        Deliver(kSlotA, AccountRequest("test1", "test1234", 3, "MACHINE-test1"));
    });
    const bool answered = Eventually([&] { return Answers() == before + 2; });
    const bool stillAway = RunShell("PGCONNECT_TIMEOUT=1 pg_isready -q -h 127.0.0.1 -p " + cluster->Port()) != 0;
    ASSERT_TRUE(cluster->Start());
    queue.join();
    ASSERT_TRUE(answered) << "a log-in waited behind the log-out";
    EXPECT_TRUE(stillAway);
    for (const SentFrame& f : link.Frames(kSlotA, kAccountRequest))
    {
        JGAccountAnswer a{};
        std::memcpy(&a, f.bytes.data(), sizeof a);
        if (a.index != 1)
        {
            EXPECT_EQ(a.result, kLoginLimit) << a.index;
        }
    }
    EXPECT_LT(service->FindAccount("test1"), 0);

    ASSERT_TRUE(Eventually([&] {
        return db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'") == "0";
    })) << "the log-out was never stored";
    ASSERT_TRUE(Eventually([&] { return LogIn("test1", 4) == kLoginAccepted; }));
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'"), "1");
    EXPECT_EQ(db->Psql("SELECT string_agg(State, ',' ORDER BY Id) FROM vyronline.ConnectionHistory WHERE "
                       "AccountID = 'test1'"),
              "Connect,Disconnect,Connect");
}

// With the database there, a log-in right behind the account's log-out waits for the log-out to be stored (here a
// lock on the account's row holds it), as it did when both ran in the queue: it is accepted, and stored after it.
TEST_F(LoginServicePool, ALogInRightBehindItsLogOutIsCheckedOnceTheLogOutIsStored)
{
    RegisterAll();
    Deliver(kSlotA, AccountRequest("test1", "test1234", 1, "MACHINE-1"));
    ASSERT_EQ(posting->Drain(1), 1);
    ASSERT_EQ(Last<JGAccountAnswer>(link, kSlotA, kAccountRequest).result, kLoginAccepted);

    std::thread holder([&] {
        db->Psql("BEGIN; SELECT 1 FROM vyronline.MEMB_STAT WHERE memb___id = 'test1' FOR UPDATE; "
                 "SELECT pg_sleep(3); COMMIT;");
    });
    const bool held = Eventually([&] {
        return db->Psql("SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND datname = "
                        "current_database()") == "1";
    });
    auto close = Message<GJUserClose>(kUserClose);
    Put(close.account, sizeof close.account, "test1");
    const size_t before = link.Frames(kSlotA, kAccountRequest).size();
    Deliver(kSlotA, close);
    Deliver(kSlotA, AccountRequest("test1", "test1234", 2, "MACHINE-1"));
    const size_t meanwhile = link.Frames(kSlotA, kAccountRequest).size();
    holder.join();
    ASSERT_TRUE(held);
    EXPECT_EQ(meanwhile, before) << "the log-in was answered before its log-out was stored";
    // Handed back once the log-out is stored, then once its password is checked.
    ASSERT_EQ(posting->Drain(2, 60000), 2);
    EXPECT_EQ(Last<JGAccountAnswer>(link, kSlotA, kAccountRequest).result, kLoginAccepted);
    EXPECT_EQ(db->Psql("SELECT ConnectStat FROM vyronline.MEMB_STAT WHERE memb___id = 'test1'"), "1");
    EXPECT_EQ(db->Psql("SELECT string_agg(State, ',' ORDER BY Id) FROM vyronline.ConnectionHistory WHERE "
                       "AccountID = 'test1'"),
              "Connect,Disconnect,Connect");
}

// Forty wrong passwords sent at once, for one account or for forty, from one address: a try counts from the moment
// it is taken, so five are checked and the others wait, then are refused unchecked once the five have locked. The
// owner, from his own address meanwhile, is slowed down a moment and gets in.
TEST_F(LoginServicePool, FortyWrongPasswordsAtOnceMakeAtMostFiveChecksAndTheOwnerGetsIn)
{
    RegisterAll();
    settings.LoginFailuresPerMinute = 5;
    for (int i = 0; i < 40; ++i)
        AddAccount("many" + std::to_string(i), "pass1234");
    const struct
    {
        const char* what;
        bool oneAccount;
        const char* address;
        const char* owner;
    } cases[] = {
        {"one account", true, "10.0.6.6", "test1"},
        {"forty accounts", false, "10.0.7.7", "test2"},
    };
    uint16_t index = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.Clear();
        const int wrongBefore = log->Count("[MeVyrOnline] Wrong Password - ID : ");
        for (int i = 0; i < 40; ++i)
            Deliver(kSlotA, AccountRequest(c.oneAccount ? std::string("test3") : "many" + std::to_string(i),
                                           "guess" + std::to_string(i), index++, "MACHINE-G", c.address));
        Deliver(kSlotA, AccountRequest(c.oneAccount ? "test3" : c.owner, "test1234", index++, "MACHINE-O",
                                       "10.0.8.8"));
        ASSERT_TRUE(Eventually([&] {
            posting->Drain(1, 50);
            return link.Frames(kSlotA, kAccountRequest).size() == 41;
        })) << link.Frames(kSlotA, kAccountRequest).size() << " answers";
        std::map<int, int> results;
        for (const SentFrame& f : link.Frames(kSlotA, kAccountRequest))
        {
            JGAccountAnswer a{};
            std::memcpy(&a, f.bytes.data(), sizeof a);
            ++results[a.result];
        }
        EXPECT_EQ(log->Count("[MeVyrOnline] Wrong Password - ID : ") - wrongBefore, 5) << "the password checks";
        EXPECT_EQ(results[kLoginWrongPassword], 5);
        EXPECT_EQ(results[kLoginTooManyTries], 35);
        EXPECT_EQ(results[kLoginAccepted], 1) << "the owner";
        EXPECT_EQ(posting->Drain(1, 200), 0) << "nothing left to run";
    }
    EXPECT_EQ(log->Count("[MeVyrOnline] Log-in refused: locked after wrong passwords - ID : "), 70);
    EXPECT_TRUE(service->OnlineAccount("test3").has_value());
    EXPECT_TRUE(service->OnlineAccount("test2").has_value());
}
