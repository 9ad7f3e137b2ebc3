// The companion tables of PexiInfo.xml, PexiOption.xml and PexiExchange.xml, and the item-kind tests.
#include "world/economy/pexi_system.h"
#include "world/economy/xml_rows.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/items/companion_kinds.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>

CPexiSystem g_PexiSystem;

namespace
{
constexpr int kQuietCodes[] = {8403, PEXI_ENERGY_ITEM, PEXI_CHARGED_ENERGY_ITEM};

void LogMissingInfo(int code, int line)
{
    for (int quiet : kQuietCodes)
        if (code == quiet)
            return;
    gLog.LogAdd("[PexiSystem][Error] IsSetPeriodPexi pCPexiInfo is NULL %s %d", "PexiSystem", line);
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t RowDate(const pugi::xml_node& n, const char* name)
{
    return PexiDate(n.attribute(name).as_string());
}

bool LoadDocument(pugi::xml_document& doc, const std::string& path, const char* failure)
{
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (parsed)
        return true;
    gLog.MsgBox(failure, path.c_str(), parsed.description());
    return false;
}
} // namespace

int64_t PexiDate(const char* text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // An absent or malformed date reads as 0: no period boundary at all.
    if (text == nullptr || std::sscanf(text, "%d-%d-%d", &year, &month, &day) != 3 || month < 1 || month > 12 ||
        day < 1 || day > 31)
        return 0;
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400;
}

CPexiSystem::CPexiSystem() = default;

void CPexiSystem::AllocUserTable()
{
    periods_.assign(static_cast<size_t>(std::max(gConfigread.PlayerCount, 0)), PexiPeriodList{});
}

void CPexiSystem::LoadInfo(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadDocument(doc, path, "Error loading %s file (%s)"))
        return;
    for (CPexiInfo& r : info_)
    {
        const CPexiInfo option = r;
        r = CPexiInfo{};
        std::copy(std::begin(option.Values), std::end(option.Values), r.Values);
        r.OptionType = option.OptionType;
        r.ConditionType = option.ConditionType;
        r.ConditionValue1 = option.ConditionValue1;
        r.ConditionValue2 = option.ConditionValue2;
        r.OptionIndex = 0;
        r.EvolutionCode = -1;
    }
    for (pugi::xml_node n = doc.child("PexiSystem").child("Pexi"); n; n = n.next_sibling("Pexi"))
    {
        const int id = RowInt(n, "ID");
        if (static_cast<unsigned>(id) >= static_cast<unsigned>(PEXI_INFO_COUNT))
        {
            gLog.LogAdd("[PexiSystem][LoadScriptPexiSystemInfo] Invalid Index");
            gLog.MsgBox("[PexiSystem] Invalid Index : %d", id);
            return;
        }
        CPexiInfo& r = info_[id];
        r.ID = id;
        r.ItemCode = RowInt(n, "ItemCat") * MAX_ITEM_INDEX + RowInt(n, "ItemIndex");
        r.Type = RowInt(n, "Type");
        r.Rank = RowInt(n, "Rank");
        r.OptionIndex = RowInt(n, "OptionIndex");
        r.AddOptionType = static_cast<uint8_t>(RowInt(n, "AddOptionType"));
        r.AddOptionValue = RowInt(n, "AddOptionValue");
        r.SkillDelayTime = RowInt(n, "SkillDelayTime");
        r.OptionStart = RowDate(n, "OptionStartDate");
        r.OptionEnd = RowDate(n, "OptionEndDate");
        const int evolutionCat = RowInt(n, "EvolutionItemCat");
        r.EvolutionCode = evolutionCat == -1 ? -1 : evolutionCat * MAX_ITEM_INDEX + RowInt(n, "EvolutionItemIndex");
        // No file names the period: the companions have none.
        r.PeriodKind = 0;
        r.PeriodLength = 0;
    }
}

void CPexiSystem::LoadOption(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadDocument(doc, path, "Error loading %s file (%s)"))
        return;
    std::vector<PexiOptionRow> rows(PEXI_OPTION_ROWS);
    for (pugi::xml_node n = doc.child("PexiSystem").child("Option"); n; n = n.next_sibling("Option"))
    {
        const int index = RowInt(n, "Index");
        if (index < 0 || index >= PEXI_OPTION_ROWS)
        {
            gLog.LogAdd("[PexiSystem][LoadScriptPexiSystemOption] Invalid Index");
            gLog.MsgBox("[PexiSystem] Invalid Index : %s %d", path.c_str(), index);
            return;
        }
        PexiOptionRow& row = rows[static_cast<size_t>(index)];
        row.Type = static_cast<uint8_t>(RowInt(n, "Type"));
        for (int level = 0; level < 6; ++level)
            row.Values[level] = RowInt(n, ("Value" + std::to_string(level)).c_str());
        row.ConditionType = RowInt(n, "ConditionType");
        row.ConditionValue1 = RowInt(n, "ConditionValue1");
        row.ConditionValue2 = RowInt(n, "ConditionValue2");
    }
    for (CPexiInfo& r : info_)
    {
        if (r.OptionIndex < 0 || r.OptionIndex >= PEXI_OPTION_ROWS)
            continue;
        const PexiOptionRow& row = rows[static_cast<size_t>(r.OptionIndex)];
        r.OptionType = row.Type;
        std::copy(std::begin(row.Values), std::end(row.Values), r.Values);
        r.ConditionType = row.ConditionType;
        r.ConditionValue1 = row.ConditionValue1;
        r.ConditionValue2 = row.ConditionValue2;
    }
}

void CPexiSystem::LoadExchange(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadDocument(doc, path, "[PexiSystem] Cannot load %s file! (%s)"))
        return;
    const pugi::xml_node root = doc.child("PexiSystem");
    if (const pugi::xml_node energy = root.child("EnergyConvertSettings"))
    {
        stonePoint_ = RowInt(energy, "StoneOfEvolutionPoint");
        int i = 0;
        for (pugi::xml_node n = energy.child("Pexi"); n; n = n.next_sibling("Pexi"), ++i)
        {
            if (i >= PEXI_ENERGY_ROWS)
            {
                gLog.MsgBox("Exceed max entries (StoneOfEvolutionPoint)");
                break;
            }
            energy_[i] = {RowInt(n, "Rank"), RowInt(n, "RankPoint"), RowInt(n, "Level"), RowInt(n, "LevelPoint")};
        }
    }
    if (const pugi::xml_node required = root.child("RequiredItemsExchange"))
    {
        int i = 0;
        for (pugi::xml_node n = required.child("Item"); n; n = n.next_sibling("Item"), ++i)
        {
            if (i >= PEXI_EXCHANGE_ROWS)
            {
                gLog.MsgBox("Exceed max entries (RequiredItemsExchange)");
                break;
            }
            exchange_[i] = {RowInt(n, "Cat"), RowInt(n, "Index"), RowInt(n, "InventoryCheck"), RowInt(n, "ItemCount"),
                            RowInt(n, "ItemBagIndex")};
        }
    }
    if (const pugi::xml_node bags = root.child("BagListSettings"))
    {
        int i = 0;
        for (pugi::xml_node n = bags.child("Bag"); n; n = n.next_sibling("Bag"), ++i)
        {
            if (i >= PEXI_BAG_ROWS)
            {
                gLog.MsgBox("Exceed max entries (BagListSettings)");
                return;
            }
            bags_[i] = {RowInt(n, "Index"),     RowInt(n, "ItemCat"),        RowInt(n, "ItemIndex"),
                        RowInt(n, "ItemMinLevel"), RowInt(n, "ItemMaxLevel"), RowInt(n, "Skill"),
                        RowInt(n, "Luck"),      RowInt(n, "Option"),         RowInt(n, "Exc"),
                        RowInt(n, "PexiEvoItemCat"), RowInt(n, "PexiEvoItemIndex"), RowInt(n, "InventoryCheck")};
        }
    }
}

const CPexiInfo* CPexiSystem::FindPexiInfo(int code) const
{
    for (const CPexiInfo& r : info_)
        if (r.ItemCode == code)
            return &r;
    return nullptr;
}

int CPexiSystem::GetPexiRank(int code) const
{
    const CPexiInfo* r = FindPexiInfo(code);
    return r != nullptr ? r->Rank : 0;
}

int CPexiSystem::GetEvolvedPexiCode(int code) const
{
    const CPexiInfo* r = FindPexiInfo(code);
    return r != nullptr ? r->EvolutionCode : 0;
}

int CPexiSystem::GetBasePexiCode(int evolutionCode) const
{
    for (const CPexiInfo& r : info_)
        if (r.EvolutionCode == evolutionCode)
            return r.ItemCode;
    return -1;
}

bool CPexiSystem::IsSetPeriodPexi(int code) const
{
    const CPexiInfo* r = FindPexiInfo(code);
    if (r == nullptr)
    {
        LogMissingInfo(code, __LINE__);
        return false;
    }
    return r->PeriodKind == 2 || r->PeriodKind == 3;
}

int CPexiSystem::GetPexiPeriodSeconds(int code) const
{
    const CPexiInfo* r = FindPexiInfo(code);
    if (r == nullptr)
    {
        LogMissingInfo(code, __LINE__);
        return 0;
    }
    if (r->PeriodKind == 2)
        return r->PeriodLength * 86400;
    if (r->PeriodKind == 3)
        return r->PeriodLength * 60;
    return 0;
}

bool CPexiSystem::IsPexiSpecialItem(int code) const
{
    return IsCompanionCode(code);
}

bool CPexiSystem::IsPexiSpecialItemObj(const CItem* item) const
{
    return item != nullptr && IsPexiSpecialItem(item->m_Code);
}

bool CPexiSystem::IsPexiItemCode(int code) const
{
    return IsEvolutionStoneCode(code);
}

bool CPexiSystem::IsPexiItem(const CItem* item) const
{
    return item != nullptr && IsPexiItemCode(item->m_Code);
}

bool CPexiSystem::IsPexiOptionDateOver(int64_t start, int64_t end)
{
    const int64_t now = static_cast<int32_t>(platform::Now());
    return now >= start && now > end;
}

bool CPexiSystem::CheckPexiOptionDate(int code) const
{
    if (!IsPexiSpecialItem(code))
        return false;
    const CPexiInfo* r = FindPexiInfo(code);
    return r != nullptr && IsPexiOptionDateOver(r->OptionStart, r->OptionEnd);
}
