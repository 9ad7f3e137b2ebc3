// The login service: VIP state, VIP purchase and the VIP expiry pass.
#include "storage/core/login_server_protocol.h"

#include "common/log.h"
#include "platform/ticks.h"

#include <cstring>

using namespace PellamLoginMsg;

void CLoginServerProtocol::GCJoinBillCheckSend(int slot, const uint8_t* frame)
{
    const GJVipStateRequest& m = As<GJVipStateRequest>(frame);
    std::string account = FieldText(m.account, kAccountSize);
    JGVipState answer = MakeMessage<JGVipState>(kVipState);
    PutField(answer.account, kAccountSize, account);
    answer.index = m.index;
    answer.kind = kVipNone;
    int result = 0;
    bool row = false;
    char dateTime[21] = {};
    int minutes = 0;
    if (accountQuery_.ExecQuery("EXEC VIPSystem_CheckAccount '%s'", account) && HasRow(accountQuery_))
    {
        row = true;
        result = accountQuery_.GetInt("Result");
        int type = accountQuery_.GetInt("Type");
        answer.vipType = static_cast<uint8_t>(type < 0 ? 255 : type);
        if (result == 1)
        {
            answer.kind = kVipDate;
            accountQuery_.GetStr("DateTime", dateTime, sizeof dateTime);
            std::memcpy(answer.year, dateTime, 4);
            std::memcpy(answer.month, dateTime + 5, 2);
            std::memcpy(answer.day, dateTime + 8, 2);
        }
        else if (result == 2)
        {
            answer.kind = kVipMinutes;
            minutes = accountQuery_.GetInt("Minutes");
            answer.minutes = minutes;
        }
        else
            answer.vipType = 0;
    }
    accountQuery_.Close();
    {
        CsLock lock(tableLock_);
        int i = FindAccountLocked(account);
        if (i >= 0 && (!row || result == 0 || result == 1 || result == 2))
        {
            PellamOnlineAccount& a = accounts_[static_cast<size_t>(i)];
            if (!row || result == 0)
            {
                a.vipState = kVipNone;
                a.vipMinutes = 0;
            }
            else if (result == 1)
            {
                a.vipState = kVipDate;
                std::memcpy(a.vipYear, answer.year, 4);
                std::memcpy(a.vipMonth, answer.month, 2);
                std::memcpy(a.vipDay, answer.day, 2);
            }
            else
            {
                a.vipState = kVipMinutes;
                a.vipMinutes = minutes;
            }
            a.lastVipCheck = GetTickCount();
        }
    }
    Send(slot, answer, "CLoginServerProtocol::GCJoinBillCheckSend");
}

void CLoginServerProtocol::CheckVipExpiry()
{
    struct Due
    {
        std::string account;
        int32_t sequence;
        int vipLevel;
    };
    std::vector<Due> due;
    uint32_t now = GetTickCount();
    {
        CsLock lock(tableLock_);
        for (PellamOnlineAccount& a : accounts_)
        {
            if (!a.used || now - a.lastVipCheck < PELLAM_VIP_CHECK_MS)
                continue;
            if (a.vipState == kVipNone)
                a.lastVipCheck = now;
            else if (a.vipState == kVipMinutes || a.vipState == kVipDate)
            {
                int s = FindServerByCodeLocked(a.serverCode);
                due.push_back({a.account, a.sequence, s >= 0 ? servers_[static_cast<size_t>(s)].vipLevel : 0});
            }
        }
    }
    for (const Due& d : due)
    {
        int result = 0;
        int type = -1;
        if (!vipQuery_.ExecQuery("EXEC VIPSystem_CheckAccount '%s'", d.account))
        {
            // Without the database nobody's time is known to have run out: the accounts stay and
            // are checked again on a later pass.
            vipQuery_.Close();
            if (!vipCheckFailed_)
                gLog.LogAddColor(LOG_RED, "[VIP] Expiry check postponed: the account database cannot be reached");
            vipCheckFailed_ = true;
            return;
        }
        vipCheckFailed_ = false;
        if (HasRow(vipQuery_))
        {
            result = vipQuery_.GetInt("Result");
            type = vipQuery_.GetInt("Type");
        }
        vipQuery_.Close();
        Outbox out;
        bool expired = false;
        {
            CsLock lock(tableLock_);
            int i = FindAccountLocked(d.account);
            if (i < 0 || accounts_[static_cast<size_t>(i)].sequence != d.sequence)
                continue;
            if (result != 0 && type >= d.vipLevel)
                accounts_[static_cast<size_t>(i)].lastVipCheck = GetTickCount();
            else
            {
                GCUserKillSend(i, 0, out);
                // One order per check period: the world server closes the user within seconds.
                accounts_[static_cast<size_t>(i)].lastVipCheck = GetTickCount();
                expired = true;
            }
        }
        Flush(out);
        if (expired)
            gLog.LogAdd("[VIP] Account expired - ID : %s", d.account.c_str());
    }
}

void CLoginServerProtocol::VipAddRecv(int slot, const uint8_t* frame)
{
    const GJVipAdd& m = As<GJVipAdd>(frame);
    std::string account = FieldText(m.account, kAccountSize);
    accountQuery_.ExecQuery("EXEC Zolt_VipAdd '%s', %d, %d", account, +m.days, static_cast<int>(m.vipType));
    accountQuery_.Close();
}
