#include "world/drops/item_bag_file.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/items/companion_kinds.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <limits>

const ItemBagKind COMMON_BAG_KIND{"CommonBag", "[CommonItemBag]", true, true, true,
                                  "ItemBagManager\\CommonItemBag.xml", "CommonItemBag", "ItemDrop", "Item"};
const ItemBagKind EVENT_BAG_KIND{"EventBag", "[EventItemBag]", false, false, true,
                                 "ItemBagManager\\EventItemBag.xml", "EventItemBag", "Event", "Bag"};
const ItemBagKind MONSTER_BAG_KIND{"MonsterBag", "[MonsterItemBag]", true, false, false,
                                   "ItemBagManager\\MonsterItemBag.xml", "MonsterItemBag", "Monster", "MonsterBag"};

namespace
{
constexpr int32_t kExcOptionBits[6] = {1, 2, 4, 8, 16, 32};
constexpr const char* kExcOptionNames[6] = {"op1", "op2", "op4", "op8", "op16", "op32"};
constexpr int kCompanionKindA = 12;

ITEMBAG_ITEM ReadRow(const pugi::xml_node& n)
{
    using drops::XmlInt;
    ITEMBAG_ITEM row;
    const int64_t code = static_cast<int64_t>(XmlInt(n, "Cat")) * MAX_ITEM_INDEX + XmlInt(n, "Index");
    row.ItemCode = code >= 0 && code < MAX_ITEM_CODE ? static_cast<int32_t>(code) : -1;
    row.MinLvl = static_cast<uint8_t>(XmlInt(n, "MinLvl"));
    row.MaxLvl = static_cast<uint8_t>(XmlInt(n, "MaxLvl"));
    row.Durability = static_cast<uint8_t>(XmlInt(n, "Durability"));
    row.Skill = static_cast<uint8_t>(XmlInt(n, "Skill"));
    row.Luck = static_cast<uint8_t>(XmlInt(n, "Luck"));
    row.Option = static_cast<uint8_t>(XmlInt(n, "Option"));
    row.MethodExc = XmlInt(n, "MethodExc");
    // Only the attributes of the row's own method are read.
    if (row.MethodExc == 1)
    {
        row.MinExc = static_cast<uint8_t>(XmlInt(n, "MinExc"));
        row.MaxExc = std::max(row.MinExc, static_cast<uint8_t>(XmlInt(n, "MaxExc")));
    }
    else if (row.MethodExc == 2)
    {
        row.ExcRate = static_cast<int16_t>(XmlInt(n, "ExcRate"));
        row.MaxExcRated = static_cast<int16_t>(XmlInt(n, "MaxExc"));
    }
    else if (row.MethodExc == 4)
    {
        drops::XmlExcList(n, "Exc", row.Exc);
    }
    row.Ancient = static_cast<uint8_t>(XmlInt(n, "Ancient"));
    row.SocketCount = row.MethodExc <= 0 ? static_cast<uint8_t>(XmlInt(n, "SocketCount")) : 0;
    row.ElementType = static_cast<uint8_t>(XmlInt(n, "ElementType"));
    row.PeriodItem = XmlInt(n, "PeriodItem");
    row.PexiEvolutionCat = static_cast<uint8_t>(XmlInt(n, "PexiEvolutionCat"));
    row.PexiEvolutionIndex = XmlInt(n, "PexiEvolutionIndex");
    return row;
}

// The first n socket bytes become empty sockets (at most the five there are).
void OpenSockets(uint8_t (&sockets)[DROP_SOCKET_BYTES], int n)
{
    std::fill(sockets, sockets + std::clamp(n, 0, DROP_SOCKET_BYTES), DROP_EMPTY_SOCKET);
}

int SocketsToOpen(const ITEMBAG_ITEM& row, const ItemBagRollRules& rules)
{
    if (rules.socketsOneToCount)
        return row.SocketCount == 0 ? 0 : 1 + drops::CrtBelow(row.SocketCount);
    return row.SocketCount == 255 ? drops::CrtBelow(6) : row.SocketCount;
}

uint8_t GivenOrRandomElement(uint8_t element)
{
    return element == 0 || element == 255 ? static_cast<uint8_t>(1 + drops::CrtBelow(5)) : element;
}

int RolledFlag(uint8_t value, bool anyValue, bool halfChance)
{
    if (anyValue)
        return value != 0 && (!halfChance || drops::CrtBelow(2) != 0) ? 1 : 0;
    if (value == 1)
        return 1;
    return value == 2 && drops::CrtBelow(2) != 0 ? 1 : 0;
}
} // namespace

void ItemBagBase::ClearContents()
{
    Loaded = 0;
    Name.clear();
    FilePath.clear();
    MinZen = MaxZen = 0;
    IsPentagramBeginner = 0;
    RuudRate = MinRuud = MaxRuud = 0;
    CoinRate = CoinType = MinCoin = MaxCoin = 0;
    ExcOptionWeights.fill(0);
    ExcOptionPool = TRandomPoolMgr{};
    Drops.clear();
}

void ItemBagBase::LoadContents(const std::string& path, const ItemBagKind& kind)
{
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("%s File %s not found!", kind.prefix, path.c_str());
        return;
    }
    // A file without the root reads every value as 0 and ends loaded with no groups.
    const pugi::xml_node root = doc.child(kind.root);
    if (kind.readsPentagramBeginner)
        IsPentagramBeginner = drops::XmlInt(root, "IsPentagramBeginner");
    if (kind.readsSetItemDropRate)
        SetItemDropRate = drops::XmlInt(root, "SetItemDropRate");
    const pugi::xml_node settings = root.child("Settings");
    Name = (kind.nameInSettings ? settings.child("name") : root.child("Name")).text().get();
    Name.resize(std::min(Name.size(), ITEMBAG_NAME_MAX));

    const pugi::xml_node zen = settings.child("zen");
    MinZen = drops::XmlInt(zen, "min");
    MaxZen = drops::XmlInt(zen, "max");
    if (MaxZen < MinZen)
    {
        gLog.MsgBox("%s %s\n[Error] MinMoney > MaxMoney", kind.prefix, path.c_str());
        return;
    }
    const pugi::xml_node excoption = settings.child("excoption");
    for (size_t i = 0; i < ExcOptionWeights.size(); ++i)
        ExcOptionWeights[i] = drops::XmlInt(excoption, kExcOptionNames[i]);
    const pugi::xml_node ruud = root.child("RuudRand").child("Ruud");
    RuudRate = drops::XmlInt(ruud, "Rate");
    MinRuud = drops::XmlInt(ruud, "MinRuud");
    MaxRuud = drops::XmlInt(ruud, "MaxRuud");
    const pugi::xml_node coin = root.child("RewardCoin").child("Coin");
    CoinType = drops::XmlInt(coin, "CoinType");
    CoinRate = drops::XmlInt(coin, "CoinRate");
    MinCoin = drops::XmlInt(coin, "MinCoin");
    MaxCoin = drops::XmlInt(coin, "MaxCoin");

    ExcOptionPool = TRandomPoolMgr{};
    for (size_t i = 0; i < ExcOptionWeights.size(); ++i)
        ExcOptionPool.AddValue(kExcOptionBits[i], ExcOptionWeights[i]);

    // Every element from the first Drop on is a group, and every element of a group from its first Item on a row.
    for (pugi::xml_node g = root.child("Drop"); g; g = g.next_sibling())
    {
        if (g.type() != pugi::node_element)
            continue;
        ITEMBAG_DROP group;
        group.Rate = drops::XmlInt(g, "Rate");
        group.Total = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(group.Rate) + (Drops.empty() ? 0 : Drops.back().Total),
                                std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        for (pugi::xml_node n = g.child("Item"); n; n = n.next_sibling())
        {
            if (n.type() != pugi::node_element)
                continue;
            const ITEMBAG_ITEM row = ReadRow(n);
            if (row.MaxLvl < row.MinLvl)
            {
                gLog.MsgBox("%s %s\n[Error] MinLevel > MaxLevel", kind.prefix, path.c_str());
                return;
            }
            if (row.MethodExc >= 5)
            {
                gLog.MsgBox("%s %s\n[Error] MethodExc is Incorrect.!", kind.prefix, path.c_str());
                return;
            }
            group.Items.push_back(row);
        }
        Drops.push_back(std::move(group));
    }
    Loaded = 1;
}

const ITEMBAG_ITEM* ItemBagBase::PickItem(int32_t roll) const
{
    return PickBagRow(Drops, roll);
}

int ItemBagBase::DrawPoolBits(int count) const
{
    // Only bits the pool can give are asked for, so the draw always ends.
    const bool uniform = ExcOptionPool.Total() < 1;
    const int drawable = uniform ? 6
                                 : static_cast<int>(std::count_if(ExcOptionWeights.begin(), ExcOptionWeights.end(),
                                                                  [](int32_t w) { return w > 0; }));
    count = std::min(count, drawable);
    int mask = 0;
    while (std::popcount(static_cast<unsigned>(mask)) < count)
        mask |= ExcOptionPool.GetRandomValue(TRandomPoolMgr::kWeighted);
    return mask;
}

int ItemBagBase::RollExcellent(const ITEMBAG_ITEM& row, int code, uint8_t (&sockets)[DROP_SOCKET_BYTES]) const
{
    switch (row.MethodExc)
    {
    case 1: {
        if (row.MinExc == 0)
            return 0;
        return DrawPoolBits(drops::RangeLevel(row.MinExc, row.MaxExc));
    }
    case 2:
        return drops::CrtBelow(100) < row.ExcRate ? RandomExcellentMask(row.MaxExcRated) : 0;
    case 3: {
        const int kindA = GetItemKindA(code);
        if (kindA == 14)
        {
            sockets[0] = 6;
            sockets[1] = 7;
            return 0x27;
        }
        if (kindA == 15)
        {
            sockets[0] = 6;
            sockets[1] = 7;
            sockets[2] = 8;
            return 0x06;
        }
        return 0x3F;
    }
    case 4:
        if (row.Exc[0] == 255)
            return drops::RollExcellentByKind(code, sockets, std::nullopt);
        if (row.Exc[0] == 254)
            return drops::RollExcellentByKind(code, sockets, row.Exc[1]);
        if (row.Exc[0] == 253)
            return 0;
        return drops::ExcellentMaskOfNumbers(row.Exc, sockets);
    default:
        return 0;
    }
}

ItemBagOutcome ItemBagBase::Roll(const ItemBagRollRules& rules, int32_t& money, ItemBagRolledItem& item) const
{
    if (Loaded == 0 || Drops.empty())
        return ItemBagOutcome::Nothing;
    const int32_t first = drops::CrtBelow(ITEMBAG_RATE_SCALE);
    if (rules.moneyOutcome && first > Drops.back().Total)
    {
        int64_t amount = MinZen;
        if (MaxZen != MinZen)
            amount += gLargeRand.RandomBelow(static_cast<uint32_t>(static_cast<int64_t>(MaxZen) - MinZen + 1));
        // A range written below 0 gives an empty pile rather than one of four billion.
        money = static_cast<int32_t>(std::max<int64_t>(amount, 0));
        return ItemBagOutcome::Money;
    }
    const ITEMBAG_ITEM* row = PickItem(drops::CrtBelow(ITEMBAG_RATE_SCALE));
    if (row == nullptr || row->ItemCode < 0)
        return ItemBagOutcome::Nothing;

    item = ItemBagRolledItem{};
    item.row = row;
    item.code = row->ItemCode;
    item.level = IsCompanionCode(item.code) ? 1 : drops::RangeLevel(row->MinLvl, row->MaxLvl);
    item.skill = RolledFlag(row->Skill, rules.anyValueSkillLuck, false);
    item.luck = RolledFlag(row->Luck, rules.anyValueSkillLuck, true);
    item.option = row->Option != 0 ? drops::RolledOptionLevel() : 0;
    item.excellent = RollExcellent(*row, item.code, item.sockets);
    item.setType = row->Ancient != 0 && gSetItemOption.IsSetItem(item.code) != 0 ? gSetItemOption.GenSetType(item.code)
                                                                                  : 0;
    const ITEM_ATTRIBUTE& attribute = ItemAttribute[item.code];
    if (attribute.Type == ITEM_TYPE_SOCKET)
        OpenSockets(item.sockets, SocketsToOpen(*row, rules));
    if (drops::IsElementalFamily(item.code))
    {
        OpenSockets(item.sockets, SocketsToOpen(*row, rules));
        item.element = GivenOrRandomElement(row->ElementType);
    }
    if (gPentagramSystem.IsErrtel(item.code))
    {
        item.element = static_cast<uint8_t>(GivenOrRandomElement(row->ElementType) | 0x10);
        std::fill(std::begin(item.sockets), std::end(item.sockets), DROP_NO_SOCKET);
        item.sockets[0] = 1;
    }
    if (rules.companionEvolution && attribute.KindA == kCompanionKindA && attribute.KindB == 0)
    {
        const int64_t evolution =
            static_cast<int64_t>(row->PexiEvolutionCat) * MAX_ITEM_INDEX + row->PexiEvolutionIndex;
        item.sockets[0] = static_cast<uint8_t>(evolution >> 8);
        item.sockets[1] = static_cast<uint8_t>(evolution % MAX_ITEM_INDEX);
    }
    return ItemBagOutcome::Item;
}

void ItemBagBase::RewardSetItem(const OBJECT_DATA& user, SetItemRoll source, int map, int x, int y,
                                const ItemBagRewardLines& lines) const
{
    const int32_t roll = source == SetItemRoll::SharedSequence
                             ? static_cast<int32_t>(LargeRandomNext() % static_cast<uint32_t>(ITEMBAG_RATE_SCALE))
                             : drops::CrtBelow(ITEMBAG_RATE_SCALE);
    if (roll >= SetItemDropRate)
        return;
    DropRandomSetItem(user.m_Index, x, y, map);
    lines.setItem(user);
}

void ItemBagBase::RewardRuud(OBJECT_DATA& user, const ItemBagRewardLines& lines) const
{
    if (drops::CrtBelow(ITEMBAG_RATE_SCALE) >= RuudRate)
        return;
    const int32_t amount = RandomInRange(MinRuud, MaxRuud);
    if (user.lpUserData != nullptr)
    {
        user.lpUserData->Ruud = AddSaturated(user.lpUserData->Ruud, amount);
        GCRuudAmountSend(&user, user.lpUserData->Ruud, amount, 1);
    }
    lines.ruud(user, amount);
}

void ItemBagBase::RewardCoin(const OBJECT_DATA& user, const ItemBagRewardLines& lines) const
{
    if (drops::CrtBelow(ITEMBAG_RATE_SCALE) >= CoinRate)
        return;
    const int32_t amount = RandomInRange(MinCoin, MaxCoin);
    GDReqAddCoin(user.m_Index, static_cast<uint8_t>(CoinType), static_cast<float>(amount));
    if (CoinType == 0)
        gObjSendFormattedNotice(user.m_Index, "QuellC Obtained: %d", amount);
    else if (CoinType == 1)
        gObjSendFormattedNotice(user.m_Index, "DuziriPoint Obtained: %d", amount);
    lines.coin(user, amount);
}

void ForEachBagIndexEntry(const std::string& path, const ItemBagKind& kind,
                          const std::function<void(const pugi::xml_node& entry, std::string file)>& visit)
{
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("%s File %s not found!", kind.prefix, path.c_str());
        return;
    }
    ForEachElementFrom(doc.child(kind.indexRoot).child(kind.indexList).child(kind.indexEntry),
                       [&](const pugi::xml_node& n) {
                           visit(n, gConfigread.BuildDataPath(std::string("ItemBagManager\\") + n.text().get()));
                       });
}

void ItemBagCell(const OBJECT_DATA& user, int destination, int& x, int& y)
{
    constexpr int kNoDestination = 255;
    if (destination == kNoDestination)
        x = y = 0;
    else if (x == 0 && y == 0)
    {
        x = user.X;
        y = user.Y;
    }
}

drops::DropItemRequest ItemBagRequest(const ItemBagRolledItem& item, int creator, int destination, int x, int y,
                                      int lootOwner)
{
    drops::DropItemRequest request;
    request.creator = creator;
    request.destination = destination;
    request.x = x;
    request.y = y;
    request.code = item.code;
    request.level = item.level;
    request.durability = item.row != nullptr ? item.row->Durability : 0;
    request.skill = item.skill;
    request.luck = item.luck;
    request.option = item.option;
    request.lootOwner = lootOwner;
    request.excellent = item.excellent;
    request.setOption = item.setType;
    request.expiry = item.row != nullptr ? item.row->PeriodItem : 0;
    std::copy(std::begin(item.sockets), std::end(item.sockets), std::begin(request.sockets));
    request.element = item.element;
    return request;
}

void LogItemBagItem(const char* tag, const OBJECT_DATA& who, const drops::DropItemRequest& item)
{
    gLog.LogAdd("[%s][%s] %s Item:(%s)%d Level:%d Durability:%d  op1:%d op2:%d op3:%d ExOp:%d Anc:%d "
                "SocketCount:%d/%d/%d/%d/%d Element:%d  PerodItem:%d",
                who.AccountID, who.Name, tag, ItemAttribute[item.code].Name, item.code, item.level, item.durability,
                item.skill, item.luck, item.option, item.excellent, item.setOption, item.sockets[0], item.sockets[1],
                item.sockets[2], item.sockets[3], item.sockets[4], item.element, static_cast<int>(item.expiry));
}

int32_t RandomInRange(int32_t min, int32_t max)
{
    const int64_t span = static_cast<int64_t>(max) - min + 1;
    if (span < 1)
        return min;
    return static_cast<int32_t>(min + drops::CrtBelow(static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX))));
}

int32_t RandomExcellentMask(int32_t maxCount)
{
    // The generator goes on from where it stands: a reseed from the clock here would give every mask of the same
    // second, and every roll that follows it, the same numbers.
    const int32_t n = std::clamp(maxCount, 1, 6);
    const int count = 1 + drops::CrtBelow(n);
    int32_t mask = 0;
    for (int picked = 0; picked < count;)
    {
        const int32_t bit = kExcOptionBits[drops::CrtBelow(6)];
        if ((mask & bit) != 0)
            continue;
        mask |= bit;
        ++picked;
    }
    return mask;
}

int32_t AddSaturated(int32_t balance, int64_t amount)
{
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(balance) + amount,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
