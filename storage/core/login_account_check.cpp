// The login service: the account check, log-outs, blocks and disconnect orders.
#include "storage/core/login_server_protocol.h"

#include "common/account_scramble.h"
#include "common/log.h"
#include "platform/ticks.h"
#include "storage/core/ks_settings.h"
#include "storage/core/login_password.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace PellamLoginMsg;

namespace
{
constexpr COLORREF kBlue = RGB(0, 0, 255);

bool HasForbiddenCharacter(std::string_view text)
{
    return text.find_first_of("' %") != std::string_view::npos;
}

uint8_t BlockResult(int blocCode)
{
    switch (blocCode)
    {
    case 70:
        return kLoginBlocked70;
    case 65:
        return kLoginBlocked65;
    case 73:
        return kLoginBlocked73;
    default:
        return kLoginBlocked;
    }
}
}

void CLoginServerProtocol::JGPAccountRequest(int slot, const uint8_t* frame)
{
    auto c = std::make_shared<AccountCheck>();
    c->request = As<GJAccountRequest>(frame);
    GJAccountRequest& m = c->request;
    AccountScramble(m.account, kAccountSize);
    AccountScramble(m.password, kPasswordSize);
    c->account = FieldText(m.account, kAccountSize);
    c->password = FieldText(m.password, kPasswordSize);
    c->slot = slot;

    JGAccountAnswer& answer = c->answer;
    answer = MakeMessage<JGAccountAnswer>(kAccountRequest);
    answer.index = m.index;
    PutField(answer.account, kAccountSize, c->account);
    PutField(answer.password, kPasswordSize, c->password);
    if (HasForbiddenCharacter(c->account) || HasForbiddenCharacter(c->password) || c->account.empty())
    {
        answer.result = kLoginNoAccount;
        Send(slot, answer, "CLoginServerProtocol::JGPAccountRequest");
        return;
    }
    std::optional<Asker> asker = FindAsker(slot);
    if (!asker)
        return;
    c->asker = *asker;
    const uint32_t waited = link_.RequestWaitedMs();
    c->startTick = GetTickCount() - waited;
    c->connection = link_.ConnectionOf(slot);
    // The world server has given up on this client: working the check would only register an account nobody uses.
    if (waited >= PELLAM_LOGIN_ANSWER_WAIT_MS)
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check refused unworked: the request waited %u ms - ID : %s",
                         waited, c->account.c_str());
        answer.result = kLoginLimit;
        Send(slot, answer, "CLoginServerProtocol::JGPAccountRequest");
        return;
    }
    TakeTry(c);
}

void CLoginServerProtocol::TakeTry(const std::shared_ptr<AccountCheck>& c)
{
    // The try counts from now on, before its password is hashed: tries sent together cannot all pass the limit.
    // One that would pass it waits beside the queue for a try under way to end, and comes back through it.
    const std::string ip = FieldText(c->request.ip, kIpSize);
    std::function<void()> resume;
    if (link_.CanPostBack())
        resume = [this, c] { link_.PostBack(c->slot, c->connection, [this, c] { TakeTry(c); }); };
    c->attempt = failures_.Take(Settings(), c->account, ip, GetTickCount64(), std::move(resume));
    if (c->attempt.Waiting())
        return;
    if (c->attempt.Locked())
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Log-in refused: locked after wrong passwords - ID : %s IP : %s",
                         c->account.c_str(), ip.c_str());
        c->answer.result = kLoginTooManyTries;
        Send(c->slot, c->answer, "CLoginServerProtocol::JGPAccountRequest");
        return;
    }
    // A slowed-down account waits beside the queue too, never on its thread.
    if (c->attempt.DelayMs() > 0 && link_.CanPostBack())
    {
        const int id = nextDelayId_.fetch_add(1);
        delays_.CreateTimer(id, c->attempt.DelayMs(), 0, [this, c] {
            link_.PostBack(c->slot, c->connection, [this, c] { CheckAfterStores(c); });
        });
        return;
    }
    CheckAfterStores(c);
}

void CLoginServerProtocol::CheckAfterStores(const std::shared_ptr<AccountCheck>& c)
{
    // The account's last log-out (or block) is not stored yet: the check follows it, as it did in the queue. While
    // the database is known to be away it is refused at once instead, as any log-in is then.
    if (stores_.Pending(c->account))
    {
        if (stores_.WaitsForDatabase() || !loginQuery_.IsConnected())
        {
            gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check refused: a store of the account waits for the "
                                      "database - ID : %s",
                             c->account.c_str());
            c->answer.result = kLoginLimit;
            Send(c->slot, c->answer, "CLoginServerProtocol::JGPAccountRequest");
            return;
        }
        stores_.Add({c->account}, nullptr, [this, c](CQuery&) {
            link_.PostBack(c->slot, c->connection, [this, c] { CheckAccount(c); });
        });
        return;
    }
    CheckAccount(c);
}

void CLoginServerProtocol::CheckAccount(const std::shared_ptr<AccountCheck>& c)
{
    {
        CsLock request(requestLock_);
        if (std::optional<uint8_t> done = ReadAccount(*c))
        {
            c->answer.result = *done;
            Send(c->slot, c->answer, "CLoginServerProtocol::JGPAccountRequest");
            return;
        }
    }
    const int wanted = std::clamp(Settings().PasswordHashIterations.load(), kPbkdf2MinIterations, kPbkdf2MaxIterations);
    if (pool_)
    {
        pool_->Submit([this, c, wanted] {
            HashPassword(*c, wanted);
            link_.PostBack(c->slot, c->connection, [this, c] { FinishAndAnswer(*c); });
        });
        return;
    }
    HashPassword(*c, wanted);
    FinishAndAnswer(*c);
}

void CLoginServerProtocol::FinishAndAnswer(AccountCheck& c)
{
    {
        CsLock request(requestLock_);
        c.answer.result = FinishAccount(c);
    }
    Send(c.slot, c.answer, "CLoginServerProtocol::JGPAccountRequest");
}

std::optional<uint8_t> CLoginServerProtocol::ReadAccount(AccountCheck& c)
{
    const std::string& account = c.account;
    if (!loginQuery_.ExecQuery("SELECT * FROM MEMB_INFO WHERE memb___id='%s'", account))
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check failed (database error) - ID : %s", account.c_str());
        return kLoginLimit;
    }
    SQLRETURN fetched = loginQuery_.Fetch();
    if (fetched == SQL_NO_DATA)
    {
        loginQuery_.Close();
        gLog.LogAdd("[MeVyrOnline] Account doesn't exist - ID : %s", account.c_str());
        return kLoginNoAccount;
    }
    if (fetched != SQL_SUCCESS && fetched != SQL_SUCCESS_WITH_INFO)
    {
        loginQuery_.Close();
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check failed (database error) - ID : %s", account.c_str());
        return kLoginLimit;
    }
    c.answer.userNumber = ++userNumberCounter_;
    c.answer.dbNumber = loginQuery_.GetInt("memb_guid");
    c.blocCode = loginQuery_.GetInt("bloc_code");
    loginQuery_.Close();

    // The password decides first: no block code admits a wrong one.
    c.type = Settings().PasswordEncryptType.load();
    if (c.type < 0 || c.type > static_cast<int>(PasswordType::Pbkdf2))
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] PasswordEncryptType %d is unknown: log-in refused - ID : %s", c.type,
                         account.c_str());
        return kLoginWrongPassword;
    }
    std::array<uint8_t, 512> stored{};
    int length = loginQuery_.ReadBlob("SELECT memb__pwd from MEMB_INFO where memb___id='%s'", stored.data(),
                                      static_cast<int>(stored.size()), account);
    if (length <= 0)
    {
        gLog.LogAdd("[MeVyrOnlineDB] Password field is blank - ID : %s", account.c_str());
        return kLoginWrongPassword;
    }
    c.stored.assign(stored.begin(), stored.begin() + length);
    return std::nullopt;
}

void CLoginServerProtocol::HashPassword(AccountCheck& c, int wantedIterations)
{
    c.check = CheckPassword(c.type, c.account, c.password, c.stored.data(), c.stored.size());
    // A record made with less work than the setting asks for is made again, now that we know the password.
    if (c.check != PasswordCheck::Match || c.type != static_cast<int>(PasswordType::Pbkdf2))
        return;
    std::string_view text(reinterpret_cast<const char*>(c.stored.data()),
                          strnlen(reinterpret_cast<const char*>(c.stored.data()), c.stored.size()));
    std::optional<int> have = Pbkdf2RecordIterations(text);
    if (have && *have < wantedIterations)
        c.renewed = MakePbkdf2Record(c.password, wantedIterations);
}

bool CLoginServerProtocol::PasswordAccepted(AccountCheck& c)
{
    const char* account = c.account.c_str();
    switch (c.check)
    {
    case PasswordCheck::Match:
        c.attempt.Succeeded();
        return true;
    case PasswordCheck::Blank:
        gLog.LogAdd("[MeVyrOnlineDB] Password field is blank - ID : %s", account);
        return false;
    case PasswordCheck::BadRecord:
        gLog.LogAddColor(LOG_RED, "[MeVyrOnlineDB] Password field is not a type %d record - ID : %s", c.type,
                         account);
        return false;
    case PasswordCheck::UnknownType:
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] PasswordEncryptType %d is unknown: log-in refused - ID : %s",
                         c.type, account);
        return false;
    case PasswordCheck::Mismatch:
        gLog.LogAdd("[MeVyrOnline] Wrong Password - ID : %s", account);
        c.attempt.Failed(GetTickCount64());
        return false;
    }
    return false;
}

uint8_t CLoginServerProtocol::FinishAccount(AccountCheck& c)
{
    const std::string& account = c.account;
    const Asker& asker = c.asker;
    const GJAccountRequest& m = c.request;
    const int slot = c.slot;
    if (!PasswordAccepted(c))
        return kLoginWrongPassword;
    if (!c.renewed.empty() &&
        loginQuery_.WriteBlob("UPDATE MEMB_INFO SET memb__pwd = ? WHERE memb___id = '%s'",
                              reinterpret_cast<const uint8_t*>(c.renewed.data()), static_cast<int>(c.renewed.size()),
                              account) == 1)
        gLog.LogAdd("[MeVyrOnlineDB] Password record renewed (%d iterations) - ID : %s",
                    Pbkdf2RecordIterations(c.renewed).value_or(0), account.c_str());

    uint8_t result = kLoginAccepted;
    if (asker.vipLevel != 0)
    {
        int vipResult = 0;
        int vipType = -1;
        if (loginQuery_.ExecQuery("EXEC VIPSystem_CheckAccount '%s'", account) && HasRow(loginQuery_))
        {
            vipResult = std::max(loginQuery_.GetInt("Result"), 0);
            vipType = loginQuery_.GetInt("Type");
        }
        loginQuery_.Close();
        if (vipResult == 0)
        {
            gLog.LogAdd("[MeVyrOnline] Account is not a VIP - ID : %s", account.c_str());
            result = kLoginVipRequired;
        }
        else if (vipType < asker.vipLevel)
        {
            gLog.LogAdd("[MeVyrOnline] Account has too low VIP level - ID : %s", account.c_str());
            result = kLoginVipRequired;
        }
    }
    std::string machineId = FieldText(m.machineId, kMachineIdSize);
    if (result == kLoginAccepted)
    {
        bool banned = false;
        if (loginQuery_.ExecQuery("SELECT * FROM Zolt_MachineID_Banned WHERE HWID = '%s'", machineId))
            banned = HasRow(loginQuery_);
        loginQuery_.Close();
        if (banned)
        {
            gLog.LogAdd("[MeVyrOnline] MachineID banned: %s", machineId.c_str());
            result = kLoginBlocked;
        }
    }
    // A blocked account is refused by its code; 70 admits it with restrictions, like any other log-in.
    bool restricted = c.blocCode == 70;
    if (c.blocCode > 0 && !restricted)
        return BlockResult(c.blocCode);
    if (result != kLoginAccepted)
        return result;
    // Nobody waits for this log-in any more: the account stays free for the client's next try.
    if (!link_.AskerConnected(slot))
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check ended after the world server's link closed - ID : %s",
                         account.c_str());
        return kLoginLimit;
    }
    if (GetTickCount() - c.startTick >= PELLAM_LOGIN_ANSWER_WAIT_MS)
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check ended too late for the world server (%u ms) - ID : %s",
                         GetTickCount() - c.startTick, account.c_str());
        return kLoginLimit;
    }

    Outbox out;
    bool failed = false;
    std::string ip = FieldText(m.ip, kIpSize);
    {
        CsLock lock(tableLock_);
        int online = FindAccountLocked(account);
        if (online >= 0 && accounts_[static_cast<size_t>(online)].offTrade == 1)
            GCUserKillSend(online, 1, out);
        if (online >= 0)
        {
            if (CheckMoveTimeout(account))
            {
                gLog.LogAdd("[Pellam] Account has timeout for MapServerMove (%s)", account.c_str());
                GCUserKillSend(online, 1, out);
                DelAccount(online);
            }
            else
            {
                gLog.LogAdd("[MeVyrOnline] Account already connected ID : %s", account.c_str());
                JGOtherJoin(slot, account, out);
                result = kLoginConnected;
                failed = true;
            }
        }
        char hwid[kMachineIdSize + 1] = {};
        CopyText(hwid, machineId);
        if (CountMachineIdLocked(hwid, asker.code, asker.group, false) >= asker.machineIdLimit)
        {
            gLog.LogAdd("[MeVyrOnline] Machine ID Limit Reached (Local) (%d) ServerCode (%d) : Account:%s HWID:%s",
                        asker.machineIdLimit, asker.code, account.c_str(), machineId.c_str());
            JGOtherJoin(slot, account, out);
            result = kLoginLimit;
            failed = true;
        }
        int groupLimit = Settings().MachineIDConnectionLimitPerGroup.load();
        if (CountMachineIdLocked(hwid, asker.code, asker.group, true) >= groupLimit)
        {
            gLog.LogAdd("[MeVyrOnline] Machine ID Limit Reached (Group) (%d) MapSvrGroup (%d) : Account:%s HWID:%s",
                        groupLimit, asker.group, account.c_str(), machineId.c_str());
            JGOtherJoin(slot, account, out);
            result = kLoginLimit;
            failed = true;
        }
        if (!failed)
        {
            if (FindAccountLocked(account) >= 0)
            {
                gLog.LogAddColor(LOG_RED, "[Pellam Error] - Account already exists (%s)", account.c_str());
                result = kLoginConnected;
                failed = true;
            }
            else
            {
                auto free = std::find_if(accounts_.begin(), accounts_.end(), [](const auto& a) { return !a.used; });
                if (free == accounts_.end())
                {
                    result = kLoginLimit;
                    failed = true;
                }
                else
                {
                    PellamOnlineAccount& a = *free;
                    a = PellamOnlineAccount{};
                    a.used = true;
                    CopyText(a.account, account);
                    CopyText(a.machineId, machineId);
                    accountIndex_.Add(static_cast<int>(free - accounts_.begin()), a.account,
                                      std::string_view(a.machineId, strnlen(a.machineId, kMachineIdSize)));
                    a.serverCode = asker.code;
                    a.serverGroup = static_cast<int16_t>(asker.group);
                    a.objectIndex = m.index;
                    CopyText(a.ip, ip);
                    a.sequence = sequenceCounter_++;
                    a.lastVipCheck = GetTickCount();
                    ++accountCount_;
                    gLog.LogAdd("[Pellam] Add User (%s) (ServerCode:%d) (ServerGroup:%d) (Index:%d) (IP:%s) (HWID:%s)",
                                account.c_str(), asker.code, asker.group, m.index, ip.c_str(), machineId.c_str());
                }
            }
        }
    }
    Flush(out);
    if (failed)
        return result;
    loginQuery_.ExecQuery("INSERT INTO ConnectionHistory (AccountID, ServerName, IP, Date, State, HWID) "
                          "Values('%s','%s','%s', GETDATE(), '%s', '%s')",
                          account, asker.name, ip, "Connect", machineId);
    loginQuery_.Close();
    const bool online = loginQuery_.ExecQuery("EXEC YX_CONNECT_MEMB '%s','%s','%s'", account, asker.name, ip) == 1;
    loginQuery_.Close();
    // An account the database does not hold as online would be logged in twice on the next try.
    if (!online)
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check failed (database error) - ID : %s", account.c_str());
        CsLock lock(tableLock_);
        int i = FindAccountLocked(account);
        if (i >= 0)
            DelAccount(i);
        return kLoginLimit;
    }
    return restricted ? kLoginBlocked70 : kLoginAccepted;
}

// ---------------------------------------------------------------------------------------------
// Leaving, blocking, disconnecting

void CLoginServerProtocol::UserLeft(int slot, const std::string& account, const char* state)
{
    std::optional<Asker> asker = FindAsker(slot);
    std::string ip;
    {
        CsLock lock(tableLock_);
        int i = FindAccountLocked(account);
        if (i < 0)
            return;
        const PellamOnlineAccount& a = accounts_[static_cast<size_t>(i)];
        // Only the server that holds the account logs it out.
        if (!asker || a.serverCode != asker->code)
        {
            gLog.LogAddColor(LOG_RED, "[Pellam] %s of (%s) from server %d refused: the account is on server %d", state,
                             account.c_str(), asker ? asker->code : -1, a.serverCode);
            return;
        }
        ip = a.ip;
        DelAccount(i);
    }
    // The statements wait for a database that is away on the store lane, not in the login queue.
    stores_.Add({account}, "log-out", [account, server = asker->name, ip, state](CQuery& q) {
        q.ExecQuery("INSERT INTO ConnectionHistory (AccountID, ServerName, IP, Date, State, HWID) "
                    "Values('%s','%s','%s', GETDATE(), '%s', '%s')",
                    account, server, ip, state, "N/A");
        q.Close();
        q.ExecQuery("EXEC YX_DISCONNECT_MEMB '%s'", account);
        q.Close();
    });
}

void CLoginServerProtocol::LoginFailRecv(int slot, const uint8_t* frame)
{
    const GJLoginFail& m = As<GJLoginFail>(frame);
    UserLeft(slot, FieldText(m.account, kAccountSize), "Login Fail");
}

void CLoginServerProtocol::UserCloseRecv(int slot, const uint8_t* frame)
{
    const GJUserClose& m = As<GJUserClose>(frame);
    UserLeft(slot, FieldText(m.account, kAccountSize), "Disconnect");
}

void CLoginServerProtocol::BlockAccountRecv(int slot, const uint8_t* frame)
{
    std::string account = FieldText(As<GJBlockAccount>(frame).account, kAccountSize);
    {
        CsLock lock(tableLock_);
        int i = FindAccountLocked(account);
        if (i >= 0)
            DelAccount(i);
    }
    stores_.Add({account}, "block", [account](CQuery& q) {
        q.ExecQuery("UPDATE MEMB_INFO SET bloc_code = 1 WHERE memb___id = '%s'", account);
        q.Close();
    });
}

void CLoginServerProtocol::DisconnectAccount(int slot, const uint8_t* frame)
{
    std::string account = FieldText(As<GJDisconnectAccount>(frame).account, kAccountSize);
    Outbox out;
    {
        CsLock lock(tableLock_);
        int i = FindAccountLocked(account);
        if (i >= 0)
        {
            GCUserKillSend(i, 1, out);
            DelAccount(i);
        }
    }
    Flush(out);
    stores_.Add({account}, "disconnect order", [account](CQuery& q) {
        q.ExecQuery("EXEC YX_DISCONNECT_MEMB '%s'", account);
        q.Close();
    });
}

void CLoginServerProtocol::DisconnectFromDialog(const char* account)
{
    std::string name = account ? std::string(account).substr(0, kAccountSize) : std::string();
    if (name.empty())
    {
        gLog.LogAddColor(LOG_RED, "[Pellam] could not read account name");
        return;
    }
    Outbox out;
    bool found = false;
    {
        CsLock lock(tableLock_);
        int i = FindAccountLocked(name);
        if (i >= 0)
        {
            GCUserKillSend(i, 1, out);
            DelAccount(i);
            found = true;
        }
    }
    Flush(out);
    if (found)
        gLog.LogAddColor(kBlue, "[Pellam] Account(%s) disconnected", name.c_str());
    else
        gLog.LogAddColor(LOG_RED, "[Pellam] Account(%s) not found online", name.c_str());
}

void CLoginServerProtocol::OffTradeRecv(int slot, const uint8_t* frame)
{
    const GJOffTrade& m = As<GJOffTrade>(frame);
    std::string account = FieldText(m.account, kAccountSize);
    std::string name = FieldText(m.name, kNameSize);
    CsLock lock(tableLock_);
    int i = FindAccountLocked(account);
    if (i < 0)
        return;
    accounts_[static_cast<size_t>(i)].offTrade = m.state;
    gLog.LogAdd("[Pellam] (%s)(%s) Set OffTrade State: %d", account.c_str(), name.c_str(), m.state);
}

void CLoginServerProtocol::UserCountsRecv(int slot, const uint8_t* frame)
{
    const GJUserCounts& m = As<GJUserCounts>(frame);
    CsLock lock(tableLock_);
    int s = FindServerByCodeLocked(m.serverCode);
    if (s < 0 || m.serverCode < 0 || m.serverCode > 0xFFFF)
        return;
    servers_[static_cast<size_t>(s)].currentUsers = static_cast<uint16_t>(m.currentUsers);
    servers_[static_cast<size_t>(s)].maxUsers = static_cast<uint16_t>(m.maxUsers);
}
