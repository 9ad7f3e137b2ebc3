#include "world/app/character_save_steps.h"

#include "world/base/config_read.h"
#include "world/crafting/lucky_item_system.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/hunting_record.h"
#include "world/economy/pexi_system.h"
#include "world/economy/restore_item.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/world/bomb_hunt.h"
#include "world/handlers/links/event_inventory_answers.h"
#include "world/items/pentagram_item.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"
#include "world/social/gens_system.h"

void CompanionsOnCharacterSave(OBJECT_DATA& obj, int)
{
    GDReqSavePexiInvenItem(&obj);
    GDReqSavePexiConditionInfo(&obj);
}

void LuckyItemsOnCharacterSave(OBJECT_DATA&, int index)
{
    GDReqLuckyItemInsertMany(index);
}

void QuestsOnCharacterSave(OBJECT_DATA& obj, int index)
{
    CQuestUtil::GDReqQuestMonKillInfoSave(obj);
    AllQuestInfoSave(index);
}

void GensOnCharacterSave(OBJECT_DATA& obj, int)
{
    g_GensSystem.GDReqSaveContribution(&obj);
    g_GensSystem.GDReqSaveKillList(&obj);
}

void BombHuntOnCharacterSave(OBJECT_DATA& obj, int)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        g_BombHuntMng.GDReqBombHuntSave(obj);
}

void EventInventoryOnCharacterSave(OBJECT_DATA& obj, int)
{
    GDReqSaveEventInvenItem(&obj);
}

void HuntingRecordOnCharacterSave(OBJECT_DATA&, int index)
{
    g_HuntingRecord.GDReqHuntingRecordInfoSave(index);
    CHuntingRecord::GDReqHuntingRecordInfoUserOpenSave(index);
}

void PentagramOnCharacterSave(OBJECT_DATA&, int index)
{
    gPentagramSystem.GDSavePentagramJewelInfo(index, PENTAGRAM_INVENTORY_TABLE);
    gPentagramSystem.GDSavePentagramJewelInfo(index, PENTAGRAM_WAREHOUSE_TABLE);
}

void CashShopOnCharacterSave(OBJECT_DATA&, int index)
{
    GDCashShopPeriodicItemSave(index);
}

void RestoreItemsOnCharacterSave(OBJECT_DATA&, int index)
{
    GDReqSaveRestoreItemListInven(index);
}

void EventMapsOnCharacterSave(OBJECT_DATA& obj, int)
{
    g_EventMapPointIntegration.Set_EventMapEnterCount(&obj);
}
