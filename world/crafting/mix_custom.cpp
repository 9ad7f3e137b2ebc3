// The operators' own combinations of "Custom\\CustomMix.xml" (numbers 150-255): up to six materials counted
// exactly, a zen cost without tax, a roll on the C runtime generator and one result that keeps the main
// material's options by the recipe's bits.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/items/inventory.h"
#include "world/data/items/set_item.h"
#include "world/data/items/xml_list.h"
#include "world/wire/item_create.h"
#include "world/wire/client/character_messages.h"

#include <pugixml.hpp>

using namespace mix;

namespace
{
constexpr const char* kTag = "[CUSTOM MIX COMBINATION]";
constexpr int kMaxAddOption = 7;

int Int(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

// What the main material passes on to the result.
struct Kept
{
    uint8_t excellent = 0;
    bool luckKept = false;
    uint8_t luck = 0;
    uint8_t set = 0;
    uint8_t sockets[5] = {255, 255, 255, 255, 255};
};

void Keep(Kept& k, const CItem& item, int keepOpt)
{
    if ((keepOpt & 0x7) == 0)
        return;
    k.luckKept = true;
    k.luck = item.m_LuckFlag;
    k.set = item.m_SetOption;
    if ((keepOpt & 0x5) != 0)
        k.excellent = item.m_Excellent;
    if ((keepOpt & 0x6) != 0)
        for (int i = 0; i < 5; ++i)
            k.sockets[i] = item.m_Socket[i];
}

struct Flags
{
    bool excellent = false;
    bool set = false;
    bool emptySocket = false;
};

void Raise(Flags& f, const CItem& item)
{
    if (ItemAttribute[item.m_Code].Type != ITEM_TYPE_SOCKET && item.GetSetTypeBits() != 0)
        f.set = true;
    else if (item.IsExcellentOrSocketed() != 0)
        f.excellent = true;
    else if (item.HasEmptySocket())
        f.emptySocket = true;
}

bool CategoryHolds(int category, const Flags& f)
{
    return category == 1 ? f.excellent : category == 2 ? f.set : category == 3 ? f.emptySocket : true;
}

int MaterialCode(const CUSTOM_MIX_MATERIAL& m)
{
    return m.Cat < 0 || m.Index < 0 ? -1 : ItemCode(m.Cat, m.Index);
}

bool Fits(const CUSTOM_MIX_MATERIAL& m, const CItem& item)
{
    const int code = MaterialCode(m);
    return code >= 0 && item.m_Code == code && item.m_Level >= m.MinLvl && item.m_Level <= m.MaxLvl;
}
} // namespace

void CMixSystem::ClearCustomMix()
{
    m_CustomMaterial.fill(CUSTOM_MIX_MATERIAL{});
    m_CustomRecipe.fill(CUSTOM_MIX_RECIPE{});
}

void CMixSystem::LoadCustomMix(const std::string& path)
{
    ClearCustomMix();
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[CustomMix] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("CustomMix");
    size_t materials = 0;
    ForEachElementFrom(root.child("Material"), "Item", [&](const pugi::xml_node& node) {
        if (materials >= m_CustomMaterial.size())
            return;
        CUSTOM_MIX_MATERIAL& m = m_CustomMaterial[materials++];
        m.ID = Int(node, "ID");
        m.Cat = Int(node, "Cat");
        m.Index = Int(node, "Index");
        m.MinLvl = Int(node, "MinLvl");
        m.MaxLvl = Int(node, "MaxLvl");
        m.Option = Int(node, "Option");
        m.Dur = Int(node, "Dur");
        m.ItemCategory = Int(node, "ItemCategory");
    });
    size_t recipes = 0;
    ForEachElementFrom(root.child("Combination"), "Result", [&](const pugi::xml_node& node) {
        if (recipes >= m_CustomRecipe.size())
            return;
        CUSTOM_MIX_RECIPE& r = m_CustomRecipe[recipes++];
        r.HeadCode = Int(node, "HeadCode");
        r.Cat = Int(node, "Cat");
        r.Index = Int(node, "Index");
        ForEachElementFrom(node, "NeedItem", [&](const pugi::xml_node& need) {
            r.Lvl = Int(need, "Lvl");
            r.KeepOpt = Int(need, "KeepOpt");
            r.Rate = Int(need, "Rate");
            for (int j = 0; j < 6; ++j)
            {
                const std::string n = std::to_string(j + 1);
                r.Material[j] = Int(need, ("Material" + n).c_str());
                r.Cnt[j] = Int(need, ("Cnt" + n).c_str());
            }
            r.CostMixZen = Int(need, "CostMixZen");
        });
        if (r.Cat < 0 || r.Cat >= 32 || r.Index < 0 || r.Index >= 512)
        {
            gLog.LogAddColor(LOG_RED, "[CustomMix] Recipe %d makes no item (Cat %d Index %d)", r.HeadCode, r.Cat,
                             r.Index);
            r.HeadCode = -1;
        }
        for (const int32_t position : r.Material)
            if (position < 0 || position >= MAX_CUSTOM_MIX)
            {
                // A material outside the table would be read past its end: the recipe is left out.
                gLog.LogAddColor(LOG_RED, "[CustomMix] Recipe %d names material %d outside the table", r.HeadCode,
                                 position);
                r.HeadCode = -1;
                break;
            }
    });
    gLog.LogAddColor(RGB(128, 0, 128), "[CustomMix] Load Succesfull");
}

bool CMixSystem::IsCustomMixItem(int code) const
{
    for (const CUSTOM_MIX_MATERIAL& m : m_CustomMaterial)
        if (code >= 0 && MaterialCode(m) == code)
            return true;
    return false;
}

void CMixSystem::CustomMixCombination(int index, int number)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const CUSTOM_MIX_RECIPE* recipe = nullptr;
    for (const CUSTOM_MIX_RECIPE& r : m_CustomRecipe)
        if (r.HeadCode == number)
        {
            recipe = &r;
            break;
        }
    if (recipe == nullptr)
    {
        gLog.LogAdd("%s ACC:%s, NAME :%s, wrong type :%d ", kTag, o.AccountID, o.Name, -1);
        o.ChaosLock = 0;
        return;
    }
    const CUSTOM_MIX_RECIPE& r = *recipe;
    const CUSTOM_MIX_MATERIAL* m[6];
    for (int j = 0; j < 6; ++j)
        m[j] = &m_CustomMaterial[static_cast<size_t>(r.Material[j])];
    const int mainCode = MaterialCode(*m[0]);

    // The materials are looked at before anything is charged or rolled: wrong materials cost nothing and keep
    // the box.
    int found[6] = {};
    Flags flags;
    Kept kept;
    bool refused = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (refused)
            return;
        bool fitted = false;
        for (int j = 0; j < 6 && !refused; ++j)
        {
            if (!Fits(*m[j], item))
                continue;
            fitted = true;
            Raise(flags, item);
            if (!CategoryHolds(m[j]->ItemCategory, flags))
                refused = true;
            if (item.m_Code == mainCode)
                Keep(kept, item, r.KeepOpt);
            if (m[j]->Dur > 0 && static_cast<int>(item.m_Durability) != m[j]->Dur)
                refused = true;
            if (m[j]->Option > 0 && (item.m_OptionLevel < m[j]->Option || m[j]->Option > kMaxAddOption))
                refused = true;
            ++found[j];
        }
        if (!fitted)
            refused = true;
    });
    for (int j = 0; j < 6; ++j)
        refused = refused || found[j] != r.Cnt[j];
    if (refused)
        return Refuse(o, MIX_WRONG_ITEMS);

    if (r.CostMixZen > 0)
    {
        if (o.Money < r.CostMixZen)
        {
            gLog.LogAdd("%s [%s][%s] CBMix Not Enough Money [%d] need zen [%d]", kTag, o.AccountID, o.Name, o.Money,
                        r.CostMixZen);
            return Refuse(o, MIX_NO_ZEN);
        }
        o.Money -= r.CostMixZen;
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
    }
    if (platform::rand() % 100 > r.Rate)
    {
        gLog.LogAdd("%s [%s][%s] CBMix Fail Rate:%d", kTag, o.AccountID, o.Name, r.Rate);
        FailRoll(o);
        return;
    }

    gLog.LogAddColor(RGB(255, 255, 0), "%s Mastery Item CBMix Start [%s][%s] MixType:[%d] SuccessRate:[%d]", kTag,
                     o.AccountID, o.Name, number, r.Rate);
    const int result = ItemCode(r.Cat, r.Index);
    int set = 0;
    if (flags.set)
        set = kept.set != 0 ? kept.set : gSetItemOption.GenSetType(result);
    const int a = platform::rand() % 100;
    const int b = platform::rand() % 3;
    const uint8_t luck = kept.luckKept ? kept.luck : (platform::rand() % 100 < 4 ? 1 : 0);
    uint8_t option = 0;
    if ((r.KeepOpt & 8) != 0)
    {
        set = gSetItemOption.GenSetType(result);
        option = (r.KeepOpt & 16) != 0 ? FreshOption(a, b) : 4;
    }
    ItemCreate(index, kChaosBoxDestination, 0, 0, result, static_cast<uint8_t>(r.Lvl), 0, 1, luck, option,
               static_cast<int16_t>(index), kept.excellent, static_cast<uint8_t>(set), 0, kept.sockets, 0);
    const int tier = (set & 1) != 0 ? 1 : (set & 2) != 0 ? 2 : 0;
    const uint8_t* s = kept.sockets;
    gLog.LogAddColor(RGB(0, 128, 0),
                     "%s Mastery Item CBMix Success [%s][%s] : Itemnum:[%d(%s), %d] skill:[%d] luck:[%d] "
                     "option:[%d] Set:[%d(%s)], SC:[%d,%d,%d,%d,%d]",
                     kTag, o.AccountID, o.Name, result, ItemAttribute[result].Name, r.Lvl, 1, luck, option, set,
                     gSetItemOption.GetSetOptionName(result, tier), s[0], s[1], s[2], s[3], s[4]);
    gObjInventoryCommit(index);
    o.ChaosLock = 0;
}
