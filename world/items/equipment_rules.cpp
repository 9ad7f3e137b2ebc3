#include "world/base/config_ardo.h"
#include "world/data/moments.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/objects/skill_lists.h"
#include "world/wire/client/character_messages.h"

#include <initializer_list>

namespace
{
constexpr int kSkillOfType8 = 740;

bool IsArrowOrBolt(int code)
{
    return code == 2055 || code == 2063 || (code >= 2080 && code <= 2083);
}

bool IsRestrictedMap(int map)
{
    return (map >= 18 && map <= 23) || map == 53 || map == 97;
}

bool IsTransformationRing(int code)
{
    return code >= 6695 && code <= 6698;
}

bool IsPentagramRange(int code)
{
    return (code >= ItemCode(12, 200) && code <= ItemCode(12, 220)) ||
           (code >= 0 && ItemIndex(code) >= 306 && ItemIndex(code) <= 310);
}

int AttributeType(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Type : 0;
}

// Base value plus the two added amounts of the statistics pass.
int StatTotal(uint16_t base, int32_t added, int32_t masterBonus)
{
    return base + added + masterBonus;
}

// Whether a worn item of positions 0-11 matches.
template <typename Match>
bool Worn(const OBJECT_DATA& user, Match match)
{
    for (int position = 0; position < EQUIPMENT_POSITIONS; ++position)
    {
        const CItem& worn = user.pInventory[position];
        if (worn.IsItem() && match(worn))
            return true;
    }
    return false;
}

bool WornCode(const OBJECT_DATA& user, std::initializer_list<int> codes)
{
    return Worn(user, [&](const CItem& worn) {
        for (int code : codes)
        {
            if (worn.m_Code == code)
                return true;
        }
        return false;
    });
}

bool WornRingOfChangeUpToLevel6(const OBJECT_DATA& user)
{
    return Worn(user, [](const CItem& worn) { return worn.m_Code == 6666 && worn.m_Level >= 0 && worn.m_Level <= 6; });
}

bool WornTransformationRing(const OBJECT_DATA& user)
{
    return Worn(user, [](const CItem& worn) { return IsTransformationRing(worn.m_Code); });
}

// The pieces of which one may be worn at a time.
bool UniquePieceAllowed(const OBJECT_DATA& user, const CItem& item)
{
    const int code = item.m_Code;
    const int map = user.MapNumber;
    if (item.m_Level == 0)
    {
        if ((code == 6676 || code == 6763 || code == 6694) && WornCode(user, {code}))
            return false;
        static constexpr int kPairs[][2] = {{6786, 6788}, {6787, 6789}, {6784, 6785}};
        for (const auto& pair : kPairs)
        {
            if ((code == pair[0] && WornCode(user, {pair[1]})) || (code == pair[1] && WornCode(user, {pair[0]})))
                return false;
        }
    }
    if (code == 6666 && (IsRestrictedMap(map) || WornRingOfChangeUpToLevel6(user) || WornTransformationRing(user)))
        return false;
    if (IsTransformationRing(code) &&
        (IsRestrictedMap(map) || WornRingOfChangeUpToLevel6(user) || WornTransformationRing(user)))
        return false;
    if ((code == 6825 || code == 6826) && (IsRestrictedMap(map) || WornCode(user, {6825, 6826})))
        return false;
    if ((code == 6693 || (code >= 6732 && code <= 6734) || code == 6778) && IsRestrictedMap(map))
        return false;
    if (map >= 45 && map <= 50 &&
        gMomentItemRefusedOnTempleMaps.Ask(code))
        return false;
    return true;
}

int ItemSkill(const CItem& item)
{
    return item.m_SpecialOption[0];
}

bool SameHandSkill(const OBJECT_DATA& user)
{
    const CItem& right = user.pInventory[0];
    const CItem& left = user.pInventory[1];
    return right.IsItem() && left.IsItem() && ItemSkill(right) == ItemSkill(left);
}

bool EitherHandHasSkill66(const OBJECT_DATA& user)
{
    return user.pInventory[0].m_Skill66 != 0 || user.pInventory[1].m_Skill66 != 0;
}

void AddSkill(int aIndex, int skill, int level)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (skill <= 0 || user == nullptr)
        return;
    const int slot = gObjWeaponMagicAdd(user, skill, level);
    if (slot >= 0)
        GCSkillAddSend(aIndex, static_cast<uint8_t>(slot), skill, static_cast<uint8_t>(level));
}

void RemoveSkill(int aIndex, int skill, int level)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (skill <= 0 || user == nullptr)
        return;
    const int slot = gObjMagicDel(user, skill);
    if (slot >= 0)
        GCSkillDeleteSend(aIndex, static_cast<uint8_t>(slot), skill, static_cast<uint8_t>(level));
}
}

int EquipRequirementLevel(const OBJECT_DATA& user)
{
    return gConfigArdo.UseLvlANDMLonEquipItem == 1 ? user.Level + user.mLevel : user.Level;
}

int gObjIsEquipAllowed(int aIndex, const CItem& item, int position)
{
    const OBJECT_DATA* found = InventoryUser(aIndex);
    if (found == nullptr || !item.IsItem())
        return 0;
    const OBJECT_DATA& user = *found;
    const int code = item.m_Code;
    const int category = ItemCategory(code);
    const int slot = IsValidItemCode(code) ? item.m_Slot : -1;

    // 1. Beside a two-handed weapon only ammunition.
    if (position == 1 && user.pInventory[0].IsItem() && user.pInventory[0].m_TwoHand && !IsArrowOrBolt(code))
        return 0;
    // 2. Class rules.
    if (((user.Class == 4 && category == 2) || ((user.Class == 0 || user.Class == 5) && category == 5)) &&
        position != slot)
        return 0;
    if (user.Class == 7 && position == 1 && item.GetWeaponKind() != 6)
        return 0;
    // 3. Slot rule.
    const bool handSlot = (slot == 0 || slot == 1) && (position == 0 || position == 1);
    if (slot != position && !handSlot && !(slot == 10 && position == 11))
        return 0;
    // 4. Strength and dexterity, less the harmony reductions.
    if (StatTotal(user.Strength, user.AddStrength, user.MasterStrengthBonus) < item.m_RequireStrength - item.m_HarmonyStrengthReduce)
        return 0;
    if (StatTotal(user.Dexterity, user.AddDexterity, user.MasterDexterityBonus) < item.m_RequireDexterity - item.m_HarmonyDexterityReduce)
        return 0;
    // 5. Expired time-limited items.
    if ((item.m_Period & 0x03) == 0x03)
        return 0;
    // 6. Level.
    if (EquipRequirementLevel(user) < item.m_RequireLevel)
        return 0;
    // 7-8. Vitality and energy of categories 0-11, command of all.
    if (code < 6144 &&
        (StatTotal(user.Vitality, user.AddVitality, user.MasterVitalityBonus) < item.m_RequireVitality || StatTotal(user.Energy, user.AddEnergy, user.MasterEnergyBonus) < item.m_RequireEnergy))
        return 0;
    if (StatTotal(user.Leadership, user.AddLeadership, user.MasterLeadershipBonus) < item.m_RequireCommand)
        return 0;
    // 9. Pets.
    if (code >= 6656 && code <= 6671 && GetItemWingGrade(code) == WING_GRADE_NONE)
    {
        if (code == 6666 && user.Level < (item.m_Level <= 2 ? 20 : 50))
            return 0;
        if ((code == 6658 || code == 6659) && user.MapNumber == 7)
            return 0;
    }
    // 10. Unique pieces.
    if (!UniquePieceAllowed(user, item))
        return 0;
    // 11. Pentagrams by their element; nothing from category 14 up.
    if (IsPentagramRange(code))
    {
        const int element = item.m_SocketBonus & 0x0F;
        return element >= 1 && element <= 5 ? 1 : 0;
    }
    return code < 7168 ? 1 : 0;
}

void gObjEquipSkillsOnMove(int aIndex, const CItem& item, int position, int fromPosition)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || position < 0 || position >= EQUIPMENT_POSITIONS)
        return;
    const bool type8 = AttributeType(item.m_Code) == ITEM_TYPE_8;
    if (item.m_SkillFlag == 0)
    {
        if (type8)
            AddSkill(aIndex, kSkillOfType8, item.m_Level);
        return;
    }
    if ((position == 0 || position == 1) && SameHandSkill(*user))
    {
        if (type8 && EitherHandHasSkill66(*user))
            AddSkill(aIndex, kSkillOfType8, item.m_Level);
        return;
    }
    const bool betweenHands = (position == 0 || position == 1) && (fromPosition == 0 || fromPosition == 1);
    if (betweenHands)
        return;
    if (type8)
        AddSkill(aIndex, kSkillOfType8, item.m_Level);
    AddSkill(aIndex, ItemSkill(item), item.m_Level);
}

void gObjEquipSkillsOnInsert(int aIndex, const CItem& item, int position)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return;
    const int code = item.m_Code;
    const bool type8 = AttributeType(code) == ITEM_TYPE_8;
    if (item.m_SkillFlag == 0)
    {
        if (type8)
            AddSkill(aIndex, kSkillOfType8, item.m_Level);
        return;
    }
    if (position > 1 || !SameHandSkill(*user))
    {
        if ((code >= 6658 && code <= 6660) || code == 6693)
            return;
        if (type8)
            AddSkill(aIndex, kSkillOfType8, item.m_Level);
        AddSkill(aIndex, ItemSkill(item), item.m_Level);
        return;
    }
    if (type8 && EitherHandHasSkill66(*user))
        AddSkill(aIndex, kSkillOfType8, item.m_Level);
}

void gObjEquipSkillsOnDelete(int aIndex, const CItem& item, int position)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || position < 0 || position >= EQUIPMENT_POSITIONS || !item.IsItem())
        return;
    if ((position == 0 || position == 1) && SameHandSkill(*user))
        return;
    if (AttributeType(item.m_Code) == ITEM_TYPE_8)
        RemoveSkill(aIndex, kSkillOfType8, item.m_Level);
    RemoveSkill(aIndex, ItemSkill(item), item.m_Level);
}
