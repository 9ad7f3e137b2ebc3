// The per-second and death steps of the castle's battle NPCs: the healers, the guild life stones, the
// mercenaries and the cannon towers.
#include "world/events/siege/siege_npcs.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/monsters/monster_actions.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/social/guild_class.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Living users in the object's sight within three cells in x and y.
template <class F> void ForNearbyUsers(OBJECT_DATA& npc, F&& visit)
{
    for (int v = 0; npc.WatcherList != nullptr && v < gObjViewportLength(npc); ++v)
    {
        const VIEWPORT_ENTRY& entry = npc.WatcherList[v];
        if (entry.state == 0 || entry.type != 1 || !gObjIsConnected(entry.index))
            continue;
        OBJECT_DATA& user = gObj[entry.index];
        if (!user.Live || user.Type != OBJ_USER || std::abs(user.X - npc.X) > 3 || std::abs(user.Y - npc.Y) > 3)
            continue;
        visit(user);
    }
}

// Life, mana and stamina each up by the amounts, at most the given maxima; the changed figures are sent.
void Refill(OBJECT_DATA& user, double life, double lifeMax, double mana, double manaMax, int bp, int bpMax)
{
    bool lifeChanged = false, manaChanged = false;
    if (user.Life < lifeMax)
    {
        user.Life = std::min(user.Life + life, lifeMax);
        lifeChanged = true;
    }
    if (user.Mana < manaMax)
    {
        user.Mana = std::min(user.Mana + mana, manaMax);
        manaChanged = true;
    }
    if (user.BP < bpMax)
    {
        user.BP = std::min(user.BP + bp, bpMax);
        manaChanged = true;
    }
    if (lifeChanged)
        GCReFillSend(user.m_Index, static_cast<int>(user.Life), REFILL_CURRENT, 0, user.Shield);
    if (manaChanged)
        GCManaSend(user.m_Index, static_cast<int>(user.Mana), REFILL_CURRENT, 0, user.BP);
}

constexpr int32_t kMaxMercenaries = 100;
int32_t g_MercenaryCount = 0;

void Notice(int index, int messageNumber)
{
    GCNoticeSend(gLanguage.GetText(messageNumber), index, 1);
}
}

void CGuardianStatue::HealNearbyDefenders(int index)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& statue = gObj[index];
    const int percent = statue.CsNpcRecoveryLevel + 1;
    ForNearbyUsers(statue, [&](OBJECT_DATA& user) {
        if (user.CastleSide != 1)
            return;
        const double lifeMax = user.MaxLife + user.AddLife;
        const double manaMax = user.MaxMana + user.AddMana;
        const int bpMax = user.MaxBP + user.AddBP;
        Refill(user, lifeMax * percent / 100, lifeMax, manaMax * percent / 100, manaMax, bpMax * percent / 100, bpMax);
    });
}

// The guardian serves the side its castle record gives it (the defenders); one without a side serves
// nobody, where the original healed every player outside the siege lists.
void CGuardian::RecoverNearbyAllies(int index)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& guardian = gObj[index];
    if (guardian.CastleSide == 0)
        return;
    ForNearbyUsers(guardian, [&](OBJECT_DATA& user) {
        if (user.CastleSide == guardian.CastleSide)
            Refill(user, 100, user.MaxLife, 100, user.MaxMana, 100, user.MaxBP);
    });
}

void CLifeStone::Step(int index)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& stone = gObj[index];
    ++stone.LifeStoneSeconds;
    const uint8_t stage = static_cast<uint8_t>(std::min(stone.LifeStoneSeconds / 12, 5));
    if (stage != stone.LifeStoneStage)
    {
        stone.LifeStoneStage = stage;
        const uint8_t frame[7] = {0xC1, 7, 0xB9, 0x01, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index),
                                  stage};
        GCSendToViewportUsers(&stone, frame, sizeof frame);
    }
    if (stone.LifeStoneStage < 5)
        return;
    ForNearbyUsers(stone, [&](OBJECT_DATA& user) {
        if (user.CastleSide != stone.CastleSide)
            return;
        const double lifeMax = user.MaxLife + user.AddLife;
        const double manaMax = user.MaxMana + user.AddMana;
        const int bpMax = user.MaxBP + user.AddBP;
        Refill(user, lifeMax / 100, lifeMax, manaMax / 100, manaMax, bpMax / 100, bpMax);
    });
}

bool CLifeStone::GetRespawnCell(int userIndex, int16_t& x, int16_t& y)
{
    if (!gObjIsConnected(userIndex) || gObj[userIndex].MapNumber != 30 || gObj[userIndex].lpUserData == nullptr)
        return false;
    const GUILD_DATA* guild = gObj[userIndex].lpUserData->lpGuild;
    if (guild == nullptr || guild->LifeStone == nullptr)
        return false;
    const OBJECT_DATA* stone = static_cast<const OBJECT_DATA*>(guild->LifeStone);
    if (stone->Connected != PLAYER_PLAYING || stone->LifeStoneGuild != guild || stone->LifeStoneStage < 5)
        return false;
    x = stone->X;
    y = stone->Y;
    return true;
}

int CLifeStone::CreateLifeStone(int userIndex)
{
    if (!gObjIsConnected(userIndex) || gObj[userIndex].lpUserData == nullptr)
        return 0;
    OBJECT_DATA& user = gObj[userIndex];
    GUILD_DATA* guild = user.lpUserData->lpGuild;
    if (g_CastleSiegeSync.CastleState != CASTLESIEGE_STATE_STARTSIEGE || guild == nullptr ||
        user.lpUserData->GuildStatus != 128)
        return 0;
    int refusal = 0;
    if (user.CastleSide <= 1)
        refusal = 176;
    else if (guild->LifeStone != nullptr)
        refusal = 177;
    else if (user.X >= 151 && user.X <= 209 && user.Y >= 176 && user.Y <= 229)
        refusal = 178;
    else if (user.MapNumber != 30)
        refusal = 170;
    if (refusal != 0)
    {
        Notice(userIndex, refusal);
        return 0;
    }
    const int index = PlaceCastleObject(278, user.X, user.Y, 1, 3);
    if (index < 0)
    {
        Notice(userIndex, 181);
        return 0;
    }
    OBJECT_DATA& stone = gObj[index];
    stone.CastleSide = user.CastleSide;
    stone.LifeStoneGuild = guild;
    stone.LifeStoneSeconds = 0;
    stone.LifeStoneStage = 0;
    guild->LifeStone = &stone;
    ++user.LifeStoneCount;
    Notice(userIndex, 180);
    gLog.LogAdd("[CastleSiege] LifeStone is created - [%s] [%s][%s] (Map:%d)(X:%d, Y:%d)", guild->Name, user.AccountID,
                user.Name, user.MapNumber.Value(), user.X.Value(), user.Y.Value());
    return 1;
}

void CLifeStone::DeleteLifeStone(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& stone = gObj[index];
    GUILD_DATA* guild = stone.LifeStoneGuild;
    gLog.LogAdd("[CastleSiege] LifeStone is broken - [%s]", guild != nullptr ? guild->Name : "");
    if (guild != nullptr && guild->LifeStone == &stone)
        guild->LifeStone = nullptr;
    stone.LifeStoneGuild = nullptr;
}

// At most 100 mercenaries stand: the original tested the count after the summon and let a 101st through.
int CMercenary::CreateMercenary(int userIndex, int monsterClass, int x, int y)
{
    if (!gObjIsConnected(userIndex) || gObj[userIndex].lpUserData == nullptr)
        return 0;
    OBJECT_DATA& user = gObj[userIndex];
    if (user.MapNumber != 30)
    {
        Notice(userIndex, 170);
        return 0;
    }
    if (!rules::IsCastleSiegeServer())
        return 1;
    const int status = user.lpUserData->GuildStatus;
    int refusal = 0;
    if (g_CastleSiege.State != CASTLESIEGE_STATE_STARTSIEGE)
        refusal = 173;
    else if ((monsterClass == 286 || monsterClass == 287) && user.CastleSide != 1)
        refusal = 171;
    else if (status != 128 && status != 64)
        refusal = 172;
    else if (g_MercenaryCount >= kMaxMercenaries)
        refusal = 174;
    if (refusal != 0)
    {
        Notice(userIndex, refusal);
        return 0;
    }
    const int index = PlaceCastleObject(monsterClass, x, y, 1, 2);
    if (index < 0)
    {
        Notice(userIndex, 155);
        return 0;
    }
    gObj[index].CastleSide = 1;
    ++g_MercenaryCount;
    Notice(userIndex, 154);
    const GUILD_DATA* guild = user.lpUserData->lpGuild;
    if (guild != nullptr)
        gLog.LogAdd("[CastleSiege] Mercenary is summoned [%d] - [%d][%d] [%s][%s][%d] - (Guild : %s)", index,
                    monsterClass, g_MercenaryCount, user.AccountID, user.Name, status, guild->Name);
    else
        gLog.LogAdd("[CastleSiege] Mercenary is summoned [%d] - [%d][%d] [%s][%s][%d]", index, monsterClass,
                    g_MercenaryCount, user.AccountID, user.Name, status);
    return 1;
}

int CMercenary::StandingCount()
{
    return g_MercenaryCount;
}

void CMercenary::DeleteMercenary(int index)
{
    g_MercenaryCount = std::max(0, g_MercenaryCount - 1);
    gLog.LogAdd("[CastleSiege] Mercenary is broken [%d] - [%d]", index, g_MercenaryCount);
}

// Found in front of it: facing 1 the users up to `range` cells above it within two columns, facing 3 those up
// to `range` cells to its left within two rows.
int CMercenary::FindTargetInFront(OBJECT_DATA& mercenary)
{
    if (!rules::IsCastleSiegeServer())
        return -1;
    const int range = mercenary.Class == 286 ? 5 : 3;
    for (int v = 0; mercenary.WatcherList != nullptr && v < gObjViewportLength(mercenary); ++v)
    {
        const VIEWPORT_ENTRY& entry = mercenary.WatcherList[v];
        if (entry.state == 0 || entry.type != 1 || !gObjIsConnected(entry.index))
            continue;
        const OBJECT_DATA& user = gObj[entry.index];
        if (!user.Live || user.Teleport != 0 || user.Type != OBJ_USER || user.CastleSide == mercenary.CastleSide)
            continue;
        const bool facing1 = mercenary.Dir == 1 && std::abs(user.X - mercenary.X) <= 2 &&
                             user.Y >= mercenary.Y - range && user.Y <= mercenary.Y;
        const bool facing3 = mercenary.Dir == 3 && std::abs(user.Y - mercenary.Y) <= 2 &&
                             user.X >= mercenary.X - range && user.X <= mercenary.X;
        if (facing1 || facing3)
            return entry.index;
    }
    return -1;
}

void CMercenary::ChooseAction(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int target = FindTargetInFront(o);
    if (target >= 0)
    {
        o.TargetNumber = target;
        o.ActionFlags |= MONSTER_ACT_ATTACKING;
        o.ActionDelay = o.AttackSpeed;
    }
    else
    {
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        o.ActionDelay = o.MoveDelay;
    }
}

// Every user with a side within 7 cells is a target; the tower's blow is the multi-target skill attack.
void CCannonTower::FireAtNearbyPlayers(int index)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& tower = gObj[index];
    constexpr int kMaxTargets = 75;
    constexpr uint8_t kTowerSkill = 50;
    uint8_t request[9 + 3 * kMaxTargets] = {0xC1, 0, 0xD3, 0, 0, kTowerSkill};
    int count = 0;
    for (int v = 0; tower.WatcherList != nullptr && v < gObjViewportLength(tower) && count < kMaxTargets; ++v)
    {
        const VIEWPORT_ENTRY& entry = tower.WatcherList[v];
        if (entry.state == 0 || entry.type != 1 || !gObjIsConnected(entry.index))
            continue;
        OBJECT_DATA& user = gObj[entry.index];
        if (user.Type != OBJ_USER || user.CastleSide == 0 || gObjCalDistance(&tower, &user) >= 7)
            continue;
        uint8_t* e = request + 9 + 3 * count++;
        e[0] = static_cast<uint8_t>(entry.index >> 8);
        e[2] = static_cast<uint8_t>(entry.index);
    }
    if (count == 0)
        return;
    request[1] = static_cast<uint8_t>(9 + 3 * count);
    request[4] = static_cast<uint8_t>(count);
    gMomentMultiSkillAttackAsked.Raise(request, request[1], index);
    const uint8_t shot[0x0A] = {0xC3, 0x0A, 0x1E, static_cast<uint8_t>(tower.X), static_cast<uint8_t>(tower.Y), 0, 0,
                                static_cast<uint8_t>(index >> 8), 50, static_cast<uint8_t>(index)};
    GCSendToViewportUsers(&tower, shot, sizeof shot);
}

std::optional<DueBackClaim> SiegeNpcsOnDueBack(OBJECT_DATA& obj, int index)
{
    if ((obj.Type == OBJ_MONSTER || obj.Type == OBJ_NPC) && rules::InRange(obj.Class, 286, 287))
    {
        CMercenary::DeleteMercenary(index);
        gObjDel(index);
        return DueBackClaim::Taken;
    }
    if (rules::IsCastleSiegeServer() && obj.Class == 278)
    {
        CLifeStone::DeleteLifeStone(index);
        gObjDel(index);
        return DueBackClaim::Taken;
    }
    return std::nullopt;
}

std::optional<SecondPassed> SiegeNpcsOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t /*now*/)
{
    const int cls = obj.Class;
    if (rules::IsCastleSiegeServer() && cls == 283)
    {
        CGuardianStatue::HealNearbyDefenders(index);
        return SecondPassed::ObjectDone;
    }
    if (rules::IsCastleSiegeServer() && cls == 278)
    {
        CLifeStone::Step(index);
        return SecondPassed::ObjectDone;
    }
    if (cls == 285)
    {
        if (rules::IsCastleSiegeServer())
            CGuardian::RecoverNearbyAllies(index);
        return SecondPassed::ObjectDone;
    }
    return std::nullopt;
}

std::optional<SecondPassed> CannonTowerOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t /*now*/)
{
    if (!rules::IsCastleSiegeServer() || obj.Class != 288)
        return std::nullopt;
    if (platform::rand() % 2 == 0)
        CCannonTower::FireAtNearbyPlayers(index);
    return SecondPassed::ObjectDone;
}

std::optional<SecondPassed> CastleCrownOnNpcSecond(OBJECT_DATA& obj, int index)
{
    if (!rules::IsCastleSiegeServer())
        return std::nullopt;
    if (obj.Class == 216)
    {
        CCastleCrown::ProcessRegister(index);
        return SecondPassed::ObjectDone;
    }
    if (rules::InRange(obj.Class, 217, 218))
    {
        CCastleCrownSwitch::ProcessPush(index);
        return SecondPassed::ObjectDone;
    }
    return std::nullopt;
}

void SiegeNpcsOnDeathMessage(MonsterDeathMessage& message)
{
    if (!rules::IsCastleSiegeServer())
        return;
    OBJECT_DATA& o = message.monster;
    if (o.CsNpcType >= 1 && o.CsNpcType <= 3)
        g_CastleSiege.DeleteDbNPC(o.m_Index, o.CsNpcType == 1 ? 1 : 0);
    if (o.Class == 286 || o.Class == 287)
        CMercenary::DeleteMercenary(o.m_Index);
    if (o.Class == 278)
        CLifeStone::DeleteLifeStone(o.m_Index);
    message.deleteLast = o.CsNpcType != 0 || o.Class == 286 || o.Class == 287 || o.Class == 278;
}
