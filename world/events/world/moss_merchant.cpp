#include "world/events/world/moss_merchant.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/drops/item_bag_file.h"
#include "world/base/client_engine.h"
#include "world/base/random.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/wire/item_create.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"

#include <pugixml.hpp>

#include <array>

CMossMerchant g_MossMerchant;

namespace
{
constexpr int kMap = 51;
constexpr int kNpcClass = 492;
constexpr int kStartNotice = 783;
constexpr int kEndNotice = 784;
constexpr int kNoRoomText = 785;
constexpr int kNoMoneyText = 786;
constexpr int kExcellentBits = 6;

struct PoolWeight
{
    int32_t bit, weight;
};
constexpr PoolWeight kExcellentWeights[] = {{1, 5}, {2, 20}, {4, 10}, {8, 25}, {16, 25}, {32, 15}};

// The shop slots that gamble, by group.
constexpr std::array<uint8_t, 5> kGroupSlots = {0, 2, 4, 6, 24};

void SendFailedPurchase(int index)
{
    const uint8_t frame[16] = {0xC1, 0x10, 0x32, 0xFF};
    ClientPacketSend(index, frame, sizeof(frame));
}

// Records whose draw cannot be made are left out with their reason.
const char* RefusalOf(const MossGambleItem& item)
{
    if (item.Code < 0)
        return "an item code outside 0-16383";
    if (item.MaxLevel < item.MinLevel)
        return "MaxLvl below MinLvl";
    if (item.MethodExc == 1 && (item.MaxExc > kExcellentBits || item.MinExc > item.MaxExc || item.MinExc < 0))
        return "a method-1 excellent count outside 0-6 or MinExc above MaxExc";
    return nullptr;
}

uint8_t Chance(int32_t rule)
{
    if (rule == 1)
        return 1;
    return rule == 2 ? static_cast<uint8_t>(platform::rand() % 2) : 0;
}
}

void CMossMerchant::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[MossMerchant] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("MossMerchant");
    Enable = event_xml::Enabled(root, -1);
    Duration = event_xml::Int(root, "ShopTime");
    PriceItem = event_xml::Int(root, "PriceItem");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[MossMerchant]");
}

void CMossMerchant::LoadItemData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[MossMerchant Item] Script file Load failed. (%s) (%s)"))
        return;
    Items.clear();
    ExcellentPool = TRandomPoolMgr();
    for (const PoolWeight& w : kExcellentWeights)
        ExcellentPool.AddValue(w.bit, w.weight);
    for (const pugi::xml_node& row : event_xml::Rows(doc.child("MossMerchant").child("Item"), "Info"))
    {
        MossGambleItem item;
        const int32_t cat = event_xml::Int(row, "Cat");
        const int32_t index = event_xml::Int(row, "Index");
        const int32_t code = cat * 512 + index;
        item.Code = code >= 0 && code < 16384 ? code : -1;
        item.Group = event_xml::Int(row, "Group");
        item.MinLevel = event_xml::Int(row, "MinLvl");
        item.MaxLevel = event_xml::Int(row, "MaxLvl");
        item.Durability = event_xml::Int(row, "Dur");
        item.Skill = event_xml::Int(row, "Skill");
        item.Luck = event_xml::Int(row, "Luck");
        item.Option = event_xml::Int(row, "Option");
        item.MethodExc = event_xml::Int(row, "MethodExc");
        if (item.MethodExc > 3)
        {
            gLog.MsgBox("[MossMerchant] %s\n[Error] MethodExc is Incorrect.!", path.c_str());
            return;
        }
        item.MinExc = event_xml::Int(row, "MinExc");
        item.MaxExc = event_xml::Int(row, "MaxExc");
        item.ExcRate = event_xml::Int(row, "ExcRate");
        item.Acc = event_xml::Int(row, "Acc");
        item.Socket = event_xml::Int(row, "Socket");
        item.GambleRate = event_xml::Int(row, "GambleRate");
        if (const char* why = RefusalOf(item))
        {
            gLog.LogAddColor(LOG_RED, "[MossMerchant Item] row Cat %d Index %d left out: %s", cat, index, why);
            continue;
        }
        Items.push_back(item);
    }
}

void CMossMerchant::ResetEvent()
{
    InitFrame(-1);
}

void CMossMerchant::Run()
{
    RunTwoStateTick(*this);
}

void CMossMerchant::ProcState_Waiting()
{
    StartWhenDue([] { EventNoticeToAll(kStartNotice); }, [this] { SpawnNpc(); });
}

void CMossMerchant::ProcState_Running()
{
    EndWhenDue([] { EventNoticeToAll(kEndNotice); });
}

void CMossMerchant::SpawnNpc()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    ObjectIndex = PutUpEventObject({kMap, 22, 225, 22, 225, 2, kNpcClass});
}

bool TalksToMossMerchant(const OBJECT_DATA& user)
{
    const int target = user.TargetNpcNumber;
    return gObjIndexInRange(target) && gObj[target].Type == OBJ_NPC && gObj[target].Class == kNpcClass;
}

int CMossMerchant::BuyGambleItem(int index, uint8_t slot)
{
    if (State != 2 || !gObjIndexInRange(index) || gObj == nullptr)
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (o.CloseType != 255)
    {
        SendFailedPurchase(index);
        return 0;
    }
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", "MossMerchant", 407);
    if (o.m_IfState.use != 0 && o.m_IfState.type != 3)
    {
        SendFailedPurchase(index);
        return 0;
    }
    if (o.Money < PriceItem)
    {
        WorldNoticeTextNumber(index, kNoMoneyText, PriceItem);
        SendFailedPurchase(index);
        return 0;
    }
    int32_t group = -1;
    for (size_t g = 0; g < kGroupSlots.size(); ++g)
        if (kGroupSlots[g] == slot)
            group = static_cast<int32_t>(g);
    if (group < 0)
        return 0;
    CRandomManager draw;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Group == group)
            draw.Add(static_cast<int32_t>(i), Items[i].GambleRate);
    const std::optional<int32_t> picked = draw.Pick();
    if (!picked)
        return 0;
    const MossGambleItem& item = Items[static_cast<size_t>(*picked)];
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.Code];
    // The money goes with the creation request: an item that the attribute table does not know (which the
    // request refuses) or a storage link that is down would take it for nothing.
    const char* unsent = attr.Loaded == 0 ? "the item is not in the item table"
                         : !KestrinLinkReady()   ? "the storage service is not connected"
                                                  : nullptr;
    if (unsent != nullptr)
    {
        gLog.LogAddColor(LOG_RED, "[MossMerchant] [%s][%s] gamble refused: %s", o.AccountID, o.Name, unsent);
        SendFailedPurchase(index);
        return 0;
    }
    if (!gObjInventoryHasRoom(index, attr.Height, attr.Width))
    {
        WorldNoticeText(index, kNoRoomText);
        SendFailedPurchase(index);
        return 0;
    }

    const int32_t level = RandomInRange(item.MinLevel, item.MaxLevel);
    const uint8_t skill = Chance(item.Skill);
    const uint8_t luck = Chance(item.Luck);
    uint8_t option = 0;
    if (item.Option != 0)
        option = platform::rand() % 5 > 0 ? static_cast<uint8_t>(platform::rand() % 3) : 3;
    uint8_t excellent = 0;
    const bool socketItem = attr.Type == 2;
    if (!socketItem)
    {
        switch (item.MethodExc)
        {
        case 1: {
            const int32_t count = RandomInRange(item.MinExc, item.MaxExc);
            int32_t set = 0;
            while (set < count)
            {
                const auto bit = static_cast<uint8_t>(ExcellentPool.GetRandomValue(TRandomPoolMgr::kWeighted));
                if ((excellent & bit) == 0)
                {
                    excellent |= bit;
                    ++set;
                }
            }
            break;
        }
        case 2:
            if (platform::rand() % 100 < item.ExcRate)
                excellent = static_cast<uint8_t>(RandomExcellentMask(item.MaxExc));
            break;
        case 3:
            excellent = 63;
            break;
        default:
            break;
        }
    }
    const uint8_t setType = item.Acc == 1 ? static_cast<uint8_t>(gSetItemOption.GenSetType(item.Code)) : 0;
    uint8_t sockets[5] = {255, 255, 255, 255, 255};
    if (socketItem)
        for (int s = 0; s < item.Socket && s < 5; ++s)
            sockets[s] = 254;
    ItemCreate(index, ITEM_CREATE_INVENTORY, 0, 0, item.Code, static_cast<uint8_t>(level),
               static_cast<uint8_t>(item.Durability), skill, luck, option, static_cast<int16_t>(index), excellent,
               setType, 0, sockets, 0);
    o.Money -= PriceItem;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    SendFailedPurchase(index);
    return 1;
}
