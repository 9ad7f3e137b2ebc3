// The obelisk war's players: who entered, their contribution and kill points with the booty that kills drop,
// the reward experience, the member positions, the monster groups of the war maps and the placement of the
// players who come through the entry gates.
#include "world/events/siege/arca_battle.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/data/world_state.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/wire/item_create.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/objects/period_buffs.h"
#include "world/social/guild_class.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kGuildMaster = 128;
constexpr int kEntryBuff = 184;

bool IsBossClass(int monsterClass)
{
    return (monsterClass >= 592 && monsterClass <= 596) || (monsterClass >= 611 && monsterClass <= 615);
}

bool IsWarMap(int map)
{
    return map == 92 || map == 96;
}

// 3 x a by the level difference of the victim to the killer.
int UserKillPoints(int killerLevel, int victimLevel)
{
    const int d = victimLevel - killerLevel;
    int a = 5;
    if (d > 50)
        a = 7;
    else if (d > 10)
        a = 6;
    else if (d < -50)
        a = 1;
    else if (d < -30)
        a = 2;
    else if (d < -10)
        a = 3;
    return 3 * a;
}

void DropBooty(const OBJECT_DATA& killer)
{
    ItemCreate(killer.m_Index, killer.MapNumber, static_cast<uint8_t>(killer.X), static_cast<uint8_t>(killer.Y),
               ARCA_BOOTY_ITEM, 0, 1, 0, 0, 0, -1, 0, 0, 0, nullptr, 255);
}

void PutInt(uint8_t* at, int32_t value)
{
    std::memcpy(at, &value, 4);
}
} // namespace

ArcaJoinedUser* CArcaBattle::FindJoinedUser(const char* name)
{
    for (ArcaJoinedUser& u : JoinedUsers)
        if (std::strncmp(u.Name, name, 10) == 0)
            return &u;
    return nullptr;
}

int CArcaBattle::AddJoinUser(int index)
{
    if (!gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (JoinedUsers.size() >= ARCA_JOINED_USERS)
    {
        gLog.LogAdd("[ArcaBattle] Entered User Over UserCount [%d]", static_cast<int>(JoinedUsers.size()));
        return 0;
    }
    int added = 0;
    if (ArcaJoinedUser* known = FindJoinedUser(o.Name))
    {
        known->Index = index;
        gLog.LogAdd("[ArcaBattle] Entered ArcaBattle [%s] [%s] UserCnt [%d]", o.AccountID, o.Name,
                    static_cast<int>(JoinedUsers.size()));
    }
    else
    {
        ArcaJoinedUser joined;
        std::memcpy(joined.Name, o.Name, strnlen(o.Name, 10));
        joined.Index = index;
        JoinedUsers.push_back(joined);
        gLog.LogAdd("[ArcaBattle] Enter ArcaBattle [%s] [%s] UserCnt [%d]", o.AccountID, o.Name,
                    static_cast<int>(JoinedUsers.size()));
        added = 1;
    }
    GCArcaBattleUserInfo(index);
    if (State == 7)
        GCArcaBattleCurrentStatusForReConnectUser(index);
    return added;
}

void CArcaBattle::AddContributePoint(OBJECT_DATA* killer, OBJECT_DATA* victim)
{
    if (killer == nullptr || victim == nullptr || killer->Type != OBJ_USER)
        return;
    ArcaJoinedUser* joined = FindJoinedUser(killer->Name);
    if (joined == nullptr)
        return;
    if (victim->Type != OBJ_USER)
    {
        if (!IsBossClass(victim->Class))
            return;
        joined->ContributePoints += 30;
        gLog.LogAdd("[ArcaBattle] Boss Monster Kill [%s] ContributePoints %d", killer->Name, joined->ContributePoints);
        return;
    }
    const int points = UserKillPoints(killer->Level, victim->Level);
    joined->ContributePoints += points;
    gLog.LogAdd("[ArcaBattle] [%s][%s] User Kill ContributePoint[%d] - Result : Lv [%d] / Lv [%d][%s][%s]",
                killer->AccountID, killer->Name, points, killer->Level, victim->Level, victim->AccountID,
                victim->Name);
}

void CArcaBattle::AddKillPoint(OBJECT_DATA* killer, OBJECT_DATA* victim)
{
    if (killer == nullptr || victim == nullptr || killer->Type != OBJ_USER)
        return;
    ArcaJoinedUser* joined = FindJoinedUser(killer->Name);
    if (joined == nullptr)
        return;
    if (victim->Type == OBJ_USER)
    {
        joined->KillPoints += 10;
        gLog.LogAdd("[ArcaBattle] User Kill Add KillPoints [%s][%s] Point[%d]", killer->AccountID, killer->Name,
                    joined->KillPoints);
        ArcaJoinedUser* dead = FindJoinedUser(victim->Name);
        if (dead != nullptr && dead->BootyDropped == 0)
        {
            dead->BootyDropped = 1;
            DropBooty(*killer);
            gLog.LogAdd("[ArcaBattle] [%s][%s] User Dropped ArcaBattle Item Booty [%s][%s]", victim->AccountID,
                        victim->Name, killer->AccountID, killer->Name);
        }
        return;
    }
    if (victim->Class >= 598 && victim->Class <= 602)
    {
        joined->KillPoints += 50;
        gLog.LogAdd("[ArcaBattle] Obelisk Occupy Add KillPoints [%s][%s] Point[%d]", killer->AccountID,
                    killer->Name, joined->KillPoints);
        return;
    }
    if (!IsBossClass(victim->Class))
        return;
    for (ArcaMonsterGroup& g : Groups)
    {
        if (g.Group < 0)
            continue;
        for (ArcaGroupMember& m : g.Members)
        {
            if (m.Object != victim->m_Index || m.BootyDropped != 0)
                continue;
            m.BootyDropped = 1;
            DropBooty(*killer);
            gLog.LogAdd("[ArcaBattle] Monster Dropped ArcaBattle Item Booty To [%s][%s]", killer->AccountID,
                        killer->Name);
        }
    }
    joined->KillPoints += 5;
    gLog.LogAdd("[ArcaBattle] Monster Kill Add KillPoints [%s][%s] Point[%d]", killer->AccountID, killer->Name,
                joined->KillPoints);
}

void CArcaBattle::CalcRewardExp(OBJECT_DATA* obj, int64_t& exp)
{
    if (obj == nullptr)
        return;
    const ArcaJoinedUser* joined = FindJoinedUser(obj->Name);
    const int k = joined != nullptr ? joined->KillPoints : 0;
    exp = k <= 10 ? 300000 : k <= 50 ? 500000 : k <= 100 ? 700000 : k <= 300 ? 1000000 : k <= 500 ? 2000000 : 3000000;
    gLog.LogAdd("[ArcaBattle] CalcRewardExp [%s][%s] Total KillPoints[%d] Exp[%lld]", obj->AccountID, obj->Name, k,
                static_cast<long long>(exp));
}

void CArcaBattle::GCArcaBattleUserInfo(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const ArcaBattleRegisteredMember* self = nullptr;
    for (int i = 0; i < RegisteredMemberCount; ++i)
        if (std::strncmp(RegisteredMembers[static_cast<size_t>(i)].Name, o.Name, 10) == 0)
        {
            self = &RegisteredMembers[static_cast<size_t>(i)];
            break;
        }
    std::vector<uint8_t> frame(28, 0);
    frame[0] = 0xC2;
    frame[3] = 0xF8;
    frame[4] = 0x48;
    if (self != nullptr)
    {
        const GUILD_DATA* guild = gGuildClass.FindGuildByName(self->GuildName);
        if (guild == nullptr)
        {
            gLog.LogAdd("[ArcaBattle] Error Can Not Find Guild GCArcaBattleUserInfo() lpGuild NULL GuildName : %s",
                        self->GuildName);
            return;
        }
        PutInt(&frame[7], guild->Number);
        for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
        {
            if (guild->MemberStatus[m] != kGuildMaster || guild->Use[m] == 0)
                continue;
            std::memcpy(&frame[11], guild->MemberName[m], strnlen(guild->MemberName[m], 10));
            const int master = guild->MemberIndex[m];
            if (arca::IsPlayingUser(master) && IsWarMap(gObj[master].MapNumber))
            {
                int32_t gate = -1;
                for (const ArcaMasterGate& g : MasterGates)
                    if (g.Guild == guild->Number)
                        gate = g.Gate;
                if (arca::InSafeZone(gObj[master]))
                    gate = 0;
                PutInt(&frame[22], gate);
                frame[26] = static_cast<uint8_t>(gObj[master].X);
                frame[27] = static_cast<uint8_t>(gObj[master].Y);
            }
            break;
        }
        int n = 0;
        for (int i = 0; i < RegisteredMemberCount; ++i)
        {
            const ArcaBattleRegisteredMember& member = RegisteredMembers[static_cast<size_t>(i)];
            if (!arca::SameGuildName(member.GuildName, guild->Name))
                continue;
            uint8_t entry[16] = {};
            std::memcpy(entry, member.Name, strnlen(member.Name, 10));
            int online = -1;
            for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
                if (guild->Use[m] != 0 && std::strncmp(guild->MemberName[m], member.Name, 10) == 0)
                {
                    entry[11] = static_cast<uint8_t>(guild->MemberStatus[m]);
                    online = guild->MemberIndex[m];
                }
            if (arca::IsPlayingUser(online))
            {
                const OBJECT_DATA& u = gObj[online];
                if (!IsWarMap(u.MapNumber))
                    continue;
                entry[12] = static_cast<uint8_t>(u.X);
                entry[13] = static_cast<uint8_t>(u.Y);
                const uint16_t gate = arca::InSafeZone(u) ? 0 : member.Gate;
                std::memcpy(entry + 14, &gate, 2);
            }
            frame.insert(frame.end(), entry, entry + sizeof(entry));
            ++n;
        }
        frame[5] = n > 0 ? 1 : 0;
        frame[6] = static_cast<uint8_t>(n);
    }
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size() & 0xFF);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

// ---- the monster groups

void CArcaBattle::RegenMonsterGroups()
{
    const uint64_t now = GetTickCount64();
    for (int i = 0; i < ARCA_MONSTER_GROUPS; ++i)
    {
        ArcaMonsterGroup& g = Groups[static_cast<size_t>(i)];
        if (g.Group < 0)
            break;
        if (g.Group == LeftOutObelisk || now < g.NextRegen)
            continue;
        DeleteGroupMonsters(i);
        MonsterGroupRegen(i);
        g.NextRegen = now + static_cast<uint64_t>(g.RegenMinutes) * 60000;
    }
}

void CArcaBattle::DeleteGroupMonsters(int group)
{
    if (group < 0 || group >= ARCA_MONSTER_GROUPS)
        return;
    for (ArcaGroupMember& m : Groups[static_cast<size_t>(group)].Members)
    {
        const int index = m.Object;
        if (!gObjIndexInRange(index) || gObj[index].Live == 0)
            continue;
        gObjDel(index);
        gLog.LogAdd("[ArcaBattle][MonsterGroupRegen] Delete Monster - %d ", index);
        m.Object = -1;
    }
}

void CArcaBattle::MonsterGroupRegen(int group)
{
    if (group < 0 || group > 49)
    {
        gLog.LogAdd("[ArcaBattle] Invalid nGroupNumber %d", group);
        return;
    }
    ArcaMonsterGroup& g = Groups[static_cast<size_t>(group)];
    if (g.Boxes.empty() || g.Classes.empty())
        return;
    const ArcaBox& box = g.Boxes[static_cast<size_t>(platform::rand()) % g.Boxes.size()];
    for (int i = 0; i < g.Count && i < ARCA_GROUP_MEMBERS; ++i)
    {
        if (g.Map == -1)
            return;
        ArcaGroupMember& m = g.Members[static_cast<size_t>(i)];
        if (const int held = m.Object; gObjIndexInRange(held) && gObj[held].Live != 0)
            continue;
        const int monsterClass = g.Classes[static_cast<size_t>(platform::rand()) % g.Classes.size()];
        int16_t x = static_cast<int16_t>(box.StartX);
        int16_t y = static_cast<int16_t>(box.StartY);
        GetRandomPositionInMapBox(g.Map, box.StartX, box.StartY, box.EndX, box.EndY, x, y);
        const int index = TakeEventObjectSlot({g.Map, x, y, x, y, platform::rand() % 8, monsterClass});
        if (index < 0)
        {
            gLog.LogAdd("[ArcaBattle][MonsterGroupRegen] AddMonster fail!! [GROUP]:%d, [INDEX]:%d", group,
                        monsterClass);
            return;
        }
        // A class the monster table refuses costs only this member: the others of the group still come.
        if (!FillEventObject(index, monsterClass))
        {
            gLog.LogAdd("[ArcaBattle] error : %s %d", "ArcaBattle.cpp", __LINE__);
            continue;
        }
        gObj[index].DieRegen = 0;
        gObj[index].RegenOk = 0;
        m.Object = index;
        m.BootyDropped = 0;
        gLog.LogAdd("[ArcaBattle][MonsterGroupRegen] Group: %d, MonsterIndex: %d, MapNumber: %d, X: %d, Y: %d ", group,
                    monsterClass, g.Map, x, y);
    }
}

void CArcaBattle::DeleteAllGroupMonsters()
{
    const uint64_t now = GetTickCount64();
    for (ArcaMonsterGroup& g : Groups)
    {
        if (g.Group < 0)
            continue;
        for (ArcaGroupMember& m : g.Members)
        {
            if (const int index = m.Object; index >= 0)
            {
                gObjDel(index);
                gLog.LogAdd("[ArcaBattle][MonsterGroupRegen] Delete Monster - %d ", index);
            }
            m = ArcaGroupMember{};
        }
        g.NextRegen = now;
    }
}

void CArcaBattle::NoticeWarFinished()
{
    NoticePacket notice;
    NoticeMake(notice, 0, gLanguage.GetText(332) != nullptr ? gLanguage.GetText(332) : "");
    notice.count = 1;
    notice.delay = 0;
    notice.colour = 0xFF50C8FF;
    notice.speed = 20;
    arca::SendToPlayingUsers(&notice, notice.size, false);
    gLog.LogAdd("[ArcaBattle] Has finished");
}

// ---- the placement on maps 92 and 96

void CArcaBattle::SetGuildMasterGate(int gate, int guildNumber)
{
    ArcaMasterGate* slot = nullptr;
    for (ArcaMasterGate& g : MasterGates)
        if (g.Guild == guildNumber)
        {
            slot = &g;
            break;
        }
    for (ArcaMasterGate& g : MasterGates)
        if (slot == nullptr && g.Guild == -1)
            slot = &g;
    if (slot == nullptr)
        return;
    slot->Guild = guildNumber;
    slot->Gate = gate;
}

int CArcaBattle::GetGuildMasterSpawn(OBJECT_DATA* obj, int gate, int16_t& x, int16_t& y)
{
    if (obj == nullptr || obj->lpUserData == nullptr)
        return 0;
    const GUILD_DATA* guild = obj->lpUserData->lpGuild;
    if (guild == nullptr || obj->MapNumber > 116)
        return 0;
    if (obj->lpUserData->GuildStatus == kGuildMaster)
    {
        SetGuildMasterGate(gate, guild->Number);
        return 0;
    }
    if (gObjHasBuffEffect(obj, kEntryBuff) || !arca::InSafeZone(*obj))
        return 0;
    int master = -1;
    for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
        if (guild->Use[m] != 0 && guild->MemberStatus[m] == kGuildMaster)
        {
            master = guild->MemberIndex[m];
            break;
        }
    if (!gObjIsConnected(master))
        return 0;
    ArcaMasterGate* entry = nullptr;
    for (ArcaMasterGate& g : MasterGates)
        if (g.Guild == guild->Number)
            entry = &g;
    const OBJECT_DATA& m = gObj[master];
    if (arca::InSafeZone(m))
    {
        if (entry != nullptr)
            entry->Gate = 0;
        return 0;
    }
    if (entry == nullptr || entry->Gate != gate)
        return 0;
    return GetRandomPositionInMapBox(m.MapNumber, m.X, m.Y, m.X + 3, m.Y + 3, x, y) ? 1 : 0;
}

void CArcaBattle::SetMemberGate(OBJECT_DATA* obj, int gate)
{
    if (obj == nullptr)
        return;
    for (int i = 0; i < RegisteredMemberCount; ++i)
        if (std::strncmp(RegisteredMembers[static_cast<size_t>(i)].Name, obj->Name, 10) == 0)
            RegisteredMembers[static_cast<size_t>(i)].Gate = static_cast<uint16_t>(gate);
}

void CArcaBattle::DiePenalty(int index)
{
    constexpr int kDiePenaltyBuff = 184;
    if (DiePenaltyOn == 0 || !gObjIsConnected(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const PeriodBuffInfo* record = gBuffScriptLoader.GetPeriodBuffData(kDiePenaltyBuff);
    if (record == nullptr || !gObjAddPeriodBuffEffect(&o, record, record->Duration))
        return;
    PeriodBuffStoreRecord stored;
    stored.BuffIndex = kDiePenaltyBuff;
    stored.EffectType1 = 0;
    stored.EffectType2 = 0;
    stored.Duration = record->Duration;
    GDReqPeriodBuffInsert(&o, stored);
    gLog.LogAdd("[ArcaBattle] ArcaBattle Die Penalty [%s][%s]", o.AccountID, o.Name);
}

void ArcaBattleOnGateDestination(OBJECT_DATA& o, int gate, int destination)
{
    constexpr int kObeliskGuildBuff = 187;
    if (destination == 91 || destination == 95 || destination == 110)
    {
        if (rules::InList(gate, {418, 422, 435}) && g_ArcaBattle.IsWinnerGuildGate(&o, gate) != 0)
        {
            bool hasWarBuff = false;
            for (int buff = 179; buff <= 183; ++buff)
                hasWarBuff = hasWarBuff || gObjHasBuffEffect(&o, buff);
            if (hasWarBuff)
                gObjAddBuffEffect(&o, kObeliskGuildBuff, 0, 0, 0, 0, -10, 0, -1);
            else
                gObjRemoveBuffEffect(&o, kObeliskGuildBuff);
            g_ArcaBattle.SendGateOwnerGuild(&o, gate);
        }
        return;
    }
    gObjRemoveBuffEffect(&o, kObeliskGuildBuff);
}

std::optional<MoveRefusal> ArcaBattleOnGateArrivalPlace(OBJECT_DATA& o, int gate, int destination, int16_t& x,
                                                        int16_t& y)
{
    if ((destination != 92 && destination != 96) || gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR ||
        gWorldState.acheronGuardian.State >= 3)
        return std::nullopt;
    // He stays with only the list of what he sees emptied.
    if (g_ArcaBattle.State < 7)
        return MoveRefusal{-1, true};
    if (g_ArcaBattle.GetGuildMasterSpawn(&o, gate, x, y) == 0)
    {
        constexpr int kSpawnGates[3] = {427, 431, 439};
        for (size_t group = 0; group < 3; ++group)
        {
            const auto& areas = g_ArcaBattle.SpawnAreas[group];
            if (kSpawnGates[group] != gate || areas.empty())
                continue;
            const ArcaSpawnArea& area = areas[static_cast<size_t>(platform::rand()) % areas.size()];
            GetRandomPositionInMapBox(area.Map, area.Box.StartX, area.Box.StartY, area.Box.EndX, area.Box.EndY, x, y);
        }
    }
    g_ArcaBattle.SetMemberGate(&o, gate);
    return std::nullopt;
}

std::optional<DueBackClaim> ArcaBattleOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap != 92 && deathMap != 96)
        return std::nullopt;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
        g_ArcaBattle.DiePenalty(obj.m_Index);
    gObjRespawnThroughGate(obj, 426);
    return DueBackClaim::Taken;
}
