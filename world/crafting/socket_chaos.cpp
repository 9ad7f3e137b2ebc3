#include "world/crafting/socket_chaos.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/crafting/lucky_item_system.h"
#include "world/crafting/mix_frame.h"
#include "world/base/client_engine.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/socket_option.h"
#include "world/wire/item_create.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

CSocketChaos g_SocketChaos;

namespace
{
constexpr int kLastBagPosition = 203;
constexpr int kChaos = ItemCode(12, 15);
constexpr int kCreation = ItemCode(14, 22);
constexpr int kGuardian = ItemCode(14, 31);
constexpr int kHarmony = ItemCode(14, 42);
constexpr int kFirstSeed = ItemCode(12, 60);
constexpr int kLastSeed = ItemCode(12, 65);
constexpr int kFirstSphere = ItemCode(12, 70);
constexpr int kLastSphere = ItemCode(12, 74);
constexpr int kHighestFifthSlotSphere = ItemCode(12, 129);
constexpr int kSphereDust = ItemCode(12, 401);
constexpr int64_t kOperationPrice = 1000000;
constexpr uint8_t kNoSockets[MAX_SOCKET_SLOT] = {255, 255, 255, 255, 255};

// f(position) once for every bag position the lists name: a position named twice counts once, so one jewel can
// never stand for two.
template <size_t N, typename F>
void ForEachListed(const SocketMixList (&lists)[N], F f)
{
    bool seen[kLastBagPosition + 1] = {};
    for (const SocketMixList& list : lists)
        for (const uint8_t position : list.positions)
            if (position <= kLastBagPosition && !seen[position])
            {
                seen[position] = true;
                f(position);
            }
}

template <size_t N>
int CountIn(const OBJECT_DATA& o, const SocketMixList (&lists)[N], int code)
{
    int count = 0;
    ForEachListed(lists, [&](int position) { count += o.pInventory[position].m_Code == code ? 1 : 0; });
    return count;
}

// Listed positions that hold an item of none of the codes given.
template <size_t N>
int CountOthers(const OBJECT_DATA& o, const SocketMixList (&lists)[N], std::initializer_list<int> codes)
{
    int count = 0;
    ForEachListed(lists, [&](int position) {
        const CItem& item = o.pInventory[position];
        if (item.IsItem() && std::find(codes.begin(), codes.end(), item.m_Code) == codes.end())
            ++count;
    });
    return count;
}

const char* NameOf(const CItem& item)
{
    return item.IsItem() ? ItemAttribute[item.m_Code].Name : "";
}

// Deletes a used item: the operation's delete line, its bag cells, its slot and the delete message.
void DeleteUsed(OBJECT_DATA& o, int position, const char* line)
{
    CItem& item = o.pInventory[position];
    gLog.LogAdd(line, o.AccountID, o.Name, NameOf(item), position, static_cast<long long>(item.m_Serial));
    gObjInventoryDeleteItem(o.m_Index, position);
    GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(position), 1);
}

template <size_t N>
void DeleteLists(OBJECT_DATA& o, const SocketMixList (&lists)[N], const char* line, int keepCode = -1)
{
    ForEachListed(lists, [&](int position) {
        if (o.pInventory[position].IsItem() && o.pInventory[position].m_Code != keepCode)
            DeleteUsed(o, position, line);
    });
}

// The charge of a price with castle tax; false, with nothing changed, when the zen is short.
bool CanCharge(const OBJECT_DATA& o, const mix::Fee& fee)
{
    return o.Money >= fee.charge;
}

void AskSocketResult(OBJECT_DATA& o, int code, int level, int durability)
{
    ItemCreate(o.m_Index, ITEM_CREATE_SOCKET_MIX, 0, 0, code, static_cast<uint8_t>(level),
               static_cast<uint8_t>(durability), 0, 0, 0, static_cast<int16_t>(o.m_Index), 0, 0, 0, kNoSockets, 255);
}

// Runs an operation under the combination lock: released before the return unless a new item is on its way.
template <typename Op>
uint8_t Locked(OBJECT_DATA& o, Op op)
{
    o.ChaosLock = 1;
    bool keepLock = false;
    const uint8_t result = op(keepLock);
    if (!keepLock)
        o.ChaosLock = 0;
    return result;
}

OBJECT_DATA* SocketUser(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr)
        return nullptr;
    return &gObj[index];
}

bool InBag(int position)
{
    return position >= 0 && position <= kLastBagPosition;
}

int SocketValue(const CItem& item, int slot)
{
    return Get10BitSocketOptionIndex(slot, item.m_Socket[slot], item.m_SetOption, item.m_Excellent);
}

void LogSocketItem(const char* line, const OBJECT_DATA& o, const CItem& item, int slot, bool withSerial)
{
    const int s[5] = {SocketValue(item, 0), SocketValue(item, 1), SocketValue(item, 2), SocketValue(item, 3),
                      SocketValue(item, 4)};
    if (withSerial)
        gLog.LogAdd(line, o.AccountID, o.Name, NameOf(item), item.m_Code, item.m_Level, s[0], s[1], s[2], s[3], s[4],
                    item.m_SocketBonus, static_cast<long long>(item.m_Serial), slot);
    else
        gLog.LogAdd(line, o.AccountID, o.Name, NameOf(item), item.m_Code, item.m_Level, s[0], s[1], s[2], s[3], s[4],
                    item.m_SocketBonus);
}

int IntAttr(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}
} // namespace

// ---- loaders -------------------------------------------------------------------------------------------------

void CSocketChaos::LoadSeedSphereUpgrade(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("[UpgradeSeedSphere] Script file Load failed. (%s) (%s)", path.c_str(), parsed.description());
        return;
    }
    size_t n = 0;
    for (pugi::xml_node node = doc.child("SeedSphereUpgrade").child("Upgrade"); node && n < spheres_.size();
         node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        SeedSphereUpgradeRecord& r = spheres_[n++];
        r.ID = IntAttr(node, "ID");
        r.MainItemCat = IntAttr(node, "MainItemCat");
        r.MainItemIndex = IntAttr(node, "MainItemIndex");
        r.SubItemCat = IntAttr(node, "SubItemCat");
        r.SubItemIndexStart = IntAttr(node, "SubItemIndexStart");
        r.SubItemIndexEnd = IntAttr(node, "SubItemIndexEnd");
        r.MaterialItemCat = IntAttr(node, "MaterialItemCat");
        r.MaterialItemIndex = IntAttr(node, "MaterialItemIndex");
        r.MaterialItemCount = IntAttr(node, "MaterialItemCount");
        r.ReqMoney = IntAttr(node, "ReqMoney");
        r.SuccessRate = IntAttr(node, "SuccessRate");
        r.ResultItemCat = IntAttr(node, "ResultItemCat");
        r.ResultItemIndex = IntAttr(node, "ResultItemIndex");
    }
}

void CSocketChaos::LoadSocketItemUpgrade(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("[SocketItemUpgrade] Script file Load failed. (%s) (%s)", path.c_str(), parsed.description());
        return;
    }
    const pugi::xml_node root = doc.child("SocketItemUpgrade");
    // f(record, element) for the n-th Combination of a section filling record n.
    auto eachRecord = [&](const char* section, auto f) {
        size_t n = 0;
        for (pugi::xml_node node = root.child(section).child("Combination"); node && n < items_.size();
             node = node.next_sibling())
            if (node.type() == pugi::node_element)
                f(items_[n++], node);
    };
    eachRecord("CombinationRequirements", [](SocketItemUpgradeRecord& r, const pugi::xml_node& node) {
        r.ID = IntAttr(node, "ID");
        r.ItemCat = IntAttr(node, "ItemCat");
        r.ItemIndex = IntAttr(node, "ItemIndex");
        r.ItemMinLevel = IntAttr(node, "ItemMinLevel");
        r.ItemMaxLevel = IntAttr(node, "ItemMaxLevel");
        r.ReqOption = IntAttr(node, "ReqOption");
        r.MinSocketCount = IntAttr(node, "MinSocketCount");
        r.ReqSuccessRate = IntAttr(node, "SuccessRate");
        r.ReqSkill = IntAttr(node, "ReqSkill");
        r.ReqLuck = IntAttr(node, "ReqLuck");
        r.ReqMoney = IntAttr(node, "ReqMoney");
        r.MaterialCount = 0;
        r.Materials.fill(SocketUpgradeMaterial{});
    });
    for (pugi::xml_node node = root.child("CombinationMaterials").child("Combination"); node;
         node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        const int first = std::max(IntAttr(node, "StartID"), 0);
        const int last = std::min(IntAttr(node, "EndID"), SOCKET_UPGRADE_RECORDS - 1);
        for (int id = first; id <= last; ++id)
        {
            SocketItemUpgradeRecord& r = items_[static_cast<size_t>(id)];
            // A record holds four materials; a fifth is left out.
            if (r.MaterialCount == SOCKET_UPGRADE_MATERIALS)
                continue;
            SocketUpgradeMaterial& m = r.Materials[static_cast<size_t>(r.MaterialCount++)];
            m.ItemCat = IntAttr(node, "ItemCat");
            m.ItemIndex = IntAttr(node, "ItemIndex");
            m.ItemCount = IntAttr(node, "ItemCount");
            m.ItemLevel = IntAttr(node, "ItemLevel");
            m.ItemDur = IntAttr(node, "ItemDur");
        }
    }
    eachRecord("CombinationResult", [](SocketItemUpgradeRecord& r, const pugi::xml_node& node) {
        r.SuccessRate = IntAttr(node, "SuccessRate");
        r.ResultCat = IntAttr(node, "ItemCat");
        r.ResultIndex = IntAttr(node, "ItemIndex");
        r.ResultLevel = IntAttr(node, "ItemLevel");
        r.Skill = IntAttr(node, "Skill");
        r.SkillRate = IntAttr(node, "SkillRate");
        r.Luck = IntAttr(node, "Luck");
        r.LuckRate = IntAttr(node, "LuckRate");
        r.KeepSockets = IntAttr(node, "KeepSockets");
        for (int slot = 0; slot < 5; ++slot)
        {
            char name[16];
            std::snprintf(name, sizeof name, "SlotRate%d", slot + 1);
            r.SlotRate[slot] = IntAttr(node, name);
        }
    });
    eachRecord("CombinationFail", [](SocketItemUpgradeRecord& r, const pugi::xml_node& node) {
        r.FailType = IntAttr(node, "FailType");
        r.FailItemCat = IntAttr(node, "ItemCat");
        r.FailItemIndex = IntAttr(node, "ItemIndex");
    });
}

// ---- the request ---------------------------------------------------------------------------------------------

void CGSocketMixRecv(const uint8_t* packet, int length, int index)
{
    g_SocketChaos.SocketMixRequest(packet, length, index);
}

void CSocketChaos::SocketMixRequest(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = SocketUser(index);
    if (o == nullptr || packet == nullptr || length < 4)
        return;
    const uint8_t kind = packet[3];
    // The bytes each kind reads.
    static constexpr int kLengths[8] = {0, 41, 33, 25, 33, 8, 7, 7};
    if (kind < 1 || kind > 7)
        return;
    if (length < kLengths[kind])
    {
        gLog.LogAdd("[SocketMixRequest] frame of %d bytes is shorter than the %d of kind %d [%d]", length,
                    kLengths[kind], kind, index);
        return;
    }
    const auto lists = [packet](int at, auto& out) {
        for (auto& list : out)
        {
            std::copy_n(packet + at, SOCKET_MIX_LIST_SIZE, list.positions);
            at += SOCKET_MIX_LIST_SIZE;
        }
    };
    uint8_t result = 0;
    switch (kind)
    {
    case 1: {
        SocketMixList l[4];
        lists(5, l);
        result = SocketItemUpgrade(index, packet[4], l);
        break;
    }
    case 2: {
        SocketMixList l[3];
        lists(6, l);
        result = SeedExtract(index, packet[4], packet[5], l);
        break;
    }
    case 3: {
        SocketMixList l[2];
        lists(7, l);
        result = SetSeedSphere(index, packet[4], packet[5], packet[6], l);
        break;
    }
    case 4: {
        SocketMixList l[3];
        lists(6, l);
        result = RemoveSeedSphere(index, packet[4], l, packet[5]);
        break;
    }
    case 5:
        result = CompositeSeedSphere(index, packet[4], packet[5], packet[6], packet[7]);
        break;
    case 6:
        result = UpgradeSeedSphere(index, packet[4], packet[5], packet[6]);
        break;
    default:
        result = DeleteSocketInventory(index, packet[4], packet[5], packet[6]);
        break;
    }
    // A success with a new item is answered when the storage answer places it.
    if (kind == 3 || kind == 7 || result != SOCKET_MIX_SUCCESS)
    {
        const uint8_t frame[7] = {0xC1, 0x07, 0x78, 0x01, result, 0, 0};
        ClientPacketSend(index, frame, sizeof(frame));
    }
}

// ---- the recipes ---------------------------------------------------------------------------------------------

uint8_t CSocketChaos::UpgradeSeedSphere(int index, int main, int sub, int material)
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr)
        return SOCKET_MIX_WRONG_ITEMS;
    OBJECT_DATA& o = *u;
    if (!InBag(main) || !InBag(sub) || !InBag(material))
    {
        gLog.LogAdd("[UpgradeSeedSphere][%s][%s] UpgradeSeedSphere Invalid Item Position)", o.AccountID, o.Name);
        return SOCKET_MIX_WRONG_ITEMS;
    }
    // One sphere named twice would count as both and be deleted once.
    if (main == sub)
    {
        gLog.LogAdd("[UpgradeSeedSphere][%s][%s] main and second seed sphere are the same item (%d)", o.AccountID,
                    o.Name, main);
        return SOCKET_MIX_WRONG_ITEMS;
    }
    return Locked(o, [&](bool& keepLock) -> uint8_t {
        const CItem& mainItem = o.pInventory[main];
        const CItem& subItem = o.pInventory[sub];
        if (!mainItem.IsItem() || !subItem.IsItem() || !o.pInventory[material].IsItem())
            return SOCKET_MIX_WRONG_ITEMS;
        const SeedSphereUpgradeRecord* found = nullptr;
        for (const SeedSphereUpgradeRecord& r : spheres_)
            if (r.ID >= 0 && r.MainItemCat * 512 + r.MainItemIndex == mainItem.m_Code)
                found = &r;
        if (found == nullptr || found->ID >= SOCKET_UPGRADE_RECORDS)
            return SOCKET_MIX_WRONG_ITEMS;
        const SeedSphereUpgradeRecord& r = spheres_[static_cast<size_t>(found->ID)];
        const int category = ItemCategory(mainItem.m_Code);
        if (subItem.m_Code < category * 512 + r.SubItemIndexStart || subItem.m_Code > category * 512 + r.SubItemIndexEnd)
            return SOCKET_MIX_WRONG_ITEMS;
        const int materialCode = r.MaterialItemCat * 512 + r.MaterialItemIndex;
        int taken[kLastBagPosition + 1];
        int takenCount = 0;
        int sum = 0;
        for (int position = 0; position <= kLastBagPosition && sum < r.MaterialItemCount; ++position)
        {
            const CItem& item = o.pInventory[position];
            if (item.IsItem() && item.m_Code == o.pInventory[material].m_Code && item.m_Code == materialCode)
            {
                sum += static_cast<int>(item.m_Durability);
                taken[takenCount++] = position;
            }
        }
        if (sum < r.MaterialItemCount)
            return SOCKET_MIX_WRONG_ITEMS;
        const mix::Fee fee = mix::MixFee(index, r.ReqMoney);
        if (!CanCharge(o, fee))
            return SOCKET_MIX_NO_ZEN;
        mix::Pay(o, fee);
        gLog.LogAdd("[UpgradeSeedSphere][%s][%s] UpgradeSeedSphere Start)", o.AccountID, o.Name);
        const bool success = platform::rand() % 10000 < r.SuccessRate;
        const int level = mainItem.m_Level;
        if (success)
        {
            for (const int position : {main, sub})
            {
                CItem& item = o.pInventory[position];
                gLog.LogAdd("[UpgradeSeedSphere] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld, "
                            "Level :%d",
                            o.AccountID, o.Name, NameOf(item), position, static_cast<long long>(item.m_Serial),
                            item.m_Level);
                gObjInventoryDeleteItem(index, position);
                GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
            }
        }
        else
            DeleteUsed(o, sub,
                       "[UpgradeSeedSphere] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld");
        for (int i = 0; i < takenCount; ++i)
            if (o.pInventory[taken[i]].IsItem())
                DeleteUsed(o, taken[i],
                           "[UpgradeSeedSphere] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld");
        if (sum > r.MaterialItemCount)
        {
            CItem dust;
            dust.m_Durability = static_cast<float>(sum - r.MaterialItemCount);
            dust.Build(kSphereDust, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
            const int at = gObjInventoryInsertItem(index, dust);
            if (at != GRID_NO_PLACE)
                GCInventoryItemOneSend(index, at);
            gLog.LogAdd("[UpgradeSeedSphere] [%s][%s] Refund ItemName : %s, InventoryPos : %d, Count : %d",
                        o.AccountID, o.Name, ItemAttribute[kSphereDust].Name, at, sum - r.MaterialItemCount);
        }
        if (!success)
        {
            gLog.LogAdd("[UpgradeSeedSphere][%s][%s] UpgradeSeedSphere Mix Failed - SeedSphere Data is NULL",
                        o.AccountID, o.Name);
            return SOCKET_MIX_FAILED;
        }
        const int result = r.ResultItemCat * 512 + r.ResultItemIndex;
        AskSocketResult(o, result, level, 1);
        keepLock = true;
        gLog.LogAdd("[UpgradeSeedSphere][%s][%s] UpgradeSeedSphere Success - SeedSphere Info (Level : %d, ItemCode : "
                    "%d )",
                    o.AccountID, o.Name, level, result);
        return SOCKET_MIX_SUCCESS;
    });
}

uint8_t CSocketChaos::SocketItemUpgrade(int index, int position, const SocketMixList (&lists)[4])
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr)
        return SOCKET_MIX_FAILED;
    OBJECT_DATA& o = *u;
    gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Start Upgrade SocketItem!", o.AccountID, o.Name);
    if (o.CloseType != 255)
    {
        gLog.LogAdd("[SocketItemUpgrade][Fail][%s][%s] Can not CloseType %d", o.AccountID, o.Name, o.CloseType);
        return SOCKET_MIX_FAILED;
    }
    if (o.MapServerMoveRequested != 0)
    {
        gLog.LogAdd("[SocketItemUpgrade][Fail][%s][%s] Can not MapSvrMoveReq", o.AccountID, o.Name);
        return SOCKET_MIX_FAILED;
    }
    if (o.m_bMapSvrMoveQuit != 0)
    {
        gLog.LogAdd("[SocketItemUpgrade][Fail][%s][%s] Can not MapSvrMoveQuit", o.AccountID, o.Name);
        return SOCKET_MIX_FAILED;
    }
    if (o.STATE == OBJ_STATE_LEAVING)
    {
        gLog.LogAdd("[SocketItemUpgrade][Fail][%s][%s] State is OBJST_DELCMD", o.AccountID, o.Name);
        return SOCKET_MIX_FAILED;
    }
    if (o.ChaosLock == 1)
    {
        gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Inventory MixLock ON! - Cannot SocketItemUpgrade.", o.AccountID,
                    o.Name);
        return SOCKET_MIX_LOCKED;
    }
    if (o.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[SocketItemUpgrade] [%s][%s] is Already Opening PShop, SocketItemUpgrade Failed", o.AccountID,
                    o.Name);
        return SOCKET_MIX_SHOP_OPEN;
    }
    return Locked(o, [&](bool& keepLock) -> uint8_t {
        if (!InBag(position))
        {
            gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Invalid Pos Mix Source Item!", o.AccountID, o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        CItem& item = o.pInventory[position];
        const SocketItemUpgradeRecord* first = nullptr;
        for (const SocketItemUpgradeRecord& r : items_)
            if (item.IsItem() && r.ID >= 0 && r.ItemCat * 512 + r.ItemIndex == item.m_Code)
            {
                first = &r;
                break;
            }
        if (first == nullptr || first->ID < 0 || first->ID >= SOCKET_UPGRADE_RECORDS)
        {
            gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Mix Source Item Not Match!", o.AccountID, o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        const SocketItemUpgradeRecord& r = items_[static_cast<size_t>(first->ID)];
        bool matches = true;
        for (int m = 0; m < SOCKET_UPGRADE_MATERIALS; ++m)
        {
            const SocketUpgradeMaterial& material = r.Materials[static_cast<size_t>(m)];
            if (m < r.MaterialCount && CountIn(o, lists, material.ItemCat * 512 + material.ItemIndex) <
                                           material.ItemCount)
                matches = false;
        }
        if (r.ReqLuck == 0)
            for (int slot = 0; slot < MAX_SOCKET_SLOT; ++slot)
            {
                const int v = SocketValue(item, slot);
                if (v != SOCKET_SLOT_EMPTY && v != SOCKET_SLOT_NONE)
                    matches = false;
            }
        if (!matches)
        {
            gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Mix Sub Item Not Match!", o.AccountID, o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        const mix::Fee fee = mix::MixFee(index, r.ReqMoney);
        o.ChaosMoney = static_cast<int32_t>(fee.charge);
        if (!CanCharge(o, fee))
        {
            gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Inven Mix Not Enough Money [%d] need zen [%d]", o.AccountID,
                        o.Name, o.Money, o.ChaosMoney);
            gLog.LogAdd("SocketItemUpgrade Mix Fail - Not Enough Money :Money[%d]:UseMoney[%d]", o.Money,
                        o.ChaosMoney);
            return SOCKET_MIX_NO_ZEN;
        }
        mix::Pay(o, fee);
        const char* deleteLine = "[SocketItemUpgrade] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld";
        if (platform::rand() % 10000 < r.SuccessRate)
        {
            uint8_t skill = item.m_SkillFlag;
            if (r.Skill != 0)
                skill = r.ReqSkill == 1     ? 1
                        : r.ReqSkill == 255 ? (platform::rand() % 10000 < r.SkillRate ? 1 : 0)
                                            : 0;
            uint8_t luck = item.m_LuckFlag;
            if (r.Luck != 0)
                luck = r.Luck == 1 ? 1 : r.Luck == 255 ? (platform::rand() % 10000 < r.LuckRate ? 1 : 0) : 0;
            uint8_t sockets[MAX_SOCKET_SLOT] = {255, 255, 255, 255, 255};
            uint8_t bonus = 255;
            uint8_t excellent = 0;
            uint8_t set = 0;
            if (r.KeepSockets == 0)
            {
                std::copy(std::begin(item.m_Socket), std::end(item.m_Socket), sockets);
                bonus = item.m_SocketBonus;
                excellent = item.m_Excellent;
                set = item.m_SetOption;
            }
            DeleteUsed(o, position, deleteLine);
            DeleteLists(o, lists, deleteLine);
            ItemCreate(index, ITEM_CREATE_SOCKET_MIX, 0, 0, r.ResultCat * 512 + r.ResultIndex,
                       static_cast<uint8_t>(r.ResultLevel), 0, skill, luck, 0, static_cast<int16_t>(index), excellent,
                       set, 0, sockets, bonus);
            gObjInventoryCommit(index);
            keepLock = true;
            gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Success !!", o.AccountID, o.Name);
            return SOCKET_MIX_SUCCESS;
        }
        const int keep = r.FailType == 1 ? r.FailItemCat * 512 + r.FailItemIndex : -1;
        if (item.m_Code != keep)
            DeleteUsed(o, position, deleteLine);
        DeleteLists(o, lists, deleteLine, keep);
        gLog.LogAdd("[SocketItemUpgrade] [%s][%s] Fail !!", o.AccountID, o.Name);
        return SOCKET_MIX_FAILED;
    });
}

// ---- the fixed operations ------------------------------------------------------------------------------------

uint8_t CSocketChaos::SeedExtract(int index, int setItem, int excellentItem, const SocketMixList (&lists)[3])
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr)
        return SOCKET_MIX_WRONG_ITEMS;
    OBJECT_DATA& o = *u;
    return Locked(o, [&](bool& keepLock) -> uint8_t {
        gLog.LogAdd("[SeedExtract][%s][%s]SeedExtract Start", o.AccountID, o.Name);
        if (!InBag(setItem) || !InBag(excellentItem))
        {
            gLog.LogAdd("[SeedExtract][%s][%s] Invalid Item Position)", o.AccountID, o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        CItem& set = o.pInventory[setItem];
        CItem& excellent = o.pInventory[excellentItem];
        const bool setOk = set.IsItem() && set.GetSetTypeBits() != 0 && set.m_Level >= 4 &&
                           !g_LuckyItemSystem.IsLuckyEquipment(set.m_Code);
        const bool excellentOk = setItem != excellentItem && excellent.IsItem() &&
                                 excellent.IsExcellentOrSocketed() != 0 && excellent.m_Level >= 4;
        if (!setOk || !excellentOk || CountIn(o, lists, kHarmony) != 1 || CountIn(o, lists, kChaos) != 1 ||
            CountIn(o, lists, kCreation) != 1)
            return SOCKET_MIX_WRONG_ITEMS;
        const mix::Fee fee = mix::MixFee(index, kOperationPrice);
        if (!CanCharge(o, fee))
            return SOCKET_MIX_NO_ZEN;
        mix::Pay(o, fee);
        gLog.LogAdd("Seed Extract Inven Mix Start");
        const int option = gItemSocketOptionSystem.SeedPool().GetRandomValue(TRandomPoolMgr::kWeighted);
        const SeedOption* seed = gItemSocketOptionSystem.GetSeedOption(option);
        const char* deleteLine = "[SeedExtract] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld";
        if (seed == nullptr)
        {
            set.m_Level = static_cast<int16_t>(set.m_Level - platform::rand() % 3);
            excellent.m_Level = static_cast<int16_t>(excellent.m_Level - platform::rand() % 3);
            DeleteLists(o, lists, deleteLine);
            gLog.LogAdd("[SeedExtract][%s][%s] Seed Extract Failed - SeedData is NULL", o.AccountID, o.Name);
            return SOCKET_MIX_FAILED;
        }
        DeleteUsed(o, setItem, deleteLine);
        DeleteUsed(o, excellentItem, deleteLine);
        DeleteLists(o, lists, deleteLine);
        AskSocketResult(o, seed->SeedItemCode, seed->Level, 1);
        keepLock = true;
        gLog.LogAdd("[SeedExtract][%s][%s] Seed Extract Success - SeedInfo ( Index : %d, Type : %d, Level : %d, "
                    "ItemCode : %d )",
                    o.AccountID, o.Name, seed->Index, seed->ElementType, seed->Level, seed->SeedItemCode);
        return SOCKET_MIX_SUCCESS;
    });
}

uint8_t CSocketChaos::CompositeSeedSphere(int index, int seed, int sphere, int firstJewel, int secondJewel)
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr)
        return SOCKET_MIX_WRONG_ITEMS;
    OBJECT_DATA& o = *u;
    return Locked(o, [&](bool& keepLock) -> uint8_t {
        gLog.LogAdd("[CompositeSeedSphere][%s][%s] Composite SeedSphere Start)", o.AccountID, o.Name);
        const int positions[4] = {seed, sphere, firstJewel, secondJewel};
        for (const int p : positions)
            if (!InBag(p))
            {
                gLog.LogAdd("[CompositeSeedSphere][%s][%s] MixCompositeSeedSphereInventory Invalid Item Position)",
                            o.AccountID, o.Name);
                return SOCKET_MIX_WRONG_ITEMS;
            }
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (positions[i] == positions[j])
                    return SOCKET_MIX_WRONG_ITEMS;
        const CItem& seedItem = o.pInventory[seed];
        const CItem& sphereItem = o.pInventory[sphere];
        const int a = o.pInventory[firstJewel].m_Code;
        const int b = o.pInventory[secondJewel].m_Code;
        if (seedItem.m_Code < kFirstSeed || seedItem.m_Code > kLastSeed || sphereItem.m_Code < kFirstSphere ||
            sphereItem.m_Code > kLastSphere || !((a == kChaos && b == kCreation) || (a == kCreation && b == kChaos)))
            return SOCKET_MIX_WRONG_ITEMS;
        const mix::Fee fee = mix::MixFee(index, kOperationPrice);
        if (!CanCharge(o, fee))
            return SOCKET_MIX_NO_ZEN;
        mix::Pay(o, fee);
        const SeedOption* option = nullptr;
        for (int i = 0; i < MAX_SEED_OPTION && option == nullptr; ++i)
        {
            const SeedOption* s = gItemSocketOptionSystem.GetSeedOption(i);
            if (s != nullptr && s->SeedItemCode == seedItem.m_Code && s->Level == seedItem.m_Level)
                option = s;
        }
        SeedSphereInfo made;
        const int sphereLevel = sphereItem.m_Code - kFirstSphere + 1;
        const bool ok = gItemSocketOptionSystem.MakeSeedSphere(made, option, sphereLevel) && made.ItemCode != 0;
        const char* deleteLine =
            "[CompositeSeedSphere] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld";
        for (const int p : positions)
            DeleteUsed(o, p, deleteLine);
        if (!ok)
        {
            gLog.LogAdd("[%s][%s] SeedSphere Composite Mix Failed - SeedSphere Data is NULL", o.AccountID, o.Name);
            return SOCKET_MIX_FAILED;
        }
        AskSocketResult(o, made.ItemCode, made.SeedLevel, 1);
        keepLock = true;
        gLog.LogAdd("[%s][%s] SeedSphere Composite Mix Success - SeedSphere Info ( Index : %d, Type : %d, Level : %d, "
                    "ItemCode : %d )",
                    o.AccountID, o.Name, made.OptionNumber, made.ElementType, made.SphereLevel, made.ItemCode);
        gLog.LogAdd("[CompositeSeedSphere] [%s][%s] Success !!", o.AccountID, o.Name);
        return SOCKET_MIX_SUCCESS;
    });
}

uint8_t CSocketChaos::SetSeedSphere(int index, int position, int sphere, int slot, const SocketMixList (&lists)[2])
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr)
        return SOCKET_MIX_WRONG_ITEMS;
    OBJECT_DATA& o = *u;
    return Locked(o, [&](bool&) -> uint8_t {
        if (InBag(sphere) && slot == 4 && o.pInventory[sphere].m_Code > kHighestFifthSlotSphere)
        {
            gObjSendFormattedNotice(index, "%s", "[SYSTEM] SeedSphere Max lvl 5 to apply in 5 Slot.");
            return SOCKET_MIX_WRONG_ITEMS;
        }
        if (slot < 0 || slot > 4)
            return SOCKET_MIX_WRONG_ITEMS;
        gLog.LogAdd("[SetSeedSphere] [%s][%s] Start Upgrade SocketItem!", o.AccountID, o.Name);
        if (!InBag(position) || !InBag(sphere))
        {
            gLog.LogAdd("[SetSeedSphere][%s][%s] MixSetSeedSphereInventory Invalid Item Position)", o.AccountID,
                        o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        CItem& item = o.pInventory[position];
        const CItem& sphereItem = o.pInventory[sphere];
        const CItemSocketOptionSystem& sockets = gItemSocketOptionSystem;
        if (position == sphere || !sockets.IsSocketItem(item) || SocketValue(item, slot) != SOCKET_SLOT_EMPTY ||
            !sockets.IsSeedSphereItem(sphereItem.m_Code) || CountIn(o, lists, kChaos) != 1 ||
            CountIn(o, lists, kCreation) != 1 || CountOthers(o, lists, {kChaos, kCreation}) != 0 ||
            !sockets.CheckSeedNotPresent(item, sphereItem.m_Code, sphereItem.m_Level))
            return SOCKET_MIX_WRONG_ITEMS;
        const mix::Fee fee = mix::MixFee(index, kOperationPrice);
        if (!CanCharge(o, fee))
            return SOCKET_MIX_NO_ZEN;
        gLog.LogAdd("SetSeedSphere Inven Mix Start");
        const int option = sockets.GetSeedSphereOptionIndex(sphereItem.m_Code, sphereItem.m_Level);
        if (option == SEED_SPHERE_OPTION_NONE)
        {
            gLog.LogAdd("[SetSeedSphere][%s][%s] Set Seed Inven Mix Failed - SeedSphere is NULL", o.AccountID, o.Name);
            gLog.LogAdd("[SetSeedSphere]SetSeedSphere Inven Mix Failed - SeedSphere is NULL");
            return SOCKET_MIX_NO_OPTION;
        }
        if (!sockets.IsSeedSphereAllowed(item, option))
        {
            gLog.LogAdd("[SetSeedSphere][%s][%s] Set Seed Inven Mix Failed - Wrong Item Type for Set Socket",
                        o.AccountID, o.Name);
            gLog.LogAdd("[SetSeedSphere]SetSeedSphere Inven Mix Failed - Wrong Item Type for Set Socket");
            return SOCKET_MIX_NO_OPTION;
        }
        mix::Pay(o, fee);
        if (!sockets.SetSocketSlot(item, option, slot))
        {
            gLog.LogAdd("[SetSeedSphere] [%s][%s] Fail!!", o.AccountID, o.Name);
            return SOCKET_MIX_SUCCESS;
        }
        gLog.LogAdd("[SetSeedSphere] [%s][%s] SocketItemName : %s, SocketSlotIndex : %d, Serial : %lld", o.AccountID,
                    o.Name, NameOf(item), slot, static_cast<long long>(item.m_Serial));
        const char* deleteLine = "[SetSeedSphere] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld";
        DeleteUsed(o, sphere, deleteLine);
        DeleteLists(o, lists, deleteLine);
        GCInventoryItemOneSend(index, position);
        gLog.LogAdd("[SetSeedSphere] [%s][%s] Success!!", o.AccountID, o.Name);
        return SOCKET_MIX_SUCCESS;
    });
}

uint8_t CSocketChaos::RemoveSeedSphere(int index, int position, const SocketMixList (&lists)[3], int slot)
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr || slot < 0 || slot > 4)
        return SOCKET_MIX_WRONG_ITEMS;
    OBJECT_DATA& o = *u;
    return Locked(o, [&](bool& keepLock) -> uint8_t {
        gLog.LogAdd("[RemoveSeedSphere][%s][%s] Start Remove seed sphere", o.AccountID, o.Name);
        if (!InBag(position))
        {
            gLog.LogAdd("[RemoveSeedSphere][%s][%s] MixRemoveSeedSphereInventory Invalid Item Position)",
                        o.AccountID, o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        CItem& item = o.pInventory[position];
        if (!gItemSocketOptionSystem.IsSocketItem(item) || CountIn(o, lists, kChaos) < 5 ||
            CountIn(o, lists, kGuardian) < 1 || CountIn(o, lists, kHarmony) < 5)
            return SOCKET_MIX_WRONG_ITEMS;
        const mix::Fee fee = mix::MixFee(index, kOperationPrice);
        if (!CanCharge(o, fee))
            return SOCKET_MIX_NO_ZEN;
        mix::Pay(o, fee);
        const int v = SocketValue(item, slot);
        const int w = v > 255 ? v - 2 : v;
        const SeedOption* seed = IsSocketOptionValue(v) ? gItemSocketOptionSystem.GetSeedOption(w % MAX_SEED_OPTION)
                                                        : nullptr;
        SeedSphereInfo made;
        if (seed == nullptr || !gItemSocketOptionSystem.MakeSeedSphere(made, seed, w / MAX_SEED_OPTION + 1))
        {
            gLog.LogAdd("[RemoveSeedSphere][%s][%s] Fail (case2)!!", o.AccountID, o.Name);
            return SOCKET_MIX_FAILED;
        }
        DeleteLists(o, lists, "[RemoveSeedSphere] [%s][%s] Delete ItemName : %s, InventoryPos : %d, Serial : %lld");
        if (platform::rand() % 100 < 90)
        {
            gItemSocketOptionSystem.ClearSocketSlot(item, slot);
            GCInventoryItemOneSend(index, position);
            AskSocketResult(o, made.ItemCode, made.SeedLevel, 1);
            keepLock = true;
            LogSocketItem("[RemoveSeedSphere][%s][%s] SeedSphere Remove Success (Inventory) - ItemInfo ( Name : %s, "
                          "ItemCode : %d, Level : %d, SocketOption[%d,%d,%d,%d,%d], BonusOption : %d ,Serial : %lld, "
                          "TargetSlot : %d)",
                          o, item, slot, true);
            return SOCKET_MIX_SUCCESS;
        }
        LogSocketItem("[RemoveSeedSphere][%s][%s] SeedSphere Remove Fail (Inventory) - ItemInfo ( Name : %s, ItemCode "
                      ": %d, Level : %d, SocketOption[%d,%d,%d,%d,%d], BonusOption : %d )",
                      o, item, slot, false);
        return SOCKET_MIX_FAILED;
    });
}

uint8_t CSocketChaos::DeleteSocketInventory(int index, int position, int firstJewel, int secondJewel)
{
    OBJECT_DATA* u = SocketUser(index);
    if (u == nullptr)
        return SOCKET_MIX_WRONG_ITEMS;
    OBJECT_DATA& o = *u;
    return Locked(o, [&](bool&) -> uint8_t {
        gLog.LogAdd("[%s][%s] [DeleteSocketInventory] Delete Socket Item Start", o.AccountID, o.Name);
        if (!InBag(position) || !InBag(firstJewel) || !InBag(secondJewel))
        {
            gLog.LogAdd("[%s][%s] [DeleteSocketInventory] MixDeleteSocketInventory Invalid Item Position)",
                        o.AccountID, o.Name);
            return SOCKET_MIX_WRONG_ITEMS;
        }
        CItem& item = o.pInventory[position];
        const int a = o.pInventory[firstJewel].m_Code;
        const int b = o.pInventory[secondJewel].m_Code;
        if (firstJewel == secondJewel || !gItemSocketOptionSystem.IsSocketItem(item) ||
            gItemSocketOptionSystem.GetEmptySocketCount(item) <= 3 ||
            !((a == kChaos && b == kCreation) || (a == kCreation && b == kChaos)))
            return SOCKET_MIX_WRONG_ITEMS;
        if (o.Money < kOperationPrice)
            return SOCKET_MIX_NO_ZEN;
        o.Money -= static_cast<int32_t>(kOperationPrice);
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        item.m_Socket[0] = item.m_Socket[1] = item.m_Socket[2] = SOCKET_SLOT_EMPTY;
        item.m_Socket[3] = item.m_Socket[4] = SOCKET_SLOT_NONE;
        item.m_SetOption &= static_cast<uint8_t>(~0xFC);
        item.m_SocketBonus = 255;
        GCInventoryItemOneSend(index, position);
        const char* deleteLine =
            "[%s][%s] [DeleteSocketInventory] Delete ItemName : %s, InventoryPos : %d, Serial : %lld";
        DeleteUsed(o, firstJewel, deleteLine);
        DeleteUsed(o, secondJewel, deleteLine);
        gLog.LogAdd("[%s][%s] [DeleteSocketInventory] Success !!", o.AccountID, o.Name);
        return SOCKET_MIX_SUCCESS;
    });
}
