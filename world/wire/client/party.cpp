#include "world/wire/client/party.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/party_senders.h"

#include <cstdio>
#include <cstring>

PartyClass gParty;

namespace
{
constexpr int kNormalPk = 3;
constexpr int kOutlawPk = 5;

const OBJECT_DATA* UserAt(int index)
{
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

bool IsPlaying(int index)
{
    const OBJECT_DATA* o = UserAt(index);
    return o != nullptr && o->Connected == PLAYER_PLAYING;
}

void EmptySlot(PARTY_DATA& p, int slot)
{
    p.Number[slot] = -1;
    p.DbNumber[slot] = -1;
    p.PkLevel[slot] = kNormalPk;
}

void ReleaseRegistration(PARTY_DATA& p, int slot)
{
    p.WaitFlag[slot] = 0;
    std::memset(p.WaitName[slot], 0, sizeof(p.WaitName[slot]));
}
} // namespace

void PartyClass::AllocPartyArray()
{
    records_.assign(static_cast<size_t>(gConfigread.PlayerCount > 0 ? gConfigread.PlayerCount : 0), PARTY_DATA{});
    for (PARTY_DATA& p : records_)
        std::memset(static_cast<void*>(&p), 0, sizeof(p));
    counter_ = 0;
}

void PartyClass::FreePartyArray()
{
    records_.clear();
    counter_ = 0;
}

PARTY_DATA* PartyClass::Get(int partyNumber)
{
    if (partyNumber < 0 || partyNumber >= static_cast<int>(records_.size()))
        return nullptr;
    return &records_[static_cast<size_t>(partyNumber)];
}

const PARTY_DATA* PartyClass::Get(int partyNumber) const
{
    return const_cast<PartyClass*>(this)->Get(partyNumber);
}

bool PartyClass::IsParty(int partyNumber) const
{
    const PARTY_DATA* p = Get(partyNumber);
    return p != nullptr && p->Count != 0;
}

void PartyClass::ApplyLevel(PARTY_DATA& p, int level)
{
    if (level > p.MaxLevel)
        p.MaxLevel = static_cast<int16_t>(level);
    if (p.MinLevel == 0)
        p.MinLevel = static_cast<int16_t>(level);
    if (level < p.MinLevel)
        p.MinLevel = static_cast<int16_t>(level);
}

// Index, database number, count, level range and PK figures of a member taking a slot.
void PartyClass::PlaceMember(PARTY_DATA& p, int slot, int index, int dbNumber, int level)
{
    p.Number[slot] = index;
    p.DbNumber[slot] = dbNumber;
    ++p.Count;
    ApplyLevel(p, level);
    const OBJECT_DATA* o = UserAt(index);
    const int pk = o != nullptr ? o->PkLevel : kNormalPk;
    p.PkLevel[slot] = static_cast<int8_t>(pk);
    if (pk >= kOutlawPk)
    {
        if (pk > p.PartyPkLevel)
            p.PartyPkLevel = static_cast<int8_t>(pk);
        ++p.PkMemberCount;
    }
}

int PartyClass::CreateParty(int index, int dbNumber, int level)
{
    const int total = static_cast<int>(records_.size());
    if (total == 0)
        return -1;
    if (counter_ < 0 || counter_ >= total)
        counter_ = 0; // the counter leaves the table only after a full table lost a party
    int number = counter_;
    int steps = 0;
    while (records_[static_cast<size_t>(number)].Count != 0)
    {
        number = (number + 1) % total;
        if (++steps >= total)
            return -1;
    }
    PARTY_DATA& p = records_[static_cast<size_t>(number)];
    const OBJECT_DATA* leader = UserAt(index);
    const USER_DATA* user = leader != nullptr ? leader->lpUserData : nullptr;
    p.Count = 1;
    p.Number[0] = index;
    p.DbNumber[0] = dbNumber;
    const bool matching = user != nullptr && user->PartyMatchingRegistered != 0 && user->PartyMatchingLeader != 0;
    p.Matching = matching ? 1 : 0;
    p.MatchingValue = matching ? user->PartyMatchingCount : 0;
    p.WaitCount = 1;
    p.WaitFlag[0] = 1;
    std::memset(p.WaitName[0], 0, sizeof(p.WaitName[0]));
    if (leader != nullptr)
        std::memcpy(p.WaitName[0], leader->Name, 10);
    gLog.LogAdd("[PMATCHING_R][CreateParty] PNum:%d, LeaderIdx:%d, LeaderName:%s", number, index, p.WaitName[0]);
    for (int slot = 1; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        p.Number[slot] = -1;
        p.DbNumber[slot] = -1;
        p.AuthReserved[slot] = p.AuthITR[slot] = p.AuthDSF[slot] = p.AuthDSN[slot] = 0;
        ReleaseRegistration(p, slot);
    }
    ++counter_;
    p.MaxLevel = 0;
    p.MinLevel = 0;
    ApplyLevel(p, level);
    if (counter_ > total - 1)
        counter_ = 0;
    const int pk = leader != nullptr ? leader->PkLevel : kNormalPk;
    p.PkLevel[0] = static_cast<int8_t>(pk);
    p.PartyPkLevel = static_cast<int8_t>(pk >= kOutlawPk ? pk : kNormalPk);
    p.PkMemberCount = pk >= kOutlawPk ? 1 : 0;
    return number;
}

int PartyClass::DestroyParty(int partyNumber)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr)
        return 0;
    p->Count = 0;
    p->Number[0] = -1;
    p->DbNumber[0] = -1;
    p->Matching = 0;
    p->MatchingValue = 0;
    p->AuthReserved[0] = p->AuthITR[0] = p->AuthDSF[0] = p->AuthDSN[0] = 0;
    p->PkLevel[0] = kNormalPk;
    p->WaitCount = 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        ReleaseRegistration(*p, slot);
    gLog.LogAdd("[PMATCHING_R][DestroyParty] PNum:%d", partyNumber);
    --counter_;
    return 0;
}

int PartyClass::AddMember(int partyNumber, int index, int dbNumber, int level)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0 || p->Count >= MAX_PARTY_MEMBERS || (p->Matching != 0 && p->MatchingValue >= 5))
        return -1;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] == index && p->DbNumber[slot] == dbNumber)
            return -2;
    const int waiting = JoinWaitMember(partyNumber, index);
    if (waiting > 0)
        return waiting;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        if (p->Number[slot] != -1)
            continue;
        PlaceMember(*p, slot, index, dbNumber, level);
        ++p->WaitCount;
        p->WaitFlag[slot] = 1;
        std::memset(p->WaitName[slot], 0, sizeof(p->WaitName[slot]));
        if (const OBJECT_DATA* o = UserAt(index))
            std::memcpy(p->WaitName[slot], o->Name, 10);
        return slot;
    }
    return -1;
}

int PartyClass::JoinWaitMember(int partyNumber, int index)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return -1;
    if (!IsPlaying(index))
        return 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        if (p->Number[slot] != -1 || p->WaitFlag[slot] != 1)
            continue;
        if (slot == 0)
            return 0;
        const OBJECT_DATA& o = gObj[index];
        PlaceMember(*p, slot, index, o.DBNumber, o.Level);
        gLog.LogAdd("[PMATCHING_R][JoinWaitMember] PNum:%d, Slot:%d, MemberName:%s, MemberIdx:%d", partyNumber, slot,
                    o.Name, index);
        return slot;
    }
    return -1;
}

int PartyClass::DelPartyMember(int partyNumber, int index, int dbNumber, int release)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return -1;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        if (p->Number[slot] != index || p->DbNumber[slot] != dbNumber)
            continue;
        const OBJECT_DATA* o = UserAt(index);
        gLog.LogAdd("[PMATCHING_R][DelPartyMember] PNum:%d, Slot:%d, MemberIdx:%d, MemberName:%s", partyNumber, slot,
                    index, o != nullptr ? o->Name : "");
        EmptySlot(*p, slot);
        --p->Count;
        if (release == 1)
        {
            --p->WaitCount;
            ReleaseRegistration(*p, slot);
        }
        return slot;
    }
    return -1;
}

void PartyClass::DelMemberBySlot(int partyNumber, int slot)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || slot < 0 || slot >= MAX_PARTY_MEMBERS || p->Number[slot] == -1)
        return;
    EmptySlot(*p, slot);
    --p->Count;
}

void PartyClass::PromoteFirstMember(int partyNumber)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr)
        return;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        if (p->Number[slot] < 0)
            continue;
        p->Number[0] = p->Number[slot];
        p->DbNumber[0] = p->DbNumber[slot];
        p->PkLevel[0] = p->PkLevel[slot];
        EmptySlot(*p, slot);
        return;
    }
}

bool PartyClass::SwapLeader(int partyNumber, int slot)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || slot < 0 || slot >= MAX_PARTY_MEMBERS || p->Number[slot] < 0)
        return false;
    const int oldLeader = p->Number[0];
    std::swap(p->Number[0], p->Number[slot]);
    std::swap(p->DbNumber[0], p->DbNumber[slot]);
    std::swap(p->PkLevel[0], p->PkLevel[slot]);
    std::swap(p->AuthReserved[0], p->AuthReserved[slot]);
    std::swap(p->AuthITR[0], p->AuthITR[slot]);
    std::swap(p->AuthDSF[0], p->AuthDSF[slot]);
    std::swap(p->AuthDSN[0], p->AuthDSN[slot]);
    std::swap(p->WaitFlag[0], p->WaitFlag[slot]);
    char name[11];
    std::memcpy(name, p->WaitName[0], sizeof(name));
    std::memcpy(p->WaitName[0], p->WaitName[slot], sizeof(name));
    std::memcpy(p->WaitName[slot], name, sizeof(name));
    const OBJECT_DATA* before = UserAt(oldLeader);
    const OBJECT_DATA* after = UserAt(p->Number[0]);
    if (before != nullptr && before->lpUserData != nullptr)
        before->lpUserData->PartyMatchingLeader = 0;
    if (after != nullptr && after->lpUserData != nullptr)
        after->lpUserData->PartyMatchingLeader = 1;
    gLog.LogAdd("[PMATCHING_R][SwapLeader] PNum:%d, OldLeader:%s -> NewLeader:%s", partyNumber,
                before != nullptr ? before->Name : "", after != nullptr ? after->Name : "");
    return true;
}

bool PartyClass::IsMember(int partyNumber, int index) const
{
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return false;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] == index)
            return true;
    return false;
}

int PartyClass::GetMemberSlot(int partyNumber, int index, int dbNumber) const
{
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] == index || p->DbNumber[slot] == dbNumber)
            return slot;
    return -1;
}

int PartyClass::GetMemberSlotByName(int partyNumber, const char* name, int& slot) const
{
    // A bad party number finds nobody instead of reading outside the table.
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || name == nullptr)
        return 0;
    for (int s = 0; s < MAX_PARTY_MEMBERS; ++s)
    {
        const OBJECT_DATA* o = UserAt(p->Number[s]);
        if (o != nullptr && std::strncmp(o->Name, name, 11) == 0)
        {
            slot = s;
            return 1;
        }
    }
    return 0;
}

int PartyClass::GetMemberIndex(int partyNumber, int slot) const
{
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0 || slot < 0 || slot >= MAX_PARTY_MEMBERS)
        return -1;
    return p->Number[slot];
}

void PartyClass::SetMemberPkLevel(int partyNumber, int index, int dbNumber, int pkLevel)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] == index && p->DbNumber[slot] == dbNumber)
        {
            p->PkLevel[slot] = static_cast<int8_t>(pkLevel);
            return;
        }
}

void PartyClass::SetPkLevel(int partyNumber, int index, int dbNumber, int pkLevel)
{
    SetMemberPkLevel(partyNumber, index, dbNumber, pkLevel);
}

void PartyClass::SetPkCount(int partyNumber)
{
    PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return;
    int count = 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        if (p->Number[slot] < 0 || p->PkLevel[slot] < kOutlawPk)
            continue;
        ++count;
        if (p->PkLevel[slot] > p->PartyPkLevel)
            p->PartyPkLevel = p->PkLevel[slot];
    }
    p->PkMemberCount = count;
}

void PartyClass::UpdatePkPartyPenalty(int partyNumber)
{
    SetPkCount(partyNumber);
    PARTY_DATA* p = Get(partyNumber);
    if (p != nullptr && p->Count != 0 && p->PkMemberCount == 0)
        p->PartyPkLevel = kNormalPk;
}

int PartyClass::GetPartyPkLevel(int partyNumber) const
{
    const PARTY_DATA* p = Get(partyNumber);
    return p != nullptr && p->Count != 0 ? p->PartyPkLevel : kNormalPk;
}

int PartyClass::GetAgreeCountITR(int partyNumber) const
{
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return 255;
    int count = 0;
    for (int8_t agreed : p->AuthITR)
        count += agreed == 1 ? 1 : 0;
    return count;
}

bool PartyClass::AllAgreeEnterITR(int partyNumber) const
{
    const int count = GetAgreeCountITR(partyNumber);
    if (count == 255 || count < 2)
        return false;
    gLog.LogAdd("[ ITL ][AllAgreeEnterITR]return true :%d ", count);
    return true;
}

void PartyClass::ClearPartyAuthDSF(int partyNumber)
{
    if (PARTY_DATA* p = Get(partyNumber))
        std::memset(p->AuthDSF, 0, sizeof(p->AuthDSF));
    gLog.LogAdd("[DSF][ClearPartyAuthDSF]PartyID:%d", partyNumber);
}

void PartyClass::ClearPartyAuthDSN(int partyNumber)
{
    if (PARTY_DATA* p = Get(partyNumber))
        std::memset(p->AuthDSN, 0, sizeof(p->AuthDSN));
    gLog.LogAdd("[DSN][ClearPartyAuthDSN]PartyID:%d", partyNumber);
}

int PartyClass::GetRorenMarketUserCount(int partyNumber) const
{
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return 255;
    int count = 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const OBJECT_DATA* o = UserAt(p->Number[slot]);
        if (o != nullptr && o->MapNumber == 79)
            ++count;
    }
    gLog.LogAdd("[DSN][GetRorenMarketUserCount] bReturn: %d - PartyID: %d", count, partyNumber);
    return count;
}

void PartyClass::LogPartyMembers(int partyNumber)
{
    const PARTY_DATA* p = Get(partyNumber);
    if (p == nullptr)
        return;
    int used = std::snprintf(logText_, sizeof(logText_), "PartyMember(%d) :", p->Count);
    for (int slot = 0; slot < MAX_PARTY_MEMBERS && used >= 0 && used < static_cast<int>(sizeof(logText_)); ++slot)
    {
        if (p->Number[slot] <= 0 || p->DbNumber[slot] <= 0 || !IsPlaying(p->Number[slot]))
            continue;
        const OBJECT_DATA& o = gObj[p->Number[slot]];
        used += std::snprintf(logText_ + used, sizeof(logText_) - static_cast<size_t>(used), "[%s][%s], ",
                              o.AccountID, o.Name);
    }
    gLog.LogAdd("%s", logText_);
}

bool PartyClass::ChangeLeaderCommand(int index, int target)
{
    if (!gObjIndexInRange(index) || !gObjIndexInRange(target))
        return false;
    const OBJECT_DATA& user = gObj[index];
    const OBJECT_DATA& t = gObj[target];
    PARTY_DATA* p = Get(user.PartyNumber);
    if (p == nullptr || p->Count == 0)
    {
        GCNoticeSend("Your character is not in party", index, 1);
        return false;
    }
    if (t.PartyNumber != user.PartyNumber)
    {
        GCNoticeSend("Target is not party member", index, 1);
        return false;
    }
    if (p->Number[0] != index || p->DbNumber[0] != user.DBNumber)
    {
        GCNoticeSend("Your character is not party leader", index, 1);
        return false;
    }
    const int slot = GetMemberSlot(user.PartyNumber, target, t.DBNumber);
    if (slot >= 0)
    {
        std::swap(p->Number[0], p->Number[slot]);
        std::swap(p->DbNumber[0], p->DbNumber[slot]);
        std::swap(p->PkLevel[0], p->PkLevel[slot]);
    }
    for (int s = 0; s < MAX_PARTY_MEMBERS; ++s)
    {
        if (!IsPlaying(p->Number[s]))
            continue;
        GCNoticeSendFormat(p->Number[s], 1, "New party leader: %s", t.Name);
        GCPartyListSend(p->Number[s]);
    }
    return true;
}

void PartyClass::SetMembersForTest(int partyNumber, const std::array<int, 5>& members)
{
    if (partyNumber < 0)
        return;
    if (partyNumber >= static_cast<int>(records_.size()))
        records_.resize(static_cast<size_t>(partyNumber) + 1);
    PARTY_DATA& p = records_[static_cast<size_t>(partyNumber)];
    p = PARTY_DATA{};
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        p.Number[slot] = members[static_cast<size_t>(slot)];
        const OBJECT_DATA* o = UserAt(p.Number[slot]);
        p.DbNumber[slot] = p.Number[slot] < 0 ? -1 : (o != nullptr ? o->DBNumber : 0);
        p.Count += p.Number[slot] >= 0 ? 1 : 0;
        p.WaitFlag[slot] = p.Number[slot] >= 0 ? 1 : 0;
    }
    p.WaitCount = p.Count;
    // an all-empty list still marks the record in use, as some tests need a party without members
    if (p.Count == 0)
        p.Count = 1;
}

void PartyClass::ClearForTest()
{
    for (PARTY_DATA& p : records_)
        p = PARTY_DATA{};
    counter_ = 0;
}

void PartyClass::SetPartyPkLevelForTest(int partyNumber, int pkLevel)
{
    if (PARTY_DATA* p = Get(partyNumber))
        p->PartyPkLevel = static_cast<int8_t>(pkLevel);
}

void GCPartyLifeListSend(int partyNumber)
{
    PARTY_DATA* p = gParty.Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return;
    uint8_t frame[4 + 13 * MAX_PARTY_MEMBERS] = {0xC1, 0, 0x44, 0};
    int entries = 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int index = p->Number[slot];
        if (index < 0 || p->DbNumber[slot] < 0)
            continue;
        if (!IsPlaying(index))
        {
            p->Number[slot] = -1;
            p->DbNumber[slot] = -1;
            --p->Count;
            continue;
        }
        const OBJECT_DATA& o = gObj[index];
        uint8_t* entry = frame + 4 + 13 * entries;
        const double maxLife = o.MaxLife + o.AddLife;
        const double maxMana = o.MaxMana + o.AddMana;
        // a zero maximum would divide by zero; the member shows as empty
        entry[0] = static_cast<uint8_t>(maxLife > 0 ? static_cast<int>(o.Life * 100 / maxLife) : 0);
        entry[1] = static_cast<uint8_t>(maxMana > 0 ? static_cast<int>(o.Mana * 100 / maxMana) : 0);
        const char* name = o.Name;
        if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && o.lpUserData != nullptr)
            name = o.lpUserData->BattleCoreName;
        std::memcpy(entry + 2, name, strnlen(name, 10));
        ++entries;
    }
    frame[1] = static_cast<uint8_t>(4 + 13 * entries);
    frame[3] = static_cast<uint8_t>(entries);
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] >= 0)
            ClientPacketSend(p->Number[slot], frame, frame[1]);
}
