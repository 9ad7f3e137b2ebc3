// What the item moves, the companion inventory and the item creation ask of the companions, the personal
// shops and the play-time event before they are built.
#include "world/economy/personal_store.h"
#include "world/economy/pexi_system.h"
#include "world/economy/play_time_event.h"
#include "world/items/item_attribute.h"

namespace
{
bool HasKinds(int code, int kindB)
{
    return IsValidItemCode(code) && ItemAttribute[code].KindA == 12 &&
           (kindB < 0 ? ItemAttribute[code].KindB >= 63 && ItemAttribute[code].KindB <= 66
                      : ItemAttribute[code].KindB == kindB);
}
}

bool CPexiSystem::IsPexiItemCode(int code) const
{
    // TODO(build): the companion info table comes with the companions; the attribute kinds stand in.
    return HasKinds(code, 0);
}

bool CPexiSystem::IsPexiSpecialItem(int code) const
{
    // TODO(build): the companion info table comes with the companions; the attribute kinds stand in.
    return HasKinds(code, -1);
}

bool CPexiSystem::IsSetPeriodPexi(int /*code*/) const
{
    // TODO(build): the companion periods come with the companions of the economy and player services.
    return false;
}

int CPexiSystem::GetPexiPeriodSeconds(int /*code*/) const
{
    // TODO(build): the companion periods come with the companions of the economy and player services.
    return 0;
}

bool CPexiSystem::CheckPexiOptionDate(int /*code*/) const
{
    // TODO(build): the companion option dates come with the companions of the economy and player services.
    return true;
}

int CPexiSystem::GetEvolvedPexiCode(int /*code*/) const
{
    // TODO(build): the companion info table comes with the companions of the economy and player services.
    return 0;
}

int CPexiSystem::GetBasePexiCode(int /*code*/) const
{
    // TODO(build): the companion info table comes with the companions of the economy and player services.
    return -1;
}

int CPexiSystem::GetPexiRank(int /*code*/) const
{
    // TODO(build): the companion info table comes with the companions of the economy and player services.
    return 0;
}

void CPexiSystem::AddPexiItemPeriod(OBJECT_DATA* /*obj*/, int /*code*/, uint64_t /*serial*/, int64_t /*expiry*/)
{
    // TODO(build): the companion period record comes with the companions of the economy and player services.
}

void CPexiSystem::GDReqPexiPeriodInsert(OBJECT_DATA* /*obj*/, int /*code*/, uint64_t /*serial*/, int64_t /*seconds*/,
                                        int64_t /*expiry*/)
{
    // TODO(build): C1 28 4E 21 comes with the companions of the economy and player services.
}

void CPexiSystem::SetPexiItemAddPeriodData(OBJECT_DATA* /*obj*/, int /*code*/, uint64_t /*serial*/)
{
    // TODO(build): the companion period data come with the companions of the economy and player services.
}

void CPexiSystem::ClearPexiPeriodEntry(OBJECT_DATA* /*obj*/, int /*code*/, uint64_t /*serial*/)
{
    // TODO(build): the companion period record comes with the companions of the economy and player services.
}

void CPexiSystem::EquipPexi(int /*index*/, int /*target*/, int /*source*/)
{
    // TODO(build): the companion equip effects come with the companions of the economy and player services.
}

void CPexiSystem::GCSendPexiPeriodInfo(int /*index*/, int /*position*/)
{
    // TODO(build): the companion period message comes with the companions of the economy and player services.
}

int CPexiSystem::DGPexiExchangeInsertInven(int /*index*/, const CItem& /*item*/, int /*row*/)
{
    // TODO(build): the companion exchange comes with the companions of the economy and player services.
    return 255;
}

void GDReqPexiPeriodDelete(OBJECT_DATA* /*obj*/, int /*code*/, uint64_t /*serial*/)
{
    // TODO(build): C1 1C 4E 22 comes with the companions of the economy and player services.
}

void GCPexiPeriodListSend(int /*index*/)
{
    // TODO(build): C2 4E 20 comes with the companions of the economy and player services.
}
