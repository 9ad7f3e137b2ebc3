#include "world/objects/object_tick.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/warp_rules.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr uint32_t kDrainStageMs = 500;
constexpr uint32_t kDrainDurationMs = 6000;
constexpr int kMaxPotionTries = 100;
constexpr int kMaxPathSteps = 14;

bool IsMonsterOrNpc(const OBJECT_DATA& o)
{
    return o.Type == OBJ_MONSTER || o.Type == OBJ_NPC;
}

using rules::IsBot;

bool InList(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Siege-world monsters that stand still: their frustum is kept, they never step.
bool IsSiegeStandingClass(int monsterClass)
{
    return (monsterClass >= 204 && monsterClass <= 209) || (monsterClass >= 216 && monsterClass <= 219) ||
           InList(monsterClass, {277, 278, 283, 288, 704, 705, 708});
}

bool HoldsStillBuff(OBJECT_DATA& o)
{
    for (int buff : {57, 61, 72, 146, 147, 241})
        if (gObjHasBuffEffect(&o, buff))
            return true;
    return false;
}

void ClearPath(OBJECT_DATA& o)
{
    std::fill(std::begin(o.PathX), std::end(o.PathX), 0);
    std::fill(std::begin(o.PathY), std::end(o.PathY), 0);
    std::fill(std::begin(o.PathDir), std::end(o.PathDir), 0);
    o.PathCount = 0;
    o.PathCur = 0;
}

void MoveStep(int index)
{
    OBJECT_DATA& o = gObj[index];
    if (IsMonsterOrNpc(o) && o.CurrentAI != 0)
        return;
    if (o.MapNumber >= 82 && o.MapNumber <= 90)
        return;
    if (o.Connected != PLAYER_PLAYING)
        return;
    if (o.Type == OBJ_MONSTER &&
        ((o.Attribute >= 51 && o.Attribute <= 58) ||
         (rules::IsCastleSiegeServer() && IsSiegeStandingClass(o.Class))))
    {
        gObjSetViewFrustum(o.X, o.Y, index);
        return;
    }
    if (o.STATE != OBJ_STATE_PRESENT)
        return;
    if (o.PathCount == 0 || HoldsStillBuff(o))
    {
        gObjSetViewFrustum(o.X, o.Y, index);
        return;
    }
    const uint32_t now = GetTickCount();
    const uint32_t stepTime = gObjMoveStepTime(o);
    if (now - o.PathTime > stepTime && o.PathCur < kMaxPathSteps && o.PathCur >= 0)
    {
        const int cur = o.PathCur;
        const int nx = o.PathX[cur];
        const int ny = o.PathY[cur];
        const uint8_t attr =
            IsValidMapNumber(o.MapNumber) ? MapC[o.MapNumber].GetCellAttribute(nx, ny) : uint8_t{MAP_ATTR_WALL};
        if (o.Type == OBJ_USER && (attr & MAP_ATTR_BLOCKED) != 0)
        {
            gLog.LogAdd("[ CHECK POSITION ] MoveMosterProc [%s][%s] Map[%d]-(%d,%d) User(%d,%d) Can not Move "
                        "Position Attr[%d]",
                        o.AccountID, o.Name, o.MapNumber.Value(), nx, ny, o.X.Value(), o.Y.Value(), attr);
            ClearPath(o);
            o.PathTime = now;
            gObjRelocate(index, o.X, o.Y);
        }
        else
        {
            o.X = static_cast<int16_t>(nx);
            o.Y = static_cast<int16_t>(ny);
            o.Dir = o.PathDir[cur];
            o.PathTime = now;
            ++o.PathCur;
            if (o.PathCur >= o.PathCount)
            {
                o.PathCount = 0;
                o.PathCur = 0;
                if (IsMonsterOrNpc(o))
                    o.PathWalking = 0;
            }
        }
    }
    gObjSetViewFrustum(o.X, o.Y, index);
}

// The 10-byte channel notice C1 0A BA of a continuous skill.
void SendDrainStage(OBJECT_DATA& o, int skill, uint8_t stage)
{
    uint8_t frame[10] = {0xC1, 0x0A, 0xBA};
    frame[3] = static_cast<uint8_t>((o.m_Index >> 8) & 0xFF);
    frame[4] = static_cast<uint8_t>(o.m_Index & 0xFF);
    const int16_t number = static_cast<int16_t>(skill);
    std::memcpy(frame + 6, &number, sizeof(number));
    frame[8] = stage;
    ClientPacketSendToSelfAndWatchers(o, frame, sizeof(frame));
}

// Drinks mana potions until the mana covers the cost; false when it still does not.
bool DrinkManaFor(OBJECT_DATA& o, double cost)
{
    int tries = 0;
    while (o.Mana < cost)
    {
        if (++tries > kMaxPotionTries)
        {
            gLog.LogAdd("[CHECK_LOG_INFINITY] ( _count > 100 ) error %s %d", __FILE__, __LINE__);
            break;
        }
        if (!gObjIsUserReadyObj(&o))
        {
            gLog.LogAdd("[CHECK_LOG_INFINITY] gObjIsConnected() error %s %d", __FILE__, __LINE__);
            break;
        }
        const int position = gObjFindManaPotionSlot(o.m_Index);
        if (position < 0)
            break;
        const double before = o.Mana;
        // C1 06 26: source position, target position, use type.
        const uint8_t request[6] = {0xC1, 0x06, 0x26, static_cast<uint8_t>(position), 0, 0};
        gMomentUseItemAsked.Raise(request, sizeof(request), o.m_Index);
        if (o.Mana <= before)
            break; // the potion did nothing: no point in drinking the next one
    }
    return o.Mana >= cost;
}

void DrainSkillStep(OBJECT_DATA& o, DrainSkillState& state, int skill)
{
    if (state.Active == 0)
        return;
    const uint32_t elapsed = GetTickCount() - state.StartTick;
    state.Stage = static_cast<uint8_t>(std::min<uint32_t>(elapsed / kDrainStageMs, 12));
    bool end = elapsed >= kDrainDurationMs;
    if (!end)
    {
        const double cost = gMagicDamage.GetSkillMana(skill) * 20 / 100.0;
        if (o.Mana < cost && !DrinkManaFor(o, cost))
            end = true;
        else
        {
            o.Mana = std::max(0.0, o.Mana - cost);
            GCManaSend(o.m_Index, static_cast<int>(o.Mana), 0xFF, 0, o.BP);
            SendDrainStage(o, skill, state.Stage);
        }
    }
    if (end)
    {
        CMagicInf* slot = gObjFindMagic(&o, skill);
        gMomentSkillDispatchDue.Raise(o.m_Index, 0, slot, 0);
        state.Active = 0; // ended even while the skill use cannot dispatch it yet
    }
}

// Once the shield-defence tick of skill 18 has passed, the last dispatched skill no longer halves the hits taken.
void EndShieldDefense(OBJECT_DATA& o)
{
    if (o.LastDispatchedSkill != 0 && static_cast<int32_t>(GetTickCount() - o.ShieldDefenseUntil) >= 0)
        o.LastDispatchedSkill = 0;
}
} // namespace

uint32_t gObjMoveStepTime(OBJECT_DATA& obj)
{
    obj.MoveDelay = static_cast<int16_t>(obj.Type == OBJ_MONSTER && obj.SummonIndex > 99 ? MOVE_DELAY_OWNED_SUMMON_MS
                                                                                          : MOVE_DELAY_DEFAULT_MS);
    uint32_t step = static_cast<uint32_t>(obj.MoveDelay);
    if (obj.SlowMove != 0)
        step += MOVE_DELAY_SLOW_EXTRA_MS;
    const int cur = obj.PathCur >= 0 && obj.PathCur < MAX_OBJECT_PATH ? obj.PathCur : 0;
    if (obj.PathDir[cur] % 2 == 0)
        step = static_cast<uint32_t>(static_cast<double>(step) * 1.3);
    return step;
}

void MoveMosterProc()
{
    if (gObj == nullptr)
        return;
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
        MoveStep(i);
}

void gObjTick()
{
    if (gObj == nullptr)
        return;
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected == PLAYER_PLAYING)
        {
            bool skipped = false;
            if (IsMonsterOrNpc(o))
            {
                if (o.CurrentAI != 0)
                    skipped = true;
                else
                    gMomentMonsterActionTick.Raise(o);
            }
            else if (o.Type == OBJ_USER)
            {
                gObjDrainSkillTick(&o);
                EndShieldDefense(o);
                gObjProcessMessages(&o);
                gMomentUserTick.Raise(o);
                gObjSetViewFrustum(o.X, o.Y, i);
                if (!IsBot(o))
                {
                    gMomentRavenTick.Raise(i);
                }
            }
            // A monster its own tick removed (a death message's drop may) is left alone.
            if (!skipped && o.Connected == PLAYER_PLAYING)
                gObjApplyBuffTickEffects(&o);
        }
        else if (o.Connected == PLAYER_LOGGED && o.Type == OBJ_USER)
            gObjProcessMessages(&o);
        else if (o.Connected < PLAYER_LOGGED)
            gObjProcessMessages(&o);
    }
    for (int i = 0; i < count; ++i)
        if (gObj[i].Connected == PLAYER_PLAYING)
            gObjProcessDelayedMessages(&gObj[i]);
}

void gObjDrainSkillTick(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER || lpObj->lpUserData == nullptr)
        return;
    DrainSkillStep(*lpObj, lpObj->lpUserData->DrainSkillA, 40);
    DrainSkillStep(*lpObj, lpObj->lpUserData->DrainSkillB, 392);
}

void gObjSecondUserStep(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (o.SpecialPotionSeconds > 0)
    {
        --o.SpecialPotionSeconds;
        if (o.SpecialPotionSeconds < 1)
        {
            o.SpecialPotionFlag = 0;
            o.SpecialPotionSeconds = 0;
        }
    }
    if (o.Type == OBJ_USER && o.DelayedMoveCountdown != 0)
    {
        if (o.DelayedMoveCountdown == 1)
        {
            const bool blocked = o.lpUserData != nullptr && o.lpUserData->LogoutByte1 == 1;
            const bool allowed = CMoveCommand::IsWarpAllowedOnMap(&o) &&
                                 CMoveCommand::CheckDestinationItems(&o, o.DelayedMoveMap) && o.m_IfState.use == 0 &&
                                 !blocked;
            if (allowed)
                gObjFinishDelayedWarp(o.m_Index, o.DelayedMoveMap, o.DelayedMoveX, o.DelayedMoveY);
            else
                WorldNoticeText(o.m_Index, 146);
            o.DelayedMoveCountdown = 0;
            o.DelayedMoveMap = o.DelayedMoveX = o.DelayedMoveY = 0;
        }
        else
        {
            if (o.DelayedMoveCountdown >= 2 && o.DelayedMoveCountdown <= 6)
                WorldNoticeTextNumber(o.m_Index, 135, o.DelayedMoveCountdown - 1);
            --o.DelayedMoveCountdown;
        }
    }
    gMomentSkillTimeSecond.Raise(o);
    if (o.TimedState == 18 && static_cast<int32_t>(GetTickCount() - static_cast<uint32_t>(o.TimedStateEnd)) > 0)
        o.TimedState = 0;
}

int gObjCheckPosition(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER || (lpObj->Authority & 2) != 0)
        return 0;
    OBJECT_DATA& o = *lpObj;
    const int map = o.MapNumber;
    const int x = o.X;
    const int y = o.Y;
    if (gMomentPositionUnchecked.Ask(map))
        return 0;
    if (map != 79 && map != 91 && map != 95)
    {
        if (o.Class == 2 && o.Level < 10 && map != 3)
        {
            gLog.LogAdd("%s %d %d %d Invalid location causes to force to move", o.Name, map, x, y);
            gObjMoveGate(o.m_Index, 27);
        }
        else if (o.Level < 0)
        {
            gLog.LogAdd("%s %d %d %d Invalid location causes to force to move", o.Name, map, x, y);
            gObjMoveGate(o.m_Index, 17);
        }
    }
    const MapClass& grid = MapC[IsValidMapNumber(map) ? map : 0];
    if ((grid.GetCellAttribute(x, y) & MAP_ATTR_BLOCKED) == 0)
        return 0;
    if (grid.GetCellAttribute(x + 2, y) <= 1 || grid.GetCellAttribute(x, y + 2) <= 1 ||
        grid.GetCellAttribute(x - 2, y) <= 1 || grid.GetCellAttribute(x, y - 2) <= 1)
        return 0;
    gLog.LogAdd("[ CHECK POSITION ] DbgName[%d] [%s][%s] Map[%d]-(%d,%d) Invalid location causes to force to move", 2,
                o.AccountID, o.Name, map, x, y);
    gObjMoveGate(o.m_Index, gMomentBlockedCellGate.Ask(o).value_or(17));
    return 1;
}
