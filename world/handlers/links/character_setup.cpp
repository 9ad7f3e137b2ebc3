#include "world/handlers/links/character_setup.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "world/data/world_state.h"
#include "world/economy/pexi_system.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/data/combat/default_class_info.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/crafting/mix_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/item.h"
#include "world/items/period_item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/items/pentagram_item.h"
#include "world/objects/char_alias_list.h"
#include "world/objects/character_setup_appearance.h"
#include "world/objects/ferea_zone_cells.h"
#include "world/objects/gate.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/map.h"
#include "world/objects/map_attribute.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/notice_senders.h"
#include "world/quests/custom_quest.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_level_system.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/block_chat_user.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr const char* kSource = "user";
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr int32_t kMoneyCap = 2000000000;
constexpr int kAdministratorBuff = 28;
constexpr int32_t kSiegeBattleState = 7;

constexpr uint8_t kStoredClasses[] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30,
                                      0x32, 0x40, 0x42, 0x50, 0x51, 0x52, 0x60, 0x62, 0x70, 0x72};

// The skills granted by items, not kept in the skill list.
constexpr int kItemSkills[] = {18, 19, 20, 21, 22, 23, 24, 25, 49, 54, 56, 62, 76, 223, 224, 225, 260, 261, 270};

bool Among(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool InRect(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

void CopyName(char (&to)[11], const char* from)
{
    std::memset(to, 0, sizeof(to));
    std::memcpy(to, from, strnlen(from, 10));
}

// Where the character goes: the start cell of a map, a town cell, a gate.
struct Placement
{
    OBJECT_DATA& obj;

    void StartCell(int map)
    {
        obj.MapNumber = static_cast<uint16_t>(map);
        FillPlacePair(obj.X, obj.Y, [&](int16_t& x, int16_t& y) { return MapC[map].GetRegenCell(map, x, y); });
    }
    void TownCell()
    {
        obj.MapNumber = 0;
        FillPlacePair(obj.X, obj.Y, [&](int16_t& x, int16_t& y) { return MapC[0].GetRandomTownCell(x, y); });
    }
    void TownCellOf(int map)
    {
        obj.MapNumber = static_cast<uint16_t>(map);
        FillPlacePair(obj.X, obj.Y, [&](int16_t& x, int16_t& y) { return MapC[map].GetRandomTownCell(x, y); });
    }
    // false when the gate does not lead anywhere (the character stays where it was put)
    bool Gate(int gate)
    {
        int16_t x = obj.X;
        int16_t y = obj.Y;
        uint16_t map = obj.MapNumber;
        uint8_t dir = obj.Dir;
        int16_t level = 0;
        if (!CGate::IsValidGateNumber(gate))
            return false;
        if (CGate::PickGateDestination(gate, x, y, map, dir, level) == -1)
        {
            gLog.LogAdd("Gate information error: -1 (%s %d)", "Gate", 75);
            return false;
        }
        obj.X = x;
        obj.Y = y;
        obj.MapNumber = map;
        obj.Dir = dir;
        return true;
    }
    // The low-level start: class 2 on map 3, class 5 through gate 267, the others in the town.
    void LowLevelStart()
    {
        if (obj.Class == 2)
            StartCell(3);
        else if (obj.Class == 5)
            Gate(267);
        else
            TownCell();
    }
    // Where a move from another server puts him: the map and cell it names.
    void MoveArrival()
    {
        obj.MapNumber = obj.MapServerMoveMap;
        obj.X = obj.MapServerMoveX;
        obj.Y = obj.MapServerMoveY;
        obj.StartX = static_cast<uint8_t>(obj.X);
        obj.StartY = static_cast<uint8_t>(obj.Y);
    }
    void OffBlockedCell()
    {
        if ((MapC[obj.MapNumber].GetCellAttribute(obj.X, obj.Y) & MAP_ATTR_BLOCKED) == 0)
            return;
        gLog.LogAdd("error: Invalid place to be located causes modifying location");
        StartCell(obj.MapNumber);
    }
    // This server's table keeps him on his map (it sends him nowhere else).
    bool HostedHere() const
    {
        return g_MapServerManager.SelectServerForMap(obj.MapNumber, obj.MapNumber, obj.MapServerPreferredCode) ==
               static_cast<int16_t>(gConfigread.ServerCode);
    }
    void MoveDestinationToGate()
    {
        obj.MapServerMoveMap = obj.MapNumber;
        obj.MapServerMoveX = static_cast<uint8_t>(obj.X);
        obj.MapServerMoveY = static_cast<uint8_t>(obj.Y);
    }
};

// The gate level as it counts for a class: two thirds for classes 3, 4, 6 and 7.
int GateLevelFor(int characterClass, int gateLevel)
{
    if ((characterClass == 3 || characterClass == 4 || characterClass == 6 || characterClass == 7) && gateLevel > 0)
        return gateLevel / 3 * 2;
    return gateLevel;
}

// Whether a level meets the gate's level; a gate that does not resolve sets no level.
bool MeetsGateLevel(const OBJECT_DATA& obj, int gate, int level)
{
    int16_t x = obj.X;
    int16_t y = obj.Y;
    uint16_t map = obj.MapNumber;
    uint8_t dir = obj.Dir;
    int16_t gateLevel = 0;
    if (CGate::PickGateDestination(gate, x, y, map, dir, gateLevel) == -1 || gateLevel == 0)
        return true;
    return level >= GateLevelFor(obj.Class, gateLevel);
}

// Returns false when the character must not be built (the move names another server).
bool PlaceCharacter(OBJECT_DATA& obj, int index)
{
    Placement place{obj};
    if (obj.MapNumber > 116)
    {
        gLog.LogAdd("error : Map Number max over. %s %d", kSource, __LINE__);
        place.StartCell(0);
    }
    if (obj.Level < 6)
        place.LowLevelStart();
    if (obj.MapNumber == 9 || obj.MapNumber == 32)
        place.StartCell(0);
    if ((obj.MapNumber >= 11 && obj.MapNumber <= 17) || obj.MapNumber == 52)
    {
        place.StartCell(2);
        obj.EventEntryIndex[0] = -1;
    }
    if (obj.MapNumber == 97)
    {
        place.StartCell(gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 79 : 2);
        obj.EventEntryIndex[1] = -1;
    }
    if (obj.MapNumber == 42)
        place.StartCell(41);
    if (Among(obj.MapNumber, {91, 95, 100, 110}))
        place.Gate(417);
    if (obj.MapNumber == 62 && !MeetsGateLevel(obj, 22, obj.Level + obj.mLevel))
    {
        if (obj.Class == 2)
            place.StartCell(3);
        else if (obj.Class == 5)
            place.StartCell(51);
        else
            place.TownCell();
    }
    if (Among(obj.MapNumber, {92, 96, 101}))
        place.Gate(27);
    if (obj.MapNumber == 110)
    {
        place.Gate(417);
        if (obj.Level < 300)
            place.TownCell();
    }
    if (obj.MapNumber == 111)
        place.Gate(27);
    if (obj.MapNumber == FEREA_MAP && gWorldState.fereaBossZone.ZoneState == 1 &&
        (InFereaZoneBox(obj.X, obj.Y) || InFereaEntranceBox(obj.X, obj.Y)))
        place.Gate(509);
    if (obj.MapNumber == 113 && InRect(obj.X, obj.Y, 14, 202, 47, 236))
        place.Gate(522);
    if (obj.MapNumber == 114 || obj.MapNumber == 115)
        place.Gate(503);
    if (obj.MapNumber == 116)
        place.Gate(17);
    if (obj.MapNumber == 5)
        place.Gate(571);
    if (obj.MapNumber == 40)
        place.Gate(570);
    if (Among(obj.MapNumber, {69, 70, 71, 72, 18, 19, 20, 21, 22, 23, 53}))
    {
        place.StartCell(2);
        obj.EventEntryIndex[2] = -1;
    }
    if ((obj.MapNumber >= 45 && obj.MapNumber <= 50) || (obj.MapNumber >= 82 && obj.MapNumber <= 90))
        place.StartCell(51);
    if (rules::IsCastleSiegeServer())
    {
        if (obj.MapNumber == 30 && gWorldState.castleSiege.State == kSiegeBattleState && place.Gate(100))
            place.MoveDestinationToGate();
    }
    else if (obj.MapNumber == 39)
    {
        place.Gate(137);
    }
    if (obj.MapNumber == 31 && place.Gate(106))
        place.MoveDestinationToGate();

    const bool arrivedByMove = obj.MapServerMoveRequested == 1;
    if (arrivedByMove)
    {
        const int16_t host =
            g_MapServerManager.CheckMoveMapSvr(index, obj.MapServerMoveMap, obj.MapServerPreferredCode);
        if (host != static_cast<int16_t>(gConfigread.ServerCode))
        {
            gLog.LogAdd("[MapServerMng] Dest Map Server doesn't have Map [%s][%s] : %d", obj.AccountID, obj.Name,
                        obj.MapServerMoveMap);
            gObjDel(index);
            return false;
        }
        place.MoveArrival();
    }
    if ((obj.MapNumber == 79 || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD) &&
        (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ||
         (MapC[79].GetCellAttribute(obj.X, obj.Y) & MAP_ATTR_SAFE) == 0))
    {
        obj.MapNumber = 79;
        if ((MapC[79].GetCellAttribute(obj.X, obj.Y) & MAP_ATTR_SAFE) == 0)
            place.StartCell(79);
    }
    const USER_DATA* user = obj.lpUserData;
    if (user != nullptr && user->VipType < gMapAttribute.Get(obj.MapNumber).VipLevel)
        place.TownCell();
    place.OffBlockedCell();
    if (gMapAttribute.Get(obj.MapNumber).BlockEntry != 0)
    {
        gLog.LogAdd("[%s][Forced Move From %s to Lorencia] (%s)(%s) (BeforeMap:%d(%d/%d))",
                    gLanguage.GetMapName(obj.MapNumber.Value()), gLanguage.GetMapName(obj.MapNumber.Value()),
                    obj.AccountID, obj.Name, obj.MapNumber.Value(), obj.X.Value(), obj.Y.Value());
        place.StartCell(0);
    }
    if ((gConfigread.NonPK != 0 && (obj.MapNumber == 63 || obj.MapNumber == 64)) ||
        (gConfigread.NonPK == 0 && obj.MapNumber == 64))
        place.Gate(17);
    if (obj.MapNumber == 57)
    {
        const uint8_t zoneState[6] = {0xC1, 0x06, 0xD1, 0x11, static_cast<uint8_t>(gWorldState.raklion.State),
                                      static_cast<uint8_t>(gWorldState.raklionBattle.DetailState)};
        ClientPacketSend(index, zoneState, sizeof(zoneState));
    }

    // Gate-level rule of maps 2, 3 and 4.
    int gateOfMap = obj.MapNumber == 2 ? 22 : obj.MapNumber == 3 ? 27 : obj.MapNumber == 4 ? 42 : -1;
    if (obj.MapNumber == 58 && gWorldState.raklion.State >= 7 && gWorldState.raklion.State <= 10)
        gateOfMap = 286;
    if (obj.MapNumber == 62)
        place.TownCell();
    // The gate level of a map turns a log-in aside, not a move: the server that moved him checked the level.
    if (gateOfMap != -1 && !arrivedByMove)
    {
        int16_t x = obj.X;
        int16_t y = obj.Y;
        uint16_t map = obj.MapNumber;
        uint8_t dir = obj.Dir;
        int16_t gateLevel = 0;
        const int result =
            CGate::IsValidGateNumber(gateOfMap) == 1 ? CGate::PickGateDestination(gateOfMap, x, y, map, dir, gateLevel)
                                                     : -1;
        if (result < 0)
            gLog.LogAdd("error : %d (%s %d)", result, kSource, __LINE__);
        else if (gateLevel != 0 && obj.Level < GateLevelFor(obj.Class, gateLevel))
        {
            if (obj.Class == 2)
                place.StartCell(3);
            else if (obj.Class == 5)
                place.TownCellOf(51);
            else
                place.TownCell();
        }
    }
    // A rule that would leave an arrival on a map this server does not host keeps him where the move put him.
    if (arrivedByMove && !place.HostedHere())
    {
        const int turnedTo = obj.MapNumber;
        place.MoveArrival();
        place.OffBlockedCell();
        gLog.LogAdd("[MapServerMng] [%s][%s] stays where the move put him, map %d (%d/%d): this server does not host "
                    "map %d",
                    obj.AccountID, obj.Name, obj.MapNumber.Value(), obj.X.Value(), obj.Y.Value(), turnedTo);
    }
    return true;
}

// The stored figures with their caps and repairs; the answer takes the corrected values.
void SetFigures(OBJECT_DATA& obj, StoredCharacterRecord& stored)
{
    obj.Experience = static_cast<uint32_t>(stored.Experience);
    if (stored.mlNextExp != 0 || stored.mLevel != 0 || stored.mlExperience != 0)
    {
        obj.mLevel = stored.mLevel;
        obj.mlExperience = stored.mlExperience;
        obj.mlNextExp = stored.mlNextExp;
        obj.mlPoint = stored.mlPoint;
    }
    else
    {
        gMasterLevelSystem.SetFirstMasterData(&obj);
    }
    obj.Strength = stored.Strength;
    obj.Dexterity = stored.Dexterity;
    obj.Vitality = stored.Vitality;
    obj.Energy = stored.Energy;
    obj.Life = stored.Life;
    obj.MaxLife = stored.MaxLife;
    obj.Mana = stored.Mana;
    obj.MaxMana = stored.MaxMana;
    obj.Money = stored.Money;
    obj.Leadership = stored.Leadership;
    obj.ChatLimitTime = static_cast<int16_t>(stored.ChatLimitTime);
    obj.FruitAddPoint = stored.FruitAddPoint;
    obj.FruitSubPoint = stored.FruitSubPoint;
    if (USER_DATA* user = obj.lpUserData)
    {
        user->Resets = stored.Resets;
        user->Ruud = stored.Ruud;
        user->EnterTick = GetTickCount();
    }
    obj.ControlCode = stored.CtlCode;
    obj.PenaltyMask = stored.PenaltyMask;
    obj.GrandResets = stored.GrandResets;
    std::copy(std::begin(stored.GrandResetBonus), std::end(stored.GrandResetBonus), std::begin(obj.GrandResetBonus));
    CopyName(obj.MarryName, stored.MarryName);
    obj.Married = stored.Married;
    obj.WinDuels = stored.WinDuels;
    obj.LoseDuels = stored.LoseDuels;
    obj.PlayGuide = stored.PlayGuide;
    obj.CustomQuestActive = stored.CustomQuest;
    obj.GiftItemFlag = static_cast<uint8_t>(stored.GiftItem);
    obj.AutoReset = stored.AutoReset != 0 ? 1 : 0;
    // The daily quest's number, state and kills come back from the columns they were saved to.
    obj.DailyQuestNumber = stored.QuestIndex;
    obj.DailyQuestState = stored.QuestState;
    obj.DailyQuestKills = stored.QuestVar;
    obj.GMAuthorityMask = stored.GmAuthorityMask;
    obj.GMDaysLeft = stored.GmDaysLeft;

    if (obj.Money > kMoneyCap)
    {
        gLog.LogAdd("[PLAYER SYSTEM] Player:(%s) ,excedded Maximum Money: %d/%d", obj.Name, obj.Money, kMoneyCap);
        obj.Money = kMoneyCap;
        stored.Money = kMoneyCap;
    }
    if (obj.Level > 1 && obj.Experience < gObjLevelExperience(obj.Level - 1))
    {
        obj.Experience = gObjLevelExperience(obj.Level - 1);
        gLog.LogAdd("[PLAYER SYSTEM] Exeperience reset [%s][%s], %u ", obj.AccountID, obj.Name, obj.Experience);
    }
    if (obj.mlExperience > obj.mlNextExp)
    {
        gLog.LogAdd("[MASTERING SYSTEM] Player:(%s) MasterExperience Auto-Fix %lld/%lld", obj.Name,
                    static_cast<long long>(obj.mlExperience), static_cast<long long>(obj.mlNextExp));
        obj.mlExperience = obj.mlNextExp;
        stored.mlExperience = obj.mlNextExp;
    }

    struct StatCap
    {
        uint16_t& object;
        uint16_t& answer;
        int32_t cap;
        const char* name;
    };
    uint16_t storedLeadership = stored.Leadership;
    StatCap caps[] = {
        {obj.Strength, stored.Strength, gConfigArdo.MaxStatStrength, "Strength"},
        {obj.Dexterity, stored.Dexterity, gConfigArdo.MaxStatDexterity, "Dexterity"},
        {obj.Vitality, stored.Vitality, gConfigArdo.MaxStatVitality, "Vitality"},
        {obj.Energy, stored.Energy, gConfigArdo.MaxStatEnergy, "Energy"},
        {obj.Leadership, storedLeadership, gConfigArdo.MaxStatCommand, "LeaderShip"},
    };
    for (StatCap& cap : caps)
        if (cap.cap > 0 && cap.object > cap.cap)
        {
            gLog.LogAdd("[PLAYER SYSTEM] Player:(%s) ,excedded Maximum %s: %d/%d", obj.Name, cap.name, cap.object,
                        cap.cap);
            cap.object = static_cast<uint16_t>(cap.cap);
            cap.answer = static_cast<uint16_t>(cap.cap);
        }
    stored.Leadership = storedLeadership;

    if (obj.Mana < 1)
        obj.Mana = 1;
    if (obj.Life < 1)
        obj.Life = 1;
    const DefaultClassRecord* base = gDefaultClassInfo.Get(obj.Class);
    // A class table that was never loaded would make every character enter dead; the stored maxima stay then.
    if (base != nullptr && (base->MaxLife > 0 || base->LevelLife > 0))
    {
        const double levels = obj.Level + obj.mLevel - 1;
        obj.MaxLife = (obj.Vitality - base->Vitality) * base->VitalityToLife + levels * base->LevelLife + base->MaxLife;
        obj.MaxMana = levels * base->LevelMana + base->MaxMana + (obj.Energy - base->Energy) * base->EnergyToMana;
        obj.Life = std::min(obj.Life, obj.MaxLife);
        obj.Mana = std::min(obj.Mana, obj.MaxMana);
        obj.VitalityToLife = base->VitalityToLife;
        obj.EnergyToMana = base->EnergyToMana;
    }
    gObjCalcMaxBP(&obj);
    obj.BP = obj.MaxBP / 2;
    gObjRecalcClassVitalityValue(obj.m_Index);

    obj.PkCount = stored.PkCount;
    obj.PkLevel = static_cast<uint8_t>(stored.PkLevel);
    obj.PkTime = stored.PkTime;
    obj.InventoryExpansion = stored.InventoryExpansion;
    obj.WarehouseExpansion = stored.WarehouseExpansion;
    if (obj.PkLevel == 3)
    {
        obj.PkCount = 0;
        obj.PkTime = 0;
    }
    obj.RegenDelay = 4000;
    obj.MoveDelay = 1000;
    std::memcpy(obj.ClassQuest, stored.Quest, sizeof(obj.ClassQuest));
    if (obj.ClassQuest[0] == 0)
        std::memset(obj.ClassQuest, 255, sizeof(obj.ClassQuest));
}

void RepairClassQuests(OBJECT_DATA& obj)
{
    if (((obj.ClassQuest[0] >> 4) & 3) == 2)
    {
        if (obj.Level > 219)
        {
            obj.PlusStatQuestClear = 1;
            gLog.LogAdd("[%s][%s] Find Quest Ring of Honor correct.", obj.AccountID, obj.Name);
        }
        else
        {
            obj.ClassQuest[0] |= 0x30;
            gLog.LogAdd("[%s][%s] Find Invalid QuestInfo (%d)", obj.AccountID, obj.Name, 2);
        }
    }
    // Quest 3 cleared is state 2 of its two bits, as for quest 2: both bits set is the state of a fresh block, which
    // is neither repaired nor rewarded.
    if (((obj.ClassQuest[0] >> 6) & 3) == 2)
    {
        if (obj.Level > 219)
        {
            if (obj.Class == 1 && obj.lpUserData != nullptr)
                obj.lpUserData->Combo.Permission = 1;
            if (obj.Class == 7)
                gObjMagicAdd(&obj, 272, 0);
            gLog.LogAdd("[%s][%s] Find Quest Dark Stone correct.", obj.AccountID, obj.Name);
        }
        else
        {
            obj.ClassQuest[0] |= 0xC0;
            gLog.LogAdd("Find Invalid QuestInfo (%d)", 3);
        }
    }
    for (int q : {21, 22, 24})
        if (obj.ClassQuest[q] > 20)
            obj.ClassQuest[q] = 0;
}

// Puts a skill into the first free slot of the skill list.
bool AddSkill(OBJECT_DATA& obj, int skill, int level)
{
    return skill >= 0 && skill <= 799 && gObjMagicAdd(&obj, skill, level) >= 0;
}

void SetSkills(OBJECT_DATA& obj, const StoredCharacterRecord& stored)
{
    if (obj.Magic == nullptr || obj.Class > 7)
        return;
    // Stored skills are not refused for energy the character lacks now.
    const SkillRequirementCheckScope storedSkills(0);
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        obj.Magic[slot].Clear();
    obj.MagicCount = 0;
    obj.MasterPointsSpent = 0;
    bool has17 = false;
    bool has60 = false;
    for (int entry = 0; entry < MAX_MAGIC; ++entry)
    {
        const uint8_t* bytes = stored.MagicList + entry * 3;
        const int skill = StoredSkillNumber(bytes);
        // Skill 0 is what a zero-filled list reads: the storage service sends zeros for a list never saved.
        if (skill <= 0)
            continue;
        if (gMagicDamage.IsMasterSkill(skill))
        {
            const int level = bytes[1] / 8;
            // The set-up recalculates once at its end: the effect value is only stored here.
            if (gMasterLevelSkillTreeSystem.AddMasterSkill(&obj, skill, level) >= 0)
            {
                obj.MasterPointsSpent += level;
                gMasterLevelSkillTreeSystem.StoreMasterSkillValue(&obj, skill, level);
            }
            continue;
        }
        if (std::find(std::begin(kItemSkills), std::end(kItemSkills), skill) != std::end(kItemSkills))
            continue;
        if (AddSkill(obj, skill, bytes[1] & 0x0F))
        {
            has17 = has17 || skill == 17;
            has60 = has60 || skill == 60;
        }
    }
    if (obj.Class == 0 && !has17)
        AddSkill(obj, 17, 0);
    if (obj.Class == 4 && !has60)
        AddSkill(obj, 60, 0);
    static const std::initializer_list<int> kClassSkills[8] = {
        {45}, {44}, {46}, {57}, {74}, {45, 57}, {269}, {275},
    };
    for (int skill : kClassSkills[obj.Class])
        AddSkill(obj, skill, 0);
    if (obj.Class <= 3 || obj.Class == 5)
        for (int skill : {67, 68, 69, 70, 71})
            AddSkill(obj, skill, 0);
}

void SetRightsAndPenalties(OBJECT_DATA& obj, int index, const StoredCharacterRecord& stored)
{
    if ((stored.CtlCode & 8) != 0 && obj.ControlCode != 0)
    {
        obj.Authority = 2;
        gObjAddBuffEffect(&obj, kAdministratorBuff, 0, 0, 0, 0, 0, 0, -1);
        gLog.LogAddColor(LOG_RED, "[%s][%s] Administrator setting", obj.AccountID, obj.Name);
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(408, obj.GMDaysLeft).c_str());
    }
    else
    {
        obj.Authority = 1;
    }
    if ((stored.CtlCode & 32) != 0 && obj.ControlCode != 0)
    {
        obj.Authority = 32;
        gObjAddBuffEffect(&obj, kAdministratorBuff, 0, 0, 0, 0, 0, 0, -1);
        gLog.LogAdd("(%s)(%s) Set Event GM", obj.AccountID, obj.Name);
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(409, obj.GMDaysLeft).c_str());
    }

    // The login answer's restriction (answer 15) is the account's penalty.
    obj.Penalty = obj.AccountRestrictFlag != 0 ? 8 : 0;
    if ((stored.CtlCode & 2) != 0)
    {
        obj.Penalty |= 4;
        gLog.LogAddColor(LOG_RED, "Penalty : Item Don't touch  %s %s", obj.AccountID, obj.Name);
    }
    const bool chatBlocked = (obj.PenaltyMask & 1) != 0;
    if (chatBlocked)
    {
        obj.Penalty |= 2;
        obj.BlockChatTime = stored.BlockChatTime;
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(410));
    }
    if ((obj.Authority & 1) != 0)
        return;
    if ((obj.Authority & 2) != 0)
        obj.AuthorityCode = -1;
    else if ((obj.Authority & 4) != 0)
        return;
    else if ((obj.Authority & 8) != 0)
        obj.AuthorityCode |= 0x3F;
    else if ((obj.Authority & 16) != 0)
        return;
    else if ((obj.Authority & 32) != 0)
        obj.AuthorityCode |= 0x3F;
    else if (chatBlocked)
        obj.Penalty |= 2;
}

// Whether the empty form of a stored record.
bool IsEmptyStoredRecord(const uint8_t* r)
{
    return r[0] == 0xFF && (r[7] & 0x80) != 0 && r[9] >= 0xF0 && (r[9] & 1) != 0;
}

// Socket items and the socket exception lists keep their socket bytes; every other item reads them empty. The
// special items among them are those that keep data of their own there: companions and mastery items.
bool KeepsSocketBytes(int code)
{
    if (!IsValidItemCode(code))
        return false;
    if (ItemAttribute[code].Type == ITEM_TYPE_SOCKET)
        return true;
    return IsPentagramSlotCode(code) || gPentagramSystem.IsErrtel(code) || g_PexiSystem.IsPexiSpecialItem(code) ||
           g_PexiSystem.IsPexiItemCode(code) || IsMasteryItemCode(code);
}
} // namespace

bool IsStoredClassByte(uint8_t classByte)
{
    return std::find(std::begin(kStoredClasses), std::end(kStoredClasses), classByte) != std::end(kStoredClasses);
}

int StoredSkillNumber(const uint8_t* entry)
{
    const int low = entry[1] & 7;
    const int skill = low != 0 ? low * entry[0] + entry[2] : entry[0];
    return skill == 255 ? -1 : skill;
}

void gObjSetInventoryFromStored(OBJECT_DATA* lpObj, const StoredCharacterRecord& stored, bool& allKnown)
{
    if (lpObj == nullptr || lpObj->pInventory == nullptr)
        return;
    OBJECT_DATA& obj = *lpObj;
    for (int position = 0; position < INVENTORY_SIZE; ++position)
    {
        obj.pInventory[position].Clear();
        const uint8_t* r = stored.Inventory + position * STORED_ITEM_RECORD_SIZE;
        if (IsEmptyStoredRecord(r))
            continue;
        const int index = r[0] + ((r[7] & 0x80) != 0 ? 256 : 0);
        int category = (r[9] >> 4) + ((r[9] & 1) != 0 ? 16 : 0);
        int code = category * 512 + index;
        if (category == 13 && IsValidItemCode(code))
        {
            const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
            if ((attr.KindA == 12 && (attr.KindB == 0 || (attr.KindB >= 63 && attr.KindB <= 66))) || code == 6895 ||
                code == 6896)
                code = ItemCode(16, index);
        }
        DecodedItem d = ItemDbBytesDecode(r);
        if (!IsValidItemCode(code) || ItemAttribute[code].Loaded == 0)
        {
            allKnown = false;
            gLog.LogAdd("error-L2 : Unknown Item found [%s][%s] (Type:%d, LEV:%d, DUR:%d OP1:%d, OP2:%d, OP3:%d, "
                        "NEWOP:%d, SET:%d)",
                        obj.AccountID, obj.Name, code, d.level, d.durability, d.skill, d.luck, d.option, d.excellent,
                        d.setOption);
            continue;
        }
        const int mastery = gObjMasteryItemCode(code);
        if (mastery != -1)
        {
            gLog.LogAdd("MasteryItemIndexChange (%s, %s), %d -> %d", obj.AccountID, obj.Name, code, mastery);
            code = mastery;
        }
        if (((code == 7185 || code == 7186 || code == 6705 || code == 6706) && d.durability == 0) ||
            (code == 7187 && d.durability == 255))
            continue;

        int option380 = d.option380;
        if (option380 != 0 && ItemAttribute[code].Type != ITEM_TYPE_380)
        {
            gLog.LogAdd("[380Item][%s][%s] Invalid 380 Item Option in Inventory pos[%d]", obj.AccountID, obj.Name,
                        position);
            option380 = 0;
        }
        uint8_t sockets[MAX_SOCKET_SLOT];
        std::memcpy(sockets, d.sockets, sizeof(sockets));
        uint8_t bonus = d.harmony;
        CItem item;
        if (!KeepsSocketBytes(code))
        {
            for (uint8_t& s : sockets)
                if (s == 0)
                    s = 255;
            bonus = 0;
        }
        item.m_Serial = d.serial;
        item.m_Level = static_cast<int16_t>(d.level);
        item.m_Durability = static_cast<float>(d.durability);
        item.m_Harmony = d.harmony;
        item.Build(code, d.skill, d.luck, d.option, d.excellent, d.setOption, option380, sockets, bonus, d.period);
        // A stack's durability is its count: it keeps it up to the stack's size, not the one-item durability.
        if (const int stack = GetItemOverlap(code); stack > 0)
            item.m_Durability = std::min(item.m_Durability, static_cast<float>(stack));
        else if (item.m_Durability > item.m_MaxDurability && item.m_MaxDurability > 0)
            item.m_Durability = item.m_MaxDurability;
        const int placed = gObjInventoryInsertItemAt(obj.m_Index, item, position, false);
        if (placed == GRID_CLOSED_ROWS)
        {
            // Stored in a band that is closed now: it stays where the record holds it, with its cells taken,
            // so that the next save writes it back instead of losing it.
            obj.pInventory[position] = item;
            gObjInventoryMapUpdate(obj.m_Index, position, GRID_TAKEN);
        }
        else if (placed == GRID_NO_PLACE && !obj.pInventory[position].IsItem())
            obj.pInventory[position] = item; // equipment that another class may not wear stays where it was stored
    }
    GDGetPetItemInfo(obj.m_Index, 0);
}

bool gObjSetCharacter(StoredCharacterRecord& stored, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return false;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected < PLAYER_LOGGED)
        return false;
    if (obj.Connected == PLAYER_PLAYING)
    {
        gLog.LogAddColor(LOG_RED,
                         "error-L1: (%s/%s)Received reconnect message while playing game. Forced to disconnect",
                         obj.AccountID, obj.Name);
        return false;
    }
    if (!IsStoredClassByte(stored.Class))
        return false;

    // The slot reset clears the arrival of a map-server move; the placement below still needs it.
    const uint8_t arrived = obj.MapServerMoveRequested;
    const uint8_t arrivedByte = obj.MapServerMoveArrivedByte;
    const int16_t moveCode = obj.MapServerMoveServerCode;
    const uint16_t moveMap = obj.MapServerMoveMap;
    const uint8_t moveX = obj.MapServerMoveX;
    const uint8_t moveY = obj.MapServerMoveY;
    // A kick belongs to the connection: it stays set until the slot is freed, whatever enters meanwhile.
    const uint64_t kickTick = obj.KickTick;
    const uint8_t operatorKick = obj.OperatorKick;
    gObjResetRecord(index);
    obj.KickTick = kickTick;
    obj.OperatorKick = operatorKick;
    obj.MapServerMoveRequested = arrived;
    obj.MapServerMoveArrivedByte = arrivedByte;
    obj.MapServerMoveServerCode = moveCode;
    obj.MapServerMoveMap = moveMap;
    obj.MapServerMoveX = moveX;
    obj.MapServerMoveY = moveY;
    if (!g_MixSystem.ClearChaosBox(index))
        gLog.LogAdd("error-L1 : ChaosBox Init error %s %d", kSource, __LINE__);
    if (g_PentagramMixSystem.ClearPentagramMixBox(index) == 0)
        gLog.LogAdd("error-L1 : PentagramMixBox Init error %s %d", kSource, __LINE__);
    obj.PosNum = 0;
    // The character selection is over: its idle check must not find the old list's stamp when he comes back to it.
    obj.CharListTick = 0;

    obj.Level = stored.cLevel;
    obj.LevelUpPoint = stored.LevelUpPoint;
    obj.StoredClass = stored.Class;
    obj.Class = static_cast<uint16_t>(stored.Class / 16);
    obj.ChangeUp = static_cast<uint8_t>(stored.Class & 7);
    obj.ClassStageFlags = 0;
    if (obj.ChangeUp == 1)
        obj.ClassStageFlags |= 8;
    else if (obj.ChangeUp == 2)
        obj.ClassStageFlags |= 12;
    CopyName(obj.Name, stored.Name);
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && obj.lpUserData != nullptr)
    {
        USER_DATA& user = *obj.lpUserData;
        const std::string shown = CharAliasListGetName(user.CharAliasList, obj.Name);
        std::memset(user.BattleCoreName, 0, sizeof(user.BattleCoreName));
        std::memcpy(user.BattleCoreName, shown.data(), std::min(shown.size(), sizeof(user.BattleCoreName)));
        user.BattleCoreValue = CharAliasListGetServerCode(user.CharAliasList, obj.Name);
        // The tournament, chat and battlefield log lines read the home server code from its own field.
        user.BattleCoreServerCode = static_cast<int16_t>(user.BattleCoreValue);
    }
    if (stored.cLevel == 0)
    {
        gLog.LogAdd("error : %s Level Zero", obj.Name);
        return false;
    }

    obj.X = stored.MapPosX;
    obj.Y = stored.MapPosY;
    obj.MapNumber = stored.MapNumber;
    obj.Dir = stored.MapDir;
    obj.StartX = stored.MapPosX;
    obj.StartY = stored.MapPosY;
    if (!PlaceCharacter(obj, index))
        return false;
    stored.MapPosX = static_cast<uint8_t>(obj.X);
    stored.MapPosY = static_cast<uint8_t>(obj.Y);
    obj.TX = obj.X;
    obj.TY = obj.Y;
    obj.OccupiedX = obj.X;
    obj.OccupiedY = obj.Y;

    SetFigures(obj, stored);
    const USER_DATA* user = obj.lpUserData;
    gLog.LogAddColor(kGreen, "Player Enter: Server:%s / AccountID: %s / Character: %s / IP Address: %s / MachineID: %s",
                     gConfigread.ServerName, obj.AccountID, obj.Name, user != nullptr ? user->IpAddress : "",
                     user != nullptr ? user->MachineID : "");
    if (obj.Type == OBJ_USER)
        RepairClassQuests(obj);
    obj.pInventory = obj.Inventory1;
    obj.pInventoryMap = obj.InventoryMap1;
    if (obj.lpUserData != nullptr)
    {
        obj.lpUserData->GuildNumber = 0;
        obj.lpUserData->lpGuild = nullptr;
    }

    SetSkills(obj, stored);
    if (obj.pInventoryMap != nullptr)
        std::memset(obj.pInventoryMap, 255, INVENTORY_MAP_SIZE);
    bool allKnown = true;
    gObjSetInventoryFromStored(&obj, stored, allKnown);

    const uint32_t now = GetTickCount();
    obj.Live = 1;
    obj.Type = OBJ_USER;
    obj.TargetNumber = -1;
    obj.Connected = PLAYER_PLAYING;
    if (obj.lpUserData != nullptr)
        obj.lpUserData->EnterTick = now;
    gObjSearchInventoryPets(index);
    // Building the appearance recalculates the character: attacks read only the recalculated figures.
    gObjMakeAppearance(index);
    gObjSetViewFrustum(obj.X, obj.Y, index);
    if (IsValidMapNumber(obj.MapNumber))
        MapC[obj.MapNumber].SetOccupiedFlag(obj.X, obj.Y);
    obj.OccupiedX = obj.X;
    obj.OccupiedY = obj.Y;
    obj.NextExp = gObjLevelExperience(obj.Level);

    if (obj.Life > 0)
    {
        obj.STATE = OBJ_STATE_CREATED;
    }
    else
    {
        obj.Live = 1;
        obj.STATE = OBJ_STATE_DYING;
        obj.DieRegen = 1;
        obj.DieTick = now;
    }
    SetRightsAndPenalties(obj, index, stored);
    gLog.LogAdd("(%d)(%s)(%s) Character select", index, obj.AccountID, obj.Name);
    if (IsValidMapNumber(obj.MapNumber) && (MapC[obj.MapNumber].WeatherByte() >> 4) != 0)
    {
        const uint8_t weather[4] = {0xC1, 0x04, 0x0F, MapC[obj.MapNumber].WeatherByte()};
        ClientPacketSend(index, weather, sizeof(weather));
    }
    gMomentLogIn.Raise(obj);
    if (!allKnown)
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(411));
    obj.RecuperationTick = obj.Level <= gCharacterRecuperationMaxLevel ? now : 0;
    gLog.LogAdd("[ShieldSystem][CalcSDPoint] [%s][%s] user SD Gage : %d", obj.AccountID, obj.Name,
                obj.MaxShield + obj.AddShield);
    gLog.LogAdd("[Ruud Currency] [%s][%s] Ruud:%d", obj.AccountID, obj.Name,
                obj.lpUserData != nullptr ? obj.lpUserData->Ruud : 0);
    gPeriodItemEx.AddUser(&obj);
    g_PexiSystem.TakePeriodList(&obj);
    g_CustomQuest.GDReqCustomQuestLoad(index);
    g_BlockChatUserSystem.AssignRecord(&obj);
    if (obj.Class == 4)
        gMomentRavenRests.Raise(index);
    gObjLogInventoryItems(&obj, 1);
    return true;
}
