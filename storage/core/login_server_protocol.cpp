#include "storage/core/login_server_protocol.h"

#include "common/link_key.h"
#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "storage/core/iocp_engine.h"
#include "storage/core/ks_settings.h"
#include "storage/core/ks_spool.h"

#include <algorithm>
#include <cstring>

using namespace PellamLoginMsg;

CLoginServerProtocol gLoginServerProtocol;

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);

std::string_view MachineIdText(const char* machineId)
{
    return std::string_view(machineId, strnlen(machineId, kMachineIdSize));
}

class EngineLink : public PellamLink
{
public:
    int Send(int slot, const uint8_t* frame, int size, const char* caller) override
    {
        return KsDataSend(slot, frame, size, caller);
    }
    void SetServerCode(int slot, int16_t code) override
    {
        // Only the asking connection's slot: once it has gone, the slot's next connection stays.
        if (slot >= 0 && slot < gKsEngine.SlotCount() && gKsEngine.ReachesAsker(slot))
            gKsEngine.Slot(slot).serverCode.store(code);
    }
    int ServerGroup(int16_t code) override { return g_MapServerManager.GetServerGroup(code); }
    bool CanPostBack() const override { return true; }
    uint64_t ConnectionOf(int slot) override { return gKsEngine.ConnectionOf(slot); }
    void PostBack(int slot, uint64_t connection, std::function<void()> task) override
    {
        gKsEngine.PostTask(KS_QUEUE_PELLAM, slot, connection, std::move(task));
    }
    uint32_t RequestWaitedMs() override { return KsIocpEngine::RequestWaitedMs(); }
    bool AskerConnected(int slot) override { return gKsEngine.ReachesAsker(slot); }
    std::string Address(int slot) override
    {
        if (slot < 0 || slot >= gKsEngine.SlotCount())
            return {};
        const char* address = gKsEngine.Slot(slot).address;
        return std::string(address, strnlen(address, sizeof gKsEngine.Slot(slot).address));
    }
    void Close(int slot, uint64_t connection) override
    {
        gKsEngine.RunFor(slot, connection, [&] {
            SetServerCode(slot, -1);
            KsCloseClient(slot);
        });
    }
    bool Open(int slot, uint64_t connection) override
    {
        if (slot < 0 || slot >= gKsEngine.SlotCount())
            return false;
        const KsServerSlot& s = gKsEngine.Slot(slot);
        return s.number.load() != -1 && s.connection.load() == connection && s.connected.load() != 0;
    }
};
}

struct CLoginServerProtocol::Handler
{
    uint8_t head;
    const char* name;
    int size; // exact size of the frame
    bool needsRegistration;
    void (CLoginServerProtocol::*run)(int slot, const uint8_t* frame);
};

const CLoginServerProtocol::Handler CLoginServerProtocol::kHandlers[] = {
    {kServerLogin, "CLoginServerProtocol::PellamLogin", sizeof(GJServerLogin), false,
     &CLoginServerProtocol::PellamLogin},
    {kAccountRequest, "CLoginServerProtocol::JGPAccountRequest", sizeof(GJAccountRequest), true,
     &CLoginServerProtocol::JGPAccountRequest},
    {kLoginFail, "CLoginServerProtocol::LoginFailRecv", sizeof(GJLoginFail), true,
     &CLoginServerProtocol::LoginFailRecv},
    {kBlockAccount, "block account", sizeof(GJBlockAccount), true, &CLoginServerProtocol::BlockAccountRecv},
    {kUserClose, "CLoginServerProtocol::UserCloseRecv", sizeof(GJUserClose), true,
     &CLoginServerProtocol::UserCloseRecv},
    {kVipState, "CLoginServerProtocol::GCJoinBillCheckSend", sizeof(GJVipStateRequest), true,
     &CLoginServerProtocol::GCJoinBillCheckSend},
    {kLoveHeart, "CLoginServerProtocol::LoveHeartEventRecv", sizeof(GJLoveHeart), true,
     &CLoginServerProtocol::LoveHeartEventRecv},
    {kLoveHeartSecond, "second love-heart counter", sizeof(GJLoveHeartSecond), true,
     &CLoginServerProtocol::LoveHeartSecondRecv},
    {kMapSvrMove, "CLoginServerProtocol::GJReqMapSvrMove", sizeof(GJMapSvrMove), true,
     &CLoginServerProtocol::GJReqMapSvrMove},
    {kMapSvrAuth, "CLoginServerProtocol::GJReqMapSvrAuth", sizeof(GJMapSvrAuth), true,
     &CLoginServerProtocol::GJReqMapSvrAuth},
    {kMapSvrMoveCancel, "CLoginServerProtocol::GJReqMapSvrMoveCancel", sizeof(GJMapSvrMoveCancel), true,
     &CLoginServerProtocol::GJReqMapSvrMoveCancel},
    {kUserCounts, "world-server user counts", sizeof(GJUserCounts), true, &CLoginServerProtocol::UserCountsRecv},
    {kOffTrade, "off-trade state", sizeof(GJOffTrade), true, &CLoginServerProtocol::OffTradeRecv},
    {kVipAdd, "VIP purchase", sizeof(GJVipAdd), true, &CLoginServerProtocol::VipAddRecv},
    {kDisconnectAccount, "CLoginServerProtocol::DisconnectAccount", sizeof(GJDisconnectAccount), true,
     &CLoginServerProtocol::DisconnectAccount},
};

CLoginServerProtocol::CLoginServerProtocol() : ownLink_(std::make_unique<EngineLink>()), link_(*ownLink_)
{
    servers_.resize(PELLAM_MAX_SERVERS);
    accounts_.resize(PELLAM_MAX_ACCOUNTS);
}

CLoginServerProtocol::CLoginServerProtocol(PellamLink& link) : link_(link)
{
    servers_.resize(PELLAM_MAX_SERVERS);
    accounts_.resize(PELLAM_MAX_ACCOUNTS);
}

CLoginServerProtocol::~CLoginServerProtocol()
{
    Stop();
}

const KsSettings& CLoginServerProtocol::Settings() const
{
    return settings_ ? *settings_ : gKsSettings;
}

int CLoginServerProtocol::Stop()
{
    delays_.Stop();
    if (pool_)
        pool_->Stop();
    const std::map<std::string, int> left = stores_.Stop();
    int lost = 0;
    for (const auto& [kind, count] : left)
        lost += count;
    const std::string kinds = KsCountLine(left);
    if (lost > 0)
        gLog.LogAddColor(LOG_RED, "[Stop] %d account store(s) of the login service did not run (%s): the world "
                                  "servers' next registration sets their accounts offline",
                         lost, kinds.c_str());
    keepAliveThread_.request_stop();
    membStatThread_.request_stop();
    {
        std::lock_guard guard(sleepLock_);
        sleepWake_.notify_all();
    }
    if (keepAliveThread_.joinable())
        keepAliveThread_.join();
    if (membStatThread_.joinable())
        membStatThread_.join();
    return lost;
}

bool CLoginServerProtocol::SleepOrStop(std::stop_token token, uint32_t ms)
{
    std::unique_lock lock(sleepLock_);
    sleepWake_.wait_for(lock, token, std::chrono::milliseconds(ms), [] { return false; });
    return !token.stop_requested();
}

int CLoginServerProtocol::Connect()
{
    return Connect(gKsSettings);
}

int CLoginServerProtocol::Connect(const KsSettings& settings)
{
    settings_ = &settings;
    if (settings.UsePellam != 1 || settings.KestrinOnlyMode != 0)
        return 0;
    const char* db = settings.MeVyrOnlineDB.c_str();
    const char* user = settings.User.c_str();
    const char* pass = settings.Pass.c_str();
    // Every link is tried, so that each knows its database: one that cannot connect now (the database away at the
    // start) connects at its next statement, and the service works once the database is back.
    bool ok = accountQuery_.Connect(db, user, pass) == 1;
    ok = loginQuery_.Connect(db, user, pass) == 1 && ok;
    loginQuery_.SetLinkWait(CQuery::LinkWait::OneAttempt);
    ok = stores_.Connect(db, user, pass, link_.CanPostBack()) && ok;
    ok = vipQuery_.Connect(db, user, pass) == 1 && ok;
    // The VIP pass runs on the window thread: a lost database costs it one attempt, not a wait.
    vipQuery_.SetLinkWait(CQuery::LinkWait::OneAttempt);
    // The account-state thread's own link; once tried, the thread may use it (it reconnects like any other).
    if (settings.MembStatSync == 1 && !membStatReady_.load())
    {
        ok = membStatQuery_.Connect(db, user, pass) == 1 && ok;
        membStatReady_.store(true);
    }
    if (!ok)
        gLog.LogAddColor(LOG_RED, "[ERROR] - PELLAM CANNOT CONNECT TO MSSQL");
    {
        CsLock lock(tableLock_);
        std::fill(servers_.begin(), servers_.end(), PellamServerEntry{});
        std::fill(accounts_.begin(), accounts_.end(), PellamOnlineAccount{});
        accountIndex_.Clear();
        tickets_.clear();
        serverCount_ = 0;
        accountCount_ = 0;
    }
    if (ok)
        gLog.LogAddColor(kGreen, "[SUCCESS] - PELLAM CONNECT MSSQL SUCCESS");
    // The checks' hashing runs beside the queue where there is a queue to hand the results back to.
    if (!pool_ && link_.CanPostBack())
        pool_ = std::make_unique<PasswordCheckPool>();
    keepAlive_.CreateSocket();
    keepAlive_.SetTarget(keepAliveHost_.c_str(), keepAlivePort_);
    if (!keepAliveThread_.joinable())
        keepAliveThread_ = std::jthread([this](std::stop_token token) { KeepAliveThread(token); });
    return ok ? 1 : 0;
}

void CLoginServerProtocol::SetKeepAliveTarget(std::string host, int port)
{
    keepAliveHost_ = std::move(host);
    keepAlivePort_ = port;
}

void CLoginServerProtocol::SendKeepAlive()
{
    keepAlive_.SendData(kKeepAlive, sizeof kKeepAlive);
}

void CLoginServerProtocol::KeepAliveThread(std::stop_token token)
{
    // Errors are of no interest: nobody has to hear it.
    do
        SendKeepAlive();
    while (SleepOrStop(token, PELLAM_KEEP_ALIVE_MS));
}

// ---------------------------------------------------------------------------------------------
// Dispatch

bool CLoginServerProtocol::CheckFrame(const Handler& h, int slot, const uint8_t* frame, int size)
{
    // The announced length, the frame kind and the message's size, before any field is read. A registration of
    // the layout before the link key is taken in, to be refused as one without the key.
    const bool sized = size == h.size || (h.head == kServerLogin && size == kKeylessServerLoginSize);
    if (!frame || size < 3 || frame[0] != 0xC1 || frame[1] != size || !sized)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [Pellam] %s frame of %d bytes refused, %d expected (slot %d)", h.name,
                         size, h.size, slot);
        return false;
    }
    return true;
}

void CLoginServerProtocol::ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    if (headCode == kServerClosed)
    {
        // Only the engine says a link closed; a peer's 0xFF frame is no such notice.
        if (frame == nullptr && size == -1)
            ServerClosed(static_cast<int16_t>(slot));
        else
            gLog.LogAddColor(LOG_RED, "error-L2 : [Pellam] head 0xFF frame of %d bytes from slot %d refused", size,
                             slot);
        return;
    }
    for (const Handler& h : kHandlers)
    {
        if (h.head != headCode)
            continue;
        if (!CheckFrame(h, slot, frame, size))
            return;
        if (h.needsRegistration && !FindAsker(slot))
        {
            gLog.LogAddColor(LOG_RED, "[Pellam] %s from slot %d refused: the world server has not registered", h.name,
                             slot);
            return;
        }
        (this->*h.run)(slot, frame);
        return;
    }
}

std::optional<CLoginServerProtocol::Asker> CLoginServerProtocol::FindAsker(int slot)
{
    CsLock lock(tableLock_);
    int i = FindServerBySlotLocked(slot, link_.ConnectionOf(slot));
    if (i < 0)
        return std::nullopt;
    const PellamServerEntry& s = servers_[static_cast<size_t>(i)];
    Asker a;
    a.code = static_cast<int16_t>(s.code);
    a.group = link_.ServerGroup(a.code);
    a.vipLevel = s.vipLevel;
    a.machineIdLimit = s.machineIdLimit;
    a.name = s.name;
    return a;
}

void CLoginServerProtocol::Flush(Outbox& out)
{
    for (const PendingFrame& f : out)
        link_.Send(f.slot, f.bytes.data(), static_cast<int>(f.bytes.size()), f.caller);
    out.clear();
}

// ---------------------------------------------------------------------------------------------
// Tables

int CLoginServerProtocol::FindAccountLocked(std::string_view account) const
{
    return accountIndex_.Find(account);
}

int CLoginServerProtocol::FindServerByCodeLocked(int code) const
{
    for (size_t i = 0; i < servers_.size(); ++i)
        if (servers_[i].used && servers_[i].code == static_cast<uint16_t>(code))
            return static_cast<int>(i);
    return -1;
}

int CLoginServerProtocol::FindServerBySlotLocked(int slot, uint64_t connection) const
{
    for (size_t i = 0; i < servers_.size(); ++i)
        if (servers_[i].used && servers_[i].slot == slot && servers_[i].connection == connection)
            return static_cast<int>(i);
    return -1;
}

int CLoginServerProtocol::FindTicketLocked(std::string_view account) const
{
    for (size_t i = 0; i < tickets_.size(); ++i)
        if (SameAccount(FieldText(tickets_[i].answer.account, kAccountSize), account))
            return static_cast<int>(i);
    return -1;
}

bool CLoginServerProtocol::CheckMoveTimeout(std::string_view account) const
{
    int t = FindTicketLocked(account);
    return t >= 0 && GetTickCount() - tickets_[static_cast<size_t>(t)].tick >= PELLAM_MOVE_TIMEOUT_MS;
}

void CLoginServerProtocol::DelAccount(int index)
{
    PellamOnlineAccount& a = accounts_[static_cast<size_t>(index)];
    if (!a.used)
        return;
    int t = FindTicketLocked(a.account);
    if (t >= 0)
        tickets_.erase(tickets_.begin() + t);
    gLog.LogAdd("[Pellam] Delete User (%s)", a.account);
    accountIndex_.Remove(index, a.account, MachineIdText(a.machineId));
    a = PellamOnlineAccount{};
    --accountCount_;
}

void CLoginServerProtocol::GCUserKillSend(int index, uint8_t mode, Outbox& out)
{
    const PellamOnlineAccount& a = accounts_[static_cast<size_t>(index)];
    int s = FindServerByCodeLocked(a.serverCode);
    if (s < 0)
        return;
    JGUserKill m = MakeMessage<JGUserKill>(kUserKill);
    PutField(m.account, kAccountSize, a.account);
    m.index = static_cast<uint16_t>(a.objectIndex);
    m.mode = mode;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&m);
    out.push_back({servers_[static_cast<size_t>(s)].slot, std::vector<uint8_t>(p, p + sizeof m),
                   "CLoginServerProtocol::GCUserKillSend"});
}

void CLoginServerProtocol::JGOtherJoin(int slot, std::string_view account, Outbox& out)
{
    PellamLoginMsg::JGOtherJoin m = MakeMessage<PellamLoginMsg::JGOtherJoin>(kOtherJoin);
    PutField(m.account, kAccountSize, account);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&m);
    out.push_back({slot, std::vector<uint8_t>(p, p + sizeof m), "CLoginServerProtocol::JGOtherJoin"});
}

int CLoginServerProtocol::CountMachineIdLocked(const char* machineId, int code, int group, bool byGroup) const
{
    int n = 0;
    for (int entry : accountIndex_.WithMachineId(MachineIdText(machineId)))
    {
        const PellamOnlineAccount& a = accounts_[static_cast<size_t>(entry)];
        if (a.offTrade == 1)
            continue;
        if (byGroup ? a.serverGroup != group : a.serverCode != code)
            continue;
        ++n;
    }
    return n;
}

int CLoginServerProtocol::FindAccount(std::string_view account)
{
    CsLock lock(tableLock_);
    return FindAccountLocked(account);
}

std::optional<PellamOnlineAccount> CLoginServerProtocol::OnlineAccount(std::string_view account)
{
    CsLock lock(tableLock_);
    int i = FindAccountLocked(account);
    if (i < 0)
        return std::nullopt;
    return accounts_[static_cast<size_t>(i)];
}

std::optional<PellamServerEntry> CLoginServerProtocol::Server(uint16_t code)
{
    CsLock lock(tableLock_);
    int i = FindServerByCodeLocked(code);
    if (i < 0)
        return std::nullopt;
    return servers_[static_cast<size_t>(i)];
}

int CLoginServerProtocol::ServerCount()
{
    CsLock lock(tableLock_);
    return serverCount_;
}

int CLoginServerProtocol::AccountCount()
{
    CsLock lock(tableLock_);
    return accountCount_;
}

int CLoginServerProtocol::TicketCount()
{
    CsLock lock(tableLock_);
    return static_cast<int>(tickets_.size());
}

uint32_t CLoginServerProtocol::Random(uint32_t below)
{
    // Move codes admit an account on another server: drawn from the system's secure source.
    return below <= 1 ? 0 : random_.GenerateWord32(0, below - 1);
}

// ---------------------------------------------------------------------------------------------
// Registration and closing

void CLoginServerProtocol::PellamLogin(int slot, const uint8_t* frame)
{
    GJServerLogin m{}; // a registration without the key leaves the key's field zero
    std::memcpy(&m, frame, std::min<size_t>(frame[1], sizeof m));
    std::string name = FieldText(m.serverName, kServerNameSize);
    JGServerLoginResult answer = MakeMessage<JGServerLoginResult>(kServerLogin);
    const uint64_t connection = link_.ConnectionOf(slot);
    std::optional<std::pair<int, uint64_t>> closing; // the older connection of the code, closed out of the lock
    std::vector<std::string> gone;                    // its accounts
    if (!LinkKeyMatches(m.linkKey, Settings().LinkKey))
    {
        gLog.LogAddColor(LOG_RED, "[Pellam] Valdor %s registration refused: the link key is missing or wrong (code %d, "
                                  "from %s, slot %d)",
                         name.c_str(), m.serverCode, link_.Address(slot).c_str(), slot);
        Send(slot, answer, "CLoginServerProtocol::PellamLogin");
        return;
    }
    {
        CsLock lock(tableLock_);
        if (!link_.AskerConnected(slot))
        {
            // The connection closed while its frame waited, and its release found nothing to drop: nothing may
            // stay registered on its behalf (checked under the lock its release takes).
            gLog.LogAdd("[Pellam] Valdor %s registration dropped: its connection on slot %d has closed", name.c_str(),
                        slot);
            return;
        }
        const int older = FindServerByCodeLocked(m.serverCode);
        if (m.serverCode == 0xFFFF || FindServerBySlotLocked(slot, connection) >= 0)
        {
            // One code a connection, and never the free marker: the link's close must drop what it registered.
            gLog.LogAddColor(LOG_RED, "[Pellam] Valdor %s registration refused: code %d on slot %d", name.c_str(),
                             m.serverCode, slot);
        }
        else
        {
            if (older >= 0)
            {
                // The world server registers again on a new connection: the older one is closed before this one
                // is served, and its accounts leave with it, as its close would take them.
                const PellamServerEntry& o = servers_[static_cast<size_t>(older)];
                gLog.LogAddColor(LOG_RED, "[Pellam] Valdor %s registers again with ServerCode %d (slot %d, from %s): "
                                          "its older connection (slot %d, from %s) is closed",
                                 name.c_str(), m.serverCode, slot, link_.Address(slot).c_str(), o.slot,
                                 link_.Address(o.slot).c_str());
                closing = {o.slot, o.connection};
                DropServerLocked(older, gone);
            }
            auto free = std::find_if(servers_.begin(), servers_.end(), [](const auto& s) { return !s.used; });
            if (free != servers_.end())
            {
                PellamServerEntry& s = *free;
                s = PellamServerEntry{};
                s.used = true;
                s.slot = slot;
                s.connection = connection;
                CopyText(s.name, name);
                s.code = m.serverCode;
                s.port = m.port;
                s.vipLevel = m.vipLevel;
                s.machineIdLimit = m.machineIdLimit;
                ++serverCount_;
                gLog.LogAdd("[Pellam] Valdor connected %s PORT : %d CODE : %d VIP : %d HWIDCount : %d", name.c_str(),
                            m.port, m.serverCode, m.vipLevel, m.machineIdLimit);
                link_.SetServerCode(slot, static_cast<int16_t>(m.serverCode));
                answer.result = 1;
            }
        }
    }
    if (closing)
        link_.Close(closing->first, closing->second);
    SetOffline(std::move(gone), "a newer connection of their world server registered");
    Send(slot, answer, "CLoginServerProtocol::PellamLogin");
    if (answer.result == 1)
        SetOfflineLeftBehind(name);
}

void CLoginServerProtocol::SetOfflineLeftBehind(const std::string& serverName)
{
    // A world server that registers holds no player yet: what the database still holds as online on it is left
    // from its last run (a crash, or a close this service never saw), unless the account is online elsewhere now.
    std::vector<std::string> stored;
    if (accountQuery_.ExecQuery("SELECT memb___id FROM MEMB_STAT WHERE ConnectStat = 1 AND ServerName = '%s'",
                                serverName))
    {
        char account[kAccountSize + 1] = {};
        while (HasRow(accountQuery_))
            if (accountQuery_.GetStr("memb___id", account, sizeof account) > 0)
                stored.emplace_back(account);
    }
    accountQuery_.Close();
    std::vector<std::string> left;
    {
        CsLock lock(tableLock_);
        for (const std::string& account : stored)
            if (FindAccountLocked(account) < 0)
                left.push_back(account);
    }
    SetOffline(std::move(left), "left online by the world server's last run");
}

void CLoginServerProtocol::DropServerLocked(int index, std::vector<std::string>& gone)
{
    const int16_t serverCode = static_cast<int16_t>(servers_[static_cast<size_t>(index)].code);
    servers_[static_cast<size_t>(index)] = PellamServerEntry{};
    --serverCount_;
    int group = link_.ServerGroup(serverCode);
    for (size_t i = 0; i < accounts_.size(); ++i)
    {
        PellamOnlineAccount& a = accounts_[i];
        if (!a.used || a.serverCode != serverCode || a.serverGroup != group)
            continue;
        gLog.LogAdd("[Pellam] Delete User From Server (Code:%d) (Group:%d)", serverCode, group);
        gone.emplace_back(a.account);
        DelAccount(static_cast<int>(i));
    }
}

void CLoginServerProtocol::ServerClosed(int16_t serverCode)
{
    if (serverCode < 0)
        return; // the link never registered
    std::vector<std::string> gone;
    {
        CsLock lock(tableLock_);
        int s = FindServerByCodeLocked(serverCode);
        // An open connection holds the code: this notice is of an older one of the code (whose registration a newer
        // one took), or comes before the slot's release, which drops the entry by its connection.
        if (s < 0 || link_.Open(servers_[static_cast<size_t>(s)].slot, servers_[static_cast<size_t>(s)].connection))
            return;
        DropServerLocked(s, gone);
    }
    SetOffline(std::move(gone), "its world server's link closed");
}

void CLoginServerProtocol::ConnectionReleased(int slot, uint64_t connection)
{
    std::vector<std::string> gone;
    {
        CsLock lock(tableLock_);
        int s = FindServerBySlotLocked(slot, connection);
        if (s < 0)
            return;
        DropServerLocked(s, gone);
    }
    SetOffline(std::move(gone), "its world server's link closed");
}

void CLoginServerProtocol::SetOffline(std::vector<std::string> accounts, const char* why)
{
    if (accounts.empty())
        return;
    // On the store lane (this may be an engine thread): a later log-in of one of the accounts waits until it ran.
    std::vector<std::string> names = accounts;
    stores_.Add(std::move(names), "accounts set offline", [accounts = std::move(accounts), why](CQuery& q) {
        for (const std::string& account : accounts)
        {
            q.ExecQuery("EXEC YX_DISCONNECT_MEMB '%s'", account);
            q.Close();
        }
        gLog.LogAdd("[Pellam] %d accounts set offline: %s", static_cast<int>(accounts.size()), why);
    });
}

// ---------------------------------------------------------------------------------------------
// The account-state thread

void CLoginServerProtocol::StartMembStatSync()
{
    if (!membStatThread_.joinable())
        membStatThread_ = std::jthread([this](std::stop_token token) { MembStatSyncThread(token); });
}

void CLoginServerProtocol::MembStatSyncThread(std::stop_token token)
{
    do
    {
        if (membStatReady_.load())
            MembStatSyncPass();
    } while (SleepOrStop(token, PELLAM_MEMB_STAT_PAUSE_MS));
}

void CLoginServerProtocol::MembStatSyncPass()
{
    std::vector<std::pair<std::string, int32_t>> online;
    {
        CsLock lock(tableLock_);
        for (const PellamOnlineAccount& a : accounts_)
            if (a.used)
                online.emplace_back(a.account, a.sequence);
    }
    for (const auto& [account, sequence] : online)
    {
        int stat = -1;
        if (membStatQuery_.ExecQuery("SELECT * from MEMB_STAT WHERE memb___id = '%s'", account) &&
            HasRow(membStatQuery_))
            stat = membStatQuery_.GetInt("ConnectStat");
        membStatQuery_.Close();
        if (stat != 0)
            continue;
        Outbox out;
        {
            CsLock lock(tableLock_);
            int i = FindAccountLocked(account);
            // The account may have left and come back meanwhile: only the entry we read is removed.
            if (i < 0 || accounts_[static_cast<size_t>(i)].sequence != sequence)
                continue;
            GCUserKillSend(i, 1, out);
            DelAccount(i);
        }
        Flush(out);
        membStatQuery_.ExecQuery("EXEC YX_DISCONNECT_MEMB '%s'", account);
        membStatQuery_.Close();
        gLog.LogAdd("[%s] Force Disconnect ConnectStat = 0 but Player is Online", account.c_str());
    }
}
