#pragma once
// A player with a record of every feature the character save stores: what the saves of the features' records need
// loaded and set, and the settings that switch those features on. Window thread, as the links' own code.
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/economy/hunting_record.h"
#include "world/economy/restore_item.h"
#include "world/events/world/bomb_hunt.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"

#include <cstdint>
#include <memory>

namespace feature_records
{
constexpr int kRaven = 13 * 512 + 5;
constexpr int kRecordedMap = 0;

// The features on for the test's life, as they were after it.
class FeaturesOn
{
public:
    FeaturesOn() : hunting_(std::make_unique<CHuntingRecord>(g_HuntingRecord))
    {
        gConfigArdo.IsEventInventoryOpen = 1;
        gConfigread.ServerType = 0;
        gRestoreItemFeature = true;
        g_HuntingRecord.MapList[0] = kRecordedMap;
    }
    ~FeaturesOn()
    {
        gConfigArdo.IsEventInventoryOpen = 0;
        gConfigread.ServerType = serverType_;
        gRestoreItemFeature = restoreItems_;
        g_HuntingRecord = *hunting_;
    }
    FeaturesOn(const FeaturesOn&) = delete;
    FeaturesOn& operator=(const FeaturesOn&) = delete;

private:
    const int serverType_ = gConfigread.ServerType;
    const bool restoreItems_ = gRestoreItemFeature;
    std::unique_ptr<CHuntingRecord> hunting_;
};

// A raven whose level is kept with the pets'.
inline void GiveRaven(OBJECT_DATA& o, uint64_t serial = 0x0102)
{
    CItem& raven = o.pInventory[40];
    raven.m_Code = kRaven;
    raven.m_Serial = serial;
    raven.m_PetFlag = 1;
}

// A jewel of index 0 in the place's table.
inline void SetJewel(OBJECT_DATA& o, int kind)
{
    PentagramJewelRecord& r = PentagramJewelTable(o, kind)[0];
    r = PentagramJewelRecord{};
    r.Box = static_cast<uint8_t>(kind);
    r.JewelIndex = 0;
}

// Everything loaded, and a record of every feature to save: a pet, a bomb hunt under way, the day's hunting, a
// jewel in each of the two places, an item with its period, an episode quest.
inline void EverythingToSave(OBJECT_DATA& o, uint64_t serials = 0)
{
    USER_DATA& u = *o.lpUserData;
    GiveRaven(o, serials == 0 ? 0x0102 : serials);
    CItem& period = o.pInventory[41];
    period.m_Code = 0;
    period.m_Serial = serials == 0 ? 901 : serials + 1;
    period.m_Period = 3;
    o.PexiInventoryLoaded = 1;
    o.PexiConditionLoaded = 1;
    u.LuckyItemsLoaded = 1;
    o.QuestMonsterKill.Loaded = 1;
    u.QuestDataLoaded = 1;
    u.QuestInfo[1].episode = 1;
    o.lpBombHunt->Clear();
    o.lpBombHunt->InfoLoaded = 1;
    o.lpBombHunt->GameState = BOMB_GAME_PLAYING;
    o.EventInventoryLoaded = 1;
    u.Hunting.Today[0].MapIndex = kRecordedMap;
    o.HuntingRecordOpen = 1;
    for (int kind : {PENTAGRAM_INVENTORY_TABLE, PENTAGRAM_WAREHOUSE_TABLE})
        SetJewel(o, kind);
    u.RestoreListLoaded = 1;
    o.EnterCount.Loaded = 1;
}
} // namespace feature_records
