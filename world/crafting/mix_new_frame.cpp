#include "world/crafting/mix_new_frame.h"

#include "world/crafting/mix_system.h"
#include "world/base/random.h"
#include "world/items/inventory.h"
#include "world/wire/item_create.h"
#include "world/wire/client/chaos_box_senders.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace mix
{
namespace
{
bool CountsAsMain(Unlisted rule, const CItem& item)
{
    switch (rule)
    {
    case Unlisted::Refuse:
        return false;
    case Unlisted::Level11Option4:
        return item.m_Level >= 11 && item.m_OptionLevel >= 4;
    case Unlisted::Level15Option4:
        return item.m_Level == 15 && item.m_OptionLevel >= 4;
    case Unlisted::Level11Excellent:
        return item.m_Level >= 11 && item.IsExcellentOrSocketed() != 0;
    case Unlisted::Level11Option4Set:
        return item.m_Level >= 11 && item.m_OptionLevel >= 4 && item.GetSetTypeBits() == 1;
    case Unlisted::SetBits:
        return item.GetSetTypeBits() == 1;
    }
    return false;
}

// Steps 2 and 3: true when every count is exact and a result is named.
bool Count(OBJECT_DATA& o, const NewRecipe& r, NewCount& c)
{
    int mains = 0;
    bool refused = false;
    const BoxCount n = CountMaterials(o, r.materials, [&](int position, const CItem& item) {
        for (const MainPair& pair : r.mains)
            if (pair.main == item.m_Code)
            {
                if (r.mainFits != nullptr && !r.mainFits(item))
                    return;
                ++mains;
                c.mainPosition = position;
                c.result = pair.result;
                return;
            }
        if (!r.mains.empty() && CountsAsMain(r.unlisted, item))
            ++mains;
        else
            refused = true;
    });
    if (refused || mains != (r.mains.empty() ? 0 : 1))
        return false;
    if (!OneOfEach(n, r.materials.size()))
        return false;
    return r.mains.empty() || (c.mainPosition >= 0 && c.result >= 0);
}
} // namespace

void AddRange(std::vector<MainPair>& pairs, int category, int first, int last, int to)
{
    for (int i = first; i <= last; ++i)
        pairs.push_back({ItemCode(category, i), to < 0 ? -1 : ItemCode(category, to + i - first)});
}

void AddRange(std::vector<MainPair>& pairs, std::initializer_list<int> categories, int first, int last, int to)
{
    for (const int category : categories)
        AddRange(pairs, category, first, last, to);
}

std::vector<Material> AngelMaterials(int token)
{
    return {{token}, {kChaosJewel}, {kBlessBundle, 2}, {kSoulBundle, 2}, {kCreationJewel}};
}

void AskNewResult(OBJECT_DATA& o, const NewResult& r)
{
    ItemCreate(o.m_Index, r.destination, 0, 0, r.code, r.level, r.durability, r.skill, r.luck, r.option,
               static_cast<int16_t>(o.m_Index), r.excellent, r.set, 0, r.sockets, 0);
}

const CItem& MainItem(const OBJECT_DATA& o, const NewCount& c)
{
    return o.pChaosBox[c.mainPosition >= 0 ? c.mainPosition : 0];
}

void LogNewSuccess(const OBJECT_DATA& o, const NewRecipe& r, const char* format, ...)
{
    char rest[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(rest, sizeof(rest), format, args);
    va_end(args);
    gLog.LogAddColor(RGB(0, 128, 0), "%s [%s][%s] CBMix Success. %s", r.tag, o.AccountID, o.Name, rest);
}

void RunNewRecipe(int index, const NewRecipe& r)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    NewCount c;
    if (!Count(o, r, c))
    {
        Refuse(o, MIX_FAIL);
        gLog.LogAddColor(LOG_RED, "%s [%s][%s] CBMix Error", r.tag, o.AccountID, o.Name);
        return;
    }
    if (r.rolls)
    {
        o.ChaosSuccessRate = r.rate;
        const Fee fee = MixFee(index, r.zen);
        if (!CanPay(o, fee))
            return;
        Pay(o, fee);
        if (Twister100() >= r.rate)
        {
            if (r.disposal == Disposal::KeepMain)
                g_MixSystem.ChaosBoxKeepOnly(index, c.mainPosition);
            else
                g_MixSystem.ClearChaosBox(index);
            GCChaosBoxItemListSend(index, false);
            g_MixSystem.ChaosMixResultMsg(index, MIX_FAIL);
            gLog.LogAddColor(LOG_RED, "%s[%s][%s] CBMix Failure - (ChaosSuccessRate: %d, ChaosMoney: %d)", r.tag,
                             o.AccountID, o.Name, o.ChaosSuccessRate, o.ChaosMoney);
            o.ChaosLock = 0;
            return;
        }
    }
    r.finish(o, r, c);
    gObjInventoryCommit(index);
    o.ChaosLock = 0;
}
} // namespace mix
