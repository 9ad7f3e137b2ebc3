// CGItemDropRequest (head 23): an inventory item to the ground, or used by dropping it (bags, fireworks, boxes,
// gates, summons); the death penalties drop by force through the same road.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/jewel_mix_system.h"
#include "world/crafting/lucky_item_system.h"
#include "world/drops/item_bags.h"
#include "world/drops/item_monster_spawner.h"
#include "world/economy/play_time_event.h"
#include "world/events/siege/siege_npcs.h"
#include "world/events/world/kalima_gate.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/items/appearance.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/items/summon_items.h"
#include "world/items/period_item.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/item_create.h"
#include "world/handlers/links/legacy_event_relay.h"
#include "world/wire/client/fireworks_senders.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/item_pick_drop.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/viewport_senders.h"
#include "world/objects/buff_operations.h"
#include "world/skills/transform_ring.h"
#include "world/wire/links/save_logs.h"

#include <initializer_list>

namespace
{
#pragma pack(push, 1)
struct PMSG_ITEMTHROW // C1 06 23
{
    PBMSG_HEAD h;
    uint8_t px;
    uint8_t py;
    uint8_t Ipos;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_ITEMTHROW) == 6);

constexpr const char* kSource = "protocol";
constexpr int kNpcWindow = 3;
constexpr int kLastBagPosition = 203;
constexpr int kFlyingMap = 10;
constexpr int kTreasureBead = ItemCode(12, 26);
constexpr int kTreasureZen = 1000000;

enum class Use
{
    NoMatch, // the next row is tried
    Done,    // used or dropped: the item goes
    Refused,
};

struct Throw
{
    int index;
    OBJECT_DATA& o;
    int position;
    int x;
    int y;
    bool forced;
    CItem item; // the item as it lay in the inventory
};

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

using rules::InRange;

const char* NameOf(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

void SendAnswer(int index, uint8_t result, uint8_t position)
{
    const uint8_t frame[5] = {0xC1, 5, 0x23, result, position};
    ClientPacketSend(index, frame, sizeof(frame));
}

void Notice(int index, int text)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
}

// The (account, name, map, x, y, serial, name, level, skill, luck, option) line of the used items.
void LogUse(const char* format, const Throw& t)
{
    gLog.LogAdd(format, t.o.AccountID, t.o.Name, t.o.MapNumber.Value(), t.o.X.Value(), t.o.Y.Value(),
                static_cast<long long>(t.item.m_Serial), NameOf(t.item.m_Code), t.item.m_Level, t.item.m_SkillFlag,
                t.item.m_LuckFlag, t.item.m_OptionLevel);
}

// The codes that may never be thrown while the player-kill penalty runs.
bool PenaltyKeeps(const CItem& item)
{
    const int code = item.m_Code;
    if (InRange(code, ItemCode(13, 0), ItemCode(13, 3)) || IsOneOf(code, {ItemCode(14, 13), ItemCode(14, 14),
                                                                           ItemCode(14, 16), ItemCode(12, 15)}) ||
        InRange(code, ItemCode(12, 0), ItemCode(12, 6)) || InRange(code, ItemCode(12, 36), ItemCode(12, 40)) ||
        InRange(code, ItemCode(12, 280), ItemCode(12, 282)))
        return true;
    if (ItemCategory(code) <= 11 && item.m_Level > gConfigread.MaxItemLevelDrop)
        return true;
    return !gConfigread.DropExpensiveItems && (item.GetSetTypeBits() != 0 || item.IsExcellentOrSocketed() != 0);
}

// Step 2: the rules the item and its owner must pass to be thrown.
bool Droppable(const Throw& t)
{
    const OBJECT_DATA& o = t.o;
    const CItem& item = t.item;
    const int code = item.m_Code;
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
    {
        gObjSendFormattedNotice(t.index, "%s", gLanguage.GetText(822));
        return false;
    }
    if (o.CloseType != 255)
        return false;
    if (o.MapServerMoveSaved == 1)
    {
        gLog.LogAdd("[ANTI-HACK][Item Duplication] - Item Drop during MapServer Move [%s][%s]", o.AccountID, o.Name);
        return false;
    }
    if (t.position == 255)
    {
        gLog.LogAdd("error:%s %d", kSource, 4988);
        return false;
    }
    if (t.position > kLastBagPosition || (o.PenaltyMask & 0x0C) != 0 || !item.IsItem() || !IsValidItemCode(code))
        return false;
    if (ItemAttribute[code].Dump == 0 || (code == ItemCode(13, 20) && item.m_Level > 0))
        return false;
    if (g_LuckyItemSystem.IsLuckyEquipment(code) || g_LuckyItemSystem.IsLuckyTicket(code))
        return false;
    if (o.MapNumber == kFlyingMap &&
        ((t.position == 8 && code == ItemCode(13, 3)) || (t.position == 7 && !o.pInventory[8].IsItem())))
        return false;
    if (IsOneOf(code, {ItemCode(12, 30), ItemCode(12, 31), ItemCode(13, 36), ItemCode(13, 37)}))
        return false;
    if (GetItemWingGrade(code) != WING_GRADE_NONE && !gConfigread.DisablePenalty)
        return false;
    if (!gConfigread.DisablePenalty && PenaltyKeeps(item))
        return false;
    if (gJewelOfHarmonySystem.HasHarmonyOption(item))
    {
        Notice(t.index, 272);
        return false;
    }
    if (CJewelMixSystem::IsJewelBundleItem(code) || code == ItemCode(13, 39))
        return false;
    return gObjIsInDuel(&o) == 0 && !IsItemAttributeType5(code);
}

Use TreasureBead(Throw& t)
{
    const int level = t.item.m_Level;
    const long long serial = static_cast<long long>(t.item.m_Serial);
    if (level == 0)
    {
        const int roll = platform::rand() % 100;
        const int dropped = roll < 10 ? 3 : roll < 65 ? 2 : 1;
        ItemCreate(t.index, static_cast<uint16_t>(t.o.MapNumber), static_cast<uint8_t>(t.o.X),
                   static_cast<uint8_t>(t.o.Y), kTreasureBead, static_cast<uint8_t>(dropped), 0, 0, 0, 0,
                   static_cast<int16_t>(t.index), 0, 0, 0, nullptr, 0xFF);
        gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Throw Mysterious Bead : Drop (%d) - serial:%lld",
                    t.o.AccountID, t.o.Name, dropped, serial);
        return Use::Done;
    }
    if (level >= 1 && level <= 3)
    {
        const uint8_t frame[7] = {0xC1, 7, 0xF3, 0x40, 0, static_cast<uint8_t>(t.o.X), static_cast<uint8_t>(t.o.Y)};
        GCSendToViewportUsers(&t.o, frame, sizeof(frame));
        ClientPacketSend(t.index, frame, sizeof(frame));
        gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Throw Crystal (%d) - serial:%lld", t.o.AccountID, t.o.Name,
                    level, serial);
        return Use::Done;
    }
    if (level == 5)
    {
        gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Throw Surprise Treasure Box - serial:%lld", t.o.AccountID,
                    t.o.Name, serial);
        if (platform::rand() % 10000 < gConfigArdo.HiddenTreasureBoxOfflineRate)
            GDReqHiddenTreasureBoxGift(t.index);
        else
        {
            MapC[t.o.MapNumber].PlaceMoney(kTreasureZen, t.o.X, t.o.Y);
            gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Event ZenDrop : %d : (%d)(%d/%d)", t.o.AccountID, t.o.Name,
                        kTreasureZen, t.o.MapNumber.Value(), t.o.X.Value(), t.o.Y.Value());
        }
        return Use::Done;
    }
    // Levels 4 and above 5 have no use: the bead stays and the client is told so, rather than shown a throw
    // that did nothing.
    return Use::Refused;
}

Use Summon(Throw& t)
{
    const int code = t.item.m_Code;
    if (InRange(code, ItemCode(14, 210), ItemCode(14, 213)))
        return gObjSummonMonsterByItem(t.index, 647 + code - ItemCode(14, 210)) ? Use::Done : Use::Refused;
    if (InRange(code, ItemCode(14, 217), ItemCode(14, 220)))
        return gObjColossusSummonMonster(t.index, 653 + code - ItemCode(14, 217), 1, 0) ? Use::Done : Use::Refused;
    if (code != ItemCode(14, 221))
        return Use::NoMatch;
    if (!gObjColossusSummonMonster(t.index, 657, 1, 0))
        return Use::Refused;
    gObjColossusSummonMonster(t.index, 654, 5, 1);
    LogUse("[%s][%s][%d]%d/%d Used Gold Colossus Event Kundun Summon Item Serial:%lld "
           "(%s:%d/level:%d/skill:%d/op2:%d/op3:%d)",
           t);
    return Use::Done;
}

Use Fireworks(Throw& t, const char* format)
{
    GCFireworksEffectSend(t.index);
    gLog.LogAdd(format, t.o.AccountID, t.o.Name, t.o.MapNumber.Value(), t.o.X.Value(), t.o.Y.Value());
    return Use::Done;
}

// Steps 4: the first row whose item matches uses or drops it.
Use UseOrDrop(Throw& t)
{
    const int code = t.item.m_Code;
    const int level = t.item.m_Level;
    const uint8_t bag = g_CommonItemBagManager.UseBag(t.index, code, level);
    if (bag != 2)
        return bag == 1 ? Use::Done : Use::Refused;
    if (code == ItemCode(14, 354) || code == ItemCode(14, 355))
    {
        if (!g_PlayTimeEvent.OpenRewardBox(t.index, code))
            return Use::Refused;
        LogUse("[%s][%s][%d]%d/%d PlayTimeEvent RewardBox Serial:%lld (%s:%d/level:%d/skill:%d/op2:%d/op3:%d)", t);
        return Use::Done;
    }
    if (code == ItemCode(14, 51))
        return Fireworks(t, "[%s][%s][Used Star Fireworks Effect] : (%d)(X:%d/Y:%d)");
    if (code == ItemCode(14, 63))
        return Fireworks(t, "[%s][%s][Used Pounch Fireworks Effect] : (%d)(X:%d/Y:%d)");
    if (const Use summoned = Summon(t); summoned != Use::NoMatch)
        return summoned;
    if (code == kTreasureBead)
        return TreasureBead(t);
    if (code == ItemCode(14, 28))
    {
        if (!CKalimaGate::CreateKalimaGate(t.index, level, t.x, t.y))
            return Use::Refused;
        gLog.LogAdd("[Kalima] [%s][%s] Success to Make Kalima Gate (Lost Kalima Map Serial:%lld)", t.o.AccountID,
                    t.o.Name, static_cast<long long>(t.item.m_Serial));
        return Use::Done;
    }
    if (code == ItemCode(13, 7) && (level == 0 || level == 1))
        return CMercenary::CreateMercenary(t.index, level == 0 ? 286 : 287, t.x, t.y) ? Use::Done : Use::Refused;
    if (code == ItemCode(13, 11) && level == 0)
    {
        Notice(t.index, 175);
        return Use::Done;
    }
    if (code == ItemCode(13, 11) && level == 1 && rules::IsCastleSiegeServer())
        return CLifeStone::CreateLifeStone(t.index) ? Use::Done : Use::Refused;
    if (ItemMonsterSpawner::GetInstance().FindItem(code) != nullptr)
        return ItemMonsterSpawner::GetInstance().CreateSpot(t.index, code) ? Use::Done : Use::Refused;
    if (code == ItemCode(14, 64) && !t.forced)
        return Use::Refused;

    // Any other item goes to the ground where the client put it.
    const CItem& item = t.item;
    if (!MapC[t.o.MapNumber].PlaceCarriedItem(code, level, item.m_Durability, t.x, t.y, item.m_SkillFlag,
                                              item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent, item.m_SetOption,
                                              t.index, item.m_Serial, item.m_Socket, item.m_SocketBonus, 0,
                                              item.m_Option380, item.m_PetLevel, item.m_PetExp))
        return Use::Refused;
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    gLog.LogAdd("[CGItemDropRequest][%s][%s][%d]%d/%d %s Serial:%lld [%s][%d][%d][%d][%d][%d] dur:[%d] "
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] E:[%d]",
                t.o.AccountID, t.o.Name, t.o.MapNumber.Value(), t.x, t.y, t.forced ? "Throw away (Drop)" : "Throw away",
                static_cast<long long>(item.m_Serial), NameOf(code), code, level, item.m_SkillFlag, item.m_LuckFlag,
                item.m_OptionLevel, static_cast<int>(item.m_Durability), ex[0], ex[1], ex[2], ex[3], ex[4], ex[5],
                ex[6], item.m_SetOption & 0x03, item.m_Option380 ? 1 : 0, item.m_Harmony >> 4, item.m_Harmony & 0x0F,
                item.m_SocketBonus);
    return Use::Done;
}

void ResendInventory(int index, OBJECT_DATA& o)
{
    GCInventoryListSend(index);
    gPeriodItemEx.SendPeriodItemList(&o);
}

// Step 5: what the owner and his viewers see of an emptied equipment position.
void TellEquipmentLeft(int index, int position)
{
    if (position == 10 || position == 11)
        gObjCheckTransformRing(index);
    gObjMakeAppearance(index);
    GCEquipmentChangeSend(index, position);
}
} // namespace

int CGItemDropRequest(const uint8_t* packet, int length, int index, int forced)
{
    const auto* request = ClientFrameAs<PMSG_ITEMTHROW>(packet, length, index, "CGItemDropRequest");
    if (request == nullptr)
        return 0;
    // A forced drop is the server's own, not a client request: the request gate does not apply to it.
    if ((forced == 0 && !PacketCheckTime(index)) || !gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER)
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (o.pInventory == nullptr || !IsValidMapNumber(o.MapNumber) ||
        (o.m_IfState.use != 0 && o.m_IfState.type != kNpcWindow))
        return 0;
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGItemDropRequest() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return 0;
    }
    const int position = request->Ipos;
    Throw t{index, o, position, request->px, request->py, forced != 0,
            position < INVENTORY_SIZE ? o.pInventory[position] : CItem()};
    uint8_t result = 0;
    bool resend = false;
    if (Droppable(t))
    {
        if (IsSerialZeroItemBlocked(t.item))
        {
            Notice(index, 259);
            gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [ItemDrop] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                        NameOf(t.item.m_Code), position);
            resend = true;
        }
        else if (gObjInventoryCheckSerialDuplicate(index, t.item.m_Serial) == 0)
        {
            gLog.LogAdd("[CGItemDropRequest]Does not have item to throw away");
            resend = true;
        }
        else
        {
            const Use use = UseOrDrop(t);
            if (use == Use::Done)
                gObjInventoryDeleteItem(index, position);
            result = use == Use::Done ? 1 : 0;
        }
    }
    SendAnswer(index, result, static_cast<uint8_t>(position));
    if (resend)
        ResendInventory(index, o);
    if (result == 1 && position < EQUIPMENT_POSITIONS && !o.pInventory[position].IsItem())
        TellEquipmentLeft(index, position);
    return result;
}

void CGItemDropRequest(const uint8_t* packet, int length, int index)
{
    CGItemDropRequest(packet, length, index, 0);
}
