#include "world/app/reload_menu.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/path.h"
#include "world/combat/calc_character.h"
#include "world/combat/obj_attack.h"
#include "world/objects/exp_manager.h"
#include "world/crafting/item_upgrade_jewels.h"
#include "world/crafting/mix_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/crafting/socket_chaos.h"
#include "world/drops/custom_quest_bag.h"
#include "world/drops/item_bags.h"
#include "world/drops/item_drop.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/item_monster_spawner.h"
#include "world/drops/monster_item_drop_by_condition.h"
#include "world/drops/set_item_drop.h"
#include "world/economy/cash_shop.h"
#include "world/base/settings/character_speed_limit.h"
#include "world/economy/custom_attack.h"
#include "world/economy/custom_gift_item.h"
#include "world/economy/elf_soldier_buffer.h"
#include "world/economy/grand_reset.h"
#include "world/data/items/item_value.h"
#include "world/economy/mastery_item_change_option.h"
#include "world/economy/news_system.h"
#include "world/economy/offline_trade.h"
#include "world/economy/online_time_reward.h"
#include "world/economy/play_time_event.h"
#include "world/economy/reset_system.h"
#include "world/economy/ruud_store.h"
#include "world/economy/shop_mng.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/automatic_query.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/cupons.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/event_management.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/medusa_event.h"
#include "world/events/world/moss_merchant.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/ring_attack_event.h"
#include "world/events/world/santa_village.h"
#include "world/events/world/scramble_word.h"
#include "world/events/world/worm_trainer.h"
#include "world/events/world/xmas_attack_event.h"
#include "world/base/checksum_table.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/app/data_load.h"
#include "world/app/event_reload.h"
#include "world/base/language_system.h"
#include "world/app/monster_placement.h"
#include "world/data/items/harmony_option.h"
#include "world/items/custom_jewels.h"
#include "world/data/items/formula_data.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_add_option.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/data/monsters/custom_monster_attr.h"
#include "world/monsters/make_monster.h"
#include "world/objects/map_attribute.h"
#include "world/objects/vip_level.h"
#include "world/objects/warp_rules.h"
#include "world/handlers/client/client_integrity.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_info.h"
#include "world/quests/quest_system.h"
#include "world/data/skills/magic_damage.h"
#include "world/skills/master_level_system.h"
#include "world/skills/skill_use.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/command_manager.h"

#include <pugixml.hpp>

#include <string>

namespace
{
std::string Data(const char* relative)
{
    return gConfigread.BuildDataPath(relative);
}

LoadStep Event(const char* name, int number)
{
    return {name, [number] { ReloadEvent(number); }};
}

// The map-server table is emptied before its file is read: an unreadable file is refused first, so that a
// reload never leaves the server without its table.
void ReloadMapServerTable()
{
    const std::string path = Data("MapServerInfo.xml");
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.LogAddColor(LOG_RED, "[Reload] %s cannot be read: the map-server table is kept", path.c_str());
        return;
    }
    g_MapServerManager.LoadData(path.c_str());
}

void RegisterDatedEvents()
{
    g_EventManager.RegEvent(0, DragonEvent.get());
    g_EventManager.RegEvent(1, AttackEvent.get());
    g_EventManager.RegEvent(2, &gEledoradoEvent);
    g_EventManager.RegEvent(3, &g_RingAttackEvent);
    g_EventManager.RegEvent(4, &g_XMasAttackEvent);
}

std::vector<ReloadCommand> BuildCommands()
{
    return {
        // "Events"
        {32931, "reload_bc", "Events / Reload BC Renewal", {Event("ReloadEvent 0", 0)}},
        {32932, "reload_ds", "Events / Reload DS", {Event("ReloadEvent 1", 1)}},
        {32933, "reload_cc", "Events / Reload CC", {Event("ReloadEvent 2", 2)}},
        {32934, "reload_it", "Events / Reload IT", {Event("ReloadEvent 3", 3)}},
        {32936, "siege_reload", "Events / Castle Siege / Reload", {Event("ReloadEvent 4", 4)}},
        {32937, "siege_set_owner", "Events / Castle Siege / Set Owner", {}},
        {32938, "siege_get_owner", "Events / Castle Siege / Get Owner", {}},
        {32939, "siege_set_state", "Events / Castle Siege / Set State", {}},
        {32940, "reload_deep", "Events / Reload Deep Event", {Event("ReloadEvent 5", 5)}},
        {32941, "reload_crywolf", "Events / Reload CryWolf Event", {Event("ReloadEvent 6", 6)}},
        {32945, "kanturu_reload", "Events / Kanturu / Reload", {Event("ReloadEvent 7", 7)}},
        {32946, "kanturu_set_state", "Events / Kanturu / Set State", {}},
        {32947, "reload_raklion", "Events / Reload Raklion", {Event("ReloadEvent 8", 8)}},
        {32948, "reload_doppelganger", "Events / Reload Doppelganger Renewal", {Event("ReloadEvent 9", 9)}},
        {32949, "reload_if", "Events / Reload IF", {Event("ReloadEvent 10", 10)}},
        {32989, "reload_arca", "Events / Reload Arca", {Event("ReloadEvent 13", 13)}},
        {32990, "reload_acheron", "Events / Reload Acheron Guardian", {Event("ReloadEvent 14", 14)}},
        {33016,
         "reload_ferea",
         "Events / Reload Ferea Battle",
         {{"FereaBossZone::FereaBossZoneInit", [] { g_FereaBossZone.FereaBossZoneInit(); },
           [] { return g_FereaBossZone.RespawnDieBossType != 0; }},
          {"FereaBossZone::Init", [] { g_FereaBossZone.Init(); },
           [] { return g_FereaBossZone.RespawnDieBossType == 0; }},
          {"FereaBossZone::LoadData", [] { g_FereaBossZone.LoadData(Data("\\Events\\FereaBattle.xml")); }}}},
        {33053,
         "reload_nixie",
         "Events / Reload Nixie Lake",
         {{"CNixiesLakeBossZone::LoadData", [] { g_NixiesLakeBossZone.LoadData(Data("Events\\NixieLake.xml")); }},
          {"CNixiesLakeBossZone::Init", [] { g_NixiesLakeBossZone.Init(); }}}},
        {33027,
         "reload_medusa",
         "Events / Reload MedusaEvent",
         {{"CMedusaEvent::LoadData", [] { g_MedusaEvent.LoadData(Data("Events\\MedusaEvent.xml")); }},
          {"CMedusaEvent::MedusaBossInit", [] { g_MedusaEvent.MedusaBossInit(); },
           [] { return g_MedusaEvent.RespawnDieBossType != 0; }},
          {"CMedusaEvent::Init", [] { g_MedusaEvent.Init(); }, [] { return g_MedusaEvent.RespawnDieBossType == 0; }}}},
        {33046,
         "reload_battlecore",
         "Events / Reload Battlecore",
         {{"CUnityBattleField::LoadData", [] { g_UnityBattleField.LoadData(Data("BattleCore.ini")); }}},
         "[BattleCore] Reload successfull.!"},
        {33050,
         "reload_moss",
         "Events / Moss Merchant / Reload MossMerchant",
         {{"CMossMerchant::LoadData", [] { g_MossMerchant.LoadData(Data("Events\\MossMerchant\\MossMerchant.xml")); }},
          {"CMossMerchant::ResetEvent", [] { g_MossMerchant.ResetEvent(); }}},
         "[MossMerchant] Reload successfull.!"},
        {33051,
         "reload_moss_items",
         "Events / Moss Merchant / Reload MossMerchantItem",
         {{"CMossMerchant::LoadItemData",
           [] { g_MossMerchant.LoadItemData(Data("Events\\MossMerchant\\MossMerchantItem.xml")); }}},
         "[MossMerchant] Reload successfull.!"},
        {33052,
         "reload_coremagriffi",
         "Events / Reload CoreMagriffy Event",
         {{"CCoreMagriffi::LoadData", [] { g_CoreMagriffi.LoadData(Data("Events\\CoreMagriffi.xml")); }},
          {"CCoreMagriffi::Init", [] { g_CoreMagriffi.Init(); }}},
         "[CoreMagriffi] Reload successfull.!"},
        {33057,
         "reload_kundun",
         "Events / Reload KundunEvent",
         {{"CKundunEvent::LoadData", [] { g_KundunEvent.LoadData(Data("Events\\KundunEvent.xml")); }},
          {"CKundunEvent::KundunBossInit", [] { g_KundunEvent.KundunBossInit(); },
           [] { return g_KundunEvent.RespawnDieBossType != 0; }},
          {"CKundunEvent::Init", [] { g_KundunEvent.Init(); }, [] { return g_KundunEvent.RespawnDieBossType == 0; }}}},
        {33045,
         "reload_santa",
         "Events / Reload SantaVillage Event",
         {{"CSantaVillage::LoadData", [] { g_SantaVillage.LoadData(Data("Events\\SantaVillage.xml")); }},
          {"CSantaVillage::ResetEvent", [] { g_SantaVillage.ResetEvent(); }}},
         "[SantaVillage] Reload successfull.!"},
        {33008,
         "reload_tvt",
         "Events / Customs / Reload TvTEvent",
         {{"CTvTEvent::Init", [] { g_TvTEvent.Init(); }},
          {"CTvTEvent::LoadData", [] { g_TvTEvent.LoadData(Data("Events\\TvTEvent.xml")); }}}},
        {33069,
         "reload_event_drop",
         "Events / Customs / Reload CustomEventDrop",
         {{"CCustomEventDrop::LoadData", [] { g_CustomEventDrop.LoadData(Data("Events\\CustomEventDrop.xml")); }},
          {"CCustomEventDrop::Init", [] { g_CustomEventDrop.Init(); }}}},
        {33058,
         "reload_scramble",
         "Events / Customs / Reload ScrambleWord",
         {{"CScrambleWorld::LoadData", [] { g_ScrambleWorld.LoadData(Data("Events\\ScrambleWord.xml")); }},
          {"CScrambleWorld::Init", [] { g_ScrambleWorld.Init(); }}},
         "[ScrambleWorld] Reload successfull.!"},
        {33059,
         "reload_cupons",
         "Events / Customs / Reload CuponsEvent",
         {{"CCupons::LoadData", [] { g_Cupons.LoadData(Data("Events\\CuponsEvent.xml")); }}},
         "[Cupons] Reload successfull.!"},
        {33031,
         "reload_daily_quest",
         "Events / Customs / Reload DailyQuest",
         {{"CQuestSystem::LoadDailyQuestFiles", [] { g_QuestSystem.LoadDailyQuestFiles(); }},
          {"CQuestSystem::Init", [] { g_QuestSystem.Init(); }}}},
        {32991,
         "reload_lms",
         "Events / Customs / Reload Last Man Standing",
         {{"CLastManStanding::LoadData", [] { g_LastManStanding.LoadData(Data("\\Events\\LastManStanding.xml")); }},
          {"CLastManStanding::AddRegistrationNpc", [] { g_LastManStanding.AddRegistrationNpc(); }}}},
        {32992,
         "reload_kethotum",
         "Events / Customs / Reload Kethotum Event",
         {{"CKethotumEvent::LoadData", [] { g_KethotumEvent.LoadData(Data("Events\\BurningKethotum.xml")); }},
          {"CKethotumEvent::Init", [] { g_KethotumEvent.Init(); }}}},
        {33072,
         "reload_exp_event",
         "Events / Customs / Reload Exp Event",
         {{"CExpEvent::LoadData", [] { g_ExpEvent.LoadData(Data("Events\\ExpEvent.xml")); }},
          {"CExpEvent::Init", [] { g_ExpEvent.Init(); }}}},
        {33073,
         "reload_worm_trainer",
         "Events / Customs / Reload WormTrainer",
         {{"CWormTrainer::LoadData", [] { g_WormTrainer.LoadData(Data("Events\\WormTrainer.xml")); }},
          {"CWormTrainer::Init", [] { g_WormTrainer.Init(); }}}},
        {33076,
         "reload_playtime",
         "Events / Customs / Reload PlayTime Event",
         {{"CPlayTimeEvent::LoadPlayTimeEvent", [] {
               g_PlayTimeEvent.LoadPlayTimeEvent();
               gLog.LogAddColor(LOG_RED, "[PlayTime] Event Reload.!");
           }}}},
        {33055,
         "reload_invasions",
         "Events / Customs / Reload NewInvasionManager",
         {{"CInvasionManager::Init", [] { g_InvasionManager.Init(); }},
          {"CInvasionManager::LoadData", [] { g_InvasionManager.LoadData(Data("Events\\NewInvasionManager.xml")); }}},
         "[NewInvasionManager] Reload successfull.!"},

        // "Data" / "Reload Main Data"
        {32952,
         "reload_skills",
         "Data / Reload Main Data / Reload Skills / SkillList",
         {{"CMagicDamage::LoadSkillTable",
           [] { gMagicDamage.LoadSkillTable(Data("\\Character\\Skills\\SkillList.xml")); }},
          {"CMagicDamage::LoadSkillRequire",
           [] { gMagicDamage.LoadSkillRequire(Data("\\Character\\Skills\\SkillRequire.xml")); }}}},
        {33017,
         "reload_skill_settings",
         "Data / Reload Main Data / Reload Skills / RegularSkillCalc/SkillSettings",
         {{"CObjUseSkill::LoadSettings", [] { CObjUseSkill::LoadSettings(); }}}},
        {32954,
         "reload_summon_skill",
         "Data / Reload Main Data / Reload Skills / Reload SummonSkill.xml",
         {{"CObjUseSkill::LoadSummonSkillData",
           [] { CObjUseSkill::LoadSummonSkillData(Data("Warps\\SummonSkill.xml")); }}},
         "[SummonSkill] Reload successfull.!"},
        {32953,
         "reload_warps",
         "Data / Reload Main Data / Warps",
         {{"CMoveCommand::LoadMoveReq", [] { gMoveCommand.LoadMoveReq(Data("\\Warps\\MoveReq.xml").c_str()); }},
          {"CMoveCommand::LoadMoveLevel",
           [] { gMoveCommand.LoadMoveLevel(Data("\\Warps\\MoveLevel.xml").c_str()); }}},
         "[WARPS] Reload successfull.!"},
        {32957,
         "reload_event_manager",
         "Data / Reload Main Data / Event Manager",
         {{"CEventManagement::LoadData", [] { g_EventManager.LoadData(Data("\\Events\\InvasionManager.xml")); },
           OnOrdinaryWorld},
          {"CEventManagement::RegEvent", [] { RegisterDatedEvents(); }, OnOrdinaryWorld},
          {"CEventManagement::Init", [] { g_EventManager.Init(); }, OnOrdinaryWorld}}},
        {33015,
         "reload_item_bags",
         "Data / Reload Main Data / ItemBagManager",
         {{"CommonItemBagManager::LoadBags", [] { g_CommonItemBagManager.LoadBags(); }},
          {"EventItemsBagManager::LoadBags", [] { g_EventItemsBagManager.LoadBags(); }},
          {"MonsterItemBagManager::LoadBags", [] { g_MonsterItemBagManager.LoadBags(); }}}},
        {33018,
         "reload_item_bag_renewall",
         "Data / Reload Main Data / ItemBagRenewall",
         {{"CItemBagRenewall::LoadBags",
           [] { g_ItemBagRenewall.LoadBags(Data("ItemBagManager\\ItemBagRenewall.xml")); }}}},
        {33043,
         "reload_character_create",
         "Data / Reload Main Data / Reload Player / CharacterCreate",
         {{"CConfigArdo::LoadCharacterCreate", [] { gConfigArdo.LoadCharacterCreate(); }}}},
        {32958,
         "reload_quests",
         "Data / Reload Main Data / Reload Player / Quests",
         {{"CQuestInfo::LoadQuestInfo", [] { g_QuestInfo.LoadQuestInfo(Data("Character\\QuestSystem.xml")); }}}},
        {32984,
         "reload_off_levelling",
         "Data / Reload Main Data / Reload Player / Off Levelling",
         {{"CCustomAttack::LoadOffLevelling",
           [] { g_CustomAttack.LoadOffLevelling(Data("\\OfflineMode\\OfflineLevel\\OffLevel.xml")); }},
          {"CCustomAttack::LoadPerMapAdjustments",
           [] { g_CustomAttack.LoadPerMapAdjustments(Data("\\OfflineMode\\OfflineLevel\\MapsAdjustments.xml")); }},
          {"CCustomAttack::LoadSkillList",
           [] { g_CustomAttack.LoadSkillList(Data("\\OfflineMode\\OfflineLevel\\SkillManager.xml")); }}},
         "[OffLevel] Load Complete"},
        {32994,
         "reload_offline_trade",
         "Data / Reload Main Data / Reload Player / OfflineTrade",
         {{"OfflineTrade::LoadOffTrade", [] { OfflineTrade::LoadOffTrade(); }}}},
        {32995,
         "reload_commands",
         "Data / Reload Main Data / Reload Player / CommandManager",
         {{"CommandManager::LoadCommandFiles", [] { g_CommandManager.LoadCommandFiles(); }}}},
        {32997,
         "reload_cal_character",
         "Data / Reload Main Data / Reload Player / CalCharacter",
         {{"CConfigArdo::LoadCalCharacter", [] { gConfigArdo.LoadCalCharacter(); }}}},
        {32998,
         "reload_reset",
         "Data / Reload Main Data / Reload Player / ResetSystem",
         {{"CResetFree::LoadResetSystem",
           [] { g_ResetSystem.LoadResetSystem(Data("\\Character\\ResetSystem.xml")); }}}},
        {32999,
         "reload_grand_reset",
         "Data / Reload Main Data / Reload Player / GrandReset",
         {{"CGrandReset::LoadGrandReset", [] { g_GrandReset.LoadGrandReset(Data("\\Character\\GrandReset.xml")); }}}},
        {33007,
         "reload_vip",
         "Data / Reload Main Data / Reload Player / VipSettings.xml",
         {{"VipSystem::LoadVipSettings", [] { g_VipSystem.LoadVipSettings(); }}}},
        {33019,
         "reload_master_system",
         "Data / Reload Main Data / Reload Player / MasterSystem.xml",
         {{"CMasterLevelSystem::LoadData", [] { gMasterLevelSystem.LoadData(); }}}},
        {33041,
         "reload_gift_items",
         "Data / Reload Main Data / Reload Player / GiftItem.xml",
         {{"CustomGiftItem::LoadGiftItem",
           [] { g_CustomGiftItem.LoadGiftItem(Data("Custom\\GiftItem\\GiftPoint.xml")); }},
          {"CustomGiftItem::LoadGiftSeals",
           [] { g_CustomGiftItem.LoadGiftSeals(Data("Custom\\GiftItem\\GiftSeal.xml")); }},
          {"CustomGiftItem::LoadGiftItems",
           [] { g_CustomGiftItem.LoadGiftItems(Data("Custom\\GiftItem\\GiftItems.xml")); }},
          {"CustomGiftItem::LoadGiftMessage", [] { g_CustomGiftItem.LoadGiftMessage(); }}}},
        {33042,
         "reload_pk_system",
         "Data / Reload Main Data / Reload Player / PlayerKillSystem",
         {{"CConfigread::LoadPKSettings", [] { gConfigread.LoadPKSettings(); }}}},
        {33044,
         "reload_multi_warehouse",
         "Data / Reload Main Data / Reload Player / MultiWarehouse",
         {{"CConfigArdo::LoadMultiWarehouse",
           [] { gConfigArdo.LoadMultiWarehouse(Data("\\Character\\MultiWarehouse.xml")); }}}},
        {33068,
         "reload_pet_settings",
         "Data / Reload Main Data / Reload Player / PetSettings.ini",
         {{"CConfigread::LoadPetSettings", [] { gConfigread.LoadPetSettings(); }}}},
        {33028,
         "reload_formula_data",
         "Data / Reload Main Data / Reload Player / FormulaData.xml",
         {{"CFormulaData::LoadData", [] { gFormulaData.LoadData(Data("Character\\FormulaData.xml")); }}}},
        {33079,
         "reload_element_calc",
         "Data / Reload Main Data / Reload Player / ElementCalcCharacter.lua",
         {{"CObjAttack::LoadScript", [] { gObjAttack.LoadScript(); }}}},
        {33080,
         "reload_normal_calc",
         "Data / Reload Main Data / Reload Player / NormalCalcCharacter.lua",
         {{"CObjCalCharacter::LoadScript", [] { gObjCalCharacter.LoadScript(); }}}},
        {33054,
         "reload_speed_limit",
         "Data / Reload Main Data / Reload Player / CharacterSpeedLimit",
         {{"LoadCharacterSpeedLimit", [] { LoadCharacterSpeedLimit(); }}}},
        {33001,
         "reload_valdor_skill",
         "Data / Reload Main Data / Reload Valdor / ValdorSkill.ini",
         {{"CConfigArdo::LoadValdorSkill", [] { gConfigArdo.LoadValdorSkill(); }}}},
        {33002,
         "reload_valdor_info",
         "Data / Reload Main Data / Reload Valdor / ValdorInfo.ini",
         {{"CConfigArdo::LoadValdorInfo", [] { gConfigArdo.LoadValdorInfo(); }}}},
        {33003,
         "reload_valdor_event",
         "Data / Reload Main Data / Reload Valdor / ValdorEvent.ini",
         {{"CConfigArdo::LoadEventItemDrop", [] { gConfigArdo.LoadEventItemDrop(); }}}},
        {33004,
         "reload_valdor_rates",
         "Data / Reload Main Data / Reload Valdor / ValdorRates.ini",
         {{"CConfigArdo::LoadValdorRates", [] { gConfigArdo.LoadValdorRates(); }}}},
        {33005,
         "reload_antihack",
         "Data / Reload Main Data / AntiHack.ini",
         {{"CConfigArdo::LoadAntiHack", [] { gConfigArdo.LoadAntiHack(); }}}},
        {33006,
         "reload_guild_info",
         "Data / Reload Main Data / GuildInfo.ini",
         {{"CConfigArdo::LoadGuildInfo", [] { gConfigArdo.LoadGuildInfo(); }}}},
        {32959,
         "reload_monsters",
         "Data / Reload Main Data / Reload Monsters / Monsters",
         {{"ReloadMonsters", [] { ReloadMonsters(); }},
          {"CLastManStanding::LoadData", [] { g_LastManStanding.LoadData(Data("\\Events\\LastManStanding.xml")); }},
          {"CLastManStanding::AddRegistrationNpc", [] { g_LastManStanding.AddRegistrationNpc(); }}}},
        {33012,
         "reload_monster_add_stats",
         "Data / Reload Main Data / Reload Monsters / MonsterAddStats",
         {{"CCustomMonsterAttr::LoadData", [] { gCMAttr.LoadData(Data("Monsters\\MonsterAddStats.xml")); }}}},
        {32976,
         "reload_shops",
         "Data / Reload Main Data / Reload Shops / Shops/ItemPrice",
         {{"CShopMng::LoadShopList", [] { g_ShopMng.LoadShopList(gConfigArdo.ShopList_Locate); }},
          {"CItemValue::LoadItemPrice", [] { g_ItemValue.LoadItemPrice(Data("Shops\\ItemPrice.xml")); }}},
         "[Shops/ItemPrice] Reload successfull.!"},
        {32960,
         "reload_cash_shop",
         "Data / Reload Main Data / Reload Shops / CashShop",
         {{"CCashShop::LoadPackageList", [] { g_CashShop.LoadPackageList(Data("CashShop\\CashShopPackage.txt")); }},
          {"CCashShop::LoadProductList", [] { g_CashShop.LoadProductList(Data("CashShop\\CashShopProduct.txt")); }},
          {"CCashShop::LoadMonsterRewardCoin",
           [] { g_CashShop.LoadMonsterRewardCoin(Data("CashShop\\Monster_RewardCoin.xml")); }},
          {"CConfigArdo::LoadCashShop", [] { gConfigArdo.LoadCashShop(Data("CashShop.xml")); }}},
         "[CashShop] Reload successfull.!"},
        {33040,
         "reload_ruud_shop",
         "Data / Reload Main Data / Reload Shops / RuudShop",
         {{"CRuudStore::LoadRuudShop", [] { g_RuudStore.LoadRuudShop(Data("\\Shops\\RuudShop.xml")); }}},
         "[RuudShop] Reload successfull.!"},
        {32951,
         "reload_items",
         "Data / Reload Main Data / Reload Items / Items",
         {{"OpenItemScript", [] { OpenItemScript(Data("\\Items\\ItemList.xml")); }},
          {"CSetItemOption::LoadSetItemOption",
           [] { gSetItemOption.LoadSetItemOption(Data("\\Items\\ItemSetOption.xml")); }},
          {"CSetItemOption::LoadSetItemType", [] { gSetItemOption.LoadSetItemType(Data("\\Items\\ItemSetType.xml")); }},
          {"CJewelOfHarmonySystem::LoadHarmonyOptions",
           [] { gJewelOfHarmonySystem.LoadHarmonyOptions(Data("\\Items\\HarmonySystem\\HarmonyItem_Option.xml")); }},
          {"CJewelOfHarmonySystem::LoadSmeltItems",
           [] { gJewelOfHarmonySystem.LoadSmeltItems(Data("\\Items\\HarmonySystem\\HarmonyItem_Smelt.xml")); }},
          {"CItemSystemFor380::LoadScript", [] { gItemSystemFor380.LoadScript(Data("\\Items\\Item380Option.xml")); }},
          {"CItemAddOption::LoadScript", [] { gItemAddOption.LoadScript(Data("\\Items\\ItemOptionManager.xml")); }}}},
        {32967,
         "reload_drop_manager",
         "Data / Reload Main Data / Reload Items / DropManager",
         {{"CItemDrop::LoadDropManager", [] { ItemDrop.LoadDropManager(Data("\\Monsters\\DropManager.xml")); }}}},
        {33014,
         "reload_set_item_drop",
         "Data / Reload Main Data / Reload Items / SetItemDropManager",
         {{"CSetItemDrop::LoadData", [] { gSetItemDrop.LoadData(Data("\\Items\\SetItemDropManager.xml")); }}}},
        {33070,
         "reload_jewel_excellent",
         "Data / Reload Main Data / Reload Items / Custom Jewels / Jewel Of Excellent",
         {{"cNewJewels::LoadJewelOfExcellent",
           [] { g_NewJewels.LoadJewelOfExcellent(Data("Items\\JewelCustom\\Jewel_Of_Excellent.xml")); }}}},
        {33071,
         "reload_jewel_luck",
         "Data / Reload Main Data / Reload Items / Custom Jewels / Jewel Of Luck",
         {{"cNewJewels::LoadJewelOfLuck",
           [] { g_NewJewels.LoadJewelOfLuck(Data("Items\\JewelCustom\\Jewel_Of_Luck.xml")); }}}},
        {33075,
         "reload_jewel_level",
         "Data / Reload Main Data / Reload Items / Custom Jewels / Jewel Of Level",
         {{"cNewJewels::LoadJewelOfLevel",
           [] { g_NewJewels.LoadJewelOfLevel(Data("Items\\JewelCustom\\Jewel_Of_Level.xml")); }}}},
        {33077,
         "reload_jewel_socket",
         "Data / Reload Main Data / Reload Items / Custom Jewels / Jewel Of Socket",
         {{"cNewJewels::LoadJewelOfSocket",
           [] { g_NewJewels.LoadJewelOfSocket(Data("Items\\JewelCustom\\Jewel_Of_Socket.xml")); }}}},
        {32993,
         "reload_upgrade_jewel",
         "Data / Reload Main Data / Reload Items / ItemUpgrade Jewel",
         {{"ItemUpgradeJewels::Init", [] { g_ItemUpgradeJewels.Init(); }}}},
        {33030,
         "reload_socket_option",
         "Data / Reload Main Data / Reload Items / Reload SocketSystem / SocketOption",
         {{"CItemSocketOptionSystem::LoadOptionScript",
           [] { gItemSocketOptionSystem.LoadOptionScript(Data("Items\\SocketSystem\\SocketOption.xml")); }}},
         "[SocketOption] Load Complete"},
        {33032,
         "reload_socket_upgrade",
         "Data / Reload Main Data / Reload Items / Reload SocketSystem / SocketItem_Upgrade",
         {{"CSocketChaos::LoadSocketItemUpgrade",
           [] { g_SocketChaos.LoadSocketItemUpgrade(Data("Items\\SocketSystem\\SocketItem_Upgrade.xml")); }}},
         "[SocketItem_Upgrade] Load Complete"},
        {33064,
         "reload_seed_sphere_upgrade",
         "Data / Reload Main Data / Reload Items / Reload SocketSystem / SeedSphere_Upgrade",
         {{"CSocketChaos::LoadSeedSphereUpgrade",
           [] { g_SocketChaos.LoadSeedSphereUpgrade(Data("\\Items\\SocketSystem\\SeedSphere_Upgrade.xml")); }}},
         "[SeedSphere_Upgrade] Load Complete"},
        {33036,
         "reload_pentagram_option",
         "Data / Reload Main Data / Reload Items / Reload PentagramSystem / PentagramOption",
         {{"CPentagramSystem::LoadPentagramOption",
           [] { gPentagramSystem.LoadPentagramOption(Data("\\Items\\PentagramSystem\\PentagramOption.xml")); }}}},
        {33035,
         "reload_pentagram_jewel_out",
         "Data / Reload Main Data / Reload Items / Reload PentagramSystem / PentagramJewelOutRate",
         {{"CPentagramSystem::LoadJewelOutRate",
           [] { gPentagramSystem.LoadJewelOutRate(Data("\\Items\\PentagramSystem\\PentagramJewelOutRate.xml")); }}}},
        {33034,
         "reload_pentagram_drop_rate",
         "Data / Reload Main Data / Reload Items / Reload PentagramSystem / PentagramItemDropRate",
         {{"CPentagramSystem::LoadItemDropRate",
           [] { gPentagramSystem.LoadItemDropRate(Data("\\Items\\PentagramSystem\\PentagramItemDropRate.xml")); }}}},
        {33033,
         "reload_pentagram_jewel_value",
         "Data / Reload Main Data / Reload Items / Reload PentagramSystem / PentagramJewelOptionValue",
         {{"CPentagramMixSystem::LoadJewelOptionValue",
           [] {
               g_PentagramMixSystem.LoadJewelOptionValue(
                   Data("\\Items\\PentagramSystem\\PentagramJewelOptionValue.xml"));
           }}}},
        {33048,
         "reload_pentagram_mix_source",
         "Data / Reload Main Data / Reload Items / Reload PentagramSystem / PentagramMixNeedSource",
         {{"CPentagramMixSystem::LoadMixNeedSource", []
           { g_PentagramMixSystem.LoadMixNeedSource(Data("\\Items\\PentagramSystem\\PentagramMixNeedSource.xml")); }}}},
        {33049,
         "reload_pentagram_jewel_upgrade",
         "Data / Reload Main Data / Reload Items / Reload PentagramSystem / PentagramJewelUpgrade",
         {}},
        {33056,
         "reload_exp_potion",
         "Data / Reload Main Data / Reload Items / ExpPotionManager",
         {{"CConfigArdo::LoadExpPotionManager",
           [] { gConfigArdo.LoadExpPotionManager(Data("\\Character\\ExpPotionManager.xml")); }}}},
        {33061,
         "reload_item_monster_spawner",
         "Data / Reload Main Data / Reload Items / ItemMonsterSpawner",
         {{"ItemMonsterSpawner::LoadData", [] { ItemMonsterSpawner::GetInstance().LoadData(); }}}},
        {33078,
         "reload_mastery_option",
         "Data / Reload Main Data / Reload Items / MasteryItemChangeOption.xml",
         {{"CMasteryItemChangeOption::LoadMasteryChangeOption",
           [] { g_MasteryItemChangeOption.LoadMasteryChangeOption(Data("Items\\MasteryItemChangeOption.xml")); }}}},
        {33062,
         "reload_drop_by_condition",
         "Data / Reload Main Data / Reload Items / Reload Drops / MonsterItemDropByCondition",
         {{"CMonsterItemDropByCondition::LoadScript",
           [] { g_MonsterItemDropByCondition.LoadScript(Data("\\Items\\Drops\\MonsterItemDropByCondition.xml")); }}}},
        {33082,
         "reload_drop_rates",
         "Data / Reload Main Data / Reload Items / Reload Drops / ItemDropRateMainControl",
         {{"ItemDropControl::LoadDropRates",
           [] { g_ItemDropControl.LoadDropRates(Data("\\Items\\Drops\\ItemDropRateMainControl.dat")); }}}},
        {33013,
         "reload_set_item_bag",
         "Data / Reload Main Data / Reload Items / Reload Drops / SetItemMonsterBag",
         {{"ItemDropControl::LoadSetList",
           [] { g_ItemDropControl.LoadSetList(Data("\\Items\\Drops\\SetItemMonsterBag.xml")); }}}},
        {33047,
         "reload_all_monster_bag",
         "Data / Reload Main Data / Reload Items / Reload Drops / AllMonsterBag",
         {{"ItemDropControl::LoadAllMonsterList",
           [] { g_ItemDropControl.LoadAllMonsterList(Data("\\Items\\Drops\\AllMonsterBag.xml")); }}}},
        {33039,
         "reload_event_item_bag",
         "Data / Reload Main Data / Reload Items / Reload Drops / EventItemMonsterbag",
         {{"ItemDropControl::LoadEventList",
           [] { g_ItemDropControl.LoadEventList(Data("\\Items\\Drops\\EventItemMonsterBag.xml")); }}}},
        {33063,
         "reload_map_drop_list",
         "Data / Reload Main Data / Reload Items / Reload Drops / EachMonsterMapDrop(xml)",
         {{"ItemDropControl::LoadMapList",
           [] { g_ItemDropControl.LoadMapList(Data("\\Items\\Drops\\EachMonsterMapDrop.xml")); }}}},
        {33083,
         "reload_map_drop_bags",
         "Data / Reload Main Data / Reload Items / Reload Drops / EachMonsterMapDrop(Folder)",
         {{"ItemDropControl::LoadEachMonsterMapBags", [] { g_ItemDropControl.LoadEachMonsterMapBags(); }}}},
        {33000,
         "reload_vip_chaos_mix",
         "Data / Reload Main Data / Reload Mix / Reload VipChaosMix.ini",
         {{"CConfigArdo::LoadVipChaosMix", [] { gConfigArdo.LoadVipChaosMix(); }}}},
        {33010,
         "reload_chaos_machine",
         "Data / Reload Main Data / Reload Mix / Reload ChaosMachine.ini",
         {{"CConfigArdo::LoadChaosMachine", [] { gConfigArdo.LoadChaosMachine(); }}}},
        {33060,
         "reload_custom_mix",
         "Data / Reload Main Data / Reload Mix / Reload CustomMix",
         {{"CMixSystem::LoadCustomMix", [] { g_MixSystem.LoadCustomMix(Data("Custom\\CustomMix.xml")); }}},
         "[CustomMix] Reload successfull.!"},
        {33081,
         "reload_conqueror_wing",
         "Data / Reload Main Data / Reload Mix / ConquerorWingMixRate.xml",
         {{"CConfigArdo::LoadConquerorWingMixRate",
           [] { gConfigArdo.LoadConquerorWingMixRate(Data("\\Character\\ConquerorWingMixRate.xml")); }}}},
        {33023,
         "reload_online_reward",
         "Data / Reload Main Data / Reload Custom / OnlineTime RewardCoin",
         {{"LoadOnlineTimeRewardCoin", [] { LoadOnlineTimeRewardCoin(); }}},
         "[CustomRewardPoint] Load Complete"},
        {33024,
         "reload_custom_quest",
         "Data / Reload Main Data / Reload Custom / CustomQuest",
         {{"CCustomQuest::LoadQuestList",
           [] { g_CustomQuest.LoadQuestList(Data("Character\\CustomQuest\\CustomQuest.xml")); }},
          {"CCustomQuest::LoadConfiguration",
           [] { g_CustomQuest.LoadConfiguration(Data("Character\\CustomQuest\\Configuration.xml")); }},
          {"CGCustomQuestBag::LoadData", [] { g_CustomQuestBag.LoadData(); }},
          {"CCustomQuest::LoadMessages", [] { g_CustomQuest.LoadMessages(); }}},
         "[CustomQuest] Load Complete"},
        {33025,
         "reload_make_monster",
         "Data / Reload Main Data / Reload Custom / MakeMonster",
         {{"MakeMonsterInit", [] { MakeMonsterInit(); }}},
         "[MakeMonster] Load Complete"},
        {33037,
         "reload_shadow_elf",
         "Data / Reload Main Data / Reload Custom / SoldierShadowElf",
         {{"GCElfSoliderBuffer::LoadShadowElf",
           [] { g_ElfSoldierBuffer.LoadShadowElf(Data("\\Custom\\SoldierShadowElf.xml")); }}},
         "[SoldierShadowElf] Load Complete"},
        {33029,
         "reload_event_map",
         "Data / Reload Main Data / Reload Custom / EventMapIntengration",
         {{"EventMapPointIntegration::LoadSettings",
           [] { g_EventMapPointIntegration.LoadSettings(Data("EventMapIntegration.xml")); }}},
         "[EventMapIntegration] Reload successfull.!"},
        {33065,
         "reload_potion_system",
         "Data / Reload Main Data / Reload Custom / PotionSystem.ini",
         {{"CConfigArdo::LoadPotionSystem", [] { gConfigArdo.LoadPotionSystem(); }}}},
        {33066,
         "reload_automatic_query",
         "Data / Reload Main Data / Reload Custom / AutomaticQuery.xml",
         {{"CAutomaticQuery::LoadData", [] { g_AutomaticQuery.LoadData(Data("Other\\AutomaticQuery.xml")); }},
          {"CAutomaticQuery::Init", [] { g_AutomaticQuery.Init(); }}}},
        {33067,
         "reload_stun_effect",
         "Data / Reload Main Data / Reload Custom / StunEffect.ini",
         {{"CConfigArdo::LoadStunnEffect", [] { gConfigArdo.LoadStunnEffect(); }}}},

        // "Data" / "Reload System Data" and "Reload Misc Data"
        {32962,
         "reload_language",
         "Data / Reload System Data / Language",
         {{"LanguageSystem::Load", [] { gLanguage.Load(); }}}},
        {32964,
         "reload_mapserver",
         "Data / Reload System Data / MapServer",
         {{"CMapServerManager::LoadData", [] { ReloadMapServerTable(); }}}},
        {32965,
         "reload_checksum",
         "Data / Reload System Data / CheckSum",
         // The packet checksums are settled from this table, so they follow a reload of it.
         {{"LoadCheckSumTable", [] { LoadCheckSumTable(Data("\\Other\\CheckSum.dat")); }},
          {"CPacketCheckSum::Init", [] { gPacketCheckSum.Init(); }}}},
        {32966,
         "reload_anti_swear",
         "Data / Reload Misc Data / Anti Swear",
         {{"ProhibitedSymbols::Load", [] { g_ProhibitedSymbols.Load(Data("\\Other\\ProhibitedSymbols.xml")); }},
          {"CAntiSwear::LoadProhibitedWords",
           [] { g_AntiSwear.LoadProhibitedWords(Data("\\Other\\ProhibitedWords.xml")); }}}},
        {32982,
         "reload_exp_manager",
         "Data / Reload Misc Data / Exp Manager",
         {{"CExpManager::LoadScript", [] { gExpManager.LoadScript(gConfigArdo.ExpSystem_Locate); }}}},
        {32981,
         "reload_map_attribute",
         "Data / Reload Misc Data / MapAttribute",
         {{"MapAttribute::LoadFile", [] { gMapAttribute.LoadFile(Data("\\Maps\\MapAttribute.xml").c_str()); }}}},
        {32972,
         "reload_news",
         "Data / Reload Misc Data / News System",
         {{"CNotice::LoadNewsSystem", [] { g_Notice.LoadNewsSystem(Data("\\Other\\NewsSystem.xml")); }}}},
        {32974,
         "reload_bots",
         "Data / Reload Misc Data / Bots (will reload monsters too)",
         {{"ReloadMonsters", [] { ReloadMonsters(); }}}},
    };
}

const std::vector<ReloadCommand>& Commands()
{
    static const std::vector<ReloadCommand> commands = BuildCommands();
    return commands;
}
} // namespace

std::span<const ReloadCommand> ReloadCommands()
{
    return Commands();
}

const ReloadCommand* FindReloadCommand(uint32_t id)
{
    for (const ReloadCommand& c : Commands())
    {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

bool RunReloadCommand(uint32_t id)
{
    const ReloadCommand* command = FindReloadCommand(id);
    if (command == nullptr)
        return false;
    ReloadScope reload;
    RunLoadSteps(command->steps);
    if (command->message != nullptr)
        gLog.LogAddColor(RGB(127, 255, 212), "%s", command->message);
    return true;
}
