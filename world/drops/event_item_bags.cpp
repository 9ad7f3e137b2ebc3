#include "world/drops/event_item_bags.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/moments.h"
#include "world/data/economy/vuziruv_case_item.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/objects/cell_queries.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/wire/client/character_messages.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

EventItemsBagManager g_EventItemsBagManager;

namespace
{
constexpr int kCompanionInventory = 224;
constexpr int kEventInventory = 226;
constexpr int kInventory = 235;
constexpr uint8_t kRewardStorageType = 2;
constexpr int kRewardStorageDays = 30;

constexpr ItemBagRollRules kEventRules{true, true, false, true};
constexpr ItemBagRollRules kRewardStorageRules{false, true, true, true};

ItemBagRewardLines EventLines(const EventItemsBags& bag)
{
    const std::string name = bag.Name;
    return {
        [name](const OBJECT_DATA& u) {
            gLog.LogAdd("[%s][%s] [EventItemBag] (%s) Set item drop", u.AccountID, u.Name, name.c_str());
        },
        [name](const OBJECT_DATA& u, int32_t amount) {
            gLog.LogAdd("[%s][%s] [EventItemBag] (%s)  Ruud Obtained %d", u.AccountID, u.Name, name.c_str(), amount);
        },
        [name](const OBJECT_DATA& u, int32_t amount) {
            gLog.LogAdd("[%s][%s] [EventItemBag] (%s) Coin Obtained %d", u.AccountID, u.Name, name.c_str(), amount);
        },
    };
}

void LogEventItem(const OBJECT_DATA& user, const drops::DropItemRequest& item)
{
    gLog.LogAdd("[%s][%s] [EventItemBag] Item:(%s)%d Level:%d Durability:%d  op1:%d op2:%d op3:%d ExOp:%d Anc:%d "
                "SocketCount:(%d,%d,%d,%d,%d,) Element:%d  PerodItem:%d",
                user.AccountID, user.Name, ItemAttribute[item.code].Name, item.code, item.level, item.durability,
                item.skill, item.luck, item.option, item.excellent, item.setOption, item.sockets[0], item.sockets[1],
                item.sockets[2], item.sockets[3], item.sockets[4], item.element, static_cast<int>(item.expiry));
}

int InventoryDestination(int code)
{
    switch (GetItemKindA(code))
    {
    case 12:
        return kCompanionInventory;
    case 11:
        return kEventInventory;
    default:
        return kInventory;
    }
}

// The money outcome of the three roads that have one: into the user's money, which stays within the cap.
void GiveMoney(OBJECT_DATA& user, int32_t amount)
{
    user.Money = AddCapped(user.Money, amount, MONEY_MAX);
    GCMoneySend(user.m_Index, static_cast<uint32_t>(user.Money));
}

// The reward steps of the inventory and ground roads: the set item at the opener's cell, chosen once per bag (a
// random one within range of the user, else the user's own), then Ruud and coin; the cell.
std::pair<int, int> RewardsAtACellNear(const EventItemsBags& bag, OBJECT_DATA& user, int range)
{
    uint8_t x = static_cast<uint8_t>(user.X);
    uint8_t y = static_cast<uint8_t>(user.Y);
    if (GetRandomDropCell(user.MapNumber, x, y, range, range) == 0)
    {
        x = static_cast<uint8_t>(user.X);
        y = static_cast<uint8_t>(user.Y);
    }
    const ItemBagRewardLines lines = EventLines(bag);
    bag.RewardSetItem(user, SetItemRoll::CLibrary, user.MapNumber, x, y, lines);
    bag.RewardRuud(user, lines);
    bag.RewardCoin(user, lines);
    return {x, y};
}

// The reward steps of the item-record and reward-storage roads: Ruud, coin, then the set item at the user's cell.
void RewardsSetItemLast(const EventItemsBags& bag, OBJECT_DATA& user)
{
    const ItemBagRewardLines lines = EventLines(bag);
    bag.RewardRuud(user, lines);
    bag.RewardCoin(user, lines);
    bag.RewardSetItem(user, SetItemRoll::CLibrary, user.MapNumber, user.X, user.Y, lines);
}

// One roll of the roads with a money outcome: money goes into the user's money (the ground road also tells him),
// an item to deliver(user, item); false when the roll gave nothing.
template <class Deliver>
bool RollPaying(const EventItemsBags& bag, int userIndex, bool zenNotice, Deliver deliver)
{
    OBJECT_DATA* user = drops::ObjectAt(userIndex);
    if (user == nullptr)
        return false;
    int32_t money = 0;
    ItemBagRolledItem rolled;
    switch (bag.Roll(kEventRules, money, rolled))
    {
    case ItemBagOutcome::Nothing:
        return false;
    case ItemBagOutcome::Money:
        GiveMoney(*user, money);
        if (zenNotice)
            gObjSendFormattedNotice(userIndex, "Obtained %d Zen", money);
        return true;
    case ItemBagOutcome::Item:
        deliver(*user, rolled);
        return true;
    }
    return false;
}

// count rolls of one road; true when every one gave something.
template <class RollOnce>
bool EveryRollGave(int count, RollOnce rollOnce)
{
    int successes = 0;
    for (int i = 0; i < count; ++i)
        successes += rollOnce() ? 1 : 0;
    return successes == count;
}
} // namespace

bool EventItemsBags::GiveItemToInventory(int userIndex) const
{
    return RollPaying(*this, userIndex, false, [userIndex](const OBJECT_DATA& user, const ItemBagRolledItem& rolled) {
        const drops::DropItemRequest item =
            ItemBagRequest(rolled, userIndex, InventoryDestination(rolled.code), 0, 0, userIndex);
        drops::CreateDropItem(item);
        LogEventItem(user, item);
    });
}

bool EventItemsBags::BuildItem(int userIndex, CItem& item) const
{
    auto build = [userIndex, &item](const OBJECT_DATA& user, const ItemBagRolledItem& rolled) {
        item.m_Level = static_cast<int16_t>(rolled.level);
        item.Build(rolled.code, rolled.skill, rolled.luck, rolled.option, rolled.excellent, rolled.setType, 0,
                   rolled.sockets, rolled.element, static_cast<uint8_t>(rolled.row->PeriodItem));
        LogEventItem(user, ItemBagRequest(rolled, userIndex, 0, 0, 0, userIndex));
    };
    return RollPaying(*this, userIndex, false, build);
}

bool EventItemsBags::DropItem(int userIndex, int destination, int x, int y) const
{
    const OBJECT_DATA* user = drops::ObjectAt(userIndex);
    if (user == nullptr)
        return false;
    ItemBagCell(*user, destination, x, y);
    return RollPaying(*this, userIndex, true, [=](const OBJECT_DATA& owner, const ItemBagRolledItem& rolled) {
        const drops::DropItemRequest item = ItemBagRequest(rolled, userIndex, destination, x, y, userIndex);
        drops::CreateDropItem(item);
        LogEventItem(owner, item);
    });
}

bool EventItemsBags::GiveItemToVuziruvCase(int userIndex, uint8_t rewardSource) const
{
    OBJECT_DATA* user = drops::ObjectAt(userIndex);
    int32_t money = 0;
    ItemBagRolledItem rolled;
    if (user == nullptr || Roll(kRewardStorageRules, money, rolled) != ItemBagOutcome::Item)
        return false;
    VUZIRUV_CASE_ITEM record;
    record.StorageType = kRewardStorageType;
    record.RewardSource = rewardSource;
    record.ItemID = static_cast<uint16_t>(rolled.code);
    record.Level = static_cast<uint8_t>(rolled.level);
    record.Durability = rolled.row->Durability;
    record.Skill = static_cast<uint8_t>(rolled.skill);
    record.Luck = static_cast<uint8_t>(rolled.luck);
    record.Option = static_cast<uint8_t>(rolled.option);
    record.Excellent = static_cast<uint8_t>(rolled.excellent);
    record.SetOption = static_cast<uint8_t>(rolled.setType);
    record.SocketBonus = rolled.element;
    if (user->Type == OBJ_USER)
        gMomentCaseRewardDue.Raise(userIndex, record, kRewardStorageDays);
    // The record has no socket bytes: the line counts the sockets the roll opened.
    const auto open = std::count(std::begin(rolled.sockets), std::end(rolled.sockets), DROP_EMPTY_SOCKET);
    gLog.LogAdd("[%s][%s] [EventItemBag] Vuziruv Case - Item:(%s)%d Level:%d Durability:%d  op1:%d op2:%d op3:%d "
                "ExOp:%d Anc:%d SocketCount:%d Element:%d  PerodItem:%d",
                user->AccountID, user->Name, ItemAttribute[rolled.code].Name, rolled.code, rolled.level,
                rolled.row->Durability, rolled.skill, rolled.luck, rolled.option, rolled.excellent, rolled.setType,
                static_cast<int>(open), rolled.element, rolled.row->PeriodItem);
    return true;
}

void EventItemsBagManager::LoadBags()
{
    Clear();
    LoadIndex(gConfigread.BuildDataPath(EVENT_BAG_KIND.indexFile));
    LoadBagFiles(bags_);
}

void EventItemsBagManager::LoadIndex(const std::string& path)
{
    ReadBagIndex(path, EVENT_BAG_KIND, bags_, [](EventItemsBags& bag, const pugi::xml_node& n) {
        bag.Type = static_cast<uint8_t>(drops::XmlInt(n, "Type"));
        bag.DropItemCount = static_cast<uint8_t>(drops::XmlInt(n, "DropItemCount"));
    });
}

uint8_t EventItemsBagManager::OpenBags(int bagNumber, int userIndex,
                                       const std::function<bool(const EventItemsBags&, OBJECT_DATA&)>& open) const
{
    OBJECT_DATA* user = drops::ObjectAt(userIndex);
    if (user == nullptr)
    {
        gLog.LogAdd("[EventItemBag] bag %d refused: object index %d outside the table", bagNumber, userIndex);
        return 0;
    }
    bool any = false;
    bool allGave = true;
    for (const EventItemsBags& bag : bags_)
    {
        if (bag.Type != static_cast<uint8_t>(bagNumber))
            continue;
        any = true;
        // Every bag of the number counts: one that gave nothing is not hidden behind the next one's success.
        allGave = open(bag, *user) && allGave;
    }
    return any && allGave ? 1 : 0;
}

uint8_t EventItemsBagManager::GiveItemsToInventory(int bagNumber, int userIndex)
{
    return OpenBags(bagNumber, userIndex, [userIndex](const EventItemsBags& bag, OBJECT_DATA& user) {
        RewardsAtACellNear(bag, user, 3);
        return EveryRollGave(bag.DropItemCount, [&] { return bag.GiveItemToInventory(userIndex); });
    });
}

uint8_t EventItemsBagManager::MakeItemsForUser(int bagNumber, int userIndex, CItem& item)
{
    return OpenBags(bagNumber, userIndex, [userIndex, &item](const EventItemsBags& bag, OBJECT_DATA& user) {
        RewardsSetItemLast(bag, user);
        return EveryRollGave(bag.DropItemCount, [&] { return bag.BuildItem(userIndex, item); });
    });
}

uint8_t EventItemsBagManager::DropItemsNearUser(int bagNumber, int userIndex)
{
    return OpenBags(bagNumber, userIndex, [userIndex](const EventItemsBags& bag, OBJECT_DATA& user) {
        // The cell as a pair: a lambda may not capture a structured binding with every compiler (clang).
        const std::pair<int, int> cell = RewardsAtACellNear(bag, user, 2);
        return EveryRollGave(bag.DropItemCount,
                             [&] { return bag.DropItem(userIndex, user.MapNumber, cell.first, cell.second); });
    });
}

uint8_t EventItemsBagManager::DropItemsAround2x2(int bagNumber, int userIndex, int centreIndex)
{
    const OBJECT_DATA* centre = drops::ObjectAt(centreIndex >= 0 ? centreIndex : userIndex);
    if (centre == nullptr)
        return 0;
    return OpenBags(bagNumber, userIndex, [userIndex, centre](const EventItemsBags& bag, OBJECT_DATA&) {
        return EveryRollGave(bag.DropItemCount, [&] {
            uint8_t x = static_cast<uint8_t>(centre->X);
            uint8_t y = static_cast<uint8_t>(centre->Y);
            if (GetRandomDropCell(centre->MapNumber, x, y, 2, 2) == 0)
            {
                x = static_cast<uint8_t>(centre->X);
                y = static_cast<uint8_t>(centre->Y);
            }
            return bag.DropItem(userIndex, centre->MapNumber, x, y);
        });
    });
}

uint8_t EventItemsBagManager::GiveItemsToVuziruvCase(int bagNumber, int userIndex, uint8_t rewardSource)
{
    return OpenBags(bagNumber, userIndex, [userIndex, rewardSource](const EventItemsBags& bag, OBJECT_DATA& user) {
        RewardsSetItemLast(bag, user);
        return EveryRollGave(bag.DropItemCount, [&] { return bag.GiveItemToVuziruvCase(userIndex, rewardSource); });
    });
}

bool CreateBagItemForUser(int bagNumber, int userIndex)
{
    CItem item;
    if (g_EventItemsBagManager.MakeItemsForUser(bagNumber, userIndex, item) == 0 || !item.IsItem())
        return false;
    // A companion goes to the companion inventory, anything else to the bag (the card game's roads would need,
    // and end, a card game).
    const uint16_t destination =
        item.m_Code >= 0 && item.m_Code < MAX_ITEM_CODE && ItemAttribute[item.m_Code].KindA == 12
            ? ITEM_CREATE_PEXI_INVENTORY
            : ITEM_CREATE_INVENTORY;
    ItemCreate(userIndex, destination, 0, 0, item.m_Code, static_cast<uint8_t>(item.m_Level),
               static_cast<uint8_t>(item.m_Durability), item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
               static_cast<int16_t>(userIndex), item.m_Excellent, item.m_SetOption, 0, item.m_Socket, item.m_SocketBonus);
    return true;
}
