// The loads of the settings stores that hand over to the features' and events' own loaders: they name every
// feature, so they stand above them all; the stores themselves and their files lie in the base layer.
#include "common/log.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/settings/common_settings.h"
#include "world/data/combat/default_class_info.h"
#include "world/crafting/jewel_mix_system.h"
#include "world/crafting/mix_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/crafting/socket_chaos.h"
#include "world/drops/custom_quest_bag.h"
#include "world/drops/item_bags.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/item_monster_spawner.h"
#include "world/drops/monster_item_drop_by_condition.h"
#include "world/economy/char_update_full.h"
#include "world/base/settings/character_speed_limit.h"
#include "world/economy/custom_attack.h"
#include "world/economy/custom_gift_item.h"
#include "world/economy/elf_soldier_buffer.h"
#include "world/data/items/item_value.h"
#include "world/economy/mastery_item_change_option.h"
#include "world/economy/news_system.h"
#include "world/economy/online_time_reward.h"
#include "world/economy/play_guide.h"
#include "world/economy/play_time_event.h"
#include "world/economy/restore_item.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/world/automatic_query.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/cupons.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/medusa_event.h"
#include "world/events/world/moss_merchant.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/santa_village.h"
#include "world/events/world/scramble_word.h"
#include "world/events/world/vyr_rummy.h"
#include "world/events/world/worm_trainer.h"
#include "world/items/custom_jewels.h"
#include "world/items/excellent_options.h"
#include "world/data/items/formula_data.h"
#include "world/items/item_decomposition.h"
#include "world/items/item_stack.h"
#include "world/items/mastery_options.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/socket_option.h"
#include "world/items/upgrade_command.h"
#include "world/monsters/make_monster.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_system.h"
#include "world/skills/master_level_system.h"
#include "world/skills/skill_use.h"
#include "world/social/change_cmd.h"

void CConfigArdo::LoadAll()
{
    auto data = [](const char* relative) { return gConfigread.BuildDataPath(relative); };

    // 1
    if (!LoadFilePaths())
        return;
    // 2-17: the settings files of this store
    LoadCalCharacter();
    LoadVipChaosMix();
    LoadValdorSkill();
    LoadValdorInfo();
    LoadEventItemDrop();
    LoadValdorRates();
    LoadAntiHack();
    LoadGuildInfo();
    LoadChaosMachine();
    LoadCharacterCreate();
    LoadMultiWarehouse(data("\\Character\\MultiWarehouse.xml"));
    LoadExpPotionManager(data("\\Character\\ExpPotionManager.xml"));
    LoadPersonalStore(data("\\Character\\PersonalStore.xml"));
    LoadConquerorWingMixRate(data("\\Character\\ConquerorWingMixRate.xml"));
    LoadPotionSystem();
    LoadStunnEffect();
    // 18-89: the feature loaders of the other subsystems
    g_PlayTimeEvent.LoadPlayTimeEvent(); // data folder + "PlayTimeEvent.ini"
    g_Notice.LoadNewsSystem(data("Other\\NewsSystem.xml"));
    // "\\Items\\Drops\\AllMonsterBag.xml", "EventItemMonsterBag.xml", "SetItemMonsterBag.xml" and
    // "EachMonsterMapDrop.xml"
    g_ItemDropControl.LoadDropLists();
    // "\\Items\\Drops\\EachMonsterMapDrop\\EachMonsterBag" + map + ".xml", once per map the list names
    g_ItemDropControl.LoadEachMonsterMapBags();
    g_ItemDropControl.LoadDropRates(data("\\Items\\Drops\\ItemDropRateMainControl.dat"));
    gRestoreItemFeature = true; // 23: the sold-item buy-back, never switched off
    g_PlayGuide.LoadPlayGuide(data("\\Character\\PlayGuide.xml")); // 24, start-up only
    g_MasteryItemChangeOption.LoadMasteryChangeOption(data("Items\\MasteryItemChangeOption.xml"));
    g_CharUpdateFull.LoadCharacterUpdate(data("Character\\CharacterUpdate.xml"));
    LoadExcellentOptions(data("\\Items\\ExcellentOptions.xml"));
    LoadMasteryItemExtOption(data("Items\\MasteryItemExtOptionSet.xml"));
    gFormulaData.LoadData(data("Character\\FormulaData.xml"));
    g_CustomEventDrop.LoadData(data("Events\\CustomEventDrop.xml"));
    g_SantaVillage.LoadData(data("Events\\SantaVillage.xml"));
    // "\\Events\\DailyQuest\\DailyQuest.xml" and "\\Events\\DailyQuest\\DailyQuestList.xml"
    g_QuestSystem.LoadDailyQuestFiles();
    ItemMonsterSpawner::GetInstance().LoadData(); // data folder + "Items\\ItemMonsterSpawner.xml"
    g_MonsterItemDropByCondition.LoadScript(data("\\Items\\Drops\\MonsterItemDropByCondition.xml"));
    g_ItemDecomposition.LoadItemDecompositionScript(data("\\Items\\ItemDecomposition.xml"));
    LoadCharacterSpeedLimit(); // data folder + "Character\\CharacterSpeedLimit.xml"
    g_MixSystem.LoadCustomMix(data("Custom\\CustomMix.xml"));
    g_ScrambleWorld.LoadData(data("Events\\ScrambleWord.xml"));
    g_Cupons.LoadData(data("Events\\CuponsEvent.xml"));
    g_TvTEvent.LoadData(data("Events\\TvTEvent.xml"));
    g_FereaBossZone.LoadData(data("Events\\FereaBattle.xml"));
    g_NixiesLakeBossZone.LoadData(data("Events\\NixieLake.xml"));
    gDefaultClassInfo.LoadData(data("Character\\DefaultClassType.xml"));
    g_ItemValue.LoadItemPrice(data("Shops\\ItemPrice.xml"));
    g_KethotumEvent.LoadData(data("Events\\BurningKethotum.xml"));
    g_ExpEvent.LoadData(data("Events\\ExpEvent.xml"));
    g_WormTrainer.LoadData(data("Events\\WormTrainer.xml"));
    g_MedusaEvent.LoadData(data("Events\\MedusaEvent.xml"));
    g_MossMerchant.LoadItemData(data("Events\\MossMerchant\\MossMerchantItem.xml"));
    g_MossMerchant.LoadData(data("Events\\MossMerchant\\MossMerchant.xml"));
    g_KundunEvent.LoadData(data("Events\\KundunEvent.xml"));
    g_CoreMagriffi.LoadData(data("Events\\CoreMagriffi.xml"));
    g_AutomaticQuery.LoadData(data("Other\\AutomaticQuery.xml"));
    g_InvasionManager.LoadData(data("Events\\NewInvasionManager.xml"));
    g_CustomAttack.LoadOffLevelling(data("\\OfflineMode\\OfflineLevel\\OffLevel.xml"));
    g_CustomAttack.LoadPerMapAdjustments(data("\\OfflineMode\\OfflineLevel\\MapsAdjustments.xml"));
    g_CustomAttack.LoadSkillList(data("\\OfflineMode\\OfflineLevel\\SkillManager.xml"));
    gItemStack.LoadScript(data("Items\\ItemStack.txt"));
    g_SocketChaos.LoadSocketItemUpgrade(data("Items\\SocketSystem\\SocketItem_Upgrade.xml"));
    gItemSocketOptionSystem.LoadOptionScript(data("Items\\SocketSystem\\SocketOption.xml"));
    g_SocketChaos.LoadSeedSphereUpgrade(data("\\Items\\SocketSystem\\SeedSphere_Upgrade.xml"));
    CObjUseSkill::LoadSummonSkillData(data("Warps\\SummonSkill.xml"));
    g_NewJewels.LoadJewelOfExcellent(data("Items\\JewelCustom\\Jewel_Of_Excellent.xml"));
    g_NewJewels.LoadJewelOfLuck(data("Items\\JewelCustom\\Jewel_Of_Luck.xml"));
    g_NewJewels.LoadJewelOfLevel(data("Items\\JewelCustom\\Jewel_Of_Level.xml"));
    g_NewJewels.LoadJewelOfSocket(data("Items\\JewelCustom\\Jewel_Of_Socket.xml"));
    g_EventMapPointIntegration.LoadSettings(data("EventMapIntegration.xml"));
    gMasterLevelSystem.LoadData(); // "Character\\MasterSystem.xml"
    g_CommonItemBagManager.LoadBags();  // "ItemBagManager\\CommonItemBag.xml" and its bags
    g_EventItemsBagManager.LoadBags();  // "ItemBagManager\\EventItemBag.xml" and its bags
    g_MonsterItemBagManager.LoadBags(); // "ItemBagManager\\MonsterItemBag.xml" and its bags
    g_ItemBagRenewall.LoadBags(data("ItemBagManager\\ItemBagRenewall.xml"));
    LoadOnlineTimeRewardCoin(); // "\\Character\\OnlineTime_RewardCoin.xml"
    MakeMonsterInit();          // "Custom\\MakeMonster.xml"
    // 75
    LoadCashShop(data("CashShop.xml"));
    g_CustomGiftItem.LoadGiftItem(data("Custom\\GiftItem\\GiftPoint.xml"));
    g_CustomGiftItem.LoadGiftSeals(data("Custom\\GiftItem\\GiftSeal.xml"));
    g_CustomGiftItem.LoadGiftItems(data("Custom\\GiftItem\\GiftItems.xml"));
    g_CustomGiftItem.LoadGiftMessage(); // "Custom\\GiftItem\\GiftMessage.ini"
    g_CustomQuest.LoadQuestList(data("Character\\CustomQuest\\CustomQuest.xml"));
    g_CustomQuest.LoadConfiguration(data("Character\\CustomQuest\\Configuration.xml"));
    g_CustomQuestBag.LoadData(); // "\\Character\\CustomQuest\\CustomQuestReward.xml"
    g_CustomQuest.LoadMessages(); // "Character\\CustomQuest\\CustomQuestMessages.ini"
    g_ElfSoldierBuffer.LoadShadowElf(data("Custom//SoldierShadowElf.xml"));
    g_PentagramMixSystem.LoadJewelOptionValue(data("\\Items\\PentagramSystem\\PentagramJewelOptionValue.xml"));
    gPentagramSystem.LoadItemDropRate(data("\\Items\\PentagramSystem\\PentagramItemDropRate.xml"));
    gPentagramSystem.LoadPentagramOption(data("\\Items\\PentagramSystem\\PentagramOption.xml"));
    g_PentagramMixSystem.LoadMixNeedSource(data("\\Items\\PentagramSystem\\PentagramMixNeedSource.xml"));
    gPentagramSystem.LoadJewelOutRate(data("\\Items\\PentagramSystem\\PentagramJewelOutRate.xml"));
    // 90
    gLog.LogAddColor(RGB(0, 0, 255), "Loading All Config successfull..!!");
}

void CConfigread::LoadCommonSettings()
{
    LoadCommonIni(*this);
    g_VyrRummyMng.LoadData(BuildDataPath("\\Events\\VyrRummy.ini"));
    LoadPetSettings();
    LoadPKSettings();
    g_JewelMixSystem.LoadMixPrices();
    g_ChangeCmd.LoadChangeCommand(BuildDataPath("Zolt_JoinVyr_ChangeCommand.xml"));
    g_UpgradeCmd.LoadData(BuildDataPath("Zolt_JoinVyr_UpgradeCommand.xml"));
}
