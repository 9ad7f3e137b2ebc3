// What a full data load leaves in the world, taken out again: every store that LoadServerData, ServerInit,
// the settings readers and the reload menu fill, rebuilt as the program starts it.
#include "tests/world/loaded_world_reset.h"

#include "support/temp_dir.h"
#include "tests/world/store_reset.h"
#include "world/base/language_system.h"
#include "world/base/packet_cipher.h"
#include "world/base/settings/connect_member.h"
#include "world/combat/calc_character.h"
#include "world/data/combat/default_class_info.h"
#include "world/objects/exp_manager.h"
#include "world/combat/obj_attack.h"
#include "world/combat/stat_focus.h"
#include "world/crafting/item_upgrade_jewels.h"
#include "world/crafting/jewel_mix_system.h"
#include "world/crafting/lucky_item_system.h"
#include "world/crafting/mix_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/crafting/socket_chaos.h"
#include "world/drops/appoint_item_drop.h"
#include "world/drops/common_item_bag.h"
#include "world/drops/custom_quest_bag.h"
#include "world/drops/event_item_bags.h"
#include "world/drops/item_bag_renewall.h"
#include "world/drops/item_drop.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/item_monster_spawner.h"
#include "world/drops/monster_item_bag.h"
#include "world/drops/monster_item_drop_by_condition.h"
#include "world/drops/set_item_drop.h"
#include "world/economy/cash_shop.h"
#include "world/economy/char_update_full.h"
#include "world/base/settings/character_speed_limit.h"
#include "world/economy/custom_attack.h"
#include "world/economy/custom_gift_item.h"
#include "world/economy/elf_soldier_buffer.h"
#include "world/economy/grand_reset.h"
#include "world/economy/hunting_record.h"
#include "world/data/items/item_value.h"
#include "world/economy/mastery_item_change_option.h"
#include "world/economy/mine_system.h"
#include "world/economy/news_system.h"
#include "world/economy/pexi_system.h"
#include "world/economy/play_guide.h"
#include "world/economy/play_time_event.h"
#include "world/economy/reset_system.h"
#include "world/economy/restore_item.h"
#include "world/economy/ruud_store.h"
#include "world/economy/shop_mng.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/automatic_query.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/bonus_event.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/cupons.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/event_management.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/kanturu_monster_mng.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/medusa_event.h"
#include "world/events/world/moss_merchant.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/raklion.h"
#include "world/events/world/ring_attack_event.h"
#include "world/events/world/santa_village.h"
#include "world/events/world/scramble_word.h"
#include "world/events/world/vyr_rummy.h"
#include "world/events/world/worm_trainer.h"
#include "world/events/world/xmas_attack_event.h"
#include "world/items/custom_jewels.h"
#include "world/items/excellent_options.h"
#include "world/data/items/formula_data.h"
#include "world/data/items/harmony_option.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_add_option.h"
#include "world/data/items/item_attribute.h"
#include "world/items/item_decomposition.h"
#include "world/items/item_stack.h"
#include "world/items/mastery_options.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/items/upgrade_command.h"
#include "world/data/monsters/custom_monster_attr.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_item_mng.h"
#include "world/objects/monster_set_base.h"
#include "world/monsters/monster_stat_calc.h"
#include "world/monsters/raklion_monster_mng.h"
#include "world/objects/gate.h"
#include "world/objects/map.h"
#include "world/objects/map_attribute.h"
#include "world/objects/minimap.h"
#include "world/data/object_table.h"
#include "world/objects/vip_level.h"
#include "world/objects/warp_rules.h"
#include "world/handlers/client/client_integrity.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_info.h"
#include "world/quests/quest_system.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_damage.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_safe_zone_use.h"
#include "world/skills/skill_bonus_script.h"
#include "world/skills/skill_use_time.h"
#include "world/social/change_cmd.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/command_manager.h"
#include "world/social/gens_system.h"
#include "world/social/marry.h"
#include "world/social/new_pvp.h"
#include "world/wire/client/party.h"

void ResetLoadedWorldStores()
{
    // items
    RebuildStores(g_ItemDecomposition, g_NewJewels, g_UpgradeCmd, gFormulaData, gItemAddOption, gItemSocketOptionSystem,
                  gItemStack, gItemSystemFor380, gJewelOfHarmonySystem, gPentagramSystem, gPeriodItemEx,
                  gSetItemOption);
    // crafting
    RebuildStores(g_ItemUpgradeJewels, g_JewelMixSystem, g_LuckyItemSystem, g_MixSystem, g_PentagramMixSystem,
                  g_SocketChaos);
    // drops and bags
    RebuildStores(g_AppointItemDrop, g_CommonItemBagManager, g_CustomQuestBag, g_EventItemsBagManager,
                  g_ItemBagRenewall, g_ItemDropControl, g_MonsterItemBagManager, g_MonsterItemDropByCondition,
                  gSetItemDrop, ItemDrop);
    // combat
    RebuildStores(gDefaultClassInfo, gExpManager, gObjAttack, gObjCalCharacter, gStatSpecialize);
    // skills
    RebuildStores(gBuffScriptLoader, gMagicDamage, gMasterLevelSkillTreeSystem, gSkillAdditionInfo, gSkillElectHitBox,
                  gSkillSafeZoneUse, gSkillSpearHitBox, gSkillSpecialize, gSkillUseTime);
    // monsters
    RebuildStores(g_EvoMonMng, g_MonsterItemMng, g_MonsterStatCalc, g_RaklionMonsterMng, gCMAttr, gMAttr, gMSetBase);
    // objects, maps and gates
    RebuildStores(g_VipSystem, gGateC, gMapAttribute, gMoveCommand, gSendNPCInfo);
    // social systems
    RebuildStores(g_AntiSwear, g_ChangeCmd, g_CommandManager, g_GensSystem, g_NewPVP, g_ProhibitedSymbols, gParty,
                  Marry);
    // economy
    RebuildStores(g_CashShop, g_CharUpdateFull, g_CustomAttack, g_CustomGiftItem, g_ElfSoldierBuffer, g_GrandReset,
                  g_HuntingRecord, g_ItemValue, g_MasteryItemChangeOption, g_MineSystem, g_Notice, g_PexiSystem,
                  g_PlayGuide, g_PlayTimeEvent, g_ResetSystem, g_RuudStore, g_ShopMng);
    // quests
    RebuildStores(g_CustomQuest, g_QuestExpInfo, g_QuestInfo, g_QuestSystem);
    // events
    RebuildStores(g_AcheronGuardianEvent, g_ArcaBattle, g_AutomaticQuery, g_BloodCastle, g_BombHuntMng, g_BonusEvent,
                  g_CastleDeepEvent, g_CastleSiege, g_CastleSiegeSync, g_ChaosCastle, g_ChaosCastleFinal,
                  g_CoreMagriffi, g_Crywolf, g_CrywolfSync, g_Cupons, g_CustomEventDrop, g_DevilSquare,
                  g_DevilSquareFinal, g_DoppleganerEvent, g_EventManager, g_EventMapPointIntegration, g_EventMonSetBase,
                  g_ExpEvent, g_FereaBossZone, g_IllusionTempleEvent, g_ImperialGuardian, g_InvasionManager, g_Kanturu,
                  g_KanturuMonsterMng, g_KethotumEvent, g_KundunEvent, g_LastManStanding, g_MedusaEvent, g_MossMerchant,
                  g_NixiesLakeBossZone, g_Raklion, g_RingAttackEvent, g_SantaVillage, g_ScrambleWorld, g_TvTEvent,
                  g_UnityBattleField, g_VyrRummyMng, g_WormTrainer, g_XMasAttackEvent, gEledoradoEvent);
    // settings readers and frame
    RebuildStores(g_PacketEncrypt, gConMember, gLanguage);
    // client integrity
    RebuildStores(gPacketCheckSum);
    for (MapClass& map : MapC)
        RebuildStores(map);
    ClearItemTable();
    // Tables kept beside their loaders: read again from an empty file, which leaves them as at start-up.
    TempDir empty;
    LoadCharacterSpeedLimitFile(empty.Write("CharacterSpeedLimit.xml", "<CharacterSpeedLimit/>"));
    LoadExcellentOptions(empty.Write("ExcellentOptions.xml", "<ExcellentOptions/>"));
    LoadMasteryItemExtOption(empty.Write("MasteryItemExtOptionSet.xml", "<MasteryItemExtOption/>"));
    ItemMonsterSpawner::GetInstance().ResetForTest();
    gRestoreItemFeature = false;
    DragonEvent.reset();
    AttackEvent.reset();
    if (gObjTableAllocated())
        gObjFreeTable();
}
