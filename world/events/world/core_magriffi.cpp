#include "world/events/world/core_magriffi.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_common.h"
#include "world/objects/monster_hit_damage.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_messages.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/wire/client/combat_senders.h"
#include "world/data/moments.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/map_server_world.h"
#include "world/objects/world_texts.h"

#include <pugixml.hpp>

CCoreMagriffi g_CoreMagriffi;

namespace
{
constexpr int kMap = 110;
constexpr int kBossClass = 716;
constexpr int kRealClass = 717;
constexpr int kFakeClass = 718;
constexpr int kIllusionAttribute = 60;
constexpr int kHideSkill = 111;
constexpr int kSummonSkill = 109;
constexpr int kCellTries = 100;

bool IsClass(int index, int monsterClass)
{
    return gObjIndexInRange(index) && gObj[index].Class == monsterClass;
}

int LifePercent(const OBJECT_DATA& o)
{
    return o.MaxLife > 0 ? static_cast<int>(o.Life / o.MaxLife * 100) : 0;
}

// -1, 0 or +1: 0 one time in two.
int Offset()
{
    if (platform::rand() % 2 == 0)
        return 0;
    return platform::rand() % 2 == 0 ? -1 : 1;
}

void PickIllusionCell(const OBJECT_DATA& boss, int& x, int& y, const char* which)
{
    for (int attempt = 0; attempt < kCellTries; ++attempt)
    {
        const int cx = (boss.X + Offset()) & 0xFF;
        const int cy = (boss.Y + Offset()) & 0xFF;
        if (IsValidMapNumber(boss.MapNumber) && MapC[boss.MapNumber].GetCellAttribute(cx, cy) == 0)
        {
            x = cx;
            y = cy;
            return;
        }
    }
    gLog.LogAdd("[COREMAGRIFFI][ERROR] Not found illusion monster pos. would be set boss pos.(%s)", which);
    x = boss.X;
    y = boss.Y;
}

void SetAllCells(OBJECT_DATA& o, int x, int y)
{
    o.X = o.TX = o.MoveTargetX = static_cast<int16_t>(x);
    o.Y = o.TY = o.MoveTargetY = static_cast<int16_t>(y);
    o.StartX = o.RegenMapX = static_cast<uint8_t>(x);
    o.StartY = o.RegenMapY = static_cast<uint8_t>(y);
}

void LogBrokenLink(const char* what, int bossIndex, const OBJECT_DATA& illusion)
{
    gLog.LogAdd(what, bossIndex);
    gLog.LogAdd("[COREMAGRIFFI][ERROR] Name: %s, Class: %d, Pos(%d:%d/%d)", illusion.Name, illusion.Class,
                illusion.MapNumber.Value(), illusion.X.Value(), illusion.Y.Value());
}
}

void CCoreMagriffi::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[CoreMagriffy] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("CoreMagriffy");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_CORE_MAGRIFFI);
    Duration = event_xml::Int(root, "EventTime");
    BossDisappearDelay = event_xml::Int(root, "BossDisappearDelay", 3000);
    BossDisappearBuffDelay = event_xml::Int(root, "BossDisappearBuffDelay", 1500);
    IllusionDisappearDelay = event_xml::Int(root, "IllusionDisappearDelay", 3000);
    IllusionDisappearBuffDelay = event_xml::Int(root, "IllusionDisappearBuffDelay", 1000);
    BossComeAlongDelay = event_xml::Int(root, "BossComeAlongDelay", 4000);
    IllusionComeAlongDelay = event_xml::Int(root, "IllusionComeAlongDelay", 4000);
    BossBerserkDelay = event_xml::Int(root, "BossBerserkDelay", 6000);
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[CoreMagriffy]");
}

void CCoreMagriffi::Init()
{
    InitFrame(EVENT_SWITCH_CORE_MAGRIFFI, [this] { ClearBoss(); });
}

void CCoreMagriffi::ClearBoss()
{
    ReleaseIllusions();
    DeleteEventObject(ObjectIndex);
    SyncStartTime();
}

void CCoreMagriffi::Run()
{
    RunTwoStateTick(*this);
}

void CCoreMagriffi::ProcState_Waiting()
{
    StartWhenDue([] { EventNoticeTextToAll("[CoreMagriffi] Appeared in NARS!"); }, [this] { SpawnBoss(); });
}

void CCoreMagriffi::ProcState_Running()
{
    EndWhenDue([this] {
        EventNoticeTextToAll("[CoreMagriffi] Event Finished!");
        ReleaseIllusions();
    });
}

void CCoreMagriffi::SpawnBoss()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    ObjectIndex = PutUpEventObject({kMap, 145, 134, 145, 134, 255, kBossClass});
    BossWeakened = Summoning = 0;
    RealIllusion = FakeIllusion = -1;
}

// The illusions go with the boss: deleted when up, the links cleared.
void CCoreMagriffi::ReleaseIllusions()
{
    DeleteEventObject(RealIllusion);
    DeleteEventObject(FakeIllusion);
    Summoning = 0;
}

int CCoreMagriffi::BossOf(int illusion) const
{
    const bool held = illusion >= 0 && (illusion == RealIllusion || illusion == FakeIllusion);
    return held ? static_cast<int>(ObjectIndex) : -1;
}

void CCoreMagriffi::BossAttack(int bossIndex, int targetIndex)
{
    if (!gObjIndexInRange(bossIndex))
        return;
    const OBJECT_DATA& boss = gObj[bossIndex];
    if (Summoning == 1)
        return;
    const int life = LifePercent(boss);
    if (BossWeakened != 1 && life <= 20)
    {
        BossWeakened = 1;
        const int result = SummonIllusion(bossIndex);
        if (result == 0)
            return;
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Core Magriffi's summoning failed. (Result: %d) %d", result, 353);
    }
    else if (life <= 20 && platform::rand() % 10000 < 4000 && GetTickCount() - LastSummonTick > 40000)
    {
        const int result = SummonIllusion(bossIndex);
        if (result == 0)
            return;
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Core Magriffi's summoning failed. (Result: %d) %d", result, 340);
    }
    TMonsterSkillManager::UserMonsterSkill(bossIndex, targetIndex, 0);
}

int CCoreMagriffi::SummonIllusion(int bossIndex)
{
    OBJECT_DATA& boss = gObj[bossIndex];
    if (RealIllusion != -1 || FakeIllusion != -1)
    {
        if (gObjIndexInRange(RealIllusion) && gObjIndexInRange(FakeIllusion))
        {
            gLog.LogAdd("[COREMAGRIFFI][ERROR] Exist previous illusion monster. [real: %d, live(%d) / fake: %d "
                        "live(%d)]",
                        static_cast<int>(RealIllusion), gObj[RealIllusion].Live, static_cast<int>(FakeIllusion),
                        gObj[FakeIllusion].Live);
            return 2;
        }
        gLog.LogAdd("[COREMAGRIFFI][ERROR] illusion monster, Abnormal value (real: %d)(fake: %d).",
                    static_cast<int>(RealIllusion), static_cast<int>(FakeIllusion));
        return 1;
    }
    const int real = gObjAddMonster(boss.MapNumber);
    const int fake = gObjAddMonster(boss.MapNumber);
    const auto release = [real, fake] {
        for (const int index : {real, fake})
            if (index >= 0)
                gObjDel(index);
        return 3;
    };
    if (real < 0 || fake < 0)
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] fail allocated. monster index. (Real: %d)(Fake: %d)", real, fake);
        return release();
    }
    // A class the monster list lacks leaves its slot half built: both slots are freed again.
    if (gObjInitMonsterByClass(real, kRealClass) == 0 || gObjInitMonsterByClass(fake, kFakeClass) == 0)
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] illusion monster classes %d and %d cannot be set up", kRealClass,
                    kFakeClass);
        return release();
    }
    Summoning = 1;
    int rx = 0, ry = 0, fx = 0, fy = 0;
    PickIllusionCell(boss, rx, ry, "Real");
    PickIllusionCell(boss, fx, fy, "Fake");
    PlaceIllusion(real, boss.MapNumber, rx, ry);
    PlaceIllusion(fake, boss.MapNumber, fx, fy);
    for (const int index : {real, fake})
    {
        OBJECT_DATA& i = gObj[index];
        i.Live = 0;
        i.STATE = 0;
        i.DieTick = GetTickCount(); // the summon tick the monster code times the illusions by
        i.Attribute = kIllusionAttribute;
        i.ElementNumber = platform::rand() % 5 + 1;
    }
    RealIllusion = real;
    FakeIllusion = fake;
    boss.PathCount = boss.PathCur = 0;
    boss.PathWalking = 0;
    GCMonsterSkillSend(&boss, &boss, kSummonSkill);
    gObjQueueDelayedMessage(&gObj[real], MONSTER_MSG_REVIVE, bossIndex, IllusionComeAlongDelay, 0, 0);
    gObjQueueDelayedMessage(&gObj[fake], MONSTER_MSG_REVIVE, bossIndex, IllusionComeAlongDelay, 0, 0);
    gObjQueueDelayedMessage(&boss, MONSTER_MSG_SHOW_SKILL, bossIndex, BossDisappearBuffDelay, 0, kHideSkill);
    gObjQueueDelayedMessage(&boss, MONSTER_MSG_HIDE, bossIndex, BossDisappearDelay, 0, 0);
    return 0;
}

void CCoreMagriffi::PlaceIllusion(int index, int map, int x, int y)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    o.MapNumber = static_cast<uint16_t>(map);
    SetAllCells(o, x, y);
    gObjResetViewportLists(&o);
    gObjSetViewFrustum(x, y, index);
    gObjMonsterHitDamageReset(&o);
    gObjViewportScanAdd(index);
}

bool CCoreMagriffi::CheckIllusionPair(int index)
{
    if (!gObjIndexInRange(index))
        return false;
    const OBJECT_DATA& illusion = gObj[index];
    const int bossIndex = BossOf(index);
    if (!gObjIndexInRange(bossIndex))
    {
        LogBrokenLink("[COREMAGRIFFI][ERROR] Check not found, Core Magriffi boss index is invalid. (%d)", bossIndex,
                      illusion);
        return false;
    }
    if (gObj[bossIndex].Class != kBossClass)
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Check not found, Related monster is not core magriffi. (%d)", bossIndex);
        return false;
    }
    if (!gObjIndexInRange(RealIllusion))
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Check not found, Real Illusion index is invalid. (%d)",
                    static_cast<int>(RealIllusion));
        return false;
    }
    if (gObj[RealIllusion].Class != kRealClass)
        return false;
    if (!IsClass(FakeIllusion, kFakeClass))
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Check not found, Fake Illusion index is invalid. (%d)",
                    static_cast<int>(FakeIllusion));
        return false;
    }
    return gObjViewportLength(gObj[RealIllusion]) == 0 && gObjViewportLength(gObj[FakeIllusion]) == 0;
}

void CCoreMagriffi::IllusionMonsterDie(OBJECT_DATA* illusion)
{
    if (illusion == nullptr)
        return;
    OBJECT_DATA& dying = *illusion;
    dying.RegenDelay = IllusionDisappearDelay;
    const int bossIndex = BossOf(dying.m_Index);
    if (!gObjIndexInRange(bossIndex))
    {
        LogBrokenLink("[COREMAGRIFFI][ERROR] Core Magriffi boss index is invalid. (%d)", bossIndex, dying);
        return;
    }
    OBJECT_DATA& boss = gObj[bossIndex];
    if (boss.Class != kBossClass)
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Related monster is not core magriffi. (%d)", bossIndex);
        return;
    }
    gLog.LogAdd("[COREMAGRIFFI] Die core magriffi illusion monster. (%d) matching boss index (%d)", dying.m_Index,
                bossIndex);
    const bool realOk = IsClass(RealIllusion, kRealClass);
    const bool fakeOk = IsClass(FakeIllusion, kFakeClass);
    if (!realOk)
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Wrong monster class, not core magriffi's real illusion monster. (%d)",
                    static_cast<int>(RealIllusion));
    if (!fakeOk)
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Wrong monster class, not core magriffi's fake illusion monster. (%d)",
                    static_cast<int>(FakeIllusion));
    if (!realOk || !fakeOk)
        return;
    OBJECT_DATA& real = gObj[RealIllusion];
    OBJECT_DATA& fake = gObj[FakeIllusion];
    if (dying.m_Index == RealIllusion)
        gObjQueueDelayedMessage(&fake, MONSTER_MSG_SHOW_SKILL, fake.m_Index, IllusionDisappearBuffDelay, 0,
                                kHideSkill);
    else
    {
        gObjQueueDelayedMessage(&real, MONSTER_MSG_SHOW_SKILL, real.m_Index, IllusionDisappearBuffDelay, 0,
                                kHideSkill);
        gObjQueueDelayedMessage(&boss, MONSTER_MSG_SKILL_UNIT, bossIndex, BossBerserkDelay, 0, 0);
    }
    SetAllCells(boss, dying.X, dying.Y);
    for (OBJECT_DATA* i : {&real, &fake})
    {
        MarkDeadAgain(*i);
        i->RegenDelay = IllusionDisappearDelay;
    }
    RealIllusion = FakeIllusion = -1;
    if (Summoning != 1)
    {
        gLog.LogAdd("[COREMAGRIFFI][ERROR] Die core magriffi's illusion, magriffi's status is not summoning."
                    "(%d)/LpObj:(%d)(%d)",
                    Summoning, bossIndex, dying.m_Index);
        return;
    }
    Summoning = 0;
    LastSummonTick = GetTickCount();
    gObjQueueDelayedMessage(&boss, MONSTER_MSG_REVIVE, dying.m_Index, BossComeAlongDelay, 0, 0);
}

void CCoreMagriffi::BossDie(int bossIndex)
{
    if (bossIndex != ObjectIndex)
        return;
    ReleaseIllusions();
    DeleteEventObject(ObjectIndex);
    State = 1;
    SyncStartTime();
}

void CCoreMagriffi::BossKilled(int index)
{
    if (index == ObjectIndex)
        ReleaseIllusions();
}

void CoreMagriffiOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (v.Class == 717 || v.Class == 718)
        g_CoreMagriffi.IllusionMonsterDie(&v);
    else if (v.Class == 716)
    {
        const int ownGroup = g_MapServerManager.OwnRecord() != nullptr ? g_MapServerManager.GetMapSvrGroup() : -1;
        GDReqMapSvrMsgMultiCast(ownGroup, FillTextNames(789, {death.attacker.Name}).c_str());
        g_CoreMagriffi.BossKilled(v.m_Index);
    }
}

void CoreMagriffiOnDeathMessage(MonsterDeathMessage& message)
{
    if (message.monster.Class == 716)
        g_CoreMagriffi.BossDie(message.monster.m_Index);
}
