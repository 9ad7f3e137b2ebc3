// Learning master skills: the checks of a request, the slot a learned skill takes, its effect value, the
// answer, and the master skill list of a character entering the world.
#include "common/log.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/join_senders.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_effects.h"
#include "world/skills/master_skill_messages.h"
#include "world/skills/master_skill_tree.h"

#include <vector>

namespace
{
constexpr const char* kSource = "MasterLevelSkillTreeSystem";
constexpr int kMasterCharacterLevel = 400;
constexpr int kParentLevel = 10;
constexpr int kInterfaceTrade = 1;

enum LearnResult : uint8_t
{
    LEARN_NO_SLOT = 0,
    LEARN_OK = 1,
    LEARN_NOT_NOW = 2,
    LEARN_BAD_NUMBER = 3,
    LEARN_REFUSED = 4,
    LEARN_TRADING = 6,
};

bool InPlay(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.CloseCount <= 0;
}

// The level of the first slot holding the skill; -1 none.
int HeldLevel(const OBJECT_DATA& o, int skill)
{
    if (o.Magic == nullptr || skill <= 0)
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (o.Magic[slot].IsMagic() && o.Magic[slot].m_Skill == skill)
            return o.Magic[slot].m_Level;
    return -1;
}

bool HeldAtParentLevel(const OBJECT_DATA& o, int skill)
{
    return HeldLevel(o, skill) >= kParentLevel;
}

// A value as the messages carry it: -1 when the table gives nothing above 0.
float ShownValue(float value)
{
    return value > 0.0f ? value : -1.0f;
}

bool IsBotCharacter(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->IsBot != 0;
}

int FirstEmptySlot(const OBJECT_DATA& o)
{
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (!o.Magic[slot].IsMagic())
            return slot;
    return -1;
}
} // namespace

int CMasterLevelSkillTreeSystem::CheckMasterSkillLearn(OBJECT_DATA* obj, int skill, int newLevel)
{
    if (obj == nullptr)
        return LEARN_NOT_NOW;
    OBJECT_DATA& o = *obj;
    if (!InPlay(o))
    {
        const uint8_t notice[4] = {0xC1, 0x04, 0x51, 0x03};
        ClientPacketSend(o.m_Index, notice, sizeof(notice));
        return LEARN_NOT_NOW;
    }
    if (skill < 0 || skill >= MAX_SKILL)
        return LEARN_BAD_NUMBER;
    if (o.Level < kMasterCharacterLevel || o.ChangeUp < 2)
        return LEARN_NOT_NOW;
    if (IsMasterSkill(skill) < 0)
        return LEARN_REFUSED;
    if (GetMaxPointOfMasterSkill(o.Class, skill) < newLevel)
        return LEARN_REFUSED;
    const int cost = GetRequireMLPoint(o.Class, skill);
    if (cost < 0 || o.mlPoint < cost)
        return LEARN_REFUSED;
    if (newLevel != 1)
        return LEARN_OK;
    if (!CheckParentSkills(obj, skill) || CheckPreviousRankSkill(obj, skill) != 1)
        return LEARN_REFUSED;
    return LEARN_OK;
}

bool CMasterLevelSkillTreeSystem::CheckParentSkills(OBJECT_DATA* obj, int skill)
{
    if (obj == nullptr || skill < 0 || skill >= MAX_SKILL)
        return false;
    const OBJECT_DATA& o = *obj;
    const SkillRow& row = gMagicDamage.Row(skill);
    if (row.UseType == 4 && (row.Brand == 0 || HeldLevel(o, row.Brand) < 0))
        return false;
    const int p1 = GetParentSkill1(o.Class, skill);
    const int p2 = GetParentSkill2(o.Class, skill);
    if (p1 <= 0)
        return true;
    if (p2 == 0)
        return HeldAtParentLevel(o, p1);
    return p2 > 0 && HeldAtParentLevel(o, p1) && HeldAtParentLevel(o, p2);
}

int CMasterLevelSkillTreeSystem::CheckPreviousRankSkill(OBJECT_DATA* obj, int skill)
{
    if (skill < 0 || skill >= MAX_SKILL)
        return -1;
    if (obj == nullptr || obj->Magic == nullptr)
        return 0;
    const OBJECT_DATA& o = *obj;
    const int rank = gMagicDamage.Row(skill).Rank;
    if (rank <= 1)
        return 1;
    // The tree that holds the skill: the last of the three counts.
    int tree = -1;
    for (int type = 0; type < MASTER_TREE_TYPES; ++type)
        if (IsSkillInTreeType(o.Class, skill, type))
            tree = type;
    const int row = rank - 2;
    if (tree < 0 || row >= MASTER_TREE_RANKS)
    {
        gLog.LogAdd("[MasterLevelSkillTreeSystem] CheckPreviousRankSkill - Skill %d of Rank %d has no rank below it",
                    skill, rank);
        return 0;
    }
    const auto& cells = Trees[o.Class].Cells[tree][row];
    int combined = 0;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = o.Magic[slot];
        if (!m.IsMagic() || IsMasterSkill(m.m_Skill) < 0)
            continue;
        for (const MasterSkillTreeCell& cell : cells)
            if (cell.MagicNumber != 0 && cell.MagicNumber == m.m_Skill)
                combined |= m.m_Level;
    }
    return combined >= kParentLevel ? 1 : 0;
}

int CMasterLevelSkillTreeSystem::AddMasterSkill(OBJECT_DATA* obj, int skill, int level)
{
    if (obj == nullptr || obj->Magic == nullptr)
        return -1;
    OBJECT_DATA& o = *obj;
    const bool inTable = skill >= 0 && skill < MAX_SKILL;
    if (SkillEnergyCheck == 1)
    {
        int need = inTable ? gMagicDamage.Row(skill).RequireEnergy : -1;
        if (o.Class == 1)
            need -= 10;
        else if (o.Class == 2 || o.Class == 4)
            need -= 5;
        if (!inTable || need < 0 || o.Energy + o.AddEnergy < need)
        {
            gLog.LogAdd("error-L2: Skill energy not enough");
            return -1;
        }
    }
    if (!inTable || gMagicDamage.IsClassSkill(o.Class, o.ChangeUp, skill) != 1)
    {
        if (o.Type == OBJ_USER && !IsBotCharacter(o))
        {
            gLog.LogAdd("error-L2: His class is not allowed to use the skill [ID: %d]", skill);
            return -1;
        }
    }
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = o.Magic[slot];
        if (m.IsMagic() && m.m_Skill == skill && m.m_Level == level)
        {
            gLog.LogAdd("Same skill already exists %d %d", m.m_Skill, skill);
            return -1;
        }
    }
    if (!inTable)
        return -1;

    const SkillRow& row = gMagicDamage.Row(skill);
    if (row.UseType != 3 && row.UseType != 4)
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        CMagicInf& m = o.Magic[slot];
        if (row.UseType == 4 && m.IsMagic() && row.Brand != 0 && m.m_Skill == row.Brand)
            m.m_Superseded = 1;
    }
    // A step of a skill already held raises its slot. Each step adds ReqMinPoint levels, so the slot's level is
    // not always one below the new one: a second slot of the skill would count its points twice at a reset.
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        CMagicInf& m = o.Magic[slot];
        if (m.IsMagic() && m.m_Skill == skill)
            return m.UpdateMasterSkill(skill, level) < 0 ? -1 : slot;
    }

    const int slot = FirstEmptySlot(o);
    if (slot < 0)
    {
        gLog.LogAdd("No space to add magic %s %d", kSource, __LINE__);
        return -1;
    }
    if (o.Magic[slot].Fill(skill, level) < 0)
    {
        gLog.LogAdd("Same magic already exists %s %d", kSource, __LINE__);
        return -1;
    }
    ++o.MagicCount;
    if (row.UseType == 4 && row.Brand == 0)
        GCSkillAddSend(o.m_Index, static_cast<uint8_t>(slot), skill, static_cast<uint8_t>(level));
    return slot;
}

void CMasterLevelSkillTreeSystem::LearnMasterSkill(const uint8_t* request, int userIndex)
{
    if (request == nullptr || !gObjIndexInRange(userIndex))
        return;
    OBJECT_DATA& o = gObj[userIndex];
    if (o.Connected != PLAYER_PLAYING)
    {
        GCAntiHackKickSend(userIndex);
        return;
    }
    if (o.Type != OBJ_USER)
        return;
    const auto* asked = reinterpret_cast<const MasterMsg::LearnRequest*>(request);
    const int skill = asked->skill;

    MasterMsg::LearnAnswer answer{};
    answer.h.set(MasterMsg::kHead, MasterMsg::kLearn, sizeof(answer));
    answer.result = LEARN_NO_SLOT;
    answer.masterPoint = static_cast<uint16_t>(o.mlPoint);
    answer.skill = -1;
    answer.level = 0;
    auto send = [&](uint8_t result) {
        answer.result = result;
        ClientPacketSend(userIndex, &answer, sizeof(answer));
    };

    if (o.m_IfState.use != 0 && o.m_IfState.type == kInterfaceTrade)
    {
        gLog.LogAdd("[MasterSkill] [%s][%s] Fail(Use Trade Interface) - Add Magic List", o.AccountID, o.Name);
        send(LEARN_TRADING);
        return;
    }
    const int held = HeldLevel(o, skill);
    const int newLevel = GetRequireMLPoint(o.Class, skill) + (held > 0 ? held : 0);
    const int result = CheckMasterSkillLearn(&o, skill, newLevel);
    if (result != LEARN_OK)
    {
        gLog.LogAdd("[MasterSkill] [%s][%s] Fail - Result:%d, Skill:%d Level:%d MLPoint:%d", o.AccountID, o.Name,
                    result, skill, newLevel, o.mlPoint);
        send(static_cast<uint8_t>(result));
        return;
    }
    if (AddMasterSkill(&o, skill, newLevel) < 0)
    {
        gLog.LogAdd("[MasterSkill] [%s][%s] Fail - Add Magic List, Skill:%d Level:%d", o.AccountID, o.Name, skill,
                    newLevel);
        send(LEARN_NO_SLOT);
        return;
    }
    const int cost = GetRequireMLPoint(o.Class, skill);
    if (cost < 0)
        return;
    o.mlPoint -= cost;
    o.MasterPointsSpent += cost;

    answer.masterPoint = static_cast<uint16_t>(o.mlPoint);
    answer.treeIndex = static_cast<uint8_t>(GetMasterSkillUIIndex(o.Class, skill));
    answer.skill = skill;
    answer.level = newLevel;
    answer.value = ShownValue(GetSkillValueAt(skill, newLevel));
    answer.nextValue = newLevel >= MaxSkillLevel ? -1.0f : ShownValue(GetSkillValueAt(skill, newLevel + 1));
    ApplyMasterSkillValue(&o, skill, newLevel);
    gLog.LogAdd("[MasterSkill] [%s][%s] Success - Add Magic List, Skill:%d Level:%d MLPoint:%d", o.AccountID, o.Name,
                skill, newLevel, o.mlPoint);
    send(LEARN_OK);
}

bool CMasterLevelSkillTreeSystem::StoreMasterSkillValue(OBJECT_DATA* obj, int skill, int level)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
        return false;
    const SkillRow& row = gMagicDamage.Row(skill);
    if (obj->Strength < row.ReqStrength || obj->Dexterity < row.ReqDexterity)
        return false;
    if (IsMasterSkill(skill) >= 0)
        StoreMasterSkillEffect(*obj, skill, GetSkillValueAt(skill, level), level);
    return true;
}

void CMasterLevelSkillTreeSystem::ApplyMasterSkillValue(OBJECT_DATA* obj, int skill, int level)
{
    if (StoreMasterSkillValue(obj, skill, level))
        gMomentFiguresDue.Raise(obj->m_Index);
}

void CMasterLevelSkillTreeSystem::GCMasterSkillListSend(int userIndex)
{
    if (!gObjIndexInRange(userIndex))
        return;
    OBJECT_DATA& o = gObj[userIndex];
    if (o.Connected != PLAYER_PLAYING)
    {
        GCAntiHackKickSend(userIndex);
        return;
    }
    // 0 outside the table's levels, -1 for a value of 0 or less.
    auto listed = [&](int skill, int level) {
        return level < 1 || level > MaxSkillLevel ? 0.0f : ShownValue(GetSkillValueAt(skill, level));
    };
    std::vector<MasterMsg::SkillListEntry> entries;
    for (int slot = 0; slot < MAX_MAGIC && o.Magic != nullptr; ++slot)
    {
        const CMagicInf& m = o.Magic[slot];
        if (!m.IsMagic() || IsMasterSkill(m.m_Skill) < 0)
            continue;
        MasterMsg::SkillListEntry e{};
        e.treeIndex = static_cast<uint8_t>(GetMasterSkillUIIndex(o.Class, m.m_Skill));
        e.level = m.m_Level;
        e.value = listed(m.m_Skill, m.m_Level);
        e.nextValue = listed(m.m_Skill, m.m_Level + 1);
        entries.push_back(e);
    }
    MasterMsg::SkillListHead head{};
    const size_t size = sizeof(head) + entries.size() * sizeof(MasterMsg::SkillListEntry);
    head.h.set(MasterMsg::kHead, MasterMsg::kSkillList, static_cast<uint16_t>(size));
    head.count = static_cast<int32_t>(entries.size());
    std::vector<uint8_t> frame(size);
    std::memcpy(frame.data(), &head, sizeof(head));
    if (!entries.empty())
        std::memcpy(frame.data() + sizeof(head), entries.data(), entries.size() * sizeof(MasterMsg::SkillListEntry));
    ClientPacketSend(userIndex, frame.data(), static_cast<int>(frame.size()));
}

void CGMasterSkillLearnRecv(const uint8_t* packet, int length, int index)
{
    if (ClientFrameAs<MasterMsg::LearnRequest>(packet, length, index, "CGMasterSkillLearnRecv") == nullptr)
        return;
    gMasterLevelSkillTreeSystem.LearnMasterSkill(packet, index);
}
