#include "world/drops/custom_quest_bag.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/drops/item_bag_file.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

#include <algorithm>

CGCustomQuestBag g_CustomQuestBag;

namespace
{
constexpr int16_t kAllExcellent = 65;
constexpr int kAllExcellentMask = 0x3F;

CUSTOM_QUEST_REWARD_ITEM ReadRow(const pugi::xml_node& n)
{
    using drops::XmlInt;
    CUSTOM_QUEST_REWARD_ITEM row;
    row.Cat = static_cast<int16_t>(XmlInt(n, "Cat"));
    row.Index = static_cast<uint8_t>(XmlInt(n, "Index"));
    row.MinLvl = static_cast<uint8_t>(XmlInt(n, "MinLvl"));
    row.MaxLvl = static_cast<uint8_t>(XmlInt(n, "MaxLvl"));
    row.Skill = static_cast<uint8_t>(XmlInt(n, "Skill"));
    row.Luck = static_cast<uint8_t>(XmlInt(n, "Luck"));
    row.Option = static_cast<uint8_t>(XmlInt(n, "Option"));
    row.ExcRate = static_cast<int16_t>(XmlInt(n, "ExcRate"));
    row.MaxExc = static_cast<int16_t>(XmlInt(n, "MaxExc"));
    row.Ancient = static_cast<uint8_t>(XmlInt(n, "Ancient"));
    row.SocketCount = static_cast<uint8_t>(XmlInt(n, "SocketCount"));
    row.ElementType = static_cast<uint8_t>(XmlInt(n, "ElementType"));
    row.PeriodItem = XmlInt(n, "PeriodItem");
    return row;
}
} // namespace

void CGCustomQuestBag::LoadData()
{
    const std::string path = gConfigread.BuildDataPath("\\Character\\CustomQuest\\CustomQuestReward.xml");
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[CustomQuest Reward] File %s not found!", path.c_str());
        return;
    }
    Groups.clear();
    const pugi::xml_node root = doc.child("CustomQuestReward");
    ItemDropRate = drops::XmlInt(root, "ItemDropRate");
    DropMoney = drops::XmlInt(root, "DropMoney");
    RuudGainRate = drops::XmlInt(root, "RuudGainRate");
    MinValue = drops::XmlInt(root, "MinValue");
    MaxValue = drops::XmlInt(root, "MaxValue");
    for (pugi::xml_node g = root.child("itemlist"); g; g = g.next_sibling())
    {
        if (g.type() != pugi::node_element)
            continue;
        CUSTOM_QUEST_REWARD_GROUP group;
        group.Rate = drops::XmlInt(g, "Rate");
        group.ItemCount = static_cast<uint8_t>(drops::XmlInt(g, "ItemCount"));
        group.Total = AddSaturated(Groups.empty() ? 0 : Groups.back().Total, group.Rate);
        for (pugi::xml_node n = g.first_child(); n; n = n.next_sibling())
        {
            if (n.type() != pugi::node_element)
                continue;
            const CUSTOM_QUEST_REWARD_ITEM row = ReadRow(n);
            if (row.MaxLvl < row.MinLvl)
            {
                gLog.MsgBox("[CustomQuest Reward] %s\n[Error] MinLvl > MaxLvl", path.c_str());
                return;
            }
            group.Items.push_back(row);
        }
        Groups.push_back(std::move(group));
    }
    gLog.LogAddColor(RGB(0, 0, 255), "[CustomQuest Reward] ItemBag Load successfull");
}

int CGCustomQuestBag::GiveReward(int userIndex)
{
    OBJECT_DATA* user = drops::ObjectAt(userIndex);
    if (user == nullptr)
    {
        gLog.LogAdd("[CustomQuest Reward] refused: object index %d outside the table", userIndex);
        return kItemDrawsStopped;
    }
    if (drops::CrtBelow(ITEMBAG_RATE_SCALE) >= ItemDropRate)
    {
        user->Money = AddCapped(user->Money, DropMoney, MONEY_MAX);
        GCMoneySend(userIndex, static_cast<uint32_t>(user->Money));
        return kMoneyGiven;
    }
    if (drops::CrtBelow(ITEMBAG_RATE_SCALE) < RuudGainRate)
    {
        const int32_t amount = RandomInRange(MinValue, MaxValue);
        if (user->lpUserData != nullptr)
        {
            user->lpUserData->Ruud = AddSaturated(user->lpUserData->Ruud, amount);
            GCRuudAmountSend(user, user->lpUserData->Ruud, amount, 1);
        }
        return kRuudGiven;
    }
    const int draws = Groups.empty() ? 0 : Groups.back().ItemCount;
    for (int draw = 0; draw < draws; ++draw)
    {
        if (drops::CrtBelow(ITEMBAG_RATE_SCALE) >= ItemDropRate)
            continue;
        const CUSTOM_QUEST_REWARD_ITEM* row = PickBagRow(Groups, gLargeRand.RandomBelow(ITEMBAG_RATE_SCALE));
        if (row == nullptr)
            return kItemDrawsStopped;
        const int level = drops::RangeLevel(row->MinLvl, row->MaxLvl);
        const int code = MakeItemCodeChecked(row->Cat, row->Index);
        if (code < 0)
            return kItemDrawsStopped;
        drops::DropItemRequest item = drops::ItemAt(*user, code, level, userIndex);
        item.skill = row->Skill != 0 ? 1 : 0;
        item.luck = row->Luck != 0 ? 1 : 0;
        item.option = row->Option != 0 ? drops::RolledOptionLevel() : 0;
        if (drops::CrtBelow(100) < row->ExcRate)
            item.excellent = row->MaxExc == kAllExcellent ? kAllExcellentMask : RandomExcellentMask(row->MaxExc);
        item.setOption = row->Ancient != 0 ? gSetItemOption.GenSetType(code) : 0;
        std::fill(item.sockets, item.sockets + std::min<int>(row->SocketCount, DROP_SOCKET_BYTES), DROP_EMPTY_SOCKET);
        if (drops::IsElementalItem(code))
            item.element = row->ElementType >= 1 && row->ElementType <= 254
                               ? row->ElementType
                               : static_cast<uint8_t>(1 + drops::CrtBelow(5));
        item.expiry = row->PeriodItem;
        drops::CreateDropItem(item);
    }
    return kItemDrawsMade;
}
