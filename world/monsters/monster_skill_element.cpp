#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/crafting/lucky_item_system.h"
#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/monsters/monster_actions.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/monsters/monster_common.h"
#include "world/objects/monster_hit_damage.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/death_penalty.h"
#include "world/objects/move_checks.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/objects/push_back.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/skills/continuous_effect_attack.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"

#include <algorithm>

namespace
{
constexpr COLORREF kNixieBlue = 0xFF0000;

// Rule A: t 0 nothing; up to 10 a percentage of the base (negated for 2); from 11 the value (negated for 12).
int RuleA(int t, int v, int base)
{
    if (t == 0)
        return 0;
    if (t <= 10)
    {
        const int d = base * v / 100;
        return t == 2 ? -d : d;
    }
    return t == 12 ? -v : v;
}

// Rule B: the life change of type 2.
int RuleB(int t, int v, double life)
{
    switch (t)
    {
    case 1:
    case 101:
        return static_cast<int>(v * life / 100);
    case 2:
    case 102:
        return -static_cast<int>(v * life / 100);
    case 11:
    case 111:
        return v;
    case 12:
    case 112:
        return -v;
    default:
        return 0;
    }
}

// What a lasting life change keeps for each second: the percent itself for t 101 and 102 (so each second takes v %
// of the life of that moment), the amount for t 111 and 112; 0 for any other t.
int LastingLifeChange(int t, int v)
{
    switch (t)
    {
    case 101:
    case 111:
        return v;
    case 102:
    case 112:
        return -v;
    default:
        return 0;
    }
}

int Duration(int ct)
{
    return ct == -1 ? -10 : ct;
}

bool Playing(const OBJECT_DATA& t)
{
    return t.Connected == PLAYER_PLAYING;
}

void SendLife(OBJECT_DATA& t)
{
    if (t.Type == OBJ_USER)
        GCReFillSend(t.m_Index, static_cast<int>(t.Life), 0xFF, 0, static_cast<int>(t.Shield));
}

void AddLife(OBJECT_DATA& t, double delta)
{
    t.Life = std::clamp(t.Life + delta, 0.0, t.MaxLife + t.AddLife);
    SendLife(t);
}

void PlainHit(OBJECT_DATA& m, OBJECT_DATA& t)
{
    gObjAttack.ResolveAttack(&m, &t, nullptr, 0, 0, 0, 0, 0, 0, 0);
}

void BuffIfReceivable(OBJECT_DATA& t, int buff, int duration, int caster)
{
    if (gObjCanReceiveBuff(&t, buff))
        gObjAddBuffEffect(&t, buff, 0, 0, 0, 0, duration, 0, caster);
}

// Poison (55, effect 19) and ice (56, effect 89): now, or as a message due later on the monster.
void ColdOrPoison(OBJECT_DATA& m, OBJECT_DATA& t, int buff, int effect, int element, int message, int delay, int v)
{
    if (!Playing(t) || gObjHasBuffEffect(&t, buff))
        return;
    if (delay >= 1)
    {
        gObjQueueMessage(&m, message, t.m_Index, delay, v);
        return;
    }
    if (gObjRollResistance(&t, element) != 0)
        return;
    t.LastAttacker = &m;
    gObjAddBuffEffect(&t, buff, effect, 3, 0, 0, v, 0, m.m_Index);
}
} // namespace

void TMonsterSkillElement::ForceSkillElement(int monsterIndex, int targetIndex)
{
    OBJECT_DATA* mp = ObjectAt(monsterIndex);
    OBJECT_DATA* tp = ObjectAt(targetIndex);
    int rate = SuccessRate;
    if (Type == 0 && tp != nullptr && tp->Type == OBJ_USER)
        rate -= static_cast<int>(tp->StatStunResistance);
    if (platform::rand() % 100 > rate)
        return;
    if (Type == 33 || Type < 0 || Type > 38)
    {
        gLog.LogAddColor(LOG_RED, "[TMonsterSkillElement] ForceSkillElement(): m_iElementType unknown value: %d", Type);
        return;
    }
    // Every effect below names a monster and a target of the object table.
    if (mp == nullptr || tp == nullptr)
        return;
    OBJECT_DATA& m = *mp;
    OBJECT_DATA& t = *tp;
    const int v = IncAndDecValue;
    const int ct = ContinuanceTime;
    switch (Type)
    {
    case 0:
        if (HasAnyBuff(t, {134, 165}))
            return;
        if (t.MasterEffects.StrongMindRate > 0 && gMasterLevelSkillTreeSystem.CheckStrongMindResist(&m, &t) != 0)
            return;
        gObjAddBuffEffect(&t, 61, 0, 0, 0, 0, Duration(ct), 0, m.m_Index);
        gObjRelocate(t.m_Index, t.X, t.Y);
        return;
    case 2:
    {
        const int delta = RuleB(IncAndDecType, v, t.Life);
        if (IncAndDecType > 100)
        {
            t.ElementLifeChange = LastingLifeChange(IncAndDecType, v);
            t.ElementLifeChangeMode = IncAndDecType > 110 ? 110 : 100;
            t.ElementLifeChangeTime = ct;
        }
        AddLife(t, delta);
        return;
    }
    case 3:
        t.Mana = std::clamp(t.Mana + RuleA(IncAndDecType, v, static_cast<int>(t.Mana)), 0.0, t.MaxMana + t.AddMana);
        if (t.Type == OBJ_USER)
            GCManaSend(t.m_Index, static_cast<int>(t.Mana), 0xFF, 0, t.BP);
        return;
    case 5:
        t.ElementDefenseMod = RuleA(IncAndDecType, v, t.Defense);
        t.ElementDefenseModTime = ct;
        if (m.MapNumber >= 69 && m.MapNumber <= 72 && (IncAndDecType == 2 || IncAndDecType == 12) &&
            gObjCanReceiveBuff(&t, 58))
            gObjAddBuffEffect(&t, 58, 23, 10, 0, 0, 10, 0, -1);
        return;
    case 6:
        t.ElementAttackMod = RuleA(IncAndDecType, v, t.Defense);
        t.ElementAttackModTime = ct;
        return;
    case 7:
    {
        if (t.Type != OBJ_USER || t.pInventory == nullptr)
            return;
        const int p = platform::rand() % 6 + 2;
        CItem& item = t.pInventory[p];
        if (!item.IsItem() || g_LuckyItemSystem.IsLuckyEquipment(item.m_Code))
            return;
        const int dur = static_cast<int>(item.m_Durability);
        item.m_Durability = static_cast<float>(std::max(dur + RuleA(IncAndDecType, v, dur), 0));
        const uint8_t frame[6] = {0xC1, 6, 0x2A, static_cast<uint8_t>(p), static_cast<uint8_t>(item.m_Durability), 0};
        ClientPacketSend(t.m_Index, frame, sizeof(frame));
        return;
    }
    case 8:
        ApplySummon(m, t);
        return;
    case 9:
        if (m.Class == 459 && m.MapNumber == 58 && &m == &t)
            return;
        if (NullifiedMagic == -1)
            NullifiedMagic = 0;
        if (IncAndDecValue < 1)
            IncAndDecValue = 3;
        if (NullifiedMagic == 0)
            gObjPushBackDistance(&t, &m, IncAndDecValue);
        else
            gObjQueueMessage(&m, MONSTER_MSG_PUSH_SENDER, t.m_Index, NullifiedMagic, IncAndDecValue);
        return;
    case 14:
        if (t.Type != OBJ_USER)
            return;
        if (NullifiedMagic == 28)
            gObjRemoveBuffEffect(&t, 1);
        else if (NullifiedMagic == 27)
            gObjRemoveBuffEffect(&t, 2);
        return;
    case 16:
        t.ElementImmuneSkill = NullifiedMagic;
        t.ElementImmuneSkillTime = ct;
        BuffIfReceivable(t, 63, Duration(ct), -1);
        return;
    case 17:
        ApplyTeleport(m);
        return;
    case 18:
        if (!Playing(t))
            return;
        gObjQueueMessage(&m, MONSTER_MSG_PLAIN_HIT, t.m_Index, 400, 0);
        gObjQueueMessage(&m, MONSTER_MSG_PLAIN_HIT, t.m_Index, 1000, 0);
        return;
    case 19:
        ColdOrPoison(m, t, 55, 19, 1, MONSTER_MSG_POISON, NullifiedMagic, v);
        return;
    case 20:
    case 22:
    case 24:
        if (Playing(t))
            ApplyDeathTouch(m, t, Type);
        return;
    case 21:
        t.ElementInvincibleTime = ct;
        BuffIfReceivable(t, 63, Duration(ct), -1);
        BuffIfReceivable(t, 64, Duration(ct), -1);
        return;
    case 23:
        ColdOrPoison(m, t, 56, 89, 2, MONSTER_MSG_SHOCK, NullifiedMagic, v);
        return;
    case 25:
        gContinuousEffectAttackManager.StartEffect(&m);
        return;
    case 26:
        t.ElementAttackModTime = ct;
        t.ElementAttackMod += v;
        return;
    case 27:
        // A share of the target's current life when the element names one, an ordinary hit otherwise.
        gObjAttack.ResolveAttack(&m, &t, nullptr, 0, 0, v > 0 ? static_cast<int>(v * t.Life / 100) : 0, 0, 0, 0, 0);
        return;
    case 28:
        gObjAttack.ResolveAttack(&m, &t, nullptr, 0, 0, 0, 0, 0, 0, 28);
        return;
    case 29:
    {
        CMagicInf skill;
        skill.Fill(55, 1);
        gObjAttack.ResolveAttack(&m, &t, &skill, 1, 0, 0, 0, 0, 0, 0);
        return;
    }
    case 30:
        gMomentBossSkillElement.Raise(m, t, 30);
        return;
    case 31:
        gMomentBossSkillElement.Raise(m, t, 31);
        return;
    case 32:
        gMomentBossSkillElement.Raise(m, t, 32);
        gObjQueueMessage(&m, MONSTER_MSG_FEREA, t.m_Index, NullifiedMagic, 0);
        return;
    case 34:
        if (!(gObjHasBuffEffect(&t, 76) && gObjHasBuffEffect(&t, 77)) && platform::rand() % 100 < 10)
        {
            gObjAddBuffEffect(&t, 76, 29, 5, 0, 0, 30, 0, -1);
            gObjAddBuffEffect(&t, 77, 30, 5, 0, 0, 30, 0, -1);
            gLog.LogAddColor(kNixieBlue, "[NixiesBoss][ApplyDebuff] Attack, Defense Down. Target : [%d][%s]",
                             t.m_Index, t.Name);
        }
        gLog.LogAddColor(kNixieBlue, "[NixiesBoss][UseSKill] EnergySphere. TargetIndex : %d", t.m_Index);
        ApplyDeathTouch(m, t, 20);
        return;
    case 35:
        if (!gObjHasBuffEffect(&t, 146) && platform::rand() % 100 < 5)
        {
            gObjAddBuffEffect(&t, 146, 0, 0, 0, 0, 30, 0, m.m_Index);
            gLog.LogAdd("[NixiesBoss][ApplyDebuff] Ice Harden. Target : [%d][%s]", t.m_Index, t.Name);
        }
        gLog.LogAdd("[NixiesBoss][UseSKill] Ice Rain. Target : %d", t.m_Index);
        ApplyDeathTouch(m, t, 20);
        return;
    case 36:
        gMomentBossSkillElement.Raise(m, t, 36);
        return;
    case 37:
        gLog.LogAdd("[NixiesBoss][UseSKill] Devil Ice. Magic Square Set");
        gObjQueueMessage(&m, MONSTER_MSG_NIXIE, t.m_Index, NullifiedMagic, 0);
        return;
    case 38:
        gObjQueueMessage(&m, MONSTER_MSG_NIXIE_DEATH, t.m_Index, NullifiedMagic, 0);
        gLog.LogAdd("[NixiesBoss][UseSKill] Devil Ice. Magic Square Set");
        return;
    default:
        return; // 1, 4, 10-13 and 15 have no effect
    }
}

void TMonsterSkillElement::ApplySummon(OBJECT_DATA& m, OBJECT_DATA& t)
{
    if (!Playing(t) || t.Type != OBJ_MONSTER)
        return;
    if (m.Class == 459 && Playing(m) && m.MapNumber == 58 && &m == &t)
    {
        gLog.LogAdd("[TMonsterSkillElement][ApplyElementSummon] Selupan use summon.");
        return;
    }
    t.Live = 1;
    t.Teleport = 0;
    t.Life = t.MaxLife + t.AddLife;
    t.Mana = t.MaxMana + t.AddMana;
    gObjRemoveBuffEffect(&t, 55);
    gObjRemoveBuffEffect(&t, 56);
    gObjRemoveBuffEffect(&t, 57);
    gObjRemoveBuffsByClearType(&t, 2);
    gObjExpireSelfDefense(&t);
    gObjSendDisappearToViewers(&t);
    gObjRemoveFromOthersViewports(&t);
    gObjMonsterResetAction(t);
    t.ActionDelay = 5000;
    if (IncAndDecValue < 0)
        IncAndDecValue = 10;
    const int d = IncAndDecValue;
    if (!IsValidMapNumber(m.MapNumber))
        return MarkDeadAgain(t);
    const MapClass& map = MapC[m.MapNumber];
    for (int tries = 0; tries < 100; ++tries)
    {
        const int ox = platform::rand() % (d + 1);
        const int x = static_cast<uint8_t>(platform::rand() % 2 != 0 ? m.X + ox : m.X - ox);
        const int oy = platform::rand() % (d + 1);
        const int y = static_cast<uint8_t>(platform::rand() % 2 != 0 ? m.Y + oy : m.Y - oy);
        if (x >= map.Width() || y >= map.Height() || map.GetCellAttribute(x, y) != 0)
            continue;
        t.X = t.MoveTargetX = static_cast<int16_t>(x);
        t.Y = t.MoveTargetY = static_cast<int16_t>(y);
        t.StartX = static_cast<uint8_t>(x);
        t.StartY = static_cast<uint8_t>(y);
        gObjMonsterHitDamageReset(&t);
        if (t.AgroTable != nullptr)
            t.AgroTable->Reset();
        gObjSetViewFrustum(x, y, t.m_Index);
        t.DieRegen = DIE_REGEN_NONE;
        t.STATE = OBJ_STATE_CREATED;
        gObjViewportScanAdd(t.m_Index);
        return;
    }
    MarkDeadAgain(t);
}

void TMonsterSkillElement::ApplyTeleport(OBJECT_DATA& m)
{
    if (HasAnyBuff(m, {61, 72}))
        return;
    const int d = platform::rand() % 4 + 3;
    const int x = static_cast<uint8_t>(platform::rand() % 2 != 0 ? m.X - d : m.X + d);
    const int y = static_cast<uint8_t>(platform::rand() % 2 != 0 ? m.Y - d : m.Y + d);
    if (!gObjCanTeleportTo(m.m_Index, x, y))
    {
        gLog.LogAddColor(LOG_RED, "[%s][%s] Try Teleport Not Move Area [%d,%d]", m.AccountID, m.Name, x, y);
        return;
    }
    GCMagicAttackSend(&m, 6, m.m_Index, 0);
    gObjTeleportOnMap(m.m_Index, x, y);
    m.TargetNumber = -1;
}

void TMonsterSkillElement::ApplyDeathTouch(OBJECT_DATA& m, OBJECT_DATA& t, int kind)
{
    if (NullifiedMagic == -1)
        NullifiedMagic = 0;
    if (kind == 20)
    {
        const int dx = t.X - m.X;
        const int dy = t.Y - m.Y;
        static constexpr uint8_t kFacing[3][3] = {{0, 7, 6}, {1, 0, 5}, {2, 3, 4}};
        m.Dir = kFacing[(dx > 0) - (dx < 0) + 1][(dy > 0) - (dy < 0) + 1];
    }
    const int t512 = IncAndDecType;
    const int v = IncAndDecValue;
    if (t512 != -1 && v != -1)
    {
        const int code = t512 * 512 + v;
        bool protectedTarget = false;
        if (t.pInventory != nullptr)
        {
            for (int p = 9; p <= 11; ++p)
            {
                const CItem& item = t.pInventory[p];
                if (item.IsItem() && item.m_Code == code && (kind != 24 || item.m_Durability > 0))
                    protectedTarget = true;
            }
        }
        if (!protectedTarget)
        {
            t.Life = 0;
            gObjLifeCheck(&t, &m, 100, 0, 0, 0, 0, 0, 0);
            return;
        }
    }
    if (kind == 22)
    {
        if (NullifiedMagic == 0)
            gObjAttack.ResolveAttack(&m, &t, nullptr, 0, 0, static_cast<int>(t.MaxLife * 20 / 100), 0, 0, 0, 0);
        else
            gObjQueueMessage(&m, MONSTER_MSG_LIFE_STRIKE, t.m_Index, NullifiedMagic, 0);
        return;
    }
    if (NullifiedMagic == 0)
        PlainHit(m, t);
    else
        gObjQueueMessage(&m, MONSTER_MSG_PLAIN_HIT, t.m_Index, NullifiedMagic, 0);
}

void gObjSkillElementTick(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    auto countDown = [](int32_t& time, int32_t& value) {
        if (time > 0 && --time == 0)
            value = 0;
    };
    countDown(o.ElementDefenseModTime, o.ElementDefenseMod);
    countDown(o.ElementAttackModTime, o.ElementAttackMod);
    if (o.ElementLifeChangeTime > 0)
    {
        --o.ElementLifeChangeTime;
        if (o.ElementLifeChangeTime == 0)
            o.ElementLifeChange = o.ElementLifeChangeMode = 0;
        else
            AddLife(o, o.ElementLifeChangeMode == 110 ? o.ElementLifeChange : o.ElementLifeChange * o.Life / 100);
    }
    if (o.ElementImmuneSkillTime > 0 && --o.ElementImmuneSkillTime == 0)
    {
        o.ElementImmuneSkill = 0;
        gObjRemoveBuffEffect(&o, 63);
        gObjRemoveBuffEffect(&o, 64);
    }
    if (o.ElementInvincibleTime > 0)
        --o.ElementInvincibleTime;
}
