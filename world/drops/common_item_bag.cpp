#include "world/drops/common_item_bag.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/cell_queries.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"

#include <pugixml.hpp>

CommonItemBagManager g_CommonItemBagManager;

namespace
{
constexpr int kBagCellRange = 3;
constexpr uint8_t kAnyLevel = 255;

struct BeginnerPiece
{
    int category;
    int index;
    uint8_t sockets[DROP_SOCKET_BYTES];
};

// The beginner pentagram box: one pentagram with four open slots and four errtels with one.
constexpr BeginnerPiece kBeginnerPieces[] = {
    {12, 215, {254, 254, 254, 254, 255}}, {12, 222, {14, 255, 255, 255, 255}}, {12, 232, {14, 255, 255, 255, 255}},
    {12, 242, {14, 255, 255, 255, 255}},  {12, 252, {14, 255, 255, 255, 255}},
};

const ItemBagRewardLines kCommonLines{
    [](const OBJECT_DATA& u) { gLog.LogAdd("[%s][%s] [CommonItemBag] Make Reward SetItem", u.AccountID, u.Name); },
    [](const OBJECT_DATA& u, int32_t amount) {
        gLog.LogAdd("[%s][%s] [CommonItemBag] Ruud Obtained %d", u.AccountID, u.Name, amount);
    },
    [](const OBJECT_DATA& u, int32_t amount) {
        gLog.LogAdd("[%s][%s] [CommonItemBag] Coin Obtained %d", u.AccountID, u.Name, amount);
    },
};

void SendEffect(const OBJECT_DATA& user, uint8_t effect, int x, int y)
{
    PMSG_ITEMBAG_EFFECT m{};
    m.h.set(0xF3, 0x40, sizeof(m));
    switch (effect)
    {
    case 1:
    case 2:
        m.kind = effect == 1 ? 0 : 2;
        m.first = static_cast<uint8_t>(x);
        m.second = static_cast<uint8_t>(y);
        break;
    case 3:
        m.kind = 58;
        m.first = static_cast<uint8_t>(user.m_Index >> 8);
        m.second = static_cast<uint8_t>(user.m_Index & 0xFF);
        break;
    default:
        return;
    }
    ClientPacketSend(user.m_Index, &m, sizeof(m));
}
} // namespace

bool CommonItemBag::DropBeginnerPentagramBox(const OBJECT_DATA& user) const
{
    const int t = 1 + drops::CrtBelow(5);
    const int durability =
        static_cast<uint8_t>(CalcItemDurability(ItemCode(kBeginnerPieces[0].category, kBeginnerPieces[0].index), 0, 0,
                                                0, nullptr));
    for (const BeginnerPiece& piece : kBeginnerPieces)
    {
        drops::DropItemRequest item = drops::ItemAt(user, MakeItemCodeChecked(piece.category, piece.index), 0,
                                                    user.m_Index);
        item.durability = durability;
        std::copy(std::begin(piece.sockets), std::end(piece.sockets), std::begin(item.sockets));
        item.element = static_cast<uint8_t>(t | 0x10);
        drops::CreateDropItem(item);
        gLog.LogAdd("[PentagramSystem] Beginner Pentagram Box Throw [%s][%s] (type:%d, Attr:%d)", user.AccountID,
                    user.Name, item.code, t);
    }
    return true;
}

bool CommonItemBag::DropItem(int userIndex, int destination, int x, int y) const
{
    OBJECT_DATA* user = drops::ObjectAt(userIndex);
    if (Loaded == 0 || user == nullptr)
        return false;
    ItemBagCell(*user, destination, x, y);
    if (IsPentagramBeginner == 1)
        return DropBeginnerPentagramBox(*user);

    int32_t money = 0;
    ItemBagRolledItem rolled;
    switch (Roll(ItemBagRollRules{}, money, rolled))
    {
    case ItemBagOutcome::Nothing:
        return false;
    case ItemBagOutcome::Money:
        if (user->Money >= ITEMBAG_MONEY_CAP)
        {
            user->Money = ITEMBAG_MONEY_CAP;
            return true;
        }
        if (IsValidMapNumber(user->MapNumber))
            MapC[user->MapNumber].PlaceMoney(static_cast<uint32_t>(money), user->X, user->Y);
        gLog.LogAdd("[CommonItemBag] Drop Zen [%s][%s] [%d Zen]", user->AccountID, user->Name, money);
        return true;
    case ItemBagOutcome::Item:
        break;
    }
    const drops::DropItemRequest item = ItemBagRequest(rolled, userIndex, destination, x, y, userIndex);
    drops::CreateDropItem(item);
    LogItemBagItem("[CommonItemBag]", *user, item);
    return true;
}

void CommonItemBagManager::LoadBags()
{
    Clear();
    LoadIndex(gConfigread.BuildDataPath(COMMON_BAG_KIND.indexFile));
    LoadBagFiles(bags_);
}

void CommonItemBagManager::LoadIndex(const std::string& path)
{
    ReadBagIndex(path, COMMON_BAG_KIND, bags_, [](CommonItemBag& bag, const pugi::xml_node& n) {
        bag.ItemType = static_cast<uint16_t>(drops::XmlInt(n, "ItemType"));
        bag.ItemIndex = static_cast<uint16_t>(drops::XmlInt(n, "ItemIndex"));
        bag.ItemLevel = static_cast<uint8_t>(drops::XmlInt(n, "ItemLevel"));
        bag.MinLevel = static_cast<uint16_t>(drops::XmlInt(n, "MinLevel"));
        bag.DropItemCount = static_cast<uint8_t>(drops::XmlInt(n, "DropItemCount"));
        bag.Effect = static_cast<uint8_t>(drops::XmlInt(n, "Effect"));
    });
}

uint8_t CommonItemBagManager::UseBag(int userIndex, int itemCode, int itemLevel)
{
    const CommonItemBag* bag = nullptr;
    for (const CommonItemBag& b : bags_)
    {
        if (b.ItemType * MAX_ITEM_INDEX + b.ItemIndex == itemCode &&
            (b.ItemLevel == kAnyLevel || b.ItemLevel == static_cast<uint8_t>(itemLevel)))
        {
            bag = &b;
            break;
        }
    }
    if (bag == nullptr)
        return 2;
    OBJECT_DATA* user = drops::ObjectAt(userIndex);
    if (user == nullptr)
    {
        gLog.LogAdd("[CommonItemBag] bag %d refused: object index %d outside the table", itemCode, userIndex);
        return 0;
    }
    if (user->Level < bag->MinLevel)
        return 0;

    bag->RewardSetItem(*user, SetItemRoll::SharedSequence, user->MapNumber, user->X, user->Y, kCommonLines);
    bag->RewardRuud(*user, kCommonLines);
    bag->RewardCoin(*user, kCommonLines);
    if (bag->DropItemCount == 0)
        return 1;

    int successes = 0;
    for (int roll = 0; roll < bag->DropItemCount; ++roll)
    {
        uint8_t x = static_cast<uint8_t>(user->X);
        uint8_t y = static_cast<uint8_t>(user->Y);
        if (GetRandomDropCell(user->MapNumber, x, y, kBagCellRange, kBagCellRange) == 0)
        {
            x = static_cast<uint8_t>(user->X);
            y = static_cast<uint8_t>(user->Y);
        }
        if (!bag->DropItem(userIndex, user->MapNumber, x, y))
            continue;
        ++successes;
        SendEffect(*user, bag->Effect, x, y);
    }
    return successes == bag->DropItemCount ? 1 : 0;
}
