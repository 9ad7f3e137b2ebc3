#include "world/items/item_decomposition.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/socket_option.h"
#include "world/data/items/xml_list.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/item_create.h"
#include "world/wire/links/save_logs.h"

#include <pugixml.hpp>

CItemDecomposition g_ItemDecomposition;

namespace
{
constexpr int kNormalPowder = ItemCode(14, 290);
constexpr int kRarePowder = ItemCode(14, 291);
constexpr int kEpicPowder = ItemCode(14, 292);
constexpr int kNoResult = -1;

int KindOf(const CItem& item)
{
    if (item.IsExcellentOrSocketed())
        return 1;
    if (item.GetSetTypeBits() != 0) // never for a socket item
        return 2;
    if (gPentagramSystem.IsErrtel(item.m_Code))
        return 3;
    return 0;
}

// Three independent rolls against the growing sums of the rates.
int RollPowder(const ItemDecompositionRule& rule)
{
    const int normal = rule.RatePowder_Normal;
    if (platform::rand() % 10000 < normal)
        return kNormalPowder;
    if (platform::rand() % 10000 < normal + rule.RatePowder_Rare)
        return kRarePowder;
    if (platform::rand() % 10000 < normal + rule.RatePowder_Rare + rule.RatePowder_Epic)
        return kEpicPowder;
    return kNoResult;
}

void LogSource(const OBJECT_DATA& o, const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    int sockets[MAX_SOCKET_SLOT];
    for (int slot = 0; slot < MAX_SOCKET_SLOT; ++slot)
        sockets[slot] = Get10BitSocketOptionIndex(slot, item.m_Socket[slot], item.m_SetOption, item.m_Excellent);
    gLog.LogAdd("[ItemDecomposition][%s][%s] ItemDecomposition SourceItem[SourceItem:[%s,%d,%d,%d,%d]serial:[%lld] "
                "Dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] 380:[%d] HO:[%d,%d] SC[%d,%d,%d,%d,%d] BonusOption[%d]",
                o.AccountID, o.Name, ItemAttribute[item.m_Code].Name, item.m_Level, item.m_SkillFlag, item.m_LuckFlag,
                item.m_OptionLevel, static_cast<long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex[0],
                ex[1], ex[2], ex[3], ex[4], ex[5], ex[6], item.m_SetOption, item.m_Option380, item.m_Harmony >> 4,
                item.m_Harmony & 0x0F, sockets[0], sockets[1], sockets[2], sockets[3], sockets[4], item.m_SocketBonus);
}
} // namespace

void CItemDecomposition::LoadItemDecompositionScript(const std::string& path)
{
    rules_.fill(ItemDecompositionRule{});
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.LogAdd("%s file load fail (%s)", path.c_str(), parsed.description());
        return;
    }
    size_t row = 0;
    const pugi::xml_node first = doc.child("ItemDecomposition").child("Item");
    for (pugi::xml_node node = first; node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        // The table has six rows; a longer file is cut there rather than written past it.
        if (row == rules_.size())
        {
            gLog.LogAdd("[LoadItemDecompositionScript] more than %d rows in %s, the rest is ignored",
                        ITEM_DECOMPOSITION_ROWS, path.c_str());
            break;
        }
        ItemDecompositionRule& r = rules_[row++];
        r.ItemKind = node.attribute("ItemKind").as_int();
        r.AcquisitionCount = node.attribute("AcquisitionCount").as_int();
        r.RatePowder_Normal = node.attribute("RatePowder_Normal").as_int();
        r.RatePowder_Rare = node.attribute("RatePowder_Rare").as_int();
        r.RatePowder_Epic = node.attribute("RatePowder_Epic").as_int();
        r.NeedMoney_Manual = node.attribute("NeedMoney_Manual").as_int();
        r.NeedMoney_Auto = node.attribute("NeedMoney_Auto").as_int();
    }
    gLog.LogAddColor(RGB(0, 128, 0), "[LoadItemDecompositionScript] Load Succesfull");
}

int CItemDecomposition::DecomposeItem(int index, int position, int mode, int& resultType, int& resultCount)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || position < 0 || position >= INVENTORY_SIZE)
        return 0;
    OBJECT_DATA& o = gObj[index];
    CItem& item = o.pInventory[position];
    if (!item.IsItem())
        return 0;
    const int kind = KindOf(item);
    if (kind == 0)
        return 0;
    const ItemDecompositionRule* rule = nullptr;
    for (const ItemDecompositionRule& r : rules_)
    {
        if (r.ItemKind == kind)
        {
            rule = &r;
            break;
        }
    }
    if (rule == nullptr)
        return 0;
    const int money = mode == 1 ? rule->NeedMoney_Manual : mode == 2 ? rule->NeedMoney_Auto : 0;
    if (o.Money < money)
    {
        gLog.LogAdd("[ItemDecomposition][%s][%s] ItemDecomposition Fail - Money not enough.", o.AccountID, o.Name);
        return 0;
    }
    const int result = RollPowder(*rule);
    LogSource(o, item);

    o.Money -= money;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    gObjInventoryMapUpdate(index, position, GRID_FREE);
    item.Clear();
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);

    // A miss of all three rolls still uses up the item, but asks for no powder of type -1.
    const int count = result == kNoResult ? 0 : rule->AcquisitionCount;
    resultType = result;
    resultCount = count;
    for (int n = 0; n < count; ++n)
        ItemCreate(index, ITEM_CREATE_INVENTORY, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), result, 0, 0,
                   0, 0, 0, -1, 0, 0, 0, nullptr, 0);
    gLog.LogAdd("[ItemDecomposition][%s][%s] ItemDecomposition Success! - ResultItemType:%d, ItemCount:%d", o.AccountID,
                o.Name, result, count);
    return 1;
}
