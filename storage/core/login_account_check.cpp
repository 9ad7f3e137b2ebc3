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
    GJAccountRequest m = As<GJAccountRequest>(frame);
    AccountScramble(m.account, kAccountSize);
    AccountScramble(m.password, kPasswordSize);
    std::string account = FieldText(m.account, kAccountSize);
    std::string password = FieldText(m.password, kPasswordSize);

    JGAccountAnswer answer = MakeMessage<JGAccountAnswer>(kAccountRequest);
    answer.index = m.index;
    PutField(answer.account, kAccountSize, account);
    PutField(answer.password, kPasswordSize, password);
    if (HasForbiddenCharacter(account) || HasForbiddenCharacter(password) || account.empty())
    {
        answer.result = kLoginNoAccount;
        Send(slot, answer, "CLoginServerProtocol::JGPAccountRequest");
        return;
    }
    std::optional<Asker> asker = FindAsker(slot);
    if (!asker)
        return;
    {
        CsLock request(requestLock_);
        // The answer is a packed record: its numbers are filled by value.
        int32_t userNumber = answer.userNumber;
        int32_t dbNumber = answer.dbNumber;
        answer.result = CheckAccount(slot, *asker, account, password, m, userNumber, dbNumber);
        answer.userNumber = userNumber;
        answer.dbNumber = dbNumber;
    }
    Send(slot, answer, "CLoginServerProtocol::JGPAccountRequest");
}

bool CLoginServerProtocol::PasswordMatches(const std::string& account, const std::string& password)
{
    int type = Settings().PasswordEncryptType.load();
    if (type < 0 || type > static_cast<int>(PasswordType::Pbkdf2))
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] PasswordEncryptType %d is unknown: log-in refused - ID : %s", type,
                         account.c_str());
        return false;
    }
    std::array<uint8_t, 512> stored{};
    int length = accountQuery_.ReadBlob("SELECT memb__pwd from MEMB_INFO where memb___id='%s'", stored.data(),
                                        static_cast<int>(stored.size()), account);
    if (length <= 0)
    {
        gLog.LogAdd("[MeVyrOnlineDB] Password field is blank - ID : %s", account.c_str());
        return false;
    }
    PasswordCheck check = CheckPassword(type, account, password, stored.data(), static_cast<size_t>(length));
    switch (check)
    {
    case PasswordCheck::Match:
        break;
    case PasswordCheck::Blank:
        gLog.LogAdd("[MeVyrOnlineDB] Password field is blank - ID : %s", account.c_str());
        return false;
    case PasswordCheck::BadRecord:
        gLog.LogAddColor(LOG_RED, "[MeVyrOnlineDB] Password field is not a type %d record - ID : %s", type,
                         account.c_str());
        return false;
    case PasswordCheck::UnknownType:
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] PasswordEncryptType %d is unknown: log-in refused - ID : %s", type,
                         account.c_str());
        return false;
    case PasswordCheck::Mismatch:
        gLog.LogAdd("[MeVyrOnline] Wrong Password - ID : %s", account.c_str());
        return false;
    }
    // A record made with less work than the setting asks for is made again, now that we know the password.
    if (type == static_cast<int>(PasswordType::Pbkdf2))
    {
        std::string_view text(reinterpret_cast<const char*>(stored.data()),
                              strnlen(reinterpret_cast<const char*>(stored.data()), static_cast<size_t>(length)));
        int wanted = std::clamp(Settings().PasswordHashIterations.load(), kPbkdf2MinIterations, kPbkdf2MaxIterations);
        std::optional<int> have = Pbkdf2RecordIterations(text);
        if (have && *have < wanted)
        {
            std::string record = MakePbkdf2Record(password, wanted);
            if (accountQuery_.WriteBlob("UPDATE MEMB_INFO SET memb__pwd = ? WHERE memb___id = '%s'",
                                        reinterpret_cast<const uint8_t*>(record.data()),
                                        static_cast<int>(record.size()), account) == 1)
                gLog.LogAdd("[MeVyrOnlineDB] Password record renewed (%d iterations) - ID : %s", wanted,
                            account.c_str());
        }
    }
    return true;
}

uint8_t CLoginServerProtocol::CheckAccount(int slot, const Asker& asker, const std::string& account,
                                           const std::string& password, const GJAccountRequest& m,
                                           int32_t& userNumber, int32_t& dbNumber)
{
    if (!accountQuery_.ExecQuery("SELECT * FROM MEMB_INFO WHERE memb___id='%s'", account))
    {
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check failed (database error) - ID : %s", account.c_str());
        return kLoginLimit;
    }
    SQLRETURN fetched = accountQuery_.Fetch();
    if (fetched == SQL_NO_DATA)
    {
        accountQuery_.Close();
        gLog.LogAdd("[MeVyrOnline] Account doesn't exist - ID : %s", account.c_str());
        return kLoginNoAccount;
    }
    if (fetched != SQL_SUCCESS && fetched != SQL_SUCCESS_WITH_INFO)
    {
        accountQuery_.Close();
        gLog.LogAddColor(LOG_RED, "[MeVyrOnline] Account check failed (database error) - ID : %s", account.c_str());
        return kLoginLimit;
    }
    userNumber = ++userNumberCounter_;
    dbNumber = accountQuery_.GetInt("memb_guid");
    int blocCode = accountQuery_.GetInt("bloc_code");
    accountQuery_.Close();

    // The password decides first: no block code admits a wrong one.
    if (!PasswordMatches(account, password))
        return kLoginWrongPassword;

    uint8_t result = kLoginAccepted;
    if (asker.vipLevel != 0)
    {
        int vipResult = 0;
        int vipType = -1;
        if (accountQuery_.ExecQuery("EXEC VIPSystem_CheckAccount '%s'", account) && HasRow(accountQuery_))
        {
            vipResult = std::max(accountQuery_.GetInt("Result"), 0);
            vipType = accountQuery_.GetInt("Type");
        }
        accountQuery_.Close();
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
        if (accountQuery_.ExecQuery("SELECT * FROM Zolt_MachineID_Banned WHERE HWID = '%s'", machineId))
            banned = HasRow(accountQuery_);
        accountQuery_.Close();
        if (banned)
        {
            gLog.LogAdd("[MeVyrOnline] MachineID banned: %s", machineId.c_str());
            result = kLoginBlocked;
        }
    }
    // A blocked account is refused by its code; 70 admits it with restrictions, like any other log-in.
    bool restricted = blocCode == 70;
    if (blocCode > 0 && !restricted)
        return BlockResult(blocCode);
    if (result != kLoginAccepted)
        return result;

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
    historyQuery_.ExecQuery("INSERT INTO ConnectionHistory (AccountID, ServerName, IP, Date, State, HWID) "
                            "Values('%s','%s','%s', GETDATE(), '%s', '%s')",
                            account, asker.name, ip, "Connect", machineId);
    historyQuery_.Close();
    accountQuery_.ExecQuery("EXEC YX_CONNECT_MEMB '%s','%s','%s'", account, asker.name, ip);
    accountQuery_.Close();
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
    }
    historyQuery_.ExecQuery("INSERT INTO ConnectionHistory (AccountID, ServerName, IP, Date, State, HWID) "
                            "Values('%s','%s','%s', GETDATE(), '%s', '%s')",
                            account, asker->name, ip, state, "N/A");
    historyQuery_.Close();
    {
        CsLock lock(tableLock_);
        int i = FindAccountLocked(account);
        if (i >= 0)
            DelAccount(i);
    }
    accountQuery_.ExecQuery("EXEC YX_DISCONNECT_MEMB '%s'", account);
    accountQuery_.Close();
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
    accountQuery_.ExecQuery("UPDATE MEMB_INFO SET bloc_code = 1 WHERE memb___id = '%s'", account);
    accountQuery_.Close();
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
    accountQuery_.ExecQuery("EXEC YX_DISCONNECT_MEMB '%s'", account);
    accountQuery_.Close();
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
