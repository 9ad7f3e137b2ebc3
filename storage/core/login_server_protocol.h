#pragma once
// The login service (PellamProtocol, service type 1): world-server registration, account checks,
// the online-account table, moves between world servers, VIP time and operator disconnects.
// Handlers run on the login queue thread; the VIP expiry pass and the operator's disconnect on the
// window thread, the account-state pass on its own thread and the close of a world server's link
// on an engine thread. One table lock guards both tables and the move tickets; frames are never
// sent while it is held, because the engine calls in here while it holds its own type lock.
#include "common/yx_udp.h"
#include "platform/critical_section.h"
#include "platform/timer_queue.h"
#include "storage/core/login_account_index.h"
#include "storage/core/login_failure_limit.h"
#include "storage/core/login_messages.h"
#include "storage/core/login_password.h"
#include "storage/core/login_store_lane.h"
#include "storage/core/password_check_pool.h"
#include "storage/core/query.h"

#include <atomic>
#include <condition_variable>
#include <cryptopp/osrng.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct KsSettings;

constexpr int PELLAM_MAX_SERVERS = 10001;
constexpr int PELLAM_MAX_ACCOUNTS = 45000;
constexpr uint32_t PELLAM_MOVE_TIMEOUT_MS = 60000;
constexpr uint32_t PELLAM_VIP_CHECK_MS = 300000;
constexpr uint32_t PELLAM_MEMB_STAT_PAUSE_MS = 2000;
constexpr uint32_t PELLAM_KEEP_ALIVE_MS = 1000;
// A world server gives up on a client's log-in after this long: a request that waited as long is refused unworked,
// and one whose check ended that late registers nothing.
constexpr uint32_t PELLAM_LOGIN_ANSWER_WAIT_MS = 30000;

// One registered world server.
struct PellamServerEntry
{
    bool used = false;
    int32_t slot = -1;
    uint64_t connection = 0; // the slot's connection that registered: the entry lives as long as it
    char name[PellamLoginMsg::kServerNameSize + 1] = {};
    uint16_t code = 0xFFFF;
    uint16_t port = 0;
    uint16_t currentUsers = 0;
    uint16_t maxUsers = 0;
    uint8_t vipLevel = 0;
    uint16_t machineIdLimit = 0;
};

// One logged-in account.
struct PellamOnlineAccount
{
    bool used = false;
    char account[PellamLoginMsg::kAccountSize + 1] = {};
    char machineId[PellamLoginMsg::kMachineIdSize + 1] = {};
    int16_t serverCode = -1;
    int16_t serverGroup = -1;
    uint8_t movePending = 0;
    int32_t sequence = -1;
    int32_t vipMinutes = 0;
    char ip[PellamLoginMsg::kIpSize + 1] = {};
    int32_t vipState = 0; // 3 minutes, 4 date, 5 none; 0 until asked
    char vipYear[5] = {};
    char vipMonth[3] = {};
    char vipDay[3] = {};
    uint32_t lastVipCheck = 0;
    int32_t objectIndex = -1;
    uint8_t offTrade = 0;
};

// A granted move, waiting for the destination's confirmation.
struct PellamMoveTicket
{
    PellamLoginMsg::JGMapSvrMove answer{};
    int32_t sequence = -1;
    uint32_t tick = 0;
    uint8_t carriedFlag = 0;
    int32_t carriedValue = 0;
    char password[PellamLoginMsg::kPasswordSize] = {};
};

// How the service reaches its world servers: the engine in the program, a recorder in tests.
class PellamLink
{
public:
    virtual ~PellamLink() = default;
    virtual int Send(int slot, const uint8_t* frame, int size, const char* caller) = 0;
    // The registered code is kept in the connection slot.
    virtual void SetServerCode(int slot, int16_t code) = 0;
    // The server group of a code in the map-server table, -1 when it is not listed.
    virtual int ServerGroup(int16_t code) = 0;
    // Where work finished on another thread goes back to the login queue's thread. Without a queue (false from
    // CanPostBack) the service does all its work on the calling thread.
    virtual bool CanPostBack() const { return false; }
    // The connection that asked for the request this thread runs (for the slot of its frame).
    virtual uint64_t ConnectionOf(int slot) { return 0; }
    // Runs the task on the queue's thread as for a frame of that connection.
    virtual void PostBack(int slot, uint64_t connection, std::function<void()> task) { task(); }
    // How long the request this thread runs waited in the queue.
    virtual uint32_t RequestWaitedMs() { return 0; }
    // False when the connection that asked for the request this thread runs has gone.
    virtual bool AskerConnected(int slot) { return true; }
    // The dotted address of the slot's peer, for the log.
    virtual std::string Address(int slot) { return {}; }
    // Closes that connection of the slot (nothing once it has gone); its close then notices no server code.
    virtual void Close(int slot, uint64_t connection) {}
    // The slot still holds that connection, open.
    virtual bool Open(int slot, uint64_t connection) { return false; }
};

class CLoginServerProtocol
{
public:
    // On the storage server's engine and map-server table.
    CLoginServerProtocol();
    explicit CLoginServerProtocol(PellamLink& link);
    ~CLoginServerProtocol();
    CLoginServerProtocol(const CLoginServerProtocol&) = delete;
    CLoginServerProtocol& operator=(const CLoginServerProtocol&) = delete;

    // Opens the service's databases and its keep-alive (with the program's settings); 0 when the
    // service is switched off or a connect failed (the links connect again at their next statements).
    int Connect();
    int Connect(const KsSettings& settings);
    // Ends the service's own threads. What its store lane could not run is logged by kind; the count.
    int Stop();
    // The stop: waits for the store lane as KsIocpEngine::WaitFramesRun waits for the queues; the stores left.
    size_t WaitStoresRun(int timeoutMs, int stallMs) { return stores_.WaitRun(timeoutMs, stallMs); }

    // The protocol handler of login-service connections (head 0xFF with no frame: a link closed,
    // slot holds the world server's code).
    void ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size);
    // A world server's login connection is gone: it and its accounts leave the tables.
    void ServerClosed(int16_t serverCode);
    // The engine released the slot of that connection (after it stopped counting as connected): what the
    // connection registered leaves, whether its registration ran before the close or not at all.
    void ConnectionReleased(int slot, uint64_t connection);
    // Window timer 1000: accounts whose VIP time ran out are disconnected.
    void CheckVipExpiry();
    // The account-state thread (MembStatSync 1); its database link opens with Connect.
    void StartMembStatSync();
    // One pass of the account-state thread.
    void MembStatSyncPass();
    // The operator's disconnect of an account (the "Pellam Disconnect" dialog).
    void DisconnectFromDialog(const char* account);

    // Where the keep-alive datagram goes (127.0.0.1:55557 unless changed before Connect).
    void SetKeepAliveTarget(std::string host, int port);
    void SendKeepAlive();

    // Read-only views of the tables.
    int FindAccount(std::string_view account);
    std::optional<PellamOnlineAccount> OnlineAccount(std::string_view account);
    std::optional<PellamServerEntry> Server(uint16_t code);
    int ServerCount();
    int AccountCount();
    int TicketCount();

private:
    struct PendingFrame
    {
        int slot;
        std::vector<uint8_t> bytes;
        const char* caller;
    };
    using Outbox = std::vector<PendingFrame>;
    // The asking world server, copied out of its entry.
    struct Asker
    {
        int16_t code = -1;
        int group = -1;
        uint8_t vipLevel = 0;
        uint16_t machineIdLimit = 0;
        std::string name;
    };
    struct Handler;
    static const Handler kHandlers[];

    const KsSettings& Settings() const;
    // Fetches the next row of the query's result; false at the end or on an error.
    static bool HasRow(CQuery& query)
    {
        SQLRETURN r = query.Fetch();
        return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
    }
    bool CheckFrame(const Handler& h, int slot, const uint8_t* frame, int size);
    std::optional<Asker> FindAsker(int slot);
    template <class T>
    void Send(int slot, const T& message, const char* caller)
    {
        link_.Send(slot, reinterpret_cast<const uint8_t*>(&message), static_cast<int>(sizeof(T)), caller);
    }
    void Flush(Outbox& out);

    // Table helpers; the caller holds tableLock_, and the frames they make wait in the outbox.
    int FindAccountLocked(std::string_view account) const;
    int FindServerByCodeLocked(int code) const;
    // The entry the slot's connection registered (the asking one, for the slot of a request).
    int FindServerBySlotLocked(int slot, uint64_t connection) const;
    // The entry and its accounts leave; the accounts to be set offline are added to gone.
    void DropServerLocked(int index, std::vector<std::string>& gone);
    void DelAccount(int index);
    // 0x07 for an online entry to the server that holds it (mode 1 at once, 0 with a message).
    void GCUserKillSend(int index, uint8_t mode, Outbox& out);
    // 0x08 on the asking connection: another log-in on the account.
    void JGOtherJoin(int slot, std::string_view account, Outbox& out);
    int CountMachineIdLocked(const char* machineId, int code, int group, bool byGroup) const;
    int FindTicketLocked(std::string_view account) const;
    bool CheckMoveTimeout(std::string_view account) const;

    // Handlers (frame already checked against its size).
    void PellamLogin(int slot, const uint8_t* frame);
    void JGPAccountRequest(int slot, const uint8_t* frame);
    void LoginFailRecv(int slot, const uint8_t* frame);
    void BlockAccountRecv(int slot, const uint8_t* frame);
    void UserCloseRecv(int slot, const uint8_t* frame);
    void GCJoinBillCheckSend(int slot, const uint8_t* frame);
    void LoveHeartEventRecv(int slot, const uint8_t* frame);
    void LoveHeartSecondRecv(int slot, const uint8_t* frame);
    void GJReqMapSvrMove(int slot, const uint8_t* frame);
    void GJReqMapSvrAuth(int slot, const uint8_t* frame);
    void GJReqMapSvrMoveCancel(int slot, const uint8_t* frame);
    void UserCountsRecv(int slot, const uint8_t* frame);
    void OffTradeRecv(int slot, const uint8_t* frame);
    void VipAddRecv(int slot, const uint8_t* frame);
    void DisconnectAccount(int slot, const uint8_t* frame);
    int32_t MoveCheckLocked(const PellamLoginMsg::GJMapSvrMove& m, const std::string& account,
                            const std::string& name);

    // One account check after the text rules: read on the queue thread, the password hashed on a worker, and
    // finished on the queue thread again.
    struct AccountCheck
    {
        int slot = -1;
        uint64_t connection = 0;
        uint32_t startTick = 0; // when the request came, by the tick count
        Asker asker;
        std::string account;
        std::string password;
        PellamLoginMsg::GJAccountRequest request{};
        PellamLoginMsg::JGAccountAnswer answer{};
        int type = 0;
        int blocCode = -1;
        std::vector<uint8_t> stored;
        PasswordCheck check = PasswordCheck::Mismatch;
        std::string renewed; // the record made again with the wanted work factor, when the stored one has less
        LoginTry attempt;    // counts for the guessing limit until the check ends
    };
    // Takes the check's try of the guessing limit: refused, held back, slowed down or on.
    void TakeTry(const std::shared_ptr<AccountCheck>& c);
    // The check once its account's waiting stores have run.
    void CheckAfterStores(const std::shared_ptr<AccountCheck>& c);
    // The check from the account's row on: read, hashed, finished and answered.
    void CheckAccount(const std::shared_ptr<AccountCheck>& c);
    // Reads the account's row and stored password, under the request lock; a result when the check ends here.
    std::optional<uint8_t> ReadAccount(AccountCheck& c);
    // Compares the password (the costly step: any thread, no database).
    static void HashPassword(AccountCheck& c, int wantedIterations);
    // The rest of the check, under the request lock; returns the result.
    uint8_t FinishAccount(AccountCheck& c);
    void FinishAndAnswer(AccountCheck& c);
    // The log line of a password that does not match; false for those.
    bool PasswordAccepted(AccountCheck& c);
    // Sets the accounts offline in the database, on the login queue's thread.
    void SetOffline(std::vector<std::string> accounts, const char* why);
    void SetOfflineLeftBehind(const std::string& serverName);
    // Log-outs of 0x02 and 0x05.
    void UserLeft(int slot, const std::string& account, const char* state);
    uint32_t Random(uint32_t below);
    bool SleepOrStop(std::stop_token token, uint32_t ms);
    void KeepAliveThread(std::stop_token token);
    void MembStatSyncThread(std::stop_token token);

    std::unique_ptr<PellamLink> ownLink_;
    PellamLink& link_;
    const KsSettings* settings_ = nullptr;

    CriticalSection tableLock_;
    CriticalSection requestLock_;
    std::vector<PellamServerEntry> servers_;
    int serverCount_ = 0;
    std::vector<PellamOnlineAccount> accounts_;
    PellamAccountIndex accountIndex_; // the used entries of accounts_
    int accountCount_ = 0;
    int32_t sequenceCounter_ = 0;
    std::vector<PellamMoveTicket> tickets_;
    int32_t userNumberCounter_ = 0;
    LoginFailureLimit failures_;
    // Slowed-down checks wait here for their turn on the queue.
    TimerQueue delays_{"login delays"};
    std::atomic<int> nextDelayId_{0};

    CQuery accountQuery_;
    // Log-outs, blocks, disconnect orders, accounts set offline: beside the queue, so that what answers never waits
    // for them.
    PellamStoreLane stores_;
    // The account check's statements: one attempt each, so that while the database is away a log-in is refused
    // at once instead of waiting with the whole queue behind it.
    CQuery loginQuery_;
    CQuery vipQuery_;
    bool vipCheckFailed_ = false; // the last VIP pass could not reach the database (window thread only)
    CQuery membStatQuery_;
    std::atomic<bool> membStatReady_{false}; // membStatQuery_ connected: the thread may use it
    CryptoPP::AutoSeededRandomPool random_;

    YxUdp keepAlive_;
    std::string keepAliveHost_ = PellamLoginMsg::kKeepAliveHost;
    int keepAlivePort_ = PellamLoginMsg::kKeepAlivePort;
    std::mutex sleepLock_;
    std::condition_variable_any sleepWake_;
    std::jthread keepAliveThread_;
    std::jthread membStatThread_;
    std::unique_ptr<PasswordCheckPool> pool_; // with a queue to post back to
};

extern CLoginServerProtocol gLoginServerProtocol;
