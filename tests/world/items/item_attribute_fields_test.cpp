// Each section's attributes land in their own fields: a list in which every item of every section carries every
// attribute name with a number of its own, and each entry read compared field by field with what it was before
// the sections were written as lists of names. The summary of an entry is its fields in order; the test holds a
// hash of that summary for each entry and prints the summary when it differs.
#include "world/data/items/item_attribute.h"

#include "platform/format.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const kAttributes[] = {
    "Slot",
    "SkillIndex",
    "Width",
    "Height",
    "Serial",
    "Option",
    "Drop",
    "DropLevel",
    "DamageMin",
    "DamageMax",
    "AttackSpeed",
    "Durability",
    "MagicDurability",
    "MagicPower",
    "ReqLevel",
    "ReqStrength",
    "ReqDexterity",
    "ReqEnergy",
    "ReqVitality",
    "ReqCommand",
    "TwoHand",
    "Defense",
    "SuccessfulBlocking",
    "MagicDefense",
    "WalkSpeed",
    "Money",
    "IceRes",
    "PoisonRes",
    "LightRes",
    "FireRes",
    "EarthRes",
    "WindRes",
    "WaterRes",
    "SetAttrib",
    "DarkWizard",
    "DarkKnight",
    "FairyElf",
    "MagicGladiator",
    "DarkLord",
    "Summoner",
    "RageFighter",
    "GrowLancer",
    "Type",
    "Dump",
    "Transaction",
    "PersonalStore",
    "StoreWarehouse",
    "SellToNPC",
    "Repair",
    "KindA",
    "KindB",
    "Overlap",
};

struct Entry
{
    int category;
    int index;
    uint32_t hash;
};

// One item of each section, and the indexes that a section reads by its own rules.
const Entry kEntries[] = {
    {0, 3, 1563821273u},  {1, 4, 2198076656u},    {5, 7, 3112172038u},    {6, 2, 599261238u},
    {7, 1, 201794989u},   {8, 1, 3454722247u},    {9, 1, 110545550u},     {10, 1, 3913862863u},
    {11, 1, 2436479952u}, {12, 5, 3298766823u},   {12, 205, 1542084071u}, {12, 307, 3993508232u},
    {13, 8, 1147458906u}, {13, 150, 1410014891u}, {14, 3, 1217312823u},   {15, 1, 207066492u},
    {16, 0, 1312652037u}, {16, 149, 1292545390u},
};

std::string ItemList()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<ItemList>\n";
    int item = 0;
    for (const Entry& e : kEntries)
    {
        xml += platform::StringPrintf("<Section Index=\"%d\"><Item Index=\"%d\" Name=\"Item %d\"", e.category, e.index,
                                      item);
        int attribute = 0;
        for (const char* name : kAttributes)
            xml += platform::StringPrintf(" %s=\"%d\"", name, (item * 7 + attribute++) % 250 + 1);
        xml += platform::StringPrintf(" ModelPath=\"Path %d\" ModelFile=\"File %d\"/></Section>\n", item, item);
        ++item;
    }
    return xml + "</ItemList>\n";
}

std::string Summary(const ITEM_ATTRIBUTE& a)
{
    std::string s = platform::StringPrintf(
        "%s|%d %d %d %d %d %d %d %d %d %d|%d %d %d %d %d %d|%d %d %d %d %d %d %d|", a.Name, a.Loaded, a.TwoHand,
        a.Level, a.Width, a.Height, a.Serial, a.OptionFlag, a.Drop, a.AttackSpeed, a.WalkSpeed, a.DamageMin,
        a.DamageMax, a.SuccessfulBlocking, a.Defense, a.MagicDefense, a.Durability, a.MagicDurability,
        a.RequireStrength, a.RequireDexterity, a.RequireEnergy, a.RequireLevel, a.Value, a.RequireVitality);
    for (const uint8_t c : a.ClassPermission)
        s += platform::StringPrintf("%d ", c);
    for (const uint8_t r : a.Resistance)
        s += platform::StringPrintf("%d ", r);
    s += platform::StringPrintf("|%d %d %d %d %d %d %d %d|%s|%s|%d %d %d %d %d %d %d %d %d", a.Money, a.MagicPower,
                                a.SetAttribute, a.ResistanceKind, a.Slot, a.SkillIndex, a.RequireCommand, a.Type,
                                a.ModelPath, a.ModelFile, a.Dump, a.Transaction, a.PersonalStore, a.StoreWarehouse,
                                a.SellToNPC, a.Repair, a.KindA, a.KindB, a.Overlap);
    return s;
}

uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (const char c : text)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}
} // namespace

TEST(ItemAttributeFields, EverySectionReadsItsOwnAttributesIntoTheirFields)
{
    TempDir dir;
    ASSERT_EQ(1, OpenItemScript(dir.Write("ItemList.xml", ItemList())));
    for (const Entry& e : kEntries)
    {
        const std::string summary = Summary(ItemAttribute[ItemCode(e.category, e.index)]);
        EXPECT_EQ(Hash(summary), e.hash) << e.category << "/" << e.index << ": " << summary;
    }
}
