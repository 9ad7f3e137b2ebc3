#include "world/items/mount_wear.h"

#include "common/log.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/wire/client/life_mana_senders.h"

#include <cstdint>

namespace
{
constexpr int kUniria = ItemCode(13, 2);
constexpr int kDinorant = ItemCode(13, 3);
constexpr int kDarkHorse = ItemCode(13, 4);
constexpr int kFenrir = ItemCode(13, 37);
constexpr int kFlyingMap = 10;
constexpr int kWingsPosition = 7;
constexpr int kFirstBagPosition = 12;
constexpr int kLastBagPosition = 203;
constexpr int kFlyingMapExitGate = 22;
constexpr int kDarkHorseWearLimit = 1500;
constexpr int kReplacedText = 82;
constexpr int kElf = 2;
constexpr uint8_t kRideChange = 0xFD;
constexpr uint8_t kRide = 0xFE;
constexpr uint8_t kTakeOff = 0xFF;

// The client's ride request (C1 06 BF 20: position, command), made on the user's behalf.
void RideRequest(int index, int position, uint8_t command)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xBF, 0x20, static_cast<uint8_t>(position), command};
    gMomentPetWindowRequest.Raise(frame, sizeof(frame), index);
}

void RemoveMount(OBJECT_DATA& o, int position, uint8_t command)
{
    RideRequest(o.m_Index, position, command);
    gObjInventoryDeleteItem(o.m_Index, position);
    GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(position), 0);
}

bool IsFlyingMount(int code)
{
    return code == kDinorant || code == kFenrir;
}

// Another flying mount with durability left in the bag, or -1.
int SpareFlyingMount(const OBJECT_DATA& o, int broken)
{
    for (int p = kFirstBagPosition; p <= kLastBagPosition; ++p)
        if (p != broken && IsFlyingMount(o.pInventory[p].m_Code) && o.pInventory[p].m_Durability > 0.0f)
            return p;
    return -1;
}

// The Dark Horse: W is not applied; a broken horse loses pet experience. True when its durability dropped.
bool WearDarkHorse(OBJECT_DATA& o, CItem& horse, int position, int damage)
{
    horse.m_WearCounter = static_cast<int32_t>(horse.m_WearCounter + 2.0 * damage / 10 / 10 + 1);
    if (horse.m_WearCounter <= o.MasterEffects.DarkHorseEnduranceBonus + kDarkHorseWearLimit)
        return false;
    horse.m_WearCounter = 0;
    horse.m_Durability -= 1.0f;
    bool lost = false;
    if (horse.m_Durability < 1.0f)
    {
        horse.m_Durability = 0.0f;
        const int64_t before = horse.m_PetExp;
        horse.LosePetExp();
        lost = horse.m_PetExp < before;
        if (lost)
            gLog.LogAdd("[%s][%s][PetItemExpDown] [%s] Level:[%d]Exp:[%lld]DecExp[%d]", o.AccountID, o.Name,
                        ItemAttribute[horse.m_Code].Name, horse.m_PetLevel, static_cast<long long>(horse.m_PetExp),
                        static_cast<int>(before - horse.m_PetExp));
        gLog.LogAdd("[%s][%s] 다크호스의뿔 Item is Broken because durability is exhausted [%u]", o.AccountID, o.Name,
                    static_cast<unsigned>(horse.m_Serial));
    }
    gMomentPetInfoDue.Raise(o.m_Index, position, 1, lost ? 255 : 0);
    return true;
}

// The Fenrir: the threshold by class, or the blue Fenrir's defence key for a mount with excellent bit 2 when
// the black Fenrir's attack key is 1. True when its durability dropped.
bool WearFenrir(OBJECT_DATA& o, CItem& fenrir, double d)
{
    int threshold = o.Class == kElf ? gConfigArdo.FenrirElfMaxDurSmall : gConfigArdo.FenrirDefaultMaxDurSmall;
    if ((fenrir.m_Excellent & 0x04) != 0 && gConfigread.BlackFenrirAttackRise == 1)
        threshold = gConfigread.BlueFenrirDefRise;
    fenrir.m_WearCounter += static_cast<int32_t>(d * 2 / 10 / 10 + 1);
    if (fenrir.m_WearCounter <= threshold)
        return false;
    fenrir.m_WearCounter = 0;
    fenrir.m_Durability = fenrir.m_Durability >= 1.0f ? fenrir.m_Durability - 1.0f : 0.0f;
    return true;
}

void BreakMount(OBJECT_DATA& o, CItem& mount, int position)
{
    gLog.LogAdd("[%s][%s] %s+%d Item is broken because durability is exhausted", o.AccountID, o.Name,
                ItemAttribute[mount.m_Code].Name, mount.m_Level);
    gLog.LogAdd("[CRenewal][InvenPet][ZeroDur][%s][%s] PetIndex:[%d], Pos:[%d] InvenPet Durability is Zero. => "
                "Remove Inven Pet",
                o.AccountID, o.Name, mount.m_Code, position);
    if (o.MapNumber == kFlyingMap && IsFlyingMount(mount.m_Code))
    {
        const int spare = SpareFlyingMount(o, position);
        if (spare >= 0)
        {
            RemoveMount(o, position, kRideChange);
            RideRequest(o.m_Index, spare, kRide);
            gObjSendFormattedNotice(o.m_Index, "%s", gLanguage.GetText(kReplacedText));
            return;
        }
        if (o.pInventory[kWingsPosition].IsItem())
            return;
        gObjMoveGate(o.m_Index, kFlyingMapExitGate);
    }
    RemoveMount(o, position, kTakeOff);
}
} // namespace

void gObjInvenPetDurabilityDown(OBJECT_DATA* obj, int damage, int /*flag*/)
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->pInventory == nullptr || obj->RidePetSlot == 0 ||
        obj->RidePetBuffCode == -1 || obj->RidePetSlot >= INVENTORY_SIZE)
        return;
    OBJECT_DATA& o = *obj;
    const int position = o.RidePetSlot;
    CItem& mount = o.pInventory[position];
    if (!mount.IsItem() || (mount.m_Period & 1) != 0)
        return;
    const float divisor = o.MasterEffects.MountWearDivisor;
    double d = damage;
    if (divisor > 0)
        d /= divisor;
    bool changed = false;
    switch (mount.m_Code)
    {
    case kUniria:
    case kDinorant:
        mount.m_Durability -= static_cast<float>(d / 10 / 10);
        changed = true;
        break;
    case kDarkHorse:
        if (mount.m_Durability < 1.0f)
            return;
        changed = WearDarkHorse(o, mount, position, damage);
        break;
    case kFenrir:
        if (mount.m_Durability < 1.0f)
            return;
        changed = WearFenrir(o, mount, d);
        break;
    default:
        return;
    }
    if (mount.m_Durability < 0.0f)
        mount.m_Durability = 0.0f;
    if (changed)
        GCItemDurabilityChangeSend(o.m_Index, static_cast<uint8_t>(position),
                                   static_cast<uint8_t>(static_cast<int>(mount.m_Durability)), 0);
    if (mount.m_Durability < 1.0f)
        BreakMount(o, mount, position);
}
