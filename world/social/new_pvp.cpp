#include "world/social/new_pvp.h"

#include "common/log.h"
#include "platform/ini_file.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/objects/gate.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/target_queries.h"
#include "world/objects/warp_rules.h"
#include "world/wire/client/character_messages.h"
#include "world/base/data_text.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_slot.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

CNewPVP g_NewPVP;

namespace
{
constexpr int kArenaMap = 64;
constexpr int kVulcanusMap = 63;
constexpr int kFirstGate = 295;
constexpr int kWatcherGate = 303;
constexpr int kBuffInvisible = 18;
constexpr int kBuffWatcher = 98;
constexpr int kBuffWinner = 103;
constexpr int kWinnerBag = 53;
constexpr uint8_t kRewardKind = 100;
constexpr int kWinningScore = 10;
constexpr uint32_t kReadyMs = 6000;
constexpr uint32_t kBreakMs = 5000;
constexpr uint32_t kEndMs = 10000;
constexpr uint32_t kRequestMs = 10000;

OBJECT_DATA* UserAt(int index)
{
    return gObjIsUserIndex(index) ? &gObj[index] : nullptr;
}

bool Playing(const OBJECT_DATA* o)
{
    return o != nullptr && o->Type == OBJ_USER && o->Connected == PLAYER_PLAYING;
}

bool IsDuelReserved(const OBJECT_DATA& o)
{
    return o.DuelRequestTarget >= 0;
}

bool IsDuelRequested(const OBJECT_DATA& o)
{
    return o.DuelRequestedBy >= 0;
}

bool IsDuel(const OBJECT_DATA& o)
{
    return o.DuelPartner >= 0;
}

bool IsStart(uint8_t status)
{
    return status == DC_READY || status == DC_FIGHT || status == DC_BREAK;
}

void CopyName10(char* to, const char* from)
{
    std::memcpy(to, from, strnlen(from, 10));
}

void Fail(const char* condition, const char* code, int line)
{
    gLog.LogAdd("%s\t%s\t%s\t%s\t%d", condition, code, "NULL", __FILE__, line);
}

int ArenaFee()
{
    const MOVE_COMMAND_DATA* warp = gMoveCommand.GetDuelArenaWarp();
    return warp != nullptr ? warp->ReqMoney : 0;
}

bool ReachesGate(int index, int gate)
{
    return gObj[index].Level >= CGate::NeededLevel(index, gate);
}

void NoticeAllNames(int text, const char* a, const char* b)
{
    const std::string filled =
        FillDataText(gLanguage.GetText(text), {std::string_view(a, strnlen(a, 10)), std::string_view(b, strnlen(b, 10))});
    GCNoticeSendAll(filled.c_str());
}

// C1 11 AA 01 / AA 03: a result with the partner's index and name.
void SendPartnerResult(int to, uint8_t sub, uint8_t result, int partner, const char* name)
{
    uint8_t frame[17] = {0xC1, 0x11, 0xAA, sub, result, static_cast<uint8_t>(partner >> 8),
                         static_cast<uint8_t>(partner & 0xFF)};
    if (name != nullptr)
        CopyName10(reinterpret_cast<char*>(frame + 7), name);
    ClientPacketSend(to, frame, sizeof(frame));
}

// A user's duel state in the order requested, reserved, duelling, as three codes from the first; 0 free.
int BusyCode(const OBJECT_DATA& o, int first)
{
    if (IsDuelRequested(o))
        return first;
    if (IsDuelReserved(o))
        return first + 1;
    return IsDuel(o) ? first + 2 : 0;
}

// The last ten seconds of a channel begin.
void ReserveEnd(DUEL_CHANNEL& c)
{
    c.nStatus = DC_RESERVEDEND;
    c.Tick = GetTickCount();
    c.Countdown = -1;
}

int Percent(double value, double maximum)
{
    return maximum > 0 ? static_cast<int>(value * 100 / maximum) : 0;
}
} // namespace

void CNewPVP::LoadData()
{
    const std::string path = gConfigread.BuildDataPath("Common.ini");
    m_bNewPVP = GetPrivateProfileInt("DuelSystem", "Enable", 0, path.c_str());
    DamageReduction = GetPrivateProfileInt("DuelSystem", "DamageReduction", 60, path.c_str());
    gLog.LogAdd("[NewPVP] Info Set Enable:%d DamageReduction:%d", m_bNewPVP, DamageReduction);
}

int CNewPVP::ChannelOf(int index) const
{
    for (int n = 0; n < DUEL_CHANNEL_MAX; ++n)
    {
        const DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(n)];
        if (c.nStatus != DC_IDLE && (c.First == index || c.Second == index))
            return n;
    }
    return -1;
}

int CNewPVP::RequestDuel(OBJECT_DATA* requester, OBJECT_DATA* target)
{
    OBJECT_DATA& r = *requester;
    OBJECT_DATA& t = *target;
    if (const int busy = BusyCode(r, ENEWPVP::E_ALREADY_DUELREQUESTED); busy != 0)
        return busy;
    if (const int busy = BusyCode(t, ENEWPVP::E_TARGET_DUELREQUESTED); busy != 0)
        return busy;
    if (gMoveCommand.GetDuelArenaWarp() == nullptr)
        return ENEWPVP::E_NOT_FOUND_MOVEREQUESTDATA;
    const int fee = ArenaFee();
    if ((r.MapNumber != kVulcanusMap && r.Money < fee) || (t.MapNumber != kVulcanusMap && t.Money < fee))
        return ENEWPVP::E_NOT_ENOUGH_MONEY;
    if (!ReachesGate(r.m_Index, kFirstGate) || !ReachesGate(t.m_Index, kFirstGate + 1))
        return ENEWPVP::E_LIMIT_LEVEL;
    {
        std::scoped_lock guard(waitingLock_);
        if (!m_Waiting.emplace(r.m_Index, Waiting{r.m_Index, t.m_Index, 0, GetTickCount()}).second)
        {
            Fail("pair.second", "ENEWPVP::E_FAILED_ENTER", __LINE__);
            return ENEWPVP::E_FAILED_ENTER;
        }
    }
    r.DuelRequestTarget = t.m_Index;
    r.DuelPartner = -1;
    t.DuelRequestedBy = r.m_Index;
    uint8_t frame[16] = {0xC1, 0x10, 0xAA, 0x02, static_cast<uint8_t>(r.m_Index >> 8),
                         static_cast<uint8_t>(r.m_Index & 0xFF)};
    CopyName10(reinterpret_cast<char*>(frame + 6), r.Name);
    ClientPacketSend(t.m_Index, frame, sizeof(frame));
    return ENEWPVP::E_SUCCESS;
}

int CNewPVP::AcceptDuel(OBJECT_DATA* requester, OBJECT_DATA* accepter)
{
    OBJECT_DATA& r = *requester;
    OBJECT_DATA& a = *accepter;
    if (IsDuel(r))
        return ENEWPVP::E_TARGET_DUELLING;
    if (IsDuelReserved(a))
        return ENEWPVP::E_TARGET_DUELRESERVED;
    if (r.DuelRequestTarget != a.m_Index)
        return ENEWPVP::E_NOT_REQUESTED_USER;
    {
        std::scoped_lock guard(waitingLock_);
        const auto found = m_Waiting.find(r.m_Index);
        if (found == m_Waiting.end())
            return ENEWPVP::E_NOT_EXIST_USER;
        found->second.answered = 1;
    }
    int n = 0;
    while (n < DUEL_CHANNEL_MAX && m_DuelChannel[static_cast<size_t>(n)].nStatus != DC_IDLE)
        ++n;
    if (n == DUEL_CHANNEL_MAX)
        return ENEWPVP::E_NO_FREE_CHANNEL;
    if (gMoveCommand.GetDuelArenaWarp() == nullptr)
        return ENEWPVP::E_NOT_FOUND_MOVEREQUESTDATA;
    if (!ReachesGate(r.m_Index, kFirstGate + 2 * n) || !ReachesGate(a.m_Index, kFirstGate + 2 * n + 1))
        return ENEWPVP::E_LIMIT_LEVEL;
    // Nobody pays before both can: a refusal must leave both purses as they were.
    const int fee = ArenaFee();
    if ((r.MapNumber != kVulcanusMap && r.Money < fee) || (a.MapNumber != kVulcanusMap && a.Money < fee))
        return ENEWPVP::E_NOT_ENOUGH_MONEY;
    for (OBJECT_DATA* side : {&r, &a})
    {
        if (side->MapNumber != kVulcanusMap)
        {
            side->Money -= fee;
            GCMoneySend(side->m_Index, static_cast<uint32_t>(side->Money));
        }
        gMomentWorkInPlaceStops.Raise(side->m_Index);
        side->MacroActive = 0;
    }
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(n)];
    c = DUEL_CHANNEL{};
    c.nStatus = DC_READY;
    c.Tick = GetTickCount();
    c.First = r.m_Index;
    c.Second = a.m_Index;
    CopyName10(c.FirstName, r.Name);
    CopyName10(c.SecondName, a.Name);
    const uint32_t now = GetTickCount();
    for (auto [self, other] : {std::pair{&r, &a}, std::pair{&a, &r}})
    {
        self->DuelRequestTarget = -1;
        self->DuelRequestedBy = -1;
        self->DuelScore = 0;
        self->DuelPartner = other->m_Index;
        self->DuelStartTick = now;
        uint8_t frame[17] = {0xC1, 0x11, 0xAA, 0x01, 0, static_cast<uint8_t>(other->m_Index >> 8),
                             static_cast<uint8_t>(other->m_Index & 0xFF)};
        CopyName10(reinterpret_cast<char*>(frame + 7), other->Name);
        ClientPacketSend(self->m_Index, frame, sizeof(frame));
    }
    SendScore(n, true, false);
    gObjMoveGate(r.m_Index, kFirstGate + 2 * n);
    gObjMoveGate(a.m_Index, kFirstGate + 2 * n + 1);
    NoticeAllNames(309, r.Name, a.Name);
    gLog.LogAdd("[NewPVP] [%s][%s] Duel Started [%s][%s]", r.AccountID, r.Name, a.AccountID, a.Name);
    return ENEWPVP::E_SUCCESS;
}

void CNewPVP::CancelRequest(int requester, int target, int notify)
{
    {
        std::scoped_lock guard(waitingLock_);
        const auto found = m_Waiting.find(requester);
        if (found == m_Waiting.end())
            Fail("iter!=m_Waiting.end()", "ENEWPVP::E_NOT_EXIST_USER", __LINE__);
        else
            found->second.answered = 1;
    }
    OBJECT_DATA* r = UserAt(requester);
    OBJECT_DATA* t = UserAt(target);
    for (OBJECT_DATA* side : {r, t})
        if (side != nullptr)
            side->DuelRequestTarget = side->DuelRequestedBy = side->DuelPartner = -1;
    if (notify == 1 && r != nullptr && t != nullptr)
    {
        SendPartnerResult(requester, 0x01, 15, 0, t->Name);
        SendPartnerResult(target, 0x01, 15, 0, t->Name);
    }
}

int CNewPVP::LeaveDuel(int index)
{
    OBJECT_DATA* o = UserAt(index);
    const int n = o != nullptr ? ChannelOf(index) : -1;
    if (n < 0)
        return ENEWPVP::E_INVALID_CHANNELID;
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(n)];
    if (!IsStart(c.nStatus) && c.nStatus != DC_RESERVEDEND)
        return ENEWPVP::E_INVALID_STATUS;
    o->DuelRequestTarget = -1;
    if (!gObjIsUserIndex(o->DuelPartner))
        return ENEWPVP::E_INVALID_INDEX;
    if (c.nStatus != DC_RESERVEDEND)
        ReserveEnd(c);
    const std::string text = FillDataText(gLanguage.GetText(324), int64_t{10});
    for (int duellist : {c.First, c.Second})
        if (Playing(UserAt(duellist)))
            GCNoticeSend(text.c_str(), duellist, 1);
    return ENEWPVP::E_SUCCESS;
}

void CNewPVP::AddDuelScore(OBJECT_DATA* killer)
{
    if (killer == nullptr)
        return;
    const int n = ChannelOf(killer->m_Index);
    if (n >= 0 && IsStart(m_DuelChannel[static_cast<size_t>(n)].nStatus))
        ++killer->DuelScore;
}

void CNewPVP::CheckDuelWin(OBJECT_DATA* killer, OBJECT_DATA* victim)
{
    if (killer == nullptr || victim == nullptr)
        return;
    const int n = ChannelOf(killer->m_Index);
    if (n < 0)
        return;
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(n)];
    if (killer->DuelScore < kWinningScore)
    {
        SendScore(n, true, true);
        c.nStatus = DC_BREAK;
        c.Tick = GetTickCount();
        return;
    }
    SendLife(n);
    SendScore(n, true, true);
    ReserveEnd(c);
    uint8_t result[24] = {0xC1, 0x18, 0xAA, 0x0C};
    CopyName10(reinterpret_cast<char*>(result + 4), killer->Name);
    CopyName10(reinterpret_cast<char*>(result + 14), victim->Name);
    SendToChannel(n, result, sizeof(result));
    gObjAddBuffEffectFromItem(killer, kBuffWinner);
    gMomentDuelRewardDue.Raise(kWinnerBag, killer->m_Index, kRewardKind);
    gObjReleaseDuelTargets(killer, victim);
    ++killer->WinDuels;
    ++victim->LoseDuels;
    NoticeAllNames(310, killer->Name, victim->Name);
    gLog.LogAdd("[NewPVP] [%s][%s] Win Duel, Loser [%s][%s]", killer->AccountID, killer->Name, victim->AccountID,
                victim->Name);
}

int CNewPVP::JoinChannel(int channel, OBJECT_DATA* user)
{
    if (user == nullptr)
        return ENEWPVP::E_INVALID_INDEX;
    OBJECT_DATA& u = *user;
    if (IsDuel(u))
        return ENEWPVP::E_ALREADY_DUELLING;
    if (IsDuelRequested(u))
        return ENEWPVP::E_ALREADY_DUELREQUESTED;
    if (IsDuelReserved(u))
        return ENEWPVP::E_ALREADY_DUELRESERVED;
    if (channel < 0 || channel >= DUEL_CHANNEL_MAX)
        return ENEWPVP::E_INVALID_CHANNELID;
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    if (!IsStart(c.nStatus))
        return ENEWPVP::E_INVALID_STATUS;
    if (watcherCount_[static_cast<size_t>(channel)] >= DUEL_WATCHER_MAX)
        return ENEWPVP::E_OBSERVER_MAX;
    if (!ReachesGate(u.m_Index, kWatcherGate + channel))
        return ENEWPVP::E_LIMIT_LEVEL;
    uint8_t joined[14] = {0xC1, 0x0E, 0xAA, 0x08};
    CopyName10(reinterpret_cast<char*>(joined + 4), u.Name);
    SendToWatchers(channel, joined, sizeof(joined));
    uint8_t list[105] = {0xC1, 0x69, 0xAA, 0x0B};
    {
        std::scoped_lock guard(watcherLock_);
        Watcher w{channel, {}};
        CopyName10(w.name, u.Name);
        if (!watchers_.emplace(u.m_Index, w).second)
            return ENEWPVP::E_FAILED_ENTER;
        ++watcherCount_[static_cast<size_t>(channel)];
        int count = 0;
        for (const auto& [index, watcher] : watchers_)
            if (watcher.channel == channel && count < DUEL_WATCHER_MAX)
                std::memcpy(list + 5 + 10 * count++, watcher.name, 10);
        list[4] = static_cast<uint8_t>(count);
        if (count != watcherCount_[static_cast<size_t>(channel)])
            gLog.LogAdd("[NewPVP] ChannelId[%d] Count[%d][%d]", channel, count,
                        watcherCount_[static_cast<size_t>(channel)]);
    }
    uint8_t entered[30] = {0xC1, 0x1E, 0xAA, 0x07, 0, static_cast<uint8_t>(channel)};
    CopyName10(reinterpret_cast<char*>(entered + 6), c.FirstName);
    CopyName10(reinterpret_cast<char*>(entered + 16), c.SecondName);
    entered[26] = static_cast<uint8_t>(c.First >> 8);
    entered[27] = static_cast<uint8_t>(c.First & 0xFF);
    entered[28] = static_cast<uint8_t>(c.Second >> 8);
    entered[29] = static_cast<uint8_t>(c.Second & 0xFF);
    ClientPacketSend(u.m_Index, entered, sizeof(entered));
    ClientPacketSend(u.m_Index, list, sizeof(list));
    u.MacroActive = 0;
    SendLife(channel);
    SendScore(channel, false, true);
    gObjAddBuffEffect(&u, kBuffInvisible, 0, 0, 0, 0, BUFF_DURATION_ENDLESS, 0, -1);
    gObjAddBuffEffect(&u, kBuffWatcher, 0, 0, 0, 0, BUFF_DURATION_ENDLESS, 0, -1);
    gObjMoveGate(u.m_Index, kWatcherGate + channel);
    return ENEWPVP::E_SUCCESS;
}

void CNewPVP::EndWatching(OBJECT_DATA& u)
{
    if (u.MapNumber == kArenaMap)
    {
        int gate = 17;
        if (ReachesGate(u.m_Index, 294))
            gate = 294;
        else if (u.Class == 2)
            gate = 27;
        else if (u.Class == 5)
            gate = 267;
        gObjMoveGate(u.m_Index, gate);
    }
    gObjRemoveBuffEffect(&u, kBuffInvisible);
    gObjRemoveBuffEffect(&u, kBuffWatcher);
}

int CNewPVP::LeaveChannel(int channel, OBJECT_DATA* user)
{
    if (channel < 0 || channel >= DUEL_CHANNEL_MAX)
        return ENEWPVP::E_INVALID_CHANNELID;
    if (user == nullptr)
        return ENEWPVP::E_INVALID_INDEX;
    const uint8_t status = m_DuelChannel[static_cast<size_t>(channel)].nStatus;
    if (!IsStart(status) && status != DC_RESERVEDEND)
        return ENEWPVP::E_INVALID_STATUS;
    {
        std::scoped_lock guard(watcherLock_);
        const auto found = watchers_.find(user->m_Index);
        if (found == watchers_.end() || found->second.channel != channel)
            return ENEWPVP::E_NOT_EXIST_USER;
        watchers_.erase(found);
        --watcherCount_[static_cast<size_t>(channel)];
    }
    uint8_t left[14] = {0xC1, 0x0E, 0xAA, 0x0A};
    CopyName10(reinterpret_cast<char*>(left + 4), user->Name);
    SendToWatchers(channel, left, sizeof(left));
    const uint8_t done[5] = {0xC1, 0x05, 0xAA, 0x09, 0};
    ClientPacketSend(user->m_Index, done, sizeof(done));
    EndWatching(*user);
    return ENEWPVP::E_SUCCESS;
}

void CNewPVP::RemoveAllWatchers(int channel)
{
    std::vector<int> removed;
    {
        std::scoped_lock guard(watcherLock_);
        for (auto it = watchers_.begin(); it != watchers_.end();)
        {
            if (it->second.channel != channel)
            {
                ++it;
                continue;
            }
            removed.push_back(it->first);
            it = watchers_.erase(it);
        }
        watcherCount_[static_cast<size_t>(channel)] = 0;
    }
    for (int index : removed)
        if (OBJECT_DATA* u = UserAt(index))
            EndWatching(*u);
}

void CNewPVP::CancelOnExit(OBJECT_DATA* user)
{
    if (user == nullptr || user->Type != OBJ_USER)
        return;
    if (IsDuelRequested(*user))
        CancelRequest(user->DuelRequestedBy, user->m_Index, 1);
    if (IsDuel(*user))
        LeaveDuel(user->m_Index);
    int channel = -1;
    {
        std::scoped_lock guard(watcherLock_);
        const auto found = watchers_.find(user->m_Index);
        if (found != watchers_.end())
            channel = found->second.channel;
    }
    if (channel >= 0)
        LeaveChannel(channel, user);
}

int CNewPVP::FindChannelByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (const DUEL_CHANNEL& c : m_DuelChannel)
        if (c.nStatus != DC_IDLE &&
            (std::strncmp(c.FirstName, name, 10) == 0 || std::strncmp(c.SecondName, name, 10) == 0))
            return c.nStatus;
    return -1;
}

bool CNewPVP::IsDuelWatcher(OBJECT_DATA* user)
{
    return user != nullptr && gObjHasBuffEffect(user, kBuffWatcher);
}

std::vector<int> CNewPVP::WatchersOf(int channel)
{
    std::vector<int> to;
    std::scoped_lock guard(watcherLock_);
    for (const auto& [index, watcher] : watchers_)
        if (watcher.channel == channel)
            to.push_back(index);
    return to;
}

void CNewPVP::SendToWatchers(int channel, const void* message, int length)
{
    // collected under the lock, sent after it
    for (int index : WatchersOf(channel))
        ClientPacketSend(index, message, length);
}

void CNewPVP::SendToChannel(int channel, const void* message, int length)
{
    const DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    for (int duellist : {c.First, c.Second})
        if (Playing(UserAt(duellist)))
            ClientPacketSend(duellist, message, length);
    SendToWatchers(channel, message, length);
}

void CNewPVP::SendToDuelChannel(OBJECT_DATA* user, const uint8_t* message, int length)
{
    if (user == nullptr)
        return;
    int channel = ChannelOf(user->m_Index);
    if (channel < 0)
    {
        std::scoped_lock guard(watcherLock_);
        const auto found = watchers_.find(user->m_Index);
        if (found != watchers_.end())
            channel = found->second.channel;
    }
    if (channel >= 0)
        SendToChannel(channel, message, length);
}

bool CNewPVP::IsVulcanusNoDropUser(int index) const
{
    OBJECT_DATA* o = UserAt(index);
    return o != nullptr && o->MapNumber == kVulcanusMap && m_bNewPVP != 0 && gObjHasBuffEffect(o, kBuffWinner) &&
           gObjGetTotalBuffEffectValue(o, 61) != 0;
}

bool CNewPVP::IsMurderer(const OBJECT_DATA* user) const
{
    if (user == nullptr)
        return false;
    const int level = user->PartyNumber >= 0 && gParty.IsParty(user->PartyNumber)
                          ? gParty.GetPartyPkLevel(user->PartyNumber)
                          : user->PkLevel;
    return level >= 6;
}

void CNewPVP::SendLife(int channel)
{
    const DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    OBJECT_DATA* first = UserAt(c.First);
    OBJECT_DATA* second = UserAt(c.Second);
    if (first == nullptr || second == nullptr)
        return;
    for (OBJECT_DATA* o : {first, second})
    {
        o->Life = std::min(o->Life, o->MaxLife + o->AddLife);
        o->Shield = std::min(o->Shield, o->MaxShield + o->AddShield);
    }
    const uint8_t frame[12] = {0xC1,
                               0x0C,
                               0xAA,
                               0x05,
                               static_cast<uint8_t>(c.First >> 8),
                               static_cast<uint8_t>(c.First & 0xFF),
                               static_cast<uint8_t>(c.Second >> 8),
                               static_cast<uint8_t>(c.Second & 0xFF),
                               static_cast<uint8_t>(Percent(first->Life, first->MaxLife + first->AddLife)),
                               static_cast<uint8_t>(Percent(second->Life, second->MaxLife + second->AddLife)),
                               static_cast<uint8_t>(Percent(first->Shield, first->MaxShield + first->AddShield)),
                               static_cast<uint8_t>(Percent(second->Shield, second->MaxShield + second->AddShield))};
    SendToWatchers(channel, frame, sizeof(frame));
}

void CNewPVP::SendScore(int channel, bool duellists, bool watchers)
{
    const DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    const OBJECT_DATA* first = UserAt(c.First);
    const OBJECT_DATA* second = UserAt(c.Second);
    const uint8_t frame[10] = {0xC1,
                               0x0A,
                               0xAA,
                               0x04,
                               static_cast<uint8_t>(c.First >> 8),
                               static_cast<uint8_t>(c.First & 0xFF),
                               static_cast<uint8_t>(c.Second >> 8),
                               static_cast<uint8_t>(c.Second & 0xFF),
                               static_cast<uint8_t>(first != nullptr ? first->DuelScore : 0),
                               static_cast<uint8_t>(second != nullptr ? second->DuelScore : 0)};
    if (duellists)
        for (int duellist : {c.First, c.Second})
            if (Playing(UserAt(duellist)))
                ClientPacketSend(duellist, frame, sizeof(frame));
    if (watchers)
        SendToWatchers(channel, frame, sizeof(frame));
}

void CNewPVP::Countdown(int channel, int text, int seconds)
{
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    if (seconds >= 6 || seconds == c.Countdown)
        return;
    c.Countdown = static_cast<int16_t>(seconds);
    const std::string filled = FillDataText(gLanguage.GetText(text), int64_t{seconds});
    for (int duellist : {c.First, c.Second})
        if (Playing(UserAt(duellist)))
            GCNoticeSend(filled.c_str(), duellist, 1);
    for (int index : WatchersOf(channel))
        GCNoticeSend(filled.c_str(), index, 1);
}

void CNewPVP::Refill(int index)
{
    OBJECT_DATA& o = gObj[index];
    o.Life = o.MaxLife + o.AddLife;
    o.Mana = o.MaxMana + o.AddMana;
    o.Shield = o.MaxShield + o.AddShield;
    o.BP = o.MaxBP + o.AddBP;
    GCReFillSend(index, static_cast<int>(o.Life), REFILL_CURRENT, 0, o.Shield);
    GCManaSend(index, static_cast<int>(o.Mana), REFILL_CURRENT, 0, o.BP);
}

bool CNewPVP::BothInArena(int channel)
{
    const DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    const OBJECT_DATA* first = UserAt(c.First);
    const OBJECT_DATA* second = UserAt(c.Second);
    const bool firstIn = Playing(first) && first->MapNumber == kArenaMap;
    const bool secondIn = Playing(second) && second->MapNumber == kArenaMap;
    if (firstIn && secondIn)
        return true;
    LeaveDuel(firstIn ? c.Second : c.First);
    // a duellist already gone has no partner left to leave with; the duel still ends, without a winner
    DUEL_CHANNEL& stuck = m_DuelChannel[static_cast<size_t>(channel)];
    if (stuck.nStatus != DC_RESERVEDEND)
        ReserveEnd(stuck);
    return false;
}

void CNewPVP::ClearChannel(int channel)
{
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    for (auto [self, other] : {std::pair{c.First, c.Second}, std::pair{c.Second, c.First}})
    {
        OBJECT_DATA* o = UserAt(self);
        if (o == nullptr)
            continue;
        o->DuelPartner = o->DuelRequestTarget = o->DuelRequestedBy = -1;
        if (Playing(o))
        {
            SendPartnerResult(self, 0x03, 0, other, self == c.First ? c.SecondName : c.FirstName);
            if (o->MapNumber == kArenaMap)
                gObjMoveGate(self, 17);
        }
    }
    RemoveAllWatchers(channel);
    c = DUEL_CHANNEL{};
}

void CNewPVP::StartFight(int channel, uint32_t now)
{
    const uint8_t fight[5] = {0xC1, 0x05, 0xAA, 0x0D, 0};
    SendToWatchers(channel, fight, sizeof(fight));
    DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(channel)];
    c.nStatus = DC_FIGHT;
    c.Tick = now;
}

void CNewPVP::Tick()
{
    const uint32_t now = GetTickCount();
    {
        std::scoped_lock guard(waitingLock_);
        for (auto it = m_Waiting.begin(); it != m_Waiting.end();)
        {
            if (it->second.answered != 0)
            {
                it = m_Waiting.erase(it);
                continue;
            }
            if (now - it->second.tick > kRequestMs)
            {
                const Waiting w = it->second;
                it = m_Waiting.erase(it);
                for (OBJECT_DATA* side : {UserAt(w.requester), UserAt(w.target)})
                    if (side != nullptr)
                        side->DuelRequestTarget = side->DuelRequestedBy = -1;
                continue;
            }
            ++it;
        }
    }
    for (int n = 0; n < DUEL_CHANNEL_MAX; ++n)
    {
        DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(n)];
        const uint32_t elapsed = now - c.Tick;
        switch (c.nStatus)
        {
        // The arena is asked only once the wait is over: the duellists' moves into it may land during the wait.
        case DC_READY:
            Countdown(n, 323, 6 - static_cast<int>(elapsed / 1000));
            SendLife(n);
            if (elapsed >= kReadyMs && BothInArena(n))
            {
                for (int duellist : {c.First, c.Second})
                {
                    gObjRemoveBuffsByClearType(&gObj[duellist], 6);
                    Refill(duellist);
                }
                StartFight(n, now);
            }
            break;
        case DC_FIGHT:
            if (BothInArena(n))
                SendLife(n);
            break;
        case DC_BREAK:
            SendLife(n);
            if (elapsed >= kBreakMs && BothInArena(n))
            {
                gObjMoveGate(c.First, kFirstGate + 2 * n);
                gObjMoveGate(c.Second, kFirstGate + 2 * n + 1);
                Refill(c.First);
                Refill(c.Second);
                StartFight(n, now);
            }
            break;
        case DC_RESERVEDEND:
            Countdown(n, 325, 10 - static_cast<int>(elapsed / 1000));
            if (elapsed >= kEndMs)
                ClearChannel(n);
            break;
        default:
            break;
        }
    }
}

void CNewPVP::SendChannelList(int index) const
{
    uint8_t frame[4 + 22 * DUEL_CHANNEL_MAX] = {0xC1, static_cast<uint8_t>(sizeof(frame)), 0xAA, 0x06};
    for (int n = 0; n < DUEL_CHANNEL_MAX; ++n)
    {
        const DUEL_CHANNEL& c = m_DuelChannel[static_cast<size_t>(n)];
        uint8_t* entry = frame + 4 + 22 * n;
        if (c.nStatus == DC_IDLE)
            continue;
        std::memcpy(entry, c.FirstName, 10);
        std::memcpy(entry + 10, c.SecondName, 10);
        entry[20] = 1;
        entry[21] = 1;
    }
    ClientPacketSend(index, frame, sizeof(frame));
}

bool CNewPVP::GetDuelRoomRect(int /*index*/, int& /*left*/, int& /*top*/, int& /*right*/, int& /*bottom*/) const
{
    // Duels are fought in the channels of the arena map; there are no duel rooms on map 6 to be listed in.
    return false;
}

void DuelOnGateMoveDone(OBJECT_DATA& o, int destination)
{
    const int index = o.m_Index;
    if (gObjIndexInRange(o.DuelRequestTarget))
        g_NewPVP.CancelRequest(index, o.DuelRequestTarget, 1);
    // The duel system places its own duellists in the arena; only a move elsewhere ends the duel.
    if (gObjIsInDuel(&o) && destination != kArenaMap)
        g_NewPVP.LeaveDuel(index);
}

std::optional<CellRect> DuelRoomOf(int index)
{
    CellRect room;
    if (g_NewPVP.GetDuelRoomRect(index, room.left, room.top, room.right, room.bottom))
        return room;
    return std::nullopt;
}
