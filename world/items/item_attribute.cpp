#include "world/items/item_attribute.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/frame/world_lock.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

ITEM_ATTRIBUTE ItemAttribute[MAX_ITEM_CODE];
int32_t ItemCategoryIndexCount[MAX_ITEM_CATEGORY];

namespace
{
int Attr(const pugi::xml_node& item, const char* name)
{
    return item.attribute(name).as_int(0);
}

void CopyText(char* field, size_t size, const char* text)
{
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

// The six requirements of every armour-like section, from Durability on.
void ReadDurabilityAndRequirements(ITEM_ATTRIBUTE& a, const pugi::xml_node& item)
{
    a.Durability = static_cast<uint8_t>(Attr(item, "Durability"));
    a.RequireLevel = static_cast<uint16_t>(Attr(item, "ReqLevel"));
    a.RequireStrength = static_cast<uint16_t>(Attr(item, "ReqStrength"));
    a.RequireDexterity = static_cast<uint16_t>(Attr(item, "ReqDexterity"));
    a.RequireEnergy = static_cast<uint16_t>(Attr(item, "ReqEnergy"));
    a.RequireVitality = static_cast<uint16_t>(Attr(item, "ReqVitality"));
    a.RequireCommand = Attr(item, "ReqCommand");
}

// Jewellery: the level is the required level; the last non-zero of the first six resistances is its kind.
void ReadJewellery(ITEM_ATTRIBUTE& a, const pugi::xml_node& item, int index)
{
    a.Level = static_cast<uint8_t>(Attr(item, "ReqLevel"));
    a.RequireLevel = a.Level;
    a.Durability = static_cast<uint8_t>(Attr(item, "Durability"));
    static constexpr const char* kResistances[ITEM_RESISTANCE_COUNT] = {
        "IceRes", "PoisonRes", "LightRes", "FireRes", "EarthRes", "WindRes", "WaterRes"};
    for (int i = 0; i < ITEM_RESISTANCE_COUNT; ++i)
        a.Resistance[i] = static_cast<uint8_t>(Attr(item, kResistances[i]));
    a.ResistanceKind = 255;
    for (int i = 0; i < 6; ++i)
    {
        if (a.Resistance[i] != 0)
            a.ResistanceKind = static_cast<uint8_t>(i);
    }
    if (index >= 148 && index <= 151)
        a.Durability = 1;
}

void ReadSection(ITEM_ATTRIBUTE& a, const pugi::xml_node& item, int category, int index)
{
    switch (category)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.DamageMin = static_cast<uint16_t>(Attr(item, "DamageMin"));
        a.DamageMax = static_cast<uint16_t>(Attr(item, "DamageMax"));
        a.AttackSpeed = static_cast<uint8_t>(Attr(item, "AttackSpeed"));
        a.Durability = static_cast<uint8_t>(Attr(item, "Durability"));
        a.MagicDurability = static_cast<uint8_t>(Attr(item, "MagicDurability"));
        a.MagicPower = Attr(item, "MagicPower");
        a.RequireLevel = static_cast<uint16_t>(Attr(item, "ReqLevel"));
        a.RequireStrength = static_cast<uint16_t>(Attr(item, "ReqStrength"));
        a.RequireDexterity = static_cast<uint16_t>(Attr(item, "ReqDexterity"));
        a.RequireEnergy = static_cast<uint16_t>(Attr(item, "ReqEnergy"));
        a.RequireVitality = static_cast<uint16_t>(Attr(item, "ReqVitality"));
        a.RequireCommand = Attr(item, "ReqCommand");
        a.TwoHand = Attr(item, "TwoHand") != 0 ? 1 : 0;
        a.Durability = static_cast<uint8_t>(a.Durability + a.MagicDurability);
        break;
    case 6:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Defense = Attr(item, "Defense");
        a.SuccessfulBlocking = static_cast<uint8_t>(Attr(item, "SuccessfulBlocking"));
        ReadDurabilityAndRequirements(a, item);
        break;
    case 7:
    case 8:
    case 9:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Defense = Attr(item, "Defense");
        a.MagicDefense = Attr(item, "MagicDefense");
        ReadDurabilityAndRequirements(a, item);
        break;
    case 10:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Defense = Attr(item, "Defense");
        a.AttackSpeed = static_cast<uint8_t>(Attr(item, "AttackSpeed"));
        ReadDurabilityAndRequirements(a, item);
        break;
    case 11:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Defense = Attr(item, "Defense");
        a.WalkSpeed = static_cast<uint8_t>(Attr(item, "WalkSpeed"));
        ReadDurabilityAndRequirements(a, item);
        break;
    case 12:
    {
        const bool pentagram = index >= 200 && index <= 220;
        if (pentagram)
            a.RequireLevel = static_cast<uint16_t>(Attr(item, "DropLevel"));
        else
            a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Defense = Attr(item, "Defense");
        a.Durability = static_cast<uint8_t>(Attr(item, "Durability"));
        if (pentagram || (index >= 306 && index <= 310))
        {
            a.DamageMin = static_cast<uint16_t>(Attr(item, "ReqLevel"));
            a.DamageMax = static_cast<uint16_t>(Attr(item, "ReqEnergy"));
        }
        else
        {
            a.RequireLevel = static_cast<uint16_t>(Attr(item, "ReqLevel"));
            a.RequireEnergy = static_cast<uint16_t>(Attr(item, "ReqEnergy"));
        }
        a.RequireStrength = static_cast<uint16_t>(Attr(item, "ReqStrength"));
        a.RequireDexterity = static_cast<uint16_t>(Attr(item, "ReqDexterity"));
        a.RequireCommand = Attr(item, "ReqCommand");
        a.Money = Attr(item, "Money");
        break;
    }
    case 13:
        ReadJewellery(a, item, index);
        break;
    case 14:
        a.Value = static_cast<uint16_t>(Attr(item, "Money"));
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Durability = 1;
        break;
    case 15:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.RequireLevel = static_cast<uint16_t>(Attr(item, "ReqLevel"));
        a.RequireEnergy = static_cast<uint16_t>(Attr(item, "ReqEnergy"));
        a.Money = Attr(item, "Money");
        a.DamageMin = a.Level;
        a.DamageMax = static_cast<uint16_t>(a.Level + a.Level / 2);
        break;
    case 16:
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
        a.Defense = Attr(item, "Defense");
        ReadDurabilityAndRequirements(a, item);
        ReadJewellery(a, item, index);
        break;
    default:
        break;
    }
}

void ReadItem(ITEM_ATTRIBUTE& a, const pugi::xml_node& item, int category, int index)
{
    a.Slot = Attr(item, "Slot");
    a.SkillIndex = Attr(item, "SkillIndex");
    a.Width = static_cast<uint8_t>(Attr(item, "Width"));
    a.Height = static_cast<uint8_t>(Attr(item, "Height"));
    a.Serial = static_cast<uint8_t>(Attr(item, "Serial"));
    a.OptionFlag = static_cast<uint8_t>(Attr(item, "Option"));
    a.Drop = static_cast<uint8_t>(Attr(item, "Drop"));
    CopyText(a.Name, sizeof(a.Name), item.attribute("Name").as_string(""));

    ReadSection(a, item, category, index);

    if (category <= 11 || category == 13 || category == 16)
        a.SetAttribute = static_cast<uint8_t>(Attr(item, "SetAttrib"));
    if (category != 14)
    {
        static constexpr const char* kClasses[ITEM_CLASS_COUNT] = {
            "DarkWizard", "DarkKnight", "FairyElf", "MagicGladiator", "DarkLord", "Summoner", "RageFighter",
            "GrowLancer"};
        for (int c = 0; c < ITEM_CLASS_COUNT; ++c)
            a.ClassPermission[c] = static_cast<uint8_t>(Attr(item, kClasses[c]));
    }
    a.Type = Attr(item, "Type");
    CopyText(a.ModelPath, sizeof(a.ModelPath), item.attribute("ModelPath").as_string(""));
    CopyText(a.ModelFile, sizeof(a.ModelFile), item.attribute("ModelFile").as_string(""));
    a.Dump = static_cast<uint8_t>(Attr(item, "Dump"));
    a.Transaction = static_cast<uint8_t>(Attr(item, "Transaction"));
    a.PersonalStore = static_cast<uint8_t>(Attr(item, "PersonalStore"));
    a.StoreWarehouse = static_cast<uint8_t>(Attr(item, "StoreWarehouse"));
    a.SellToNPC = static_cast<uint8_t>(Attr(item, "SellToNPC"));
    a.Repair = static_cast<uint8_t>(Attr(item, "Repair"));
    a.KindA = static_cast<uint8_t>(Attr(item, "KindA"));
    a.KindB = static_cast<uint8_t>(Attr(item, "KindB"));
    a.Overlap = static_cast<uint8_t>(Attr(item, "Overlap"));
    a.Loaded = 1;
}
}

int OpenItemScript(const std::string& path)
{
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), result.description());
        return 0;
    }

    // Built aside and swapped in at the end, so that readers never see a half-filled table.
    auto fresh = std::make_unique<ITEM_ATTRIBUTE[]>(MAX_ITEM_CODE);
    std::memset(fresh.get(), 0, sizeof(ITEM_ATTRIBUTE) * MAX_ITEM_CODE);
    for (int code = 0; code < MAX_ITEM_CODE; ++code)
        fresh[code].Level = 255;
    int32_t counts[MAX_ITEM_CATEGORY] = {};

    int itemCount = 0;
    bool badItem = false;
    pugi::xml_node root = doc.child("ItemList");
    for (pugi::xml_node section = root.child("Section"); section; section = section.next_sibling("Section"))
    {
        const int category = Attr(section, "Index");
        for (pugi::xml_node item = section.child("Item"); item; item = item.next_sibling("Item"))
        {
            const int index = Attr(item, "Index");
            const int code = category * MAX_ITEM_INDEX + index;
            if (code < 0 || code > MAX_ITEM_LIST_CODE)
            {
                // One bad entry must not cost the rest of the list: items stored with later codes would be
                // lost on their next load. The operator still gets the box and the load answers 0.
                gLog.MsgBox("Error - wrong Item configuration (ItemType:%d ItemIndex:%d) in Section:%d", category,
                            index, category);
                badItem = true;
                continue;
            }
            if (category >= 0 && category < MAX_ITEM_CATEGORY && counts[category] < index + 1)
                counts[category] = index + 1;
            ITEM_ATTRIBUTE& entry = fresh[code];
            std::memset(&entry, 0, sizeof(entry));
            entry.Level = 255;
            ReadItem(entry, item, category, index);
            ++itemCount;
        }
    }

    {
        CsLock lock(WorldLock());
        for (int code = 0; code < MAX_ITEM_CODE; ++code)
            fresh[code].QuestItem = ItemAttribute[code].QuestItem;
        std::memcpy(ItemAttribute, fresh.get(), sizeof(ITEM_ATTRIBUTE) * MAX_ITEM_CODE);
        for (int c = 0; c < MAX_ITEM_CATEGORY; ++c)
            ItemCategoryIndexCount[c] = std::max(ItemCategoryIndexCount[c], counts[c]);
    }

    gLog.LogAdd("(OpenItemScript) LoadItem complete. (ItemCount:%d)", itemCount);
    return badItem ? 0 : 1;
}

int MakeItemCodeChecked(int category, int index)
{
    if (category < 0 || category >= MAX_ITEM_CATEGORY || index < 0 || index >= MAX_ITEM_INDEX)
        return -1;
    const int code = ItemCode(category, index);
    if (ItemAttribute[code].Width == 0 || ItemAttribute[code].Height == 0)
        return -1;
    return code;
}

int GetItemOverlap(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Overlap : 0;
}

void ItemArea(int code, int& width, int& height)
{
    width = IsValidItemCode(code) ? ItemAttribute[code].Width : 0;
    height = IsValidItemCode(code) ? ItemAttribute[code].Height : 0;
}

int GetItemKindA(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].KindA : -1;
}

bool IsMasteryItemCode(int code)
{
    const int kind = GetItemKindA(code);
    return kind >= 14 && kind <= 17;
}

bool IsItemAttributeType5(int code)
{
    return IsValidItemCode(code) && ItemAttribute[code].Type == ITEM_TYPE_NO_PRICE;
}

int GetDropItemLevel(int category, int index, int monsterLevel)
{
    if (category < 0 || category >= MAX_ITEM_CATEGORY || index < 0 || index >= MAX_ITEM_INDEX)
        return -1;
    monsterLevel = std::max(monsterLevel, 0);
    const int code = ItemCode(category, index);
    const ITEM_ATTRIBUTE& a = ItemAttribute[code];
    const int level = a.Level;
    if (a.Drop == 0 || level == 0 || level == 255)
        return -1;
    if (category == 14)
        return (index != 15 && monsterLevel - 8 <= level && level <= monsterLevel) ? 0 : -1;
    if (code == ItemCode(13, 10) || code == ItemCode(12, 11))
    {
        if (platform::rand() % 10 != 0)
            return -1;
        int dropLevel = monsterLevel / 10;
        if (dropLevel > 0)
            --dropLevel;
        return std::min(dropLevel, code == ItemCode(13, 10) ? 5 : 6);
    }
    if (monsterLevel - 18 <= level && level <= monsterLevel)
    {
        if (category == 15)
            return 0;
        int dropLevel = (monsterLevel - level) / 3;
        const bool capped = category == 13 && (index == 8 || index == 9 || index == 12 || index == 13 ||
                                               (index >= 20 && index <= 28));
        return capped ? std::min(dropLevel, 4) : dropLevel;
    }
    return -1;
}
