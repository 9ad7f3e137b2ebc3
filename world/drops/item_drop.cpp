#include "world/drops/item_drop.h"

#include "common/log.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/data/object_data.h"

#include <algorithm>

CItemDrop ItemDrop;

namespace
{
constexpr uint16_t kAny16 = 65535;
constexpr uint8_t kAny8 = 255;
constexpr uint8_t kRandom = 255;

std::shared_ptr<ITEMDROP_ITEM> ReadItem(const pugi::xml_node& n)
{
    using drops::XmlInt;
    auto item = std::make_shared<ITEMDROP_ITEM>();
    item->Cat = static_cast<uint8_t>(XmlInt(n, "Cat"));
    item->Index = static_cast<uint16_t>(XmlInt(n, "Index"));
    item->ItemMinLevel = static_cast<uint8_t>(XmlInt(n, "ItemMinLevel"));
    item->ItemMaxLevel = static_cast<uint8_t>(XmlInt(n, "ItemMaxLevel"));
    item->Durability = static_cast<uint8_t>(XmlInt(n, "Durability", 255));
    item->Skill = static_cast<uint8_t>(XmlInt(n, "Skill"));
    item->Luck = static_cast<uint8_t>(XmlInt(n, "Luck"));
    item->Option = static_cast<uint8_t>(XmlInt(n, "Option"));
    drops::XmlExcList(n, "Exc", item->Exc);
    item->SetItem = static_cast<uint8_t>(XmlInt(n, "SetItem"));
    item->SocketCount = static_cast<uint8_t>(XmlInt(n, "SocketCount"));
    item->ElementalItem = static_cast<uint8_t>(XmlInt(n, "ElementalItem"));
    item->PexiEvolutionItemCat = static_cast<uint8_t>(XmlInt(n, "PexiEvolutionItemCat", -1));
    item->PexiEvolutionItemIndex = static_cast<uint16_t>(XmlInt(n, "PexiEvolutionItemIndex", -1));
    item->DropRate = XmlInt(n, "DropRate");
    item->Duration = XmlInt(n, "Duration");
    return item;
}

std::shared_ptr<ITEMDROP_MONSTER> ReadRule(const pugi::xml_node& n)
{
    using drops::XmlInt;
    auto rule = std::make_shared<ITEMDROP_MONSTER>();
    rule->Index = static_cast<uint16_t>(XmlInt(n, "Index"));
    rule->MonsterMinLevel = static_cast<uint16_t>(XmlInt(n, "MonsterMinLevel"));
    rule->MonsterMaxLevel = static_cast<uint16_t>(XmlInt(n, "MonsterMaxLevel"));
    rule->MapNumber = static_cast<uint8_t>(XmlInt(n, "MapNumber"));
    rule->ItemRate = XmlInt(n, "ItemRate");
    rule->ItemCount = static_cast<uint8_t>(XmlInt(n, "ItemCount"));
    rule->CoinReward = drops::XmlFlag(n, "CoinReward") ? 1 : 0;
    rule->CoinType = static_cast<uint8_t>(XmlInt(n, "CoinType"));
    rule->CoinValue = XmlInt(n, "CoinValue");
    rule->PlayerMinLevel = static_cast<uint16_t>(XmlInt(n, "PlayerMinLevel", 1));
    rule->PlayerMaxLevel = static_cast<uint16_t>(drops::XmlPlayerMaxLevel(n));
    ForEachElementFrom(n.child("Item"), [&](const pugi::xml_node& item) { rule->Items.push_back(ReadItem(item)); });
    return rule;
}

// The sockets and element of the drawn item, after its excellent options took their socket bytes.
uint8_t SocketsAndElement(const ITEMDROP_ITEM& entry, int code, uint8_t (&sockets)[DROP_SOCKET_BYTES])
{
    if (ItemAttribute[code].Type == ITEM_TYPE_SOCKET)
    {
        int open = entry.SocketCount != 0 ? drops::CrtBelow(entry.SocketCount) + 1
                                          : gItemSocketOptionSystem.GetRandomSocketCount(code);
        open = std::clamp(open, 0, DROP_SOCKET_BYTES);
        std::fill(sockets, sockets + open, DROP_EMPTY_SOCKET);
    }
    uint8_t element = 0;
    if (drops::IsElementalItem(code))
    {
        element = entry.ElementalItem == 0 || entry.ElementalItem == kRandom
                      ? static_cast<uint8_t>(drops::CrtBelow(5) + 1)
                      : entry.ElementalItem;
        if (drops::IsElementalFamily(code))
        {
            uint8_t slots[DROP_SOCKET_BYTES] = {};
            gPentagramSystem.RollPentagramSockets(code, slots);
            for (int i = 0; i < DROP_SOCKET_BYTES; ++i)
                sockets[i] = slots[i] == 1 ? DROP_EMPTY_SOCKET : DROP_NO_SOCKET;
        }
    }
    const ITEM_ATTRIBUTE& attribute = ItemAttribute[code];
    if (attribute.KindA == 12 && attribute.KindB == 0)
    {
        const int evolution = MakeItemCodeChecked(entry.PexiEvolutionItemCat, entry.PexiEvolutionItemIndex);
        sockets[0] = evolution < 0 ? DROP_NO_SOCKET : static_cast<uint8_t>(evolution >> 8);
        sockets[1] = evolution < 0 ? DROP_NO_SOCKET : static_cast<uint8_t>(evolution & 0xFF);
    }
    return element;
}
} // namespace

void CItemDrop::LoadDropManager(const std::string& path)
{
    // Emptied first: a file that does not load leaves no rules rather than half-known ones.
    rules_.clear();
    pugi::xml_document doc;
    if (!drops::LoadDropXml(doc, path, "Error loading %s file (%s)"))
        return;
    const pugi::xml_node root = doc.child("DropManager");
    dropUseRate_ = drops::XmlInt(root, "DropUseRate");
    ForEachElementFrom(root.child("Monster"), [&](const pugi::xml_node& n) { rules_.push_back(ReadRule(n)); });
}

bool CItemDrop::DropItem(OBJECT_DATA* killer, OBJECT_DATA* monster)
{
    if (!drops::ManagerAsked(killer, monster, dropUseRate_))
        return false;
    bool dropped = false;
    for (const std::shared_ptr<ITEMDROP_ITEM>& drawn : PickItems(killer, monster))
    {
        const ITEMDROP_ITEM& entry = *drawn;
        const int code = MakeItemCodeChecked(entry.Cat, entry.Index);
        if (code < 0)
        {
            // One unusable entry does not cost the killer the other drawn items.
            gLog.LogAddColor(LOG_RED, "ERROR - Bad Index (%d) CItemDrop::DropItem (%s)(%d)", -1, killer->Name,
                             monster->Class);
            continue;
        }
        drops::DropItemRequest item = drops::ItemAt(*monster, code, 0, killer->m_Index);
        item.skill = drops::StoredOrRandom(entry.Skill, 2);
        item.luck = drops::StoredOrRandom(entry.Luck, 2);
        item.option = drops::StoredOrRandom(entry.Option, 7);
        item.excellent = drops::ExcellentMaskOf(entry.Exc, code, item.sockets);
        item.level = drops::RangeLevel(entry.ItemMinLevel, entry.ItemMaxLevel);
        item.setOption = entry.SetItem != 0 && gSetItemOption.IsSetItem(code) != 0 ? gSetItemOption.GenSetType(code) : 0;
        item.element = SocketsAndElement(entry, code, item.sockets);
        item.expiry = entry.Duration;
        drops::CreateDropItem(item);
        dropped = true;
    }
    return dropped;
}

std::shared_ptr<ITEMDROP_MONSTER> CItemDrop::SelectRule(OBJECT_DATA* killer, OBJECT_DATA* monster) const
{
    std::vector<std::shared_ptr<ITEMDROP_MONSTER>> qualifying;
    for (const std::shared_ptr<ITEMDROP_MONSTER>& rule : rules_)
    {
        if ((rule->Index != kAny16 && rule->Index != monster->Class) ||
            (rule->MapNumber != kAny8 && rule->MapNumber != monster->MapNumber) ||
            !drops::WithinLimits(monster->Level, rule->MonsterMinLevel, rule->MonsterMaxLevel) ||
            !drops::WithinLimits(killer->Level, rule->PlayerMinLevel, rule->PlayerMaxLevel))
            continue;
        if (drops::CrtBelow(10000) < rule->ItemRate)
            qualifying.push_back(rule);
    }
    if (qualifying.empty())
        return nullptr;
    return qualifying[static_cast<size_t>(drops::CrtBelow(static_cast<int>(qualifying.size())))];
}

std::vector<std::shared_ptr<ITEMDROP_ITEM>> CItemDrop::PickItems(OBJECT_DATA* killer, OBJECT_DATA* monster) const
{
    const std::shared_ptr<ITEMDROP_MONSTER> rule = SelectRule(killer, monster);
    if (rule == nullptr)
        return {};
    if (rule->CoinReward != 0)
        GDReqAddCoin(killer->m_Index, rule->CoinType, static_cast<float>(rule->CoinValue));
    std::vector<std::shared_ptr<ITEMDROP_ITEM>> drawn;
    for (int i = 0; i < rule->ItemCount; ++i)
    {
        if (std::shared_ptr<ITEMDROP_ITEM> item = PickItem(*rule))
            drawn.push_back(std::move(item));
    }
    return drawn;
}

std::shared_ptr<ITEMDROP_ITEM> CItemDrop::PickItem(const ITEMDROP_MONSTER& rule) const
{
    std::vector<int32_t> weights;
    int64_t total = 0;
    for (const std::shared_ptr<ITEMDROP_ITEM>& item : rule.Items)
    {
        weights.push_back(item->DropRate);
        total += std::max(item->DropRate, 0);
    }
    if (total < 1)
        return nullptr;
    const int chosen = drops::WeightedIndex(weights, drops::CrtBelow(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX))));
    return chosen < 0 ? nullptr : rule.Items[static_cast<size_t>(chosen)];
}
