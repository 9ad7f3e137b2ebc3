// Pets and worn extras: the raven's command (A7), the pet info window (A9), riding and taking off bag pets and
// charms (BF 20), the close of an NPC window (31) and the transformation skin switch (F3 21); the party notice
// of a picked-up item (47) and the effect shown on a player (48).
#include "world/handlers/client/pet_window_requests.h"
#include "world/wire/client/pet_window_senders.h"

#include "common/log.h"
#include "world/combat/calc_character.h"
#include "world/combat/dark_spirit.h"
#include "world/crafting/mix_system.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/items/appearance.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/objects/npc_talk_count.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/handlers/client/movement_requests.h"
#include "world/wire/client/viewport_senders.h"
#include "world/handlers/client/trade.h"
#include "world/handlers/client/warehouse_requests.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/client/party.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr const char* kSource = "protocol";
constexpr int kBagFirst = 12;
constexpr int kBagLast = 203;
constexpr int kRaven = ItemCode(13, 5);
constexpr std::array kRidePets = {ItemCode(13, 2), ItemCode(13, 3), ItemCode(13, 4), ItemCode(13, 37)};
constexpr float kCharmOn = 254.0f;
constexpr float kCharmOff = 255.0f;

enum PetCommand : uint8_t
{
    kChange = 253,
    kRide = 254,
    kTakeOff = 255,
};

// Interface types a window close knows.
enum WindowType : uint32_t
{
    kTrade = 1,
    kShop = 3,
    kWarehouse = 6,
    kChaos = 7,
    kMarlonTalk = 10,
    kPetTrainer = 13,
};

constexpr int kMarlonClass = 229;

// The four charm groups, each with its position byte in the per-player record.
const std::initializer_list<int> kCharmGroups[4] = {
    {ItemCode(13, 128), ItemCode(13, 129)},
    {ItemCode(13, 130), ItemCode(13, 131), ItemCode(13, 132), ItemCode(13, 133)},
    {ItemCode(13, 134)},
    {ItemCode(13, 177), ItemCode(13, 178), ItemCode(13, 179)}};

bool IsBag(int position)
{
    return position >= kBagFirst && position <= kBagLast;
}

bool IsRidePet(int code)
{
    for (int pet : kRidePets)
        if (pet == code)
            return true;
    return false;
}

int CharmGroupOf(int code)
{
    for (int group = 0; group < 4; ++group)
        for (int charm : kCharmGroups[group])
            if (charm == code)
                return group;
    return -1;
}

void SendPetState(int index, int position, uint8_t state)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xBF, 0x20, static_cast<uint8_t>(position), state};
    ClientPacketSend(index, frame, sizeof(frame));
}

void Notice(int index, int text)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
}

// Step 4 of the bag pets: what the player and his viewers see after a riding or raven change.
void AfterPetChange(int index, int position, uint8_t state)
{
    gObjCalCharacter.Recalculate(index);
    gObjMakeAppearance(index);
    GCEquipmentChangeSend(index, position);
    SendPetState(index, position, state);
}

void RidePet(int index, OBJECT_DATA& o, CItem& pet, int position, uint8_t command)
{
    if (IsBag(o.RidePetSlot))
    {
        if (o.RidePetSlot != position)
            return SendPetState(index, position, 0);
        if (command == kTakeOff)
        {
            gLog.LogAdd("[CRenewal][InvenPet][ReqTakeOffPet][%s][%s]", o.AccountID, o.Name);
            if (gObjCanEquipItem(index, pet, 0) == 0)
            {
                gLog.LogAdd("[CRenewal][InvenPet][ReqTakeOffPet][%s][%s] PetIndex:[%d],Pos:[%d], Map:[%d] [Fail] "
                            "Cannot Take Off InvenPet.",
                            o.AccountID, o.Name, pet.m_Code, position, o.MapNumber.Value());
                return;
            }
            gLog.LogAdd("[CRenewal][InvenPet][ReqTakeOffPet][%s][%s] PetIndex:[%d],Pos:[%d], Map:[%d] [Success] Take "
                        "Off InvenPet.",
                        o.AccountID, o.Name, pet.m_Code, position, o.MapNumber.Value());
        }
        else if (command == kChange)
            gLog.LogAdd("[CRenewal][InvenPet][ReqChangePet][%s][%s] PetIndex:[%d],Pos:[%d], Map:[%d] [Success] Take "
                        "Off InvenPet to Change Other InvenPet.",
                        o.AccountID, o.Name, pet.m_Code, position, o.MapNumber.Value());
        else
            return SendPetState(index, position, 0);
        pet.m_PetInUse = 0;
        pet.m_PetActive = 0;
        o.RidePetBuffCode = -1;
        return AfterPetChange(index, position, kTakeOff);
    }
    if (command != kRide)
        return SendPetState(index, position, 0);
    gLog.LogAdd("[CRenewal][InvenPet][ReqRidePet][%s][%s]", o.AccountID, o.Name);
    if (o.RidePetBuffCode != -1 || pet.m_PetInUse != 0)
    {
        gLog.LogAdd("[CRenewal][InvenPet][ReqRidePet][%s][%s] [Fail] Already Ride InvenPet", o.AccountID, o.Name);
        return SendPetState(index, position, 0);
    }
    if (gObjCanEquipItem(index, pet, 1) == 0)
    {
        gLog.LogAdd("[CRenewal][InvenPet][ReqRidePet][%s][%s] Map:[%d] [Fail] Cannot Ride InvenPet", o.AccountID,
                    o.Name, o.MapNumber.Value());
        return SendPetState(index, position, 0);
    }
    o.RidePetSlot = static_cast<uint8_t>(position);
    pet.m_PetInUse = 1;
    pet.m_PetActive = 1;
    gLog.LogAdd("[CRenewal][InvenPet][ReqRidePet][%s][%s] PetIndex:[%d], Pos:[%d], Map:[%d]  [Success] Ride InvenPet",
                o.AccountID, o.Name, pet.m_Code, position, o.MapNumber.Value());
    AfterPetChange(index, position, kRide);
}

void UseRaven(int index, OBJECT_DATA& o, CItem& raven, int position, uint8_t command)
{
    if (IsBag(o.DarkSpiritSlot))
    {
        if (o.DarkSpiritSlot != position)
            return Notice(index, 615);
        gLog.LogAdd("[DarkSpirit][InvenPet][ReqTakeOffPet][%s][%s]", o.AccountID, o.Name);
        if (gObjCanEquipItem(index, raven, 0) == 0)
        {
            gLog.LogAdd("[DarkSpirit][InvenPet][ReqTakeOffPet][%s][%s] PetIndex:[%d],Pos:[%d], Map:[%d] [Fail] Cannot "
                        "Take Off InvenPet.",
                        o.AccountID, o.Name, raven.m_Code, position, o.MapNumber.Value());
            return Notice(index, 616);
        }
        gLog.LogAdd("[DarkSpirit][InvenPet][ReqTakeOffPet][%s][%s] PetIndex:[%d],Pos:[%d], Map:[%d] [Success] Take Off "
                    "InvenPet.",
                    o.AccountID, o.Name, raven.m_Code, position, o.MapNumber.Value());
        raven.m_PetInUse = 0;
        raven.m_PetActive = 0;
        return AfterPetChange(index, position, kTakeOff);
    }
    if (command != kRide)
        return SendPetState(index, position, 0);
    gLog.LogAdd("[DarkSpirit][InvenPet][%s][%s]", o.AccountID, o.Name);
    if (raven.m_PetInUse != 0)
    {
        gLog.LogAdd("[DarkSpirit][InvenPet][ReqDarkSpirit][%s][%s] [Fail] Already Ride InvenPet", o.AccountID, o.Name);
        return Notice(index, 615);
    }
    if (gObjCanEquipItem(index, raven, 1) == 0)
    {
        gLog.LogAdd("[DarkSpirit][InvenPet][ReqDarkSpirit][%s][%s] Map:[%d] [Fail] Cannot Ride InvenPet", o.AccountID,
                    o.Name, o.MapNumber.Value());
        return Notice(index, 617);
    }
    o.DarkSpiritSlot = static_cast<uint8_t>(position);
    raven.m_PetInUse = 1;
    raven.m_PetActive = 1;
    gLog.LogAdd("[DarkSpirit][InvenPet][ReqDarkSpirit][%s][%s] PetIndex:[%d], Pos:[%d], Map:[%d]  [Success] Ride "
                "InvenPet",
                o.AccountID, o.Name, raven.m_Code, position, o.MapNumber.Value());
    AfterPetChange(index, position, kRide);
}

// Step 5: a charm of a group goes active (254) while its group's byte is empty, and only the active one goes off.
uint8_t SwitchCharm(int index, OBJECT_DATA& o, CItem& charm, int position, uint8_t command, int group)
{
    uint8_t& held = o.lpUserData->BagBuffItemPos[group];
    if (!IsBag(held))
    {
        if (command != kRide || charm.m_Durability != kCharmOff)
            return 0;
        held = static_cast<uint8_t>(position);
        charm.m_Durability = kCharmOn;
        return kRide;
    }
    if (command == kTakeOff && held == position && charm.m_Durability == kCharmOn)
    {
        charm.m_Durability = kCharmOff;
        return kTakeOff;
    }
    Notice(index, 548);
    return 0;
}

// The pet-trainer window closes: the raven's life is repaired, the box emptied and the inventory committed.
void ClosePetTrainer(int index, OBJECT_DATA& o)
{
    CDarkSpirit* spirit = gObjDarkSpirit(index);
    const bool raven = spirit != nullptr && spirit->RepairRaven(index);
    if (raven)
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", "[Trainer] Life Repair, unequip and re-equip DarkRaven.");
    else
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", "[Trainer] Life Repair, DarkHorse.");
    g_MixSystem.ClearChaosBox(index);
    gObjInventoryCommit(index);
    if (raven)
        gObjCalCharacter.Recalculate(index);
}

// The item at a location of the pet info request, or null with the location's log line.
const CItem* PetItemAt(const OBJECT_DATA& o, int location, int position)
{
    auto invalid = [&](const char* what) -> const CItem* {
        gLog.LogAdd("[PetItem] [%s][%s] RequestPetItem Invalid %s nPos %d", o.AccountID, o.Name, what, position);
        return nullptr;
    };
    switch (location)
    {
    case 0:
        return position < INVENTORY_SIZE ? &o.pInventory[position] : invalid("Iventory");
    case 1:
        return position < WAREHOUSE_SIZE && o.WarehouseOpen != 0 && o.pWarehouse != nullptr ? &o.pWarehouse[position]
                                                                                             : invalid("WareHouse");
    case 2:
        return position < TRADE_BOX_SIZE && o.m_IfState.use != 0 && o.m_IfState.type == kTrade && o.pTrade != nullptr
                   ? &o.pTrade[position]
                   : invalid("Trade");
    case 3: {
        const int partner = o.TargetNumber;
        const bool open = o.m_IfState.use != 0 && o.m_IfState.type == kTrade && gObjIsUserIndex(partner) &&
                          gObj[partner].m_IfState.use != 0 && gObj[partner].m_IfState.type == kTrade &&
                          gObj[partner].pTrade != nullptr;
        return position < TRADE_BOX_SIZE && open ? &gObj[partner].pTrade[position] : invalid("TargetTrade");
    }
    case 4:
        return position < CHAOS_BOX_SIZE && o.pChaosBox != nullptr ? &o.pChaosBox[position] : invalid("Chaos");
    case 5: {
        const int viewed = o.TargetNumber;
        return position < INVENTORY_SIZE && gObjIsUserIndex(viewed) && gObj[viewed].pInventory != nullptr
                   ? &gObj[viewed].pInventory[position]
                   : invalid("Iventory");
    }
    default:
        return nullptr;
    }
}
} // namespace

void CGEnableUsePolymorphSkinrRecv(const uint8_t* packet, int length, int index)
{
    if (length < 5 || !gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    if (packet[4] != 1)
        u.EnableUseChangeSkin = 1;
    else if (IsPolymorphSkinClass(o.SkinClass))
        u.EnableUseChangeSkin = 0;
    // The player stays where he is: his own position through the walk handler shows him anew.
    uint8_t walk[0x0D] = {0xC1, 0x0D, 0xD7, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y)};
    CGPathMoveRecv(walk, sizeof(walk), index);
    gLog.LogAdd("[UseCahngeSkinState][CGEnableUsePolymorphSkinrRecv] [ChaageEanbleState : %d] On(Use): 0 / Off: "
                "1(Don't Use) [%s][%s] ",
                u.EnableUseChangeSkin, o.AccountID, o.Name);
    gObjViewportListProtocolCreate(&o);
}

void CGWindowCloseRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.CloseCount > 0 || o.m_IfState.use == 0)
        return;
    // Whatever the window, its close ends a talk to a wandering NPC.
    ReleaseNpcTalk(index);
    switch (o.m_IfState.type)
    {
    case kTrade: {
        const uint8_t cancel[3] = {0xC1, 0x03, 0x3D};
        CGTradeCancelButtonRecv(cancel, sizeof(cancel), index);
        break;
    }
    case kShop:
        if (o.m_IfState.state == 1)
        {
            o.m_IfState.state = 0;
            return;
        }
        o.TargetNpcNumber = -1;
        break;
    case kWarehouse: {
        const uint8_t close[3] = {0xC1, 0x03, 0x82};
        CGWarehouseUseEnd(close, sizeof(close), index);
        break;
    }
    case kMarlonTalk:
        // The close lowers Marlon's count whoever raised it: a raise that nobody holds (a script's) ends here too.
        ReleaseUnheldNpcTalk(*NpcTalkRefCountOf(kMarlonClass));
        o.TargetNpcNumber = -1;
        break;
    case kPetTrainer:
        ClosePetTrainer(index, o);
        break;
    case 0:
    case kChaos:
        return;
    default:
        break;
    }
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.m_IfState.type = 0;
}

void CGRavenCommandRecv(const uint8_t* packet, int length, int index)
{
    if (length < 7)
        return;
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("error-L2 : Index %s %d", kSource, __LINE__);
        return;
    }
    if (gObj[index].Connected != PLAYER_PLAYING || packet[3] != 0)
        return;
    const int command = packet[4] == 1 || packet[4] == 2 || packet[4] == 3 ? packet[4] : 0;
    const int target = (packet[5] << 8) | packet[6];
    if (CDarkSpirit* raven = gObjDarkSpirit(index))
        raven->SetCommand(command, target);
}

void CGPetItemInfoRecv(const uint8_t* packet, int length, int index)
{
    if (length < 6 || !gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const uint8_t kind = packet[3];
    const uint8_t location = packet[4];
    const uint8_t position = packet[5];
    if (o.Connected != PLAYER_PLAYING || kind > 1 || o.pInventory == nullptr)
        return;
    const CItem* pet = PetItemAt(o, location, position);
    if (pet == nullptr || !pet->IsItem())
        return;
    uint8_t frame[0x10] = {0xC1, 0x10, 0xA9, kind, location, position, static_cast<uint8_t>(pet->m_PetLevel)};
    const auto above = static_cast<uint32_t>(pet->m_PetExp - GetPetLevelExp(pet->m_PetLevel));
    const auto durability = static_cast<int32_t>(pet->m_Durability);
    std::memcpy(frame + 8, &above, sizeof(above));
    std::memcpy(frame + 12, &durability, sizeof(durability));
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGInvenPetRecv(const uint8_t* packet, int length, int index)
{
    if (length < 6 || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int position = packet[4];
    const uint8_t command = packet[5];
    if (o.Connected != PLAYER_PLAYING || o.pInventory == nullptr || o.lpUserData == nullptr || !IsBag(position))
        return;
    CItem& item = o.pInventory[position];
    if (!item.IsItem())
        return SendPetState(index, position, 0);
    if (!IsRidePet(item.m_Code) && item.m_Durability <= 0.0f)
        return SendPetState(index, position, kTakeOff);
    if (IsRidePet(item.m_Code))
        return RidePet(index, o, item, position, command);
    if (item.m_Code == kRaven)
        return UseRaven(index, o, item, position, command);
    const int group = CharmGroupOf(item.m_Code);
    const uint8_t state = group >= 0 ? SwitchCharm(index, o, item, position, command, group) : 0;
    gObjCalCharacter.Recalculate(index);
    SendPetState(index, position, state);
}
