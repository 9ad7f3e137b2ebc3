#include "world/skills/master_level_system.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/moments.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/objects/target_queries.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/status_senders.h"
#include "world/skills/master_skill_messages.h"

#include <pugixml.hpp>

#include <algorithm>

namespace
{
constexpr const char* kFileName = "Character\\MasterSystem.xml";
constexpr int kMasterCharacterLevel = 400;
constexpr int kCapText = 45;
constexpr COLORREF kGainColour = RGB(255, 255, 0);

bool IsMasterCharacter(const OBJECT_DATA& o)
{
    return o.Level >= kMasterCharacterLevel && o.ChangeUp >= 2;
}

bool Listed(const std::vector<int16_t>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The ID of the first `name` child and of every element after it.
void ReadIdList(const pugi::xml_node& parent, const char* name, std::vector<int16_t>& out)
{
    for (pugi::xml_node node = parent.child(name); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            out.push_back(static_cast<int16_t>(node.attribute("ID").as_int(0)));
}

void PutBigEndian64(uint8_t (&out)[8], uint64_t value)
{
    for (int i = 7; i >= 0; --i)
    {
        out[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// The experience base of the formula for a total level L.
int64_t FormulaBase(int64_t L)
{
    return (10 * (100 * (L - 246) * (L - 255) * (L - 255) + L * L * (L + 9)) - 3892250000LL) / 2;
}
} // namespace

void CMasterLevelSystem::LoadData()
{
    LoadData(gConfigread.BuildDataPath(kFileName));
}

void CMasterLevelSystem::LoadData(const std::string& path)
{
    SystemType = 255;
    MinLevel = 0;
    MaxLevel = 150;
    MapList.clear();
    MonsterList.clear();

    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[MasterLevelSystem] Loading fail [%s]", kFileName);
        return;
    }
    const pugi::xml_node root = doc.child("MasterLevelSystem");
    SystemType = static_cast<uint8_t>(root.child("System").attribute("Type").as_int(0));
    MinLevel = static_cast<int16_t>(root.child("Monster").attribute("MinLevel").as_int(0));
    MaxLevel = static_cast<int16_t>(root.child("Monster").attribute("MaxLevel").as_int(0));
    ReadIdList(root.child("MapList"), "Map", MapList);
    ReadIdList(root.child("MonsterList"), "Monster", MonsterList);
}

void CMasterLevelSystem::InitExpTable()
{
    MasterExpTable[0] = 0;
    for (int k = 1; k <= MAX_MASTER_EXP; ++k)
    {
        const int64_t L = kMasterCharacterLevel + k;
        const int64_t base = FormulaBase(L);
        if (k <= 200)
        {
            MasterExpTable[k] = base;
            continue;
        }
        const double x = k <= 370 ? static_cast<double>(L - 600)
                                  : static_cast<double>(L) - (600.0 - 0.3 * static_cast<double>((L - 770) * (L - 770)));
        const double scaled = (x * x * 1.2 / 100000.0 + 1.0) * static_cast<double>(base);
        MasterExpTable[k] = static_cast<int64_t>(static_cast<uint64_t>(scaled));
    }
}

bool CMasterLevelSystem::CheckMasterExpGain(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER)
        return false;
    if (!IsMasterCharacter(*lpObj))
        return true;
    const int type = SystemType;
    if ((type == 0 || type == 4) &&
        (lpMonster == nullptr || lpMonster->Level < MinLevel || lpMonster->Level > MaxLevel))
        return false;
    if ((type == 1 || type == 3 || type == 4) && !Listed(MapList, lpObj->MapNumber))
        return false;
    if (type == 2 || type == 3)
        return lpMonster != nullptr && Listed(MonsterList, lpMonster->Class);
    return true;
}

bool CMasterLevelSystem::AddMasterExp(OBJECT_DATA* lpObj, int64_t gain, int monsterClass)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER)
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] lpObj->Type != OBJ_USER (%s)(%d)", "MasterSkillSystem", __LINE__);
        return false;
    }
    OBJECT_DATA& o = *lpObj;
    if (o.mLevel >= MAX_MASTER_LEVEL)
    {
        WorldNoticeText(o.m_Index, kCapText);
        return false;
    }
    const char* mapName = gLanguage.GetMapName(o.MapNumber);
    gLog.LogAddColor(kGainColour, "Master Experience : Map[%s]-(%d,%d) [%s][%s](%d)(%d) %lld + %lld MonsterClass : %d",
                     mapName != nullptr ? mapName : "", o.X.Value(), o.Y.Value(), o.AccountID, o.Name, o.Level,
                     o.mLevel, static_cast<long long>(o.mlExperience - gain), static_cast<long long>(gain),
                     monsterClass);
    gObjGivePetItemExperience(o.m_Index, gain > 0 ? static_cast<uint64_t>(gain) : 0);
    if (static_cast<uint64_t>(o.mlExperience) < static_cast<uint64_t>(o.mlNextExp))
        return true;

    // One level a call, as the ordinary level-up does: the surplus is not carried over.
    o.mLevel = static_cast<int16_t>(o.mLevel + 1);
    o.mlExperience = o.mlNextExp;
    o.mlPoint += gConfigArdo.MasterPointPerLevel;
    gMomentFiguresDue.Raise(o.m_Index);
    gObjGrowMaximaOfLevel(o);
    o.mlNextExp = MasterExpTable[std::clamp(o.mLevel + 1, 0, MAX_MASTER_EXP)];
    gObjCalcMaxBP(&o);
    gObjRecalcClassVitalityValue(o.m_Index);
    GCMasterLevelUpSend(&o);
    gMomentLevelUpShown.Raise(o);
    gLog.LogAdd("[Mastering System] MLevel Up (ML:%d) (Point:%d) (%s)(%s)", o.mLevel, o.mlPoint, o.AccountID,
                o.Name);
    return false;
}

void CMasterLevelSystem::GCMasterInfoSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER)
        return;
    const OBJECT_DATA& o = *lpObj;
    if (o.Level < kMasterCharacterLevel && gMomentMasterLevelCleared.Ask())
        return;
    MasterMsg::Info m{};
    m.h.set(MasterMsg::kHead, MasterMsg::kInfo, sizeof(m));
    m.masterLevel = static_cast<uint16_t>(o.mLevel);
    PutBigEndian64(m.masterExp, static_cast<uint64_t>(o.mlExperience));
    PutBigEndian64(m.masterNextExp, static_cast<uint64_t>(o.mlNextExp));
    m.masterPoint = static_cast<uint16_t>(o.mlPoint);
    m.maxLife = static_cast<uint16_t>(static_cast<int>(o.MaxLife + o.AddLife));
    m.maxMana = static_cast<uint16_t>(static_cast<int>(o.MaxMana + o.AddMana));
    m.maxShield = static_cast<uint16_t>(o.MaxShield + o.AddShield);
    m.maxBP = static_cast<uint16_t>(o.MaxBP + o.AddBP);
    ClientPacketSend(o.m_Index, &m, sizeof(m));
}

void CMasterLevelSystem::SetFirstMasterData(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER)
        return;
    OBJECT_DATA& o = *lpObj;
    o.mLevel = 0;
    o.mlPoint = 0;
    o.mlExperience = 0;
    o.mlNextExp = MasterExpTable[1];
    gLog.LogAdd("[Mastering System] [%s][%s] Set First Data after Quest", o.AccountID, o.Name);
    GCMasterInfoSend(&o);
}
