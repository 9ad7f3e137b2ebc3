#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_ai.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/monsters/monster_skill.h"
#include "world/data/object_grid.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/wire/client/combat_senders.h"

#include <cmath>

namespace
{
// The straight-line distance of the target-move element, in single precision, truncated.
int StraightCells(int x1, int y1, int x2, int y2)
{
    const float dx = static_cast<float>(x1 - x2);
    const float dy = static_cast<float>(y1 - y2);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool ValidSkillTarget(const OBJECT_DATA& o)
{
    const OBJECT_DATA* t = o.TargetNumber >= 0 ? ObjectAt(o.TargetNumber) : nullptr;
    return t != nullptr && t->Live != 0 && t->Teleport == 0 && t->Connected > PLAYER_LOGGED && t->CloseCount == -1;
}

void DropTarget(OBJECT_DATA& o)
{
    gObjMonsterResetAction(o);
}

// The cell of kinds 11 and 13: approach for a target beyond reach, else wander.
int PickMoveCell(OBJECT_DATA& o, const TMonsterAITransition* row)
{
    if (row != nullptr && row->TransitionType == 2)
        return TMonsterAIUtil::PickApproachCell(o);
    return TMonsterAIUtil::PickWanderCell(o);
}

void SendAreaAttackNotice(const OBJECT_DATA& o, int user, int cx, int cy)
{
    const uint8_t frame[10] = {0xC1,
                               10,
                               0xBD,
                               0x0C,
                               static_cast<uint8_t>((o.Class >> 8) & 0xFF),
                               static_cast<uint8_t>(o.Class & 0xFF),
                               static_cast<uint8_t>(o.X),
                               static_cast<uint8_t>(o.Y),
                               static_cast<uint8_t>(cx),
                               static_cast<uint8_t>(cy)};
    ClientPacketSend(user, frame, sizeof(frame));
}
} // namespace

int TMonsterAIElement::Run(int monsterIndex, TMonsterAITransition* row)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || platform::rand() % 100 > SuccessRate)
        return 0;
    if (Type < 1 || Type > 68)
        return 1;
    OBJECT_DATA& o = *m;
    switch (Type)
    {
    case 11:
        ElementMove(o, row);
        break;
    case 12:
        ElementTargetMove(o, row);
        break;
    case 13:
        ElementGroupMove(o, row);
        break;
    case 21:
        ElementAttack(o);
        break;
    case 22:
        ElementAreaAttack(o);
        break;
    case 23:
        if (OBJECT_DATA* t = o.TargetNumber != -1 ? ObjectAt(o.TargetNumber) : nullptr; t != nullptr && t->Live != 0)
            TMonsterSkillManager::UserMonsterSkill(o.m_Index, t->m_Index, 2, -1);
        break;
    case 31:
        // Capped at the monster's maximum: repeated heals would otherwise raise life without bound.
        o.Life = std::min(o.Life + o.Life * 20.0 / 100.0, o.MaxLife + o.AddLife);
        break;
    case 32:
        ElementGroupHeal(o);
        break;
    case 41:
        if (TMonsterAIUtil::PickEscapeCell(o))
            TMonsterAIUtil::StartPathTo(o, o.MoveTargetX, o.MoveTargetY, 5, 1);
        break;
    case 62:
        ElementSpecialSummon(o);
        break;
    case 64:
        ElementTwinBuff(o);
        break;
    case 65:
        ElementSummonSet(o);
        break;
    case 66:
        ElementWarp(o);
        break;
    case 67:
        ElementSkillChoice(o);
        break;
    case 68:
        TMonsterAIGroup::ChangeAIOrder(TargetType, X);
        gLog.LogAddColor(LOG_RED, "[AI Change] Group %d AI Order %d", TargetType, X);
        break;
    default:
        break;
    }
    return 1;
}

int TMonsterAIElement::ElementMove(OBJECT_DATA& o, const TMonsterAITransition* row)
{
    if (o.PathWalking != 0)
        return 0;
    if (PickMoveCell(o, row))
        TMonsterAIUtil::StartPathTo(o, o.MoveTargetX, o.MoveTargetY, 5, 1);
    return 1;
}

int TMonsterAIElement::ElementTargetMove(OBJECT_DATA& o, const TMonsterAITransition* row)
{
    if (o.PathWalking != 0)
        return 0;
    if (o.X == X && o.Y == Y)
        return ElementMove(o, row);
    int dx = X;
    int dy = Y;
    if (IsValidMapNumber(o.MapNumber))
    {
        const TMonsterAIMovePath& path = gMonsterAIMovePath[static_cast<size_t>(o.MapNumber)];
        if (path.Loaded != 0 && StraightCells(o.X, o.Y, X, Y) > 10)
        {
            int best = -1;
            int bestDistance = 0;
            for (int i = 0; i < MAX_MONSTER_AI_MOVE_PATH_SPOT; ++i)
            {
                const TMonsterAIMovePathSpot& s = path.Spots[i];
                if (StraightCells(o.X, o.Y, s.PosX, s.PosY) >= 20)
                    continue;
                const int d = StraightCells(s.PosX, s.PosY, X, Y);
                if (d != 0 && (best == -1 || d < bestDistance))
                {
                    best = i;
                    bestDistance = d;
                }
            }
            if (best != -1)
            {
                dx = path.Spots[best].PosX;
                dy = path.Spots[best].PosY;
            }
        }
    }
    o.PathWalking = TMonsterAIUtil::StartPathTo(o, dx, dy, 7, 0) != 0 ? 1 : 0;
    return 1;
}

int TMonsterAIElement::ElementGroupMove(OBJECT_DATA& o, const TMonsterAITransition* row)
{
    if (o.PathWalking != 0)
        return 0;
    const int leader = TMonsterAIGroup::FindGroupLeader(o.AIGroupNumber);
    OBJECT_DATA* l = ObjectAt(leader);
    int picked = 0;
    if (l != nullptr && l->Live != 0 && gObjCalDistance(&o, l) > 6)
    {
        o.TargetNumber = static_cast<int16_t>(leader);
        picked = TMonsterAIUtil::PickApproachCell(o);
    }
    else
        picked = PickMoveCell(o, row);
    if (picked && !TMonsterAIUtil::StartPathTo(o, o.MoveTargetX, o.MoveTargetY, 5, 1))
    {
        TMonsterAIUtil::PickWanderCell(o);
        TMonsterAIUtil::StartPathTo(o, o.MoveTargetX, o.MoveTargetY, 5, 1);
    }
    return 1;
}

int TMonsterAIElement::ElementAttack(OBJECT_DATA& o)
{
    if (TMonsterSkillManager::CheckMonsterSkill(o.Class) && o.Class != 519)
    {
        if (!ValidSkillTarget(o))
        {
            DropTarget(o);
            return 1;
        }
        OBJECT_DATA& t = gObj[o.TargetNumber];
        gObjMonsterFace(o, t);
        if (platform::rand() % 4 != 0)
            TMonsterSkillManager::UserMonsterSkill(o.m_Index, t.m_Index, 0, -1);
        else
        {
            GCActionSend(&o, MONSTER_ATTACK_ACTION, o.m_Index, t.m_Index);
            gObjAttack.ResolveAttack(&o, &t, nullptr, 0, 0, 0, 0, 0, 0, 0);
        }
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        return 1;
    }
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (t == nullptr)
        return 1;
    gObjMonsterFace(o, *t);
    // The attack request resolves the hit (and sends the action) itself: one request is one hit.
    MonsterPlainAttackRequest(o, t->m_Index);
    return 1;
}

int TMonsterAIElement::ElementAreaAttack(OBJECT_DATA& o)
{
    const int sx = platform::rand() % 2 == 0 ? 1 : -1;
    const int ox = platform::rand() % 5;
    const int sy = platform::rand() % 2 == 0 ? 1 : -1;
    const int oy = platform::rand() % 5;
    const int cx = X + sx * ox;
    const int cy = Y + sy * oy;
    // Nobody farther than 10 cells on an axis is within 10 cells in a straight line.
    gObjGrid.ForEachNearInOrder(o.MapNumber, cx, cy, 10, ObjectFirstUserIndex(), ObjectTableCount(), [&](int i) {
        OBJECT_DATA& u = gObj[i];
        if (u.Connected != PLAYER_PLAYING || o.Live == 0 || u.MapNumber != o.MapNumber)
            return;
        const int d = StraightCells(u.X, u.Y, cx, cy);
        if (d < 10)
            SendAreaAttackNotice(o, i, cx, cy);
        if (d < 6)
            gObjAttack.ResolveAttack(&o, &u, nullptr, 0, 0, 0, 0, 0, 0, 0);
    });
    return 1;
}

int TMonsterAIElement::ElementGroupHeal(OBJECT_DATA& o)
{
    TMonsterAIGroupMember* member = TMonsterAIGroup::FindWeakMember(o.m_Index, o.AIGroupNumber, 6);
    OBJECT_DATA* w = member != nullptr ? ObjectAt(member->ObjIndex) : nullptr;
    if (w == nullptr || w->Live == 0)
        return 1;
    if (o.Class == 519)
        TMonsterSkillManager::UserMonsterSkill(o.m_Index, w->m_Index, 44, -1);
    else if (TMonsterSkillUnit* unit = TMonsterSkillManager::PickSkillUnitByType(o.m_Index, 21))
        unit->RunSkillUnit(o.m_Index, w->m_Index);
    return 1;
}

int TMonsterAIElement::ElementSpecialSummon(OBJECT_DATA& o)
{
    TMonsterAIGroupMember* member = TMonsterAIGroup::FindDeadMember(o.m_Index, o.AIGroupNumber);
    OBJECT_DATA* d = member != nullptr ? ObjectAt(member->ObjIndex) : nullptr;
    if (d == nullptr || d->Live != 0)
        return 1;
    if (TMonsterSkillUnit* unit = TMonsterSkillManager::PickSkillUnitByType(o.m_Index, 30))
        unit->RunSkillUnit(o.m_Index, d->m_Index);
    return 1;
}

int TMonsterAIElement::ElementTwinBuff(OBJECT_DATA& o)
{
    if (!gObjIndexInRange(o.m_Index))
        return 1;
    gObjAddBuffEffect(&o, 63, 0, 0, 0, 0, 10, 0, -1);
    gObjAddBuffEffect(&o, 64, 0, 0, 0, 0, 10, 0, -1);
    return 1;
}

int TMonsterAIElement::ElementSummonSet(OBJECT_DATA& o)
{
    if (o.TargetNumber == -1)
        return 1;
    TMonsterSkillUnit* unit = TMonsterSkillManager::PickSkillUnitByType(o.m_Index, 30);
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (unit == nullptr || t == nullptr)
        return 1;
    GCMonsterSkillSend(&o, t, unit->Number);
    if (!rules::IsCastleSiegeServer())
        gMomentAiElementSummons.Raise(6);
    return 1;
}

int TMonsterAIElement::ElementWarp(OBJECT_DATA& o)
{
    GCMagicAttackSend(&o, 6, o.m_Index, 0);
    gLog.LogAddColor(RGB(255, 192, 203), "[%s] Warp [%d,%d] -> [%d,%d]", o.Name, o.X.Value(), o.Y.Value(), X, Y);
    gObjTeleportOnMap(o.m_Index, static_cast<uint8_t>(X), static_cast<uint8_t>(Y));
    o.TargetNumber = -1;
    return 1;
}

int TMonsterAIElement::ElementSkillChoice(OBJECT_DATA& o)
{
    if (!TMonsterSkillManager::CheckMonsterSkill(o.Class))
        return 1;
    if (!ValidSkillTarget(o))
    {
        DropTarget(o);
        return 1;
    }
    OBJECT_DATA& t = gObj[o.TargetNumber];
    gObjMonsterFace(o, t);
    const int r = platform::rand() % 100;
    int kind = -1;
    if (r < TargetType)
        kind = 0;
    else if (r < TargetType + X)
        kind = 1;
    else if (r < TargetType + X + Y)
        kind = 2;
    if (kind != -1)
        TMonsterSkillManager::UserMonsterSkill(o.m_Index, t.m_Index, kind, -1);
    o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
    return 1;
}
