// The three stages of the Kanturu event: the battle of Maya with its three scenes and hand fights, the battle of
// Nightmare and the tower of refinement.
#include "world/events/world/kanturu.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/economy/cash_shop.h"
#include "world/events/world/kanturu_rows.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_ai.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/object_death.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"

namespace
{
constexpr COLORREF kBrown = RGB(165, 42, 42);
constexpr int kMaxAIGroup = 49;
constexpr const char* kMayaNames[] = {"NONE",     "STANBY1",        "NOTIFY1",  "START1",        "MAYA1",
                                      "END_MAYA1", "ENDCYCLE_MAYA1", "STANBY2",  "START2",        "MAYA2",
                                      "END_MAYA2", "ENDCYCLE_MAYA2", "STANBY3",  "START3",        "MAYA3",
                                      "END_MAYA3", "ENDCYCLE_MAYA3", "END",      "ENDCYCLE"};
constexpr const char* kNightmareNames[] = {"NONE", "IDLE", "NOTIFY", "START", "END", "ENDCYCLE"};
constexpr const char* kTowerNames[] = {"NONE", "REVITALIZATION", "NOTIFY1", "CLOSE", "NOTIFY2", "END"};

bool Live(int index)
{
    return gObjIndexInRange(index) && gObj[index].Live != 0;
}

template <class Visit>
void ForEachOnBossMap(Visit visit)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].MapNumber == KANTURU_BOSS_MAP)
            visit(gObj[i]);
}

void SendResult(int value)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xD1, 0x04, static_cast<uint8_t>(value)};
    CKanturuUtil::SendToBattleUsers(frame, sizeof(frame));
}

void SendTimeLimit(int ms)
{
    uint8_t frame[8] = {0xC1, 0x08, 0xD1, 0x05};
    for (int b = 0; b < 4; ++b)
        frame[4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(ms) >> (8 * b));
    CKanturuUtil::SendToBattleUsers(frame, sizeof(frame));
}

void SendLiveCount(int live)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xD1, 0x07, static_cast<uint8_t>(live),
                              static_cast<uint8_t>(CKanturuBattleUserMng::GetUserCount())};
    CKanturuUtil::SendToBattleUsers(frame, sizeof(frame));
}

// The members of the AI group start with their first unit.
void CreateAIGroup(int group)
{
    TMonsterAIGroup::CreateGroupMonsters(group);
    if (group < 0 || group > kMaxAIGroup)
    {
        gLog.LogAdd("[Monster AI Group] ChangeAIOrder() Error - (GroupNumber=%d)", group);
        return;
    }
    for (int guid = 0; guid < MAX_MONSTER_AI_GROUP_MEMBER; ++guid)
    {
        const TMonsterAIGroupMember& m = TMonsterAIGroup::Member(group, guid);
        if (m.GroupNumber == group && gObjIndexInRange(m.ObjIndex))
            gObj[m.ObjIndex].CurrentAI = gObj[m.ObjIndex].BasicAI = m.StartAI;
    }
}

void DeleteAIGroup(int group)
{
    if (group < 0 || group > kMaxAIGroup)
    {
        gLog.LogAdd("[Monster AI Group] DelGroup() Error - (GroupNumber=%d)", group);
        return;
    }
    TMonsterAIGroup::DelGroup(group);
}

template <class Rows>
bool RowTimedOut(const Rows& rows, int state)
{
    if (state <= 0 || state >= static_cast<int>(rows.size()))
        return false;
    const CKanturuStateInfo& row = rows[static_cast<size_t>(state)];
    return row.Condition == 1 && row.IsTimeOut();
}
}

// ---- the battle of Maya ----------------------------------------------------------------------------------------

int CKanturuBattleOfMaya::LoadData(const std::string& path)
{
    return kanturu_rows::LoadFile(
        path, "[Kanturu][Battle of Maya]", "[Kanturu][Battle of Maya] - Can't Load %s (%s)", FileLoaded,
        [&](const pugi::xml_node& root) {
            const pugi::xml_node maya = root.child("BattleOfMaya");
            IceStormCastRate = event_xml::Int(maya, "IceStormCastRate");
            RowCount = kanturu_rows::Read(maya.child("State").child("Cycle"), Rows,
                                          "[Kanturu][Battle of Maya] - Exceed Max State Time (%d)");
            SceneRowCount = kanturu_rows::Read(maya.child("BattleTimes").child("Battle"), SceneRows,
                                               "[Kanturu][Battle of Maya] - Exceed Max Scene (%d)", "Type");
            const pugi::xml_node ai = maya.child("AISettings");
            HandAIGroups.fill(0);
            HandAIGroupCount = 0;
            for (const pugi::xml_attribute& a : ai.attributes())
            {
                if (HandAIGroupCount >= 3)
                {
                    gLog.MsgBox("[Kanturu][Battle of Maya] - Maya Hand AI Group Read Error(%d)", HandAIGroupCount);
                    break;
                }
                HandAIGroups[static_cast<size_t>(HandAIGroupCount++)] = a.as_int();
            }
            AIChangeTimes.fill(0);
            AIChangeTimeCount = 0;
            for (pugi::xml_node row = ai.child("AI"); row; row = row.next_sibling("AI"))
            {
                if (AIChangeTimeCount >= 4)
                {
                    gLog.MsgBox("[Kanturu][Battle of Maya] - Exceed Maya Hand AI Change Time(%d)", AIChangeTimeCount);
                    break;
                }
                AIChangeTimes[static_cast<size_t>(AIChangeTimeCount++)] = event_xml::Int(row, "Time") * 1000;
            }
            FileLoaded = 1;
        });
}

void CKanturuBattleOfMaya::Step()
{
    if (State == ENDCYCLE)
    {
        gLog.LogAdd("[Kanturu][Battle of Maya] State(%d) -> NONE", State);
        State = NONE;
        EntrancePermit = 0;
        g_Kanturu.SetState(SuccessValue == 1 ? KANTURU_STATE_BATTLE_OF_NIGHTMARE : KANTURU_STATE_END);
        return;
    }
    if (RowTimedOut(Rows, State))
        SetState(State + 1 > ENDCYCLE ? NONE : State + 1);
    if (Scene >= 0 && Scene < 3 && State != END)
    {
        const CKanturuStateInfo& scene = SceneRows[static_cast<size_t>(Scene)];
        if (scene.Condition == 1 && SceneSuccess != 1 && scene.IsTimeOut())
            return Fail("[Kanturu][Battle of Maya] Fail!! TimeOut - DetailState:%d");
    }
    switch (State)
    {
    case NOTIFY1: case START1: case MAYA1: case START2: case MAYA2: case START3: case MAYA3:
        if (CKanturuBattleUserMng::GetUserCount() < 1)
            return Fail("[Kanturu][Battle of Maya] Fail!! All Battle User Die - DetailState:%d");
        break;
    default:
        break;
    }
    CKanturuBattleUserMng::CheckUserState();
    if (State == START1 || State == START2 || State == START3)
        ProcState_START();
    else if (State == MAYA1 || State == MAYA2 || State == MAYA3)
        ProcState_MAYA();
}

void CKanturuBattleOfMaya::Fail(const char* format)
{
    SuccessValue = 0;
    SceneSuccess = 0;
    gLog.LogAdd(format, State);
    SetState(END);
}

void CKanturuBattleOfMaya::ProcState_START()
{
    if (g_KanturuMonsterMng.AliveCount < 1)
    {
        SuccessValue = 1;
        gLog.LogAdd("[Kanturu][Battle of Maya] Success!! - DetailState:%d", State);
        SetState(State + 1);
        return;
    }
    IceStorm();
    SendLiveCount(g_KanturuMonsterMng.AliveCount);
}

void CKanturuBattleOfMaya::ProcState_MAYA()
{
    const bool both = State == MAYA3;
    const int hand = State == MAYA2 ? RightHand : LeftHand;
    if (!gObjIndexInRange(hand) || (both && !gObjIndexInRange(RightHand)))
        return;
    const int group = HandAIGroups[static_cast<size_t>(State == MAYA1 ? 0 : State == MAYA2 ? 1 : 2)];
    if (!both && Live(hand))
    {
        SendLiveCount(1);
        ChangeAIOrderStep(group);
        BrokenShower();
        return;
    }
    const int live = both ? static_cast<int>(Live(LeftHand)) + static_cast<int>(Live(RightHand)) : 0;
    if (live == 0)
    {
        const uint32_t now = GetTickCount();
        if (SuccessTick == 0)
        {
            SuccessValue = 1;
            SceneSuccess = 1;
            gLog.LogAdd("[Kanturu][Battle of Maya] Success!! - DetailState:%d", State);
            const int stage = State == MAYA1 ? 0 : State == MAYA2 ? 1 : 2;
            CKanturuBattleUserMng::LogBattleWinner(stage, now - SceneRows[static_cast<size_t>(stage)].AppliedTick);
            if (!both)
                SendLiveCount(0);
            SuccessTick = now;
        }
        if (now - SuccessTick > 2999)
        {
            SetState(State + 1);
            return;
        }
    }
    if (both)
    {
        SendLiveCount(live);
        ChangeAIOrderStep(group);
        BrokenShower();
    }
}

void CKanturuBattleOfMaya::SetAIMonsterGroup(int group)
{
    CreateAIGroup(group);
    AIChangeTick = GetTickCount();
}

void CKanturuBattleOfMaya::ChangeAIOrderStep(int group)
{
    const int wait = AIChangeTimes[static_cast<size_t>(AIOrderStep)];
    if (GetTickCount() - AIChangeTick < static_cast<uint32_t>(wait))
        return;
    AIChangeTick = GetTickCount();
    if (AIOrderStep == 3)
        return;
    ++AIOrderStep;
    TMonsterAIGroup::ChangeAIOrder(group, AIOrderStep);
}

void CKanturuBattleOfMaya::ResetAIMonster()
{
    if (const int left = LeftHand, right = RightHand; gObjIndexInRange(left) && gObjIndexInRange(right))
        gObj[left].Life = gObj[right].Life = 0;
    for (int g = 0; g < 3; ++g)
        DeleteAIGroup(HandAIGroups[static_cast<size_t>(g)]);
    LeftHand = RightHand = -1;
    AIChangeTick = 0;
    AIOrderStep = 0;
}

void CKanturuBattleOfMaya::IceStorm()
{
    if (platform::rand() % 10000 > IceStormCastRate)
        return;
    const int index = MayaIndex;
    if (index < 0)
        return;
    const OBJECT_DATA& maya = gObj[index];
    const uint8_t frame[7] = {0xC1, 0x07, 0xD1, 0x06, static_cast<uint8_t>(maya.Class >> 8),
                              static_cast<uint8_t>(maya.Class), 0};
    ForEachOnBossMap([&](OBJECT_DATA& o) {
        ClientPacketSend(o.m_Index, frame, sizeof(frame));
        TMonsterSkillManager::UserMonsterSkill(index, o.m_Index, 31, -1);
        ++IceStormCount;
    });
    gLog.LogAdd("[Kanturu][IceStorm] Skill Using(%d) : Index(%d) %s", IceStormCount, index, maya.Name);
}

void CKanturuBattleOfMaya::BrokenShower()
{
    const uint32_t now = GetTickCount();
    if (now - BrokenShowerTick < 20000)
        return;
    BrokenShowerTick = now;
    const int index = MayaIndex;
    if (index < 0)
        return;
    OBJECT_DATA& maya = gObj[index];
    const uint8_t frame[7] = {0xC1, 0x07, 0xD1, 0x06, static_cast<uint8_t>(maya.Class >> 8),
                              static_cast<uint8_t>(maya.Class), 1};
    ForEachOnBossMap([&](OBJECT_DATA& o) {
        ClientPacketSend(o.m_Index, frame, sizeof(frame));
        TMonsterSkillManager::UserMonsterSkill(index, o.m_Index, 1, -1);
        // The setting governs the entry only: the shower spares the wearers of the stone whatever it says.
        if (rules::IsCastleSiegeServer() || KanturuWearsMoonStone(o) ||
            o.MapNumber != KANTURU_BOSS_MAP)
            return;
        o.Life = 0;
        gObjLifeCheck(&o, &maya, 0, 0, 0, 0, 0, 0, 0);
        gLog.LogAdd("[Kanturu][BrokenShower Skill] [%s][%s] User killed cause Moonstone Pendant is not exist",
                    o.AccountID, o.Name);
    });
    gLog.LogAdd("[Kanturu][BrokenShower] Skill Using : Index(%d) %s", index, maya.Name);
}

void CKanturuBattleOfMaya::EnterCommon(int state)
{
    if (Rows[static_cast<size_t>(state)].Condition >= 1)
        Rows[static_cast<size_t>(state)].SetAppliedTime();
    g_KanturuMonsterMng.ResetRegenMonsterObjData();
    MayaIndex = -1;
    BrokenShowerTick = 0;
    IceStormCount = 0;
    ResetAIMonster();
}

void CKanturuBattleOfMaya::SetState(int state)
{
    if (state < NONE || state > ENDCYCLE)
        return;
    EnterCommon(state);
    gLog.LogAddColor(kBrown, "[Kanturu][Battle of Maya] State(%d) -> %s", State, kMayaNames[state]);
    State = state;
    EnterWork(state);
    CKanturuUtil::SendStateToMap(KANTURU_STATE_BATTLE_OF_MAYA, State);
}

void CKanturuBattleOfMaya::EnterWork(int state)
{
    switch (state)
    {
    case STANBY1:
        CKanturuBattleUserMng::ResetAllData();
        EntrancePermit = 1;
        break;
    case STANBY2:
    case STANBY3:
        EntrancePermit = 1;
        break;
    case START1:
    case START2:
    case START3:
    {
        Scene = state == START1 ? 0 : state == START2 ? 1 : 2;
        EntrancePermit = SuccessValue = SceneSuccess = 0;
        CKanturuStateInfo& scene = SceneRows[static_cast<size_t>(Scene)];
        scene.SetAppliedTime();
        if (scene.Condition == 1)
            SendTimeLimit(scene.Value);
        g_KanturuMonsterMng.SetMonsters(state == START3 ? 1 : 0);
        MayaIndex = g_KanturuMonsterMng.MayaIndex;
        break;
    }
    case MAYA1:
    case MAYA2:
    case MAYA3:
    {
        const int n = state == MAYA1 ? 0 : state == MAYA2 ? 1 : 2;
        EntrancePermit = SuccessValue = SceneSuccess = 0;
        SuccessTick = 0;
        g_KanturuMonsterMng.SetMonsters(3 + n);
        MayaIndex = g_KanturuMonsterMng.MayaIndex;
        const int group = HandAIGroups[static_cast<size_t>(n)];
        SetAIMonsterGroup(group);
        if (n == 0)
            LeftHand = TMonsterAIGroup::FindGroupLeader(group);
        else if (n == 1)
            RightHand = TMonsterAIGroup::FindGroupLeader(group);
        else
        {
            LeftHand = TMonsterAIGroup::FindGroupLeader(group);
            RightHand = TMonsterAIGroup::FindGroupMemberObjectIndex(group, 1);
        }
        break;
    }
    case END_MAYA1:
    case END_MAYA2:
    case END_MAYA3:
        Scene = -1;
        SceneSuccess = 0;
        EntrancePermit = 0;
        SendResult(SuccessValue);
        break;
    case ENDCYCLE_MAYA1:
    case ENDCYCLE_MAYA2:
        EntrancePermit = 0;
        CKanturuUtil::NoticeToKanturuMaps(263);
        break;
    case END:
        Scene = -1;
        SceneSuccess = 0;
        EntrancePermit = 0;
        if (SuccessValue != 1)
        {
            SendResult(SuccessValue);
            CKanturuUtil::NoticeToBattleUsers(266);
        }
        else
            CKanturuUtil::NoticeToBattleUsers(264);
        gLog.LogAdd("[Kanturu][Battle of Maya] Success Value[%d]", SuccessValue);
        break;
    case ENDCYCLE:
        EntrancePermit = 0;
        if (SuccessValue == 0)
        {
            CKanturuBattleUserMng::MoveAllUser(137);
            CKanturuBattleUserMng::ResetAllData();
        }
        break;
    default: // NONE, NOTIFY1, ENDCYCLE_MAYA3
        EntrancePermit = 0;
        break;
    }
}

// ---- the battle of Nightmare -----------------------------------------------------------------------------------

int CKanturuBattleOfNightmare::LoadData(const std::string& path)
{
    return kanturu_rows::LoadFile(path, "[Kanturu][Battle of Nightmare]",
                                  "[Kanturu][Battle of Nightmare] - Can't Load %s (%s)", FileLoaded,
                                  [&](const pugi::xml_node& root) {
                                      const pugi::xml_node night = root.child("BattleOfNightMare");
                                      AIGroup = event_xml::Int(night, "AIGroup");
                                      RowCount = kanturu_rows::Read(
                                          night.child("State").child("Cycle"), Rows,
                                          "[Kanturu][Battle of Nightmare] - Exceed Max State Time (%d)");
                                      FileLoaded = 1;
                                  });
}

void CKanturuBattleOfNightmare::ClearNightmare()
{
    NightmareObjIndex = -1;
    gLog.LogAdd("[Kanturu][Battle of Nightmare] CKanturuBattleOfNightmare::SetState(...)  m_iNightmareObjIndex %d",
                static_cast<int>(NightmareObjIndex));
}

void CKanturuBattleOfNightmare::Step()
{
    if (State == ENDCYCLE)
    {
        Rows[0].SetAppliedTime();
        g_KanturuMonsterMng.ResetRegenMonsterObjData();
        ClearNightmare();
        gLog.LogAdd("[Kanturu][Battle of Nightmare] State(%d) -> NONE", State);
        State = NONE;
        DeleteAIGroup(AIGroup);
        gLog.LogAdd("[Kanturu][Battle of Nightmare] DelGroupInstance SetState_NONE");
        CKanturuUtil::SendStateToMap(KANTURU_STATE_BATTLE_OF_NIGHTMARE, 0);
        if (Success != 1)
            return g_Kanturu.SetState(KANTURU_STATE_END);
        const auto& users = CKanturuBattleUserMng::Users();
        for (int n = 0; n < CKanturuBattleUserMng::GetUserCount() && n < KANTURU_MAX_BATTLE_USERS; ++n)
        {
            const int index = users[static_cast<size_t>(n)].Index;
            if (gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].Type == OBJ_USER)
                g_CashShop.AddEventCoinReward(index, 7);
        }
        return g_Kanturu.SetState(KANTURU_STATE_TOWER_OF_REFINEMENT);
    }
    if (RowTimedOut(Rows, State))
        SetState(State + 1 > ENDCYCLE ? NONE : State + 1);
    if ((State == NOTIFY || State == START) && CKanturuBattleUserMng::GetUserCount() <= 0)
    {
        CKanturuBattleUserMng::ResetAllData();
        Success = 0;
        gLog.LogAdd("[Kanturu][Battle of Nightmare] Fail!! All Battle User Die");
        SetState(END);
        return;
    }
    CKanturuBattleUserMng::CheckUserState();
    if (State == START)
    {
        SendLiveCount(g_KanturuMonsterMng.AliveCount);
        if (const int nightmare = NightmareObjIndex; gObjIndexInRange(nightmare) && gObj[nightmare].Live == 0)
        {
            Success = 1;
            gLog.LogAdd("[Kanturu][Battle of Nightmare] Success!! Nightmare Die");
            CKanturuBattleUserMng::LogBattleWinner(3, GetTickCount() - Rows[3].AppliedTick);
            SetState(END);
        }
    }
}

void CKanturuBattleOfNightmare::SetState(int state)
{
    if (state < NONE || state > ENDCYCLE)
        return;
    if (Rows[static_cast<size_t>(state)].Condition >= 1)
        Rows[static_cast<size_t>(state)].SetAppliedTime();
    g_KanturuMonsterMng.ResetRegenMonsterObjData();
    ClearNightmare();
    gLog.LogAdd("[Kanturu][Battle of Nightmare] State(%d) -> %s", State, kNightmareNames[state]);
    State = state;
    switch (state)
    {
    case NONE:
        DeleteAIGroup(AIGroup);
        gLog.LogAdd("[Kanturu][Battle of Nightmare] DelGroupInstance SetState_NONE");
        break;
    case IDLE:
        Success = 0;
        DeleteAIGroup(AIGroup);
        gLog.LogAdd("[Kanturu][Battle of Nightmare] DelGroupInstance SetState_IDLE");
        CKanturuBattleUserMng::MoveAllUser(134);
        break;
    case START: {
        if (Rows[3].Condition == 1)
            SendTimeLimit(Rows[3].Value);
        g_KanturuMonsterMng.SetMonsters(2);
        CreateAIGroup(AIGroup);
        const int leader = TMonsterAIGroup::FindGroupLeader(AIGroup);
        NightmareObjIndex = leader;
        gLog.LogAdd("[Kanturu][Battle of Nightmare] CKanturuNightmare Set m_iNightmareObjIndex %d", leader);
        break;
    }
    case END:
        SendResult(Success);
        if (Success == 0)
        {
            CKanturuUtil::NoticeToBattleUsers(266);
            gLog.LogAdd("[Kanturu][Battle of Nightmare] Fail!! TimeOut");
        }
        break;
    case ENDCYCLE:
        if (Success == 1)
            CKanturuUtil::NoticeToBattleUsers(265);
        else
        {
            CKanturuBattleUserMng::MoveAllUser(137);
            CKanturuBattleUserMng::ResetAllData();
        }
        // The group goes once here rather than on every tick of the cycle's end.
        DeleteAIGroup(AIGroup);
        gLog.LogAdd("[Kanturu][Battle of Nightmare] DelGroupInstance ProcState_ENDCYCLE");
        break;
    default:
        break;
    }
    CKanturuUtil::SendStateToMap(KANTURU_STATE_BATTLE_OF_NIGHTMARE, State);
}

// ---- the tower of refinement -----------------------------------------------------------------------------------

int CKanturuTowerOfRefinement::LoadData(const std::string& path)
{
    return kanturu_rows::LoadFile(path, "[Kanturu][Tower of Refinement]",
                                  "[Kanturu][Tower of Refinement] - Can't Load %s file (%s)", FileLoaded,
                                  [&](const pugi::xml_node& root) {
                                      RowCount = kanturu_rows::Read(
                                          root.child("TowerOfRefinement").child("State").child("Cycle"), Rows,
                                          "[Kanturu][Tower of Refinement] - Exceed Max State Time (%d)");
                                      FileLoaded = 1;
                                  });
}

void CKanturuTowerOfRefinement::Step()
{
    if (State == END)
    {
        Rows[0].SetAppliedTime();
        gLog.LogAdd("[Kanturu][Tower of Refinement] State(%d) -> NONE", State);
        State = EntrancePermit = UseFlag = 0;
        CKanturuBattleUserMng::ResetAllData();
        CKanturuUtil::SendStateToMap(KANTURU_STATE_TOWER_OF_REFINEMENT, 0);
        g_Kanturu.SetState(KANTURU_STATE_END);
        return;
    }
    if (RowTimedOut(Rows, State))
        SetState(State + 1 > END ? NONE : State + 1);
}

void CKanturuTowerOfRefinement::SetState(int state)
{
    if (state < NONE || state > END)
        return;
    if (Rows[static_cast<size_t>(state)].Condition >= 1)
        Rows[static_cast<size_t>(state)].SetAppliedTime();
    gLog.LogAdd("[Kanturu][Tower of Refinement] State(%d) -> %s", State, kTowerNames[state]);
    State = state;
    EntrancePermit = state == REVITALIZATION || state == NOTIFY1 ? 1 : 0;
    UseFlag = state == NONE || state == END ? 0 : 1;
    if (state == NOTIFY1)
        CKanturuUtil::NoticeToKanturuMaps(260);
    else if (state == CLOSE)
        CKanturuUtil::NoticeToKanturuMaps(268);
    else if (state == END)
        for (int i = 0; gObj != nullptr && i < ObjectTableCount(); ++i)
            if (gObj[i].Type == OBJ_USER && gObj[i].Connected == PLAYER_PLAYING &&
                gObj[i].MapNumber == KANTURU_BOSS_MAP)
            {
                gObjMoveGate(i, 136);
                gLog.LogAdd("[Kanturu][Tower of Refinement] State End:Kick Out [%s][%s]", gObj[i].AccountID,
                            gObj[i].Name);
            }
    CKanturuUtil::SendStateToMap(KANTURU_STATE_TOWER_OF_REFINEMENT, State);
    CKanturuBattleUserMng::ResetAllData();
}
