#include "world/events/siege/crywolf_altar.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/events/siege/crywolf.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::array<CrywolfAltarRecord, CCrywolfAltar::kAltars> CCrywolfAltar::Altars{};
CrywolfStatueShield CCrywolfStatue::Shield{};

namespace
{
constexpr int kStatueClass = 204;
constexpr int kFirstAltarClass = 205;
constexpr int kLastAltarClass = 209;
constexpr uint32_t kContractRetryMs = 10000;
constexpr uint32_t kContractValidMs = 5000;

// The looks of an altar: open, closed, valid, pending.
constexpr int kLookOpen = 21;
constexpr int kLookClosed = 22;
constexpr int kLookValid = 23;
constexpr int kLookPending = 24;

bool IsAltarClass(int cls)
{
    return cls >= kFirstAltarClass && cls <= kLastAltarClass;
}

bool Playing(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

// An NPC of its classes in play: what the per-second steps act on.
bool NpcOf(int index, int first, int last)
{
    return Playing(index) && gObj[index].Type == OBJ_NPC && gObj[index].Class >= first && gObj[index].Class <= last;
}

void UserText(int userIndex, int number, int altar)
{
    GCNoticeSend(FormatLanguageText(number, altar).c_str(), userIndex, 1);
}

void EmptyRecord(CrywolfAltarRecord& altar, bool keepNpc)
{
    const int npc = altar.NpcIndex;
    altar = CrywolfAltarRecord{};
    if (keepNpc)
        altar.NpcIndex = npc;
}
} // namespace

int CCrywolfAltar::AltarNumber(int altarClass)
{
    return IsAltarClass(altarClass) ? altarClass - kFirstAltarClass : 0;
}

int CCrywolfAltar::GetAltarState(int altarClass)
{
    return IsAltarClass(altarClass) ? Altars[static_cast<size_t>(AltarNumber(altarClass))].State : 0;
}

int CCrywolfAltar::GetAltarUserIndex(int altarClass)
{
    return IsAltarClass(altarClass) ? Altars[static_cast<size_t>(AltarNumber(altarClass))].Contractor : -1;
}

void CCrywolfAltar::SetLook(int npcIndex, int buff)
{
    if (gObjIndexInRange(npcIndex))
        gObjAddBuffEffect(&gObj[npcIndex], buff, 0, 0, 0, 0, -10, 0, -1);
}

int CCrywolfAltar::AttemptContract(int altarIndex, int altarClass, int userIndex)
{
    if (!gObjIndexInRange(altarIndex) || !gObjIndexInRange(userIndex))
        return 0;
    const int number = AltarNumber(altarClass);
    CrywolfAltarRecord& altar = Altars[static_cast<size_t>(number)];
    const uint32_t now = GetTickCount();
    const OBJECT_DATA& npc = gObj[altarIndex];
    OBJECT_DATA& user = gObj[userIndex];
    int refusal = 0;
    if (Playing(altar.Contractor))
        refusal = 245;
    else if (now - altar.LastTick < kContractRetryMs)
        refusal = 246;
    else if (altar.ContractCount > 2)
        refusal = 247;
    else if (user.X != npc.X || user.Y != npc.Y)
        refusal = 248;
    if (refusal != 0)
    {
        UserText(userIndex, refusal, number);
        return 0;
    }
    altar.ContractTick = altar.LastTick = now;
    altar.ValidTick = now + kContractValidMs;
    altar.State = CRYWOLF_ALTAR_PENDING;
    altar.Contractor = userIndex;
    altar.ContractCount += 1;
    SetLook(altarIndex, kLookPending);
    CCrywolfUtil::SendMapText(249, user.Name, number);
    gLog.LogAdd("[Crywolf][Altar Op.] [%s][%s] Attempt to contract Altar[%d]", user.AccountID, user.Name, number);
    UserText(userIndex, 250, number);
    UserText(userIndex, 251, number);
    return 1;
}

void CCrywolfAltar::CheckContractUser(int altarIndex)
{
    if (!NpcOf(altarIndex, kFirstAltarClass, kLastAltarClass))
        return;
    const OBJECT_DATA& npc = gObj[altarIndex];
    const int number = AltarNumber(npc.Class);
    CrywolfAltarRecord& altar = Altars[static_cast<size_t>(number)];
    if (Playing(altar.Contractor))
    {
        const OBJECT_DATA& user = gObj[altar.Contractor];
        const bool stays = user.Type == OBJ_USER && user.CloseCount < 0 && user.Live != 0 &&
                           user.MapNumber == kCrywolfMapNumber && user.X == npc.X && user.Y == npc.Y;
        if (!stays)
            RemoveContract(altar, number);
        else if (altar.State != CRYWOLF_ALTAR_VALID)
            ConfirmContract(altar, number);
    }
    else if (altar.Contractor != -1)
        RemoveContract(altar, number);
}

void CCrywolfAltar::ConfirmContract(CrywolfAltarRecord& altar, int number)
{
    if (altar.State != CRYWOLF_ALTAR_PENDING || static_cast<int32_t>(GetTickCount() - altar.ValidTick) <= 0)
        return;
    const OBJECT_DATA& user = gObj[altar.Contractor];
    UserText(altar.Contractor, 243, number);
    CCrywolfUtil::SendMapText(244, user.Name, number);
    gLog.LogAdd("[Crywolf][Altar op.]  [%s][%s] Set Valid Contract Altar[%d]", user.AccountID, user.Name, number);
    altar.State = CRYWOLF_ALTAR_VALID;
    SetLook(altar.NpcIndex, kLookValid);
}

void CCrywolfAltar::RemoveContract(CrywolfAltarRecord& altar, int number)
{
    if (Playing(altar.Contractor))
    {
        const OBJECT_DATA& user = gObj[altar.Contractor];
        UserText(altar.Contractor, 252, number);
        gLog.LogAdd("[Crywolf][Altar Op.] [%s][%s] Remove contract Altar[%d]", user.AccountID, user.Name, number);
    }
    if (altar.ContractCount < 2)
    {
        SetLook(altar.NpcIndex, kLookOpen);
        altar.State = CRYWOLF_ALTAR_OPEN;
    }
    else
    {
        altar.State = CRYWOLF_ALTAR_CLOSED;
        SetLook(altar.NpcIndex, kLookClosed);
    }
    altar.Contractor = -1;
    altar.ContractTick = altar.ValidTick = 0;
    altar.LastTick = GetTickCount();
}

void CCrywolfAltar::BindAllAltarNpcs()
{
    for (int i = 0; gObj != nullptr && i < ObjectFirstUserIndex(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || o.MapNumber != kCrywolfMapNumber || !IsAltarClass(o.Class))
            continue;
        CrywolfAltarRecord& altar = Altars[static_cast<size_t>(AltarNumber(o.Class))];
        if (gObjIndexInRange(altar.NpcIndex))
        {
            gObjRemoveBuffsByClearType(&gObj[altar.NpcIndex], 2);
            EmptyRecord(altar, false);
        }
        altar.NpcIndex = i;
    }
}

void CCrywolfAltar::OpenAltars()
{
    for (const CrywolfAltarRecord& altar : Altars)
        if (altar.NpcIndex >= 0)
            SetLook(altar.NpcIndex, kLookOpen);
}

void CCrywolfAltar::ResetAltars()
{
    for (CrywolfAltarRecord& altar : Altars)
    {
        if (!gObjIndexInRange(altar.NpcIndex))
            continue;
        gObjRemoveBuffsByClearType(&gObj[altar.NpcIndex], 2);
        EmptyRecord(altar, false);
    }
}

int CCrywolfAltar::CountContracted()
{
    return static_cast<int>(std::count_if(Altars.begin(), Altars.end(),
                                          [](const CrywolfAltarRecord& a) { return a.State == CRYWOLF_ALTAR_VALID; }));
}

void CCrywolfAltar::RewardContractors(bool won)
{
    for (int number = 0; number < kAltars; ++number)
    {
        const int user = Altars[static_cast<size_t>(number)].Contractor;
        if (user < 0)
            continue;
        g_Crywolf.AddMvpScore(user, -1, CRYWOLF_SCORE_CONTRACTOR);
        if (won)
            CrywolfGemReward(user, "[ Crywolf ][Reward] [Altar Elf] [%s][%s] Success Reward - Gem Of Bless", 3);
    }
}

uint8_t CCrywolfAltar::InfoByte(int altar)
{
    const CrywolfAltarRecord& a = Altars[static_cast<size_t>(altar)];
    const int left = std::max(0, 2 - a.ContractCount);
    return static_cast<uint8_t>(((a.State & 0x0F) << 4) | (left & 0x0F));
}

void CCrywolfAltar::LogContractors()
{
    for (const CrywolfAltarRecord& a : Altars)
        if (a.State == CRYWOLF_ALTAR_VALID && Playing(a.Contractor) && gObjIndexInRange(a.NpcIndex))
            gLog.LogAdd("[ Crywolf ][Altar Info] Altar(%d) Contractor: [%s][%s] ", gObj[a.NpcIndex].Class,
                        gObj[a.Contractor].AccountID, gObj[a.Contractor].Name);
}

// ---- the statue

int CCrywolfStatue::ShieldPercent()
{
    return Shield.Maximum != 0 ? static_cast<int>(static_cast<int64_t>(Shield.Life) * 100 / Shield.Maximum) : 0;
}

void CCrywolfStatue::SetLook(int statueIndex, int count)
{
    // Five contracts keep the look of four.
    if (count >= 0 && count <= 4)
        gObjAddBuffEffect(&gObj[statueIndex], 66 + count, 0, 0, 0, 0, -10, 0, -1);
}

void CCrywolfStatue::UpdateShield(int statueIndex)
{
    if (!NpcOf(statueIndex, kStatueClass, kStatueClass))
        return;
    int count = 0;
    int life = 0;
    int maximum = 0;
    for (const CrywolfAltarRecord& a : CCrywolfAltar::Altars)
    {
        if (a.State != CRYWOLF_ALTAR_VALID)
            continue;
        ++count;
        if (!Playing(a.Contractor))
            continue;
        OBJECT_DATA& user = gObj[a.Contractor];
        int elfBuff = 0;
        gObjGetBuffEffectValue(&user, 8, &elfBuff, nullptr);
        life += static_cast<int>(user.Life + user.AddLife);
        maximum += static_cast<int>(user.MaxLife + user.AddLife + elfBuff);
    }
    CrywolfStatueShield& s = Shield;
    if (count > 0 && life != 0)
    {
        if (count != s.ContractedCount)
        {
            CCrywolfUtil::SendMapText(254, count, life);
            SetLook(statueIndex, count);
        }
        s.On = 1;
        s.Life = life;
        s.Maximum = maximum;
        s.ContractedCount = count;
    }
    else if (s.On != 0)
    {
        CCrywolfUtil::SendMapText(253);
        s.ContractedCount = count;
        s.Life = s.On = s.Maximum = 0;
        SetLook(statueIndex, count);
    }
    else if (count != s.ContractedCount)
    {
        s.On = 1;
        s.Life = life;
        s.Maximum = maximum;
        s.ContractedCount = count;
        CCrywolfUtil::SendMapText(254, count, life);
        SetLook(statueIndex, count);
    }
}

void CCrywolfStatue::SendStatueAltarInfo()
{
    uint8_t frame[16] = {0xC1, 16, 0xBD, 0x02};
    const int32_t percent = ShieldPercent();
    std::memcpy(frame + 4, &percent, 4);
    for (int altar = 0; altar < CCrywolfAltar::kAltars; ++altar)
        frame[8 + altar] = CCrywolfAltar::InfoByte(altar);
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Type == OBJ_USER && gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == kCrywolfMapNumber)
            ClientPacketSend(i, frame, sizeof frame);
    gLog.LogAdd("[ Crywolf ][Statue Info] Statue HP : %d", percent);
    CCrywolfAltar::LogContractors();
}

void CrywolfNpcSecond(int index)
{
    CCrywolfStatue::UpdateShield(index);
    CCrywolfAltar::CheckContractUser(index);
}

std::optional<SecondPassed> CrywolfOnNpcSecond(OBJECT_DATA& obj, int index)
{
    if (rules::IsCastleSiegeServer() && rules::InRange(obj.Class, 204, 209) &&
        (g_Crywolf.EventState == 3 || g_Crywolf.EventState == 4))
        CrywolfNpcSecond(index);
    return std::nullopt;
}
