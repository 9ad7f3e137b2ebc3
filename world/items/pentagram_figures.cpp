// The figures a worn pentagram item and its errtels give the wearer: an option value per rank of each errtel, the
// option counts, the option flags of the met option settings, their bonuses, and the pentagram skills.
#include "common/log.h"
#include "world/items/pentagram_jewel_options.h"
#include "world/data/items/item.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/data/skills/magic_inf.h"

namespace
{
constexpr int kLastOptionLevel = 10;
constexpr int kRankOneWide = 14; // option 14 of rank 1 reads the row 250 + socket

// Option numbers of the settings -> flag number (1-17).
struct FlagOf
{
    int option;
    int flag;
};
constexpr FlagOf kFlags[] = {{2, 1},   {21, 1},  {3, 2},   {22, 2},  {4, 3},   {24, 3},  {26, 4},  {42, 4},
                             {27, 5},  {43, 5},  {28, 6},  {41, 7},  {1, 8},   {29, 9},  {5, 10},  {31, 11},
                             {32, 12}, {33, 13}, {23, 14}, {25, 15}, {30, 16}, {34, 17}};

// OptionValue of the level from the first row of the band (or the row of Index `exact`) with the option.
bool OptionValue(int socket, int rank, int option, int level, int32_t& value)
{
    if (level < 0 || level > kLastOptionLevel)
        return false;
    const bool wide = rank == 1 && option == kRankOneWide;
    const int low = wide ? 250 + socket : 50 * socket + 10 * (rank - 1);
    const int high = wide ? low : low + 9;
    for (const PentagramJewelOption& row : gPentagramJewelOptions.JewelOptions())
        if (row.Index >= low && row.Index <= high && row.OptionNum == option)
        {
            value = row.OptionValue[level];
            return true;
        }
    return false;
}


void AddSkill(OBJECT_DATA& o, int skill)
{
    const int slot = gObjPantagramSkillAdd(&o, skill);
    if (slot >= 0)
        GCSkillAddSend(o.m_Index, static_cast<uint8_t>(slot), skill, 1);
}

// Stores a value of socket 5 by its option number; false when the number has no place.
bool StoreSocketFive(OBJECT_DATA& o, int rank, int option, int32_t value)
{
    PentagramErrtelFigures& f = o.PentagramErrtels;
    auto at = [&](int32_t* values, int count) {
        if (option < 1 || option > count)
            return false;
        values[option - 1] = value;
        return true;
    };
    switch (rank)
    {
    case 1: return at(f.Socket5Rank1, 6);
    case 2: return at(f.Socket5Rank2, 3);
    case 3: return at(f.Socket5Rank3, 5);
    case 4:
        f.Socket5Rank4Option = option;
        if (option == 1)
            o.SkillGrant720 = value;
        else if (option == 2)
            o.SkillGrant721 = value;
        else
            return false;
        return true;
    default:
        o.SkillGrant722 = value;
        return true;
    }
}

bool SettingMet(const OBJECT_DATA& o, const CItem& item, const ErrtelOptionSetting& s)
{
    for (int j = 0; j < 5 && s.Type[j] != -1; ++j)
    {
        if (s.Type[j] < 0 || s.Type[j] > 4 || s.Rank[j] < 1 || s.Rank[j] > 5)
            return false;
        const PentagramJewelRecord* r = SocketPentagramJewel(o, item.m_Socket[s.Type[j]]);
        const int level = r != nullptr ? r->Ranks[2 * (s.Rank[j] - 1) + 1] : 15;
        if (level >= 15 || level < s.Level[j])
            return false;
    }
    return true;
}
} // namespace

void CPentagramSystem::ClearPentagramFigures(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    o.MaxLife -= o.PentagramErrtels.LifeBonus;
    o.MaxMana -= o.PentagramErrtels.ManaBonus;
    o.PentagramErrtels = {};
    o.SkillGrant720 = o.SkillGrant721 = o.SkillGrant722 = 0;
    o.Pentagram = {};
    if (o.Type == OBJ_USER)
        o.ElementNumber = 0; // a user's element is his pentagram's
}

void CPentagramSystem::CalcPentagramFigures(int index, const CItem& item)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const PentagramErrtelFigures kept = o.PentagramErrtels;
    o.PentagramErrtels = {};
    o.PentagramErrtels.LifeBonus = kept.LifeBonus;
    o.PentagramErrtels.ManaBonus = kept.ManaBonus;
    o.SkillGrant720 = o.SkillGrant721 = o.SkillGrant722 = 0;
    PentagramErrtelFigures& f = o.PentagramErrtels;
    f.MainAttribute = item.m_SocketBonus & 0x0F;
    for (int s = 0; s < 5; ++s)
    {
        const PentagramJewelRecord* r = SocketPentagramJewel(o, item.m_Socket[s]);
        if (r == nullptr)
            continue;
        for (int k = 1; k <= 5; ++k)
        {
            const int option = r->Ranks[2 * (k - 1)];
            const int level = r->Ranks[2 * (k - 1) + 1];
            int32_t value = 0;
            if (option == 15 || !OptionValue(s, k, option, level, value))
                continue;
            const bool counted = !(k == 1 && option == kRankOneWide);
            if (s < 4)
            {
                f.Value[s][k - 1] = value;
                if (k > 1 || s == 3)
                    f.OptionNum[s][k - 1] = option;
            }
            else
                StoreSocketFive(o, k, option, value);
            if (counted)
                ++f.OptionCount[s];
        }
    }
    if (o.SkillGrant720 > 0)
        AddSkill(o, 720);
    if (o.SkillGrant721 > 0)
        AddSkill(o, 721);
    if (o.SkillGrant722 > 0)
        AddSkill(o, 722);

    if (const PentagramItemOption* row = FindItemOption(item.m_Code))
        for (int32_t number : row->OptionNum)
        {
            const ErrtelOptionSetting* setting = number != 0 ? FindOptionSetting(number) : nullptr;
            if (setting == nullptr || !SettingMet(o, item, *setting))
                continue;
            for (const FlagOf& e : kFlags)
                if (e.option == setting->OptionNum)
                    f.OptionFlag[e.flag - 1] = 1;
        }
    auto flag = [&](int n) { return f.OptionFlag[n - 1] != 0; };
    if (flag(9) && f.OptionCount[0] > 0)
        f.Value[0][0] += 30;
    if (flag(10) && f.OptionCount[1] > 0)
        f.Value[1][0] += 35;
    if (flag(16) && f.OptionCount[1] > 0)
        f.Value[1][0] += 30;
    if (flag(11) && f.OptionCount[2] > 0)
        f.Value[2][0] += 20;
    if (flag(12) && f.OptionCount[3] > 0)
        f.Value[3][0] += 20;
    if (flag(13) && f.OptionCount[4] > 0)
        for (int32_t& v : f.Socket5Rank1)
            if (v > 0)
                v += 20;
    SetPentagramCombatFigures(index, item);
}

int gObjPantagramSkillAdd(OBJECT_DATA* obj, int skill)
{
    if (obj == nullptr || obj->Magic == nullptr)
        return -1;
    for (int i = 0; i < MAX_MAGIC; ++i)
        if (obj->Magic[i].IsMagic() && obj->Magic[i].m_Skill == skill)
            return -1;
    for (int i = 0; i < MAX_MAGIC; ++i)
    {
        if (obj->Magic[i].IsMagic())
            continue;
        if (obj->Magic[i].Fill(skill, 1) < 0)
            return -1;
        gLog.LogAdd("[gObjPantagramSkillAdd] (%s) %d - Skill:%d, Level:%d", obj->Name, obj->MagicCount, skill, 1);
        ++obj->MagicCount;
        return i;
    }
    return -1;
}
