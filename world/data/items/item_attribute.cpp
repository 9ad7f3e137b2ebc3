#include "world/data/items/item_attribute.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/base/settings/xml_settings.h"
#include "world/base/world_lock.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

ITEM_ATTRIBUTE ItemAttribute[MAX_ITEM_CODE];
int32_t ItemCategoryIndexCount[MAX_ITEM_CATEGORY];

namespace
{
using Field = XmlField<ITEM_ATTRIBUTE>;
using A = ITEM_ATTRIBUTE;

int Attr(const pugi::xml_node& item, const char* name)
{
    return item.attribute(name).as_int(0);
}

void CopyText(char* field, size_t size, const char* text)
{
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

// The attributes of every section, before and after the section's own.
constexpr Field kHead[] = {
    {"Slot", &A::Slot},     {"SkillIndex", &A::SkillIndex}, {"Width", &A::Width}, {"Height", &A::Height},
    {"Serial", &A::Serial}, {"Option", &A::OptionFlag},     {"Drop", &A::Drop},
};
constexpr Field kTail[] = {
    {"Type", &A::Type},
    {"Dump", &A::Dump},
    {"Transaction", &A::Transaction},
    {"PersonalStore", &A::PersonalStore},
    {"StoreWarehouse", &A::StoreWarehouse},
    {"SellToNPC", &A::SellToNPC},
    {"Repair", &A::Repair},
    {"KindA", &A::KindA},
    {"KindB", &A::KindB},
    {"Overlap", &A::Overlap},
};

// The sections' own attributes.
constexpr Field kWeapon[] = {
    {"DropLevel", &A::Level},
    {"DamageMin", &A::DamageMin},
    {"DamageMax", &A::DamageMax},
    {"AttackSpeed", &A::AttackSpeed},
    {"Durability", &A::Durability},
    {"MagicDurability", &A::MagicDurability},
    {"MagicPower", &A::MagicPower},
    {"ReqLevel", &A::RequireLevel},
    {"ReqStrength", &A::RequireStrength},
    {"ReqDexterity", &A::RequireDexterity},
    {"ReqEnergy", &A::RequireEnergy},
    {"ReqVitality", &A::RequireVitality},
    {"ReqCommand", &A::RequireCommand},
    {"TwoHand", &A::TwoHand, XmlConv::Flag},
};
constexpr Field kShield[] = {
    {"DropLevel", &A::Level}, {"Defense", &A::Defense}, {"SuccessfulBlocking", &A::SuccessfulBlocking}};
constexpr Field kArmour[] = {{"DropLevel", &A::Level}, {"Defense", &A::Defense}, {"MagicDefense", &A::MagicDefense}};
constexpr Field kGloves[] = {{"DropLevel", &A::Level}, {"Defense", &A::Defense}, {"AttackSpeed", &A::AttackSpeed}};
constexpr Field kBoots[] = {{"DropLevel", &A::Level}, {"Defense", &A::Defense}, {"WalkSpeed", &A::WalkSpeed}};
constexpr Field kEarring[] = {{"DropLevel", &A::Level}, {"Defense", &A::Defense}};
// The durability and the six requirements that every armour-like section reads after its own.
constexpr Field kDurabilityAndRequirements[] = {
    {"Durability", &A::Durability},          {"ReqLevel", &A::RequireLevel},   {"ReqStrength", &A::RequireStrength},
    {"ReqDexterity", &A::RequireDexterity}, {"ReqEnergy", &A::RequireEnergy}, {"ReqVitality", &A::RequireVitality},
    {"ReqCommand", &A::RequireCommand},
};
// Wings and the other items of section 12, but for the attributes that depend on the index.
constexpr Field kWing[] = {
    {"Defense", &A::Defense},           {"Durability", &A::Durability},     {"ReqStrength", &A::RequireStrength},
    {"ReqDexterity", &A::RequireDexterity}, {"ReqCommand", &A::RequireCommand}, {"Money", &A::Money},
};
constexpr Field kPotion[] = {{"Money", &A::Value}, {"DropLevel", &A::Level}};
constexpr Field kScroll[] = {
    {"DropLevel", &A::Level}, {"ReqLevel", &A::RequireLevel}, {"ReqEnergy", &A::RequireEnergy}, {"Money", &A::Money}};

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

// Section 12: the pentagrams (200-220) take their drop level as the required level, and with the errtels
// (306-310) their ReqLevel and ReqEnergy are the damage range.
void ReadWing(ITEM_ATTRIBUTE& a, const pugi::xml_node& item, int index)
{
    const bool pentagram = index >= 200 && index <= 220;
    if (pentagram)
        a.RequireLevel = static_cast<uint16_t>(Attr(item, "DropLevel"));
    else
        a.Level = static_cast<uint8_t>(Attr(item, "DropLevel"));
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
    ReadXmlFields(item, a, kWing);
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
        ReadXmlFields(item, a, kWeapon);
        a.Durability = static_cast<uint8_t>(a.Durability + a.MagicDurability);
        break;
    case 6:
        ReadXmlFields(item, a, kShield);
        ReadXmlFields(item, a, kDurabilityAndRequirements);
        break;
    case 7:
    case 8:
    case 9:
        ReadXmlFields(item, a, kArmour);
        ReadXmlFields(item, a, kDurabilityAndRequirements);
        break;
    case 10:
        ReadXmlFields(item, a, kGloves);
        ReadXmlFields(item, a, kDurabilityAndRequirements);
        break;
    case 11:
        ReadXmlFields(item, a, kBoots);
        ReadXmlFields(item, a, kDurabilityAndRequirements);
        break;
    case 12:
        ReadWing(a, item, index);
        break;
    case 13:
        ReadJewellery(a, item, index);
        break;
    case 14:
        ReadXmlFields(item, a, kPotion);
        a.Durability = 1;
        break;
    case 15:
        ReadXmlFields(item, a, kScroll);
        a.DamageMin = a.Level;
        a.DamageMax = static_cast<uint16_t>(a.Level + a.Level / 2);
        break;
    case 16:
        ReadXmlFields(item, a, kEarring);
        ReadXmlFields(item, a, kDurabilityAndRequirements);
        ReadJewellery(a, item, index);
        break;
    default:
        break;
    }
}

void ReadItem(ITEM_ATTRIBUTE& a, const pugi::xml_node& item, int category, int index)
{
    ReadXmlFields(item, a, kHead);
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
    ReadXmlFields(item, a, kTail);
    CopyText(a.ModelPath, sizeof(a.ModelPath), item.attribute("ModelPath").as_string(""));
    CopyText(a.ModelFile, sizeof(a.ModelFile), item.attribute("ModelFile").as_string(""));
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
