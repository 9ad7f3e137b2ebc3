#include "world/items/excellent_options.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/crt_random.h"
#include "world/base/world_lock.h"
#include "world/data/items/xml_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <pugixml.hpp>

namespace
{
// Draws for one option before the roll gives up on it; a candidate set that cannot reach the count
// (rate 0, two rows of one number) ends sooner, as soon as nothing is left to grant.
constexpr int kMaxDrawsPerOption = 100000;

ExcellentOptionTables gTables;

struct Candidate
{
    int32_t Number;
    int32_t Rate;
};

void ReadEffect(const pugi::xml_node& node, ExcellentOptionEffect& effect)
{
    effect.Etc = static_cast<uint8_t>(node.attribute("Etc").as_int());
    effect.Rate = static_cast<uint8_t>(node.attribute("Rate").as_int());
    effect.Attack = static_cast<uint8_t>(node.attribute("Attack").as_int());
    effect.Defense = static_cast<uint8_t>(node.attribute("Defense").as_int());
    effect.Life = static_cast<uint8_t>(node.attribute("Life").as_int());
    effect.Mana = static_cast<uint8_t>(node.attribute("Mana").as_int());
    effect.Skill = static_cast<uint8_t>(node.attribute("Skill").as_int());
}

void ReadName(const pugi::xml_node& node, char (&name)[64])
{
    std::strncpy(name, node.attribute("Name").as_string(), sizeof(name) - 1);
    name[sizeof(name) - 1] = '\0';
}

void ReadRates(const pugi::xml_node& node, int32_t (&rates)[MAX_EXCELLENT_CANDIDATES])
{
    static constexpr const char* kNames[MAX_EXCELLENT_CANDIDATES] = {"One", "Two",   "Three", "Four", "Five",
                                                                     "Six", "Seven", "Eight", "Nine"};
    for (int i = 0; i < MAX_EXCELLENT_CANDIDATES; ++i)
        rates[i] = node.attribute(kNames[i]).as_int();
}

void ParseTables(const pugi::xml_node& root, ExcellentOptionTables& t)
{
    size_t row = 0;
    ForEachListElement(root.child("Common"), "Option", [&](const pugi::xml_node& node) {
        if (row >= t.Common.size())
            return;
        ExcellentOptionEntry& e = t.Common[row++];
        e.ID = node.attribute("ID").as_int();
        e.ItemKindA_1 = node.attribute("ItemKindA_1").as_int();
        e.ItemKindA_2 = node.attribute("ItemKindA_2").as_int();
        e.ItemKindA_3 = node.attribute("ItemKindA_3").as_int();
        e.Number = node.attribute("Number").as_int();
        e.Operator = node.attribute("Operator").as_int();
        e.Rate = node.attribute("Rate").as_int();
        e.Value = node.attribute("Value").as_int();
        ReadName(node, e.Name);
    });
    ForEachListElement(root.child("CommonOptionEffect"), "Option", [&](const pugi::xml_node& node) {
        const int id = node.attribute("ID").as_int();
        if (id >= 0 && id < MAX_EXCELLENT_COMMON_OPTION)
            ReadEffect(node, t.Common[static_cast<size_t>(id)].Effect);
    });
    row = 0;
    ForEachListElement(root.child("Wings"), "Option", [&](const pugi::xml_node& node) {
        if (row >= t.Wings.size())
            return;
        WingOptionEntry& e = t.Wings[row++];
        e.ID = node.attribute("ID").as_int();
        e.ItemKindA = node.attribute("ItemKindA").as_int();
        e.ItemKindB = node.attribute("ItemKindB").as_int();
        e.Number = node.attribute("Number").as_int();
        e.Operator = node.attribute("Operator").as_int();
        e.Rate = node.attribute("Rate").as_int();
        e.Value = node.attribute("Value").as_int();
        ReadName(node, e.Name);
    });
    ForEachListElement(root.child("WingOptionEffect"), "Option", [&](const pugi::xml_node& node) {
        const int id = node.attribute("ID").as_int();
        if (id >= 0 && id < MAX_EXCELLENT_WING_OPTION)
            ReadEffect(node, t.Wings[static_cast<size_t>(id)].Effect);
    });
    const pugi::xml_node rates = root.child("OptionDropRate");
    ForEachListElement(rates.child("Common"), "Kind", [&](const pugi::xml_node& node) {
        ExcellentCountRateEntry e;
        e.KindA = node.attribute("A").as_int();
        ReadRates(node, e.Rates);
        t.CommonCountRates.push_back(e);
    });
    ForEachListElement(rates.child("Wing"), "Kind", [&](const pugi::xml_node& node) {
        WingCountRateEntry e;
        e.KindA = node.attribute("A").as_int();
        e.KindB = node.attribute("B").as_int();
        ReadRates(node, e.Rates);
        t.WingCountRates.push_back(e);
    });
}

// n from the count rates: the smallest k of 1-8 whose running sum lies above the draw, else 9.
int DrawOptionCount(const int32_t* rates)
{
    const int g = platform::rand() % 10000;
    int sum = 0;
    for (int k = 1; k <= 8; ++k)
    {
        sum += rates != nullptr ? rates[k - 1] : 0;
        if (g < sum)
            return k;
    }
    return 9;
}

bool AlreadyGranted(int number, int mask, const ExtraOptionList& list)
{
    if (number < 6)
        return number >= 0 && (mask & (1 << (5 - number))) != 0;
    return std::find(std::begin(list), std::end(list), static_cast<uint8_t>(number)) != std::end(list);
}

bool Grantable(const Candidate& c, int mask, const ExtraOptionList& list)
{
    return !AlreadyGranted(c.Number, mask, list) && static_cast<uint32_t>(c.Rate) != 0;
}

int Roll(const Candidate* candidates, int c, int n, ExtraOptionList& list)
{
    n = std::min(n, c);
    std::fill(std::begin(list), std::end(list), EXTRA_OPTION_EMPTY);
    int mask = 0;
    while (n > 0)
    {
        const bool reachable = std::any_of(candidates, candidates + c,
                                           [&](const Candidate& cand) { return Grantable(cand, mask, list); });
        bool granted = false;
        for (int tries = 0; reachable && tries < kMaxDrawsPerOption && !granted; ++tries)
        {
            const Candidate& cand = candidates[platform::rand() % c];
            if (AlreadyGranted(cand.Number, mask, list))
                continue;
            if (static_cast<uint32_t>(platform::rand() % 10000) >= static_cast<uint32_t>(cand.Rate))
                continue;
            if (cand.Number >= 0 && cand.Number < 6)
                mask |= 1 << (5 - cand.Number);
            else
            {
                uint8_t* free = std::find(std::begin(list), std::end(list), EXTRA_OPTION_EMPTY);
                if (free != std::end(list))
                    *free = static_cast<uint8_t>(cand.Number);
            }
            granted = true;
        }
        if (!granted)
        {
            gLog.LogAdd("[ExcellentOptions] %d more option(s) could not be granted from %d candidates", n, c);
            break;
        }
        --n;
    }
    return mask;
}

int CollectCommon(int kindA, Candidate (&out)[MAX_EXCELLENT_CANDIDATES])
{
    int c = 0;
    for (const ExcellentOptionEntry& e : gTables.Common)
    {
        if (c >= MAX_EXCELLENT_CANDIDATES)
            break;
        if (e.ItemKindA_1 == kindA || e.ItemKindA_2 == kindA || e.ItemKindA_3 == kindA)
            out[c++] = {e.Number, e.Rate};
    }
    return c;
}

int CollectWing(int kindA, int kindB, Candidate (&out)[MAX_EXCELLENT_CANDIDATES])
{
    int c = 0;
    for (const WingOptionEntry& e : gTables.Wings)
    {
        if (c >= MAX_EXCELLENT_CANDIDATES)
            break;
        if (e.ItemKindA == kindA && e.ItemKindB == kindB)
            out[c++] = {e.Number, e.Rate};
    }
    return c;
}

const int32_t* CommonRates(int kindA)
{
    for (const ExcellentCountRateEntry& e : gTables.CommonCountRates)
    {
        if (e.KindA == kindA)
            return e.Rates;
    }
    return nullptr;
}

const int32_t* WingRates(int kindA, int kindB)
{
    for (const WingCountRateEntry& e : gTables.WingCountRates)
    {
        if (e.KindA == kindA && e.KindB == kindB)
            return e.Rates;
    }
    return nullptr;
}
}

void LoadExcellentOptions(const std::string& path)
{
    auto tables = std::make_unique<ExcellentOptionTables>();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), result.description());
    else
        ParseTables(doc.child("ExcellentOptions"), *tables);

    // The tables are emptied before the file is read, so a broken file leaves them empty.
    CsLock lock(WorldLock());
    gTables = std::move(*tables);
}

const ExcellentOptionTables& GetExcellentOptionTables()
{
    return gTables;
}

int ExcellentOptionsRoll(int kindA, ExtraOptionList& list)
{
    Candidate candidates[MAX_EXCELLENT_CANDIDATES];
    const int c = CollectCommon(kindA, candidates);
    const int n = DrawOptionCount(CommonRates(kindA));
    return Roll(candidates, c, n, list);
}

int ExcellentOptionsRollCount(int kindA, ExtraOptionList& list, int count)
{
    if (count <= 0)
        return 0;
    Candidate candidates[MAX_EXCELLENT_CANDIDATES];
    const int c = CollectCommon(kindA, candidates);
    return Roll(candidates, c, count, list);
}

int ExcellentOptionsRollSpecial(int kindA, int kindB, ExtraOptionList& list)
{
    Candidate candidates[MAX_EXCELLENT_CANDIDATES];
    const int c = CollectWing(kindA, kindB, candidates);
    const int n = DrawOptionCount(WingRates(kindA, kindB));
    return Roll(candidates, c, n, list);
}

int ExcellentOptionsRollSpecialCount(int kindA, int kindB, ExtraOptionList& list, int count)
{
    if (count <= 0)
        return 0;
    Candidate candidates[MAX_EXCELLENT_CANDIDATES];
    const int c = CollectWing(kindA, kindB, candidates);
    return Roll(candidates, c, count, list);
}
