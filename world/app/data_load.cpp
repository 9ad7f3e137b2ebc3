#include "world/app/data_load.h"

#include "common/log.h"
#include "common/yx_udp.h"
#include "platform/path.h"
#include "world/combat/calc_character.h"
#include "world/combat/obj_attack.h"
#include "world/objects/exp_manager.h"
#include "world/combat/stat_focus.h"
#include "world/crafting/item_upgrade_jewels.h"
#include "world/crafting/lucky_item_system.h"
#include "world/drops/appoint_item_drop.h"
#include "world/drops/item_drop.h"
#include "world/drops/set_item_drop.h"
#include "world/economy/cash_shop.h"
#include "world/economy/grand_reset.h"
#include "world/economy/hunting_record.h"
#include "world/economy/mine_system.h"
#include "world/economy/offline_trade.h"
#include "world/economy/pexi_system.h"
#include "world/economy/reset_system.h"
#include "world/economy/ruud_store.h"
#include "world/economy/shop_mng.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/bonus_event.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/event_management.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/raklion.h"
#include "world/events/world/ring_attack_event.h"
#include "world/events/world/xmas_attack_event.h"
#include "world/base/checksum_table.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/app/main_window.h"
#include "world/app/monster_placement.h"
#include "world/app/reload_layout.h"
#include "world/base/packet_cipher.h"
#include "world/app/server_init.h"
#include "world/base/settings/connect_member.h"
#include "world/data/items/harmony_option.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_add_option.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/data/monsters/custom_monster_attr.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/monsters/monster_ai_tables.h"
#include "world/wire/links/monster_kill_count.h"
#include "world/monsters/monster_stat_calc.h"
#include "world/monsters/raklion_monster_mng.h"
#include "world/objects/gate.h"
#include "world/objects/map_attribute.h"
#include "world/data/object_data.h"
#include "world/objects/vip_level.h"
#include "world/objects/warp_rules.h"
#include "world/handlers/client/client_integrity.h"
#include "world/quests/quest_info.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_damage.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_safe_zone_use.h"
#include "world/skills/skill_bonus_script.h"
#include "world/skills/skill_use.h"
#include "world/skills/skill_use_time.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/command_manager.h"
#include "world/social/gens_system.h"
#include "world/social/marry.h"
#include "world/social/new_pvp.h"

#include <cstdio>
#include <cstdlib>

namespace
{
int gReloadDepth = 0;

std::string Data(const char* relative)
{
    return gConfigread.BuildDataPath(relative);
}

const LoadStep kLoadServerData[] = {
    // 1-2
    {"CConfigread::LoadServerInfo",
     [] {
         gConfigread.LoadServerInfo(false);
         // The client link's cipher key and XOR table stand in the same file.
         LoadPacketCipherSettings();
     }},
    {"YxUdp::SetTarget", [] { gUdpSoc.SetTarget(gConfigread.TavishIP, gConfigread.TavishPort); }},
    // 3-9
    {"CCustomMonsterAttr::LoadData", [] { gCMAttr.LoadData(Data("Monsters\\MonsterAddStats.xml")); }},
    {"CHuntingRecord::LoadData", [] { g_HuntingRecord.LoadData(Data("Character\\HuntingRecord.xml")); }},
    {"ItemUpgradeJewels::Init", [] { g_ItemUpgradeJewels.Init(); }},
    {"OfflineTrade::LoadOffTrade", [] { OfflineTrade::LoadOffTrade(); }},
    {"CommandManager::LoadCommandFiles", [] { g_CommandManager.LoadCommandFiles(); }},
    {"CResetFree::LoadResetSystem", [] { g_ResetSystem.LoadResetSystem(Data("\\Character\\ResetSystem.xml")); }},
    {"CGrandReset::LoadGrandReset", [] { g_GrandReset.LoadGrandReset(Data("\\Character\\GrandReset.xml")); }},
    // 10-12
    {"CConfigArdo::LoadAll", [] { gConfigArdo.LoadAll(); }},
    {"VipSystem::LoadVipSettings", [] { g_VipSystem.LoadVipSettings(); }},
    {"CGate::Load", [] { gGateC.Load(Data("\\Warps\\GateSettings.xml").c_str()); }},
    // 13-15
    {"CommonServer.cfg", [] {
         std::FILE* file = platform::OpenFile(CommonServerCfgPath(), "r");
         if (file == nullptr)
             gLog.MsgBox("[CommonServer.cfg] file not found");
         else
             std::fclose(file);
     }},
    {"CConfigread::LoadCommonSettings", [] { gConfigread.LoadCommonSettings(); }},
    {"StalkProtocol", [] {
         ReadCommonServerKeys({"StalkProtocol", "StalkProtocolId"});
         if (gStalkProtocol == 1)
             gLog.LogAdd("Stalk Protocol ID = '%s' ", gStalkProtocolId);
         gLog.LogAdd("[Option] Tavish IP(%s) / PORT(%d)", gConfigread.TavishIP, gConfigread.TavishPort);
     }},
    // 16-17
    {"LoadCheckSumTable", [] { LoadCheckSumTable(Data("\\Other\\CheckSum.dat")); }},
    {"OpenItemScript", [] { OpenItemScript(Data("\\Items\\ItemList.xml")); }},
    // 18-20
    // The tree and its value table are read at start-up only: a reload keeps the learned skills' values.
    {"CMasterLevelSkillTreeSystem::LoadTree",
     [] { gMasterLevelSkillTreeSystem.LoadTree(Data("MasterSkillTree.xml")); }, AtStartUpOnly},
    {"CMagicDamage::LoadSkillTable", [] { gMagicDamage.LoadSkillTable(Data("\\Character\\Skills\\SkillList.xml")); }},
    {"CMagicDamage::LoadSkillRequire",
     [] { gMagicDamage.LoadSkillRequire(Data("\\Character\\Skills\\SkillRequire.xml")); }},
    {"CSkillHitBox::Load", [] { gSkillSpearHitBox.Load(Data("\\Character\\Skills\\SkillSpear.hit")); }},
    {"CSkillHitBox::Load", [] { gSkillElectHitBox.Load(Data("\\Character\\Skills\\SkillElect.hit")); }},
    // 21
    {"CSetItemOption::LoadSetItemOption", [] { gSetItemOption.LoadSetItemOption(Data("\\Items\\ItemSetOption.xml")); }},
    {"CSetItemOption::LoadSetItemType", [] { gSetItemOption.LoadSetItemType(Data("\\Items\\ItemSetType.xml")); }},
    // 22-24
    {"CItemDrop::LoadDropManager", [] { ItemDrop.LoadDropManager(Data("\\Monsters\\DropManager.xml")); }},
    {"CSetItemDrop::LoadData", [] { gSetItemDrop.LoadData(Data("\\Items\\SetItemDropManager.xml")); }},
    {"CItemDrop::LoadZenDrop", [] { ItemDrop.LoadZenDrop(Data("\\Maps\\ZenDrop.xml")); }},
    // 25
    {"CObjUseSkill::LoadSettings", [] { CObjUseSkill::LoadSettings(); }},
    {"CObjAttack::LoadScript", [] { gObjAttack.LoadScript(); }},
    {"CObjCalCharacter::LoadScript", [] { gObjCalCharacter.LoadScript(); }},
    // 26
    {"CJewelOfHarmonySystem::LoadHarmonyOptions",
     [] { gJewelOfHarmonySystem.LoadHarmonyOptions(Data("\\Items\\HarmonySystem\\HarmonyItem_Option.xml")); }},
    {"CJewelOfHarmonySystem::LoadSmeltItems",
     [] { gJewelOfHarmonySystem.LoadSmeltItems(Data("\\Items\\HarmonySystem\\HarmonyItem_Smelt.xml")); }},
    // 27
    {"CItemSystemFor380::LoadScript", [] { gItemSystemFor380.LoadScript(Data("\\Items\\Item380Option.xml")); }},
    {"CItemAddOption::LoadScript", [] { gItemAddOption.LoadScript(Data("\\Items\\ItemOptionManager.xml")); }},
    // 28
    {"CMoveCommand::LoadMoveReq", [] { gMoveCommand.LoadMoveReq(Data("\\Warps\\MoveReq.xml").c_str()); }},
    {"CMoveCommand::LoadMoveLevel", [] { gMoveCommand.LoadMoveLevel(Data("\\Warps\\MoveLevel.xml").c_str()); }},
    // 29-34
    {"CConMember::Load", [] { gConMember.Load(Data("\\Other\\ConnectMember.xml")); }},
    {"CMarry::LoadData", [] { Marry.LoadData(Data("\\Character\\MarriageSystem.xml")); }},
    {"CQuestInfo::LoadQuestInfo", [] { g_QuestInfo.LoadQuestInfo(Data("Character\\QuestSystem.xml")); }},
    {"CAntiSwear::LoadProhibitedWords", [] { g_AntiSwear.LoadProhibitedWords(Data("\\Other\\ProhibitedWords.xml")); }},
    {"ProhibitedSymbols::Load", [] { g_ProhibitedSymbols.Load(Data("\\Other\\ProhibitedSymbols.xml")); }},
    {"CCashShop::LoadPackageList", [] { g_CashShop.LoadPackageList(Data("CashShop\\CashShopPackage.txt")); }},
    {"CCashShop::LoadProductList", [] { g_CashShop.LoadProductList(Data("CashShop\\CashShopProduct.txt")); }},
    {"CCashShop::LoadMonsterRewardCoin",
     [] { g_CashShop.LoadMonsterRewardCoin(Data("CashShop\\Monster_RewardCoin.xml")); }},
    {"GensSystem::LoadData", [] { g_GensSystem.LoadData(Data("\\Character\\GensSystem.xml")); }},
    // 35
    {"TMonsterSkillElement::LoadData",
     [] { TMonsterSkillElement::LoadData(Data("\\Monsters\\Skills\\Monster_Skill_Element.xml")); }},
    {"TMonsterSkillUnit::LoadData",
     [] { TMonsterSkillUnit::LoadData(Data("\\Monsters\\Skills\\Monster_Skill_Unit.xml")); }},
    {"TMonsterSkillManager::LoadData",
     [] { TMonsterSkillManager::LoadData(Data("\\Monsters\\Skills\\Monster_Skill.xml")); }},
    {"TMonsterAIElement::LoadData",
     [] { TMonsterAIElement::LoadData(Data("\\Monsters\\AI\\Monster_AI_Element.xml")); }},
    {"TMonsterAIAutomata::LoadData",
     [] { TMonsterAIAutomata::LoadData(Data("\\Monsters\\AI\\Monster_AI_Automata.xml")); }},
    {"TMonsterAIUnit::LoadData", [] { TMonsterAIUnit::LoadData(Data("\\Monsters\\AI\\Monster_AI_Unit.xml")); }},
    {"TMonsterAIRule::LoadData", [] { TMonsterAIRule::LoadData(Data("\\Monsters\\AI\\Monster_AI_Rule.xml")); }},
    {"TMonsterAIGroup::LoadData", [] { TMonsterAIGroup::LoadData(Data("\\Monsters\\AI\\Monster_AI_Group.xml")); }},
    // 36
    {"CCrywolf::LoadData", [] { g_Crywolf.LoadData(Data("\\Events\\CryWolf.xml")); }, OnCastleSiegeWorld},
    {"CKanturu::LoadData", [] { g_Kanturu.LoadData(Data("\\Events\\Kanturu\\KanturuEvent.xml")); },
     NotOnCastleSiegeWorld},
    {"CKanturuMonsterMng::LoadData",
     [] { g_KanturuMonsterMng.LoadData(Data("\\Events\\Kanturu\\KanturuEvent_Monster.xml")); }, NotOnCastleSiegeWorld},
    // 37
    {"CSkillAdditionInfo::Load", [] { gSkillAdditionInfo.Load(); }},
    {"LoadSkillUseArea", [] { gSkillSafeZoneUse.Load(Data("\\Character\\Skills\\Skill_UseArea.xml")); }},
    {"LoadBuffEffectManager", [] { gBuffScriptLoader.Load(Data("BuffEffectManager.xml")); }},
    // 38
    {"ServerGroupGuildChatting", [] {
         ReadCommonServerKeys({"ServerGroupGuildChatting", "ServerGroupUnionChatting", "ItemSerialCheck"});
         gLog.LogAdd(gConfigArdo.EnableTrade != 0 ? "[Option] Trade on" : "[Option] Trade off");
         if (gConfigArdo.LootingTime != 0)
             gLog.LogAdd("[Option] Auto Looting Time Set : %d", gConfigArdo.LootingTime);
     }},
    // 39
    {"IsIgnorePacketHackDetect", [] {
         ReadCommonServerKeys({"IsIgnorePacketHackDetect", "WriteChatLog", "DisconnectHackUser",
                               "DecTimePerAttackSpeed", "WriteSkillLog", "QuestNPCTeleportTime",
                               "QuestWanderinZyroTeleportEnable", "QuestMarlonTeleportEnable", "EnableBattleSoccer"});
     }},
    // 40
    {"Window title", [] {
         SetMainWindowTitle();
         gLog.LogAdd("User Object Size = %d", static_cast<int>(sizeof(OBJECT_DATA)));
     }},
    // 41-43
    {"CEledoradoEvent::LoadData", [] { gEledoradoEvent.LoadData(); }, OnOrdinaryWorld},
    {"CPacketCheckSum::Init", [] { gPacketCheckSum.Init(); }},
    {"CNewPVP::LoadData", [] { g_NewPVP.LoadData(); }},
    {"LoadEventData", [] { LoadEventData(); }},
    // 44
    {"UseCharacterAutoRecuperationSystem", [] {
         ReadCommonServerKeys({"UseCharacterAutoRecuperationSystem", "CharacterRecuperationMaxLevel",
                               "SkillDistanceCheck", "SkillDistanceCheckTemp", "SkillDistanceKick",
                               "SkillDistanceKickCount", "SkillDistanceKickCheckTime", "AttackSpeedTimeLimit",
                               "IsIgnorePacketHackDetect", "HackCheckCount", "MinimumAttackSpeedTime",
                               "DetectedHackKickCount", "IsKickDetecHackCountLimit", "SpeedHackPenalty"});
     }},
    // 45-48
    {"CLastManStanding::LoadData", [] { g_LastManStanding.LoadData(Data("\\Events\\LastManStanding.xml")); }},
    {"MapAttribute::LoadFile", [] { gMapAttribute.LoadFile(Data("\\Maps\\MapAttribute.xml").c_str()); }},
    {"LoadMonsterKillCount", [] { LoadMonsterKillCount(Data("\\Monsters\\MonsterKillCount.xml")); }},
    {"CExpManager::LoadScript", [] { gExpManager.LoadScript(gConfigArdo.ExpSystem_Locate); }},
    // 49-50
    {"CLuckyItemSystem::LoadLuckyItemInfo",
     [] { g_LuckyItemSystem.LoadLuckyItemInfo(Data("\\Items\\LuckyItem\\LuckyItemInfo_First.xml")); }},
    {"CLuckyItemSystem::LoadLuckyItemInfo",
     [] { g_LuckyItemSystem.LoadLuckyItemInfo(Data("\\Items\\LuckyItem\\LuckyItemInfo_Second.xml")); }},
    {"CSkillUseTime::LoadData", [] { gSkillUseTime.Load(Data("\\Character\\Skills\\SkillUseTimeList.xml")); }},
    // 51-52
    {"CBonusEvent::LoadData", [] { g_BonusEvent.LoadData(Data("\\Events\\BonusEvent.xml")); }},
    {"CAppointItemDrop::LoadData", [] { g_AppointItemDrop.LoadData(); }},
    {"CMineSystem::LoadMiningSystem", [] { g_MineSystem.LoadMiningSystem(Data("MiningSystem.xml")); }},
    {"CPexiSystem::LoadInfo", [] { g_PexiSystem.LoadInfo(Data("\\PexiSystem\\PexiInfo.xml")); }},
    {"CPexiSystem::LoadOption", [] { g_PexiSystem.LoadOption(Data("\\PexiSystem\\PexiOption.xml")); }},
    {"CPexiSystem::LoadExchange", [] { g_PexiSystem.LoadExchange(Data("\\PexiSystem\\PexiExchange.xml")); }},
    // 53-56
    {"CStatSpecialize::LoadData", [] { gStatSpecialize.LoadData(StatSpecializeFile(StatSpecializeFileKind::Data)); }},
    {"CSkillSpecialize::LoadScript", [] { gSkillSpecialize.Load(); }},
    {"CUnityBattleField::LoadData", [] { g_UnityBattleField.LoadData(Data("BattleCore.ini")); }},
    {"CEvolutionMonsterMng::LoadData", [] { g_EvoMonMng.LoadData(Data("\\Events\\EvolutionMonster.xml")); }},
    {"CRuudStore::LoadRuudShop", [] { g_RuudStore.LoadRuudShop(Data("\\Shops\\RuudShop.xml")); }},
};

// The two events that may never share a weekday.
void CheckArcaAcheronDays()
{
    if (!ObeliskEventsShareToday())
        return;
    gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "Error",
                  "Error - ArcaBattle and AcheronGuardian cannot be active at the same day.");
    SettingsExit(1);
}

void RegisterDatedEvents()
{
    g_EventManager.RegEvent(0, DragonEvent.get());
    g_EventManager.RegEvent(1, AttackEvent.get());
    g_EventManager.RegEvent(2, &gEledoradoEvent);
    g_EventManager.RegEvent(3, &g_RingAttackEvent);
    g_EventManager.RegEvent(4, &g_XMasAttackEvent);
}

const LoadStep kLoadEventData[] = {
    // 1
    {"CDevilSquare::LoadEventSettings",
     [] { g_DevilSquare.LoadEventSettings(Data("\\Events\\DevilSquare\\DevilSquare.xml")); }, OnOrdinaryWorld},
    {"CDevilSquare::LoadMonsterList",
     [] { g_DevilSquare.LoadMonsterList(Data("\\Events\\DevilSquare\\DevilSquare_Monsters.xml")); }, OnOrdinaryWorld},
    {"CBloodCastle::LoadEventSettings",
     [] { g_BloodCastle.LoadEventSettings(Data("\\Events\\BloodCastle\\BloodCastle.xml")); }, OnOrdinaryWorld},
    {"CBloodCastle::LoadMonsterList",
     [] { g_BloodCastle.LoadMonsterList(Data("\\Events\\BloodCastle\\BloodCastle_Monster.xml")); }, OnOrdinaryWorld},
    // 2
    {"DarkSpiritAddExperience", [] {
         ReadCommonServerKeys({"DarkSpiritAddExperience", "CastleSiegeWeaponAttackDamage",
                               "CastleSiegeWeaponDefenseDamage"});
     }},
    // 3-4
    {"CRingAttackEvent::LoadData", [] { g_RingAttackEvent.LoadData(Data("\\Events\\WhiteWizardAttack.xml")); },
     OnOrdinaryWorld},
    {"CXMasAttackEvent::LoadData", [] { g_XMasAttackEvent.LoadData(Data("\\Events\\XMasAttack.xml")); },
     OnOrdinaryWorld},
    {"CCastleDeepEvent::LoadData", [] { g_CastleDeepEvent.LoadData(Data("\\Events\\LorenDeep.xml")); }},
    // 5
    {"CChaosCastle::LoadEventSettings",
     [] { g_ChaosCastle.LoadEventSettings(Data("\\Events\\ChaosCastle\\ChaosCastle.xml")); }, OnOrdinaryWorld},
    {"CChaosCastle::LoadMonsterSetBase",
     [] { g_ChaosCastle.LoadMonsterSetBase(Data("\\Events\\ChaosCastle\\ChaosCastle_Monster.xml")); }, OnOrdinaryWorld},
    {"CAttackEvent::LoadData", [] {
         if (AttackEvent)
             AttackEvent->LoadData(Data("\\Events\\AttackEvent.xml"));
     },
     OnOrdinaryWorld},
    {"CDragonEvent::LoadData", [] {
         if (DragonEvent)
             DragonEvent->LoadData(Data("\\Events\\DragonEvent.xml"));
     },
     OnOrdinaryWorld},
    {"CEventManagement::LoadData", [] { g_EventManager.LoadData(Data("\\Events\\InvasionManager.xml")); },
     OnOrdinaryWorld},
    {"CEventManagement::RegEvent", [] { RegisterDatedEvents(); }, OnOrdinaryWorld},
    {"CEventManagement::Init", [] { g_EventManager.Init(); }, OnOrdinaryWorld},
    // 6
    {"CCrywolf::LoadData", [] { g_Crywolf.LoadData(Data("\\Events\\CryWolf.xml")); }},
    {"CKanturu::LoadData", [] { g_Kanturu.LoadData(Data("\\Events\\Kanturu\\KanturuEvent.xml")); }},
    {"CKanturuMonsterMng::LoadData",
     [] { g_KanturuMonsterMng.LoadData(Data("\\Events\\Kanturu\\KanturuEvent_Monster.xml")); }},
    {"CRaklion::LoadData", [] { g_Raklion.LoadData(Data("\\Events\\Raklion\\RaklionHatchery.xml")); }},
    {"CRaklionMonsterMng::LoadSpawnList",
     [] { g_RaklionMonsterMng.LoadSpawnList(Data("\\Events\\Raklion\\RaklionHatchery_Monsters.xml")); }},
    {"CIllusionTempleEvent_Renewal::LoadEventFiles", [] { g_IllusionTempleEvent.LoadEventFiles(); }},
    {"CImperialGuardian::LoadSettings",
     [] { g_ImperialGuardian.LoadSettings(Data("\\Events\\ImperialGuardian\\ImperialGuardian.ini")); }},
    {"CMonsterStatCalc::LoadData",
     [] { g_MonsterStatCalc.LoadData(Data("\\Events\\ImperialGuardian\\ImperialGuardian_Monster_Info.xml")); }},
    {"ChaosCastleFinal::LoadSettings",
     [] { g_ChaosCastleFinal.LoadSettings(Data("\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival.xml")); }},
    {"ChaosCastleFinal::LoadMonsterList", []
     { g_ChaosCastleFinal.LoadMonsterList(Data("\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival_Monster.xml")); }},
    {"CDevilSquareFinal::LoadSettings",
     [] { g_DevilSquareFinal.LoadSettings(Data("\\Events\\Tormented Square\\TormentedSquare.xml")); }},
    {"CDevilSquareFinal::LoadMonsterList",
     [] { g_DevilSquareFinal.LoadMonsterList(Data("\\Events\\Tormented Square\\TormentedSquare_Monsters.xml")); }},
    {"CArcaBattle::LoadData", [] { g_ArcaBattle.LoadData(Data("\\Events\\ArcaBattle\\ArcaBattle.xml")); }},
    {"CArcaBattle::LoadBootyMixData",
     [] { g_ArcaBattle.LoadBootyMixData(Data("\\Events\\ArcaBattle\\ArcaBattle_BootyMix.xml")); }},
    {"CAcheronGuardianEvent::LoadData", [] { g_AcheronGuardianEvent.LoadData(Data("\\Events\\AcheronGuardian.xml")); }},
    // 7
    {"ArcaBattle and AcheronGuardian days", [] { CheckArcaAcheronDays(); }},
};
} // namespace

std::span<const LoadStep> LoadServerDataSteps()
{
    return kLoadServerData;
}

std::span<const LoadStep> LoadEventDataSteps()
{
    return kLoadEventData;
}

void LoadServerData()
{
    RunLoadSteps(kLoadServerData);
}

void LoadEventData()
{
    RunLoadSteps(kLoadEventData);
}

void ReloadIgnorePacketHackDetect()
{
    ReadCommonServerKeys({"PersonalShopOpen", "IsIgnorePacketHackDetect"});
}

void LoadServerDataReload(int kind)
{
    static const LoadStep kShopList = {
        "CShopMng::LoadShopList", [] { g_ShopMng.LoadShopList(gConfigArdo.ShopList_Locate); }};
    static const LoadStep kFull = {"LoadServerData", [] { LoadServerData(); }};
    static const LoadStep kMonsters = {"ReloadMonsters", [] { ReloadMonsters(); }};
    static const LoadStep kEvents = {"LoadEventData", [] { LoadEventData(); }};
    static const LoadStep kPacketHack = {"ReloadIgnorePacketHackDetect", [] { ReloadIgnorePacketHackDetect(); }};

    ReloadScope reload;
    switch (kind)
    {
    case RELOAD_KIND_FULL_DATA:
        RunLoadSteps({&kFull, 1});
        break;
    case RELOAD_KIND_MONSTERS:
        RunLoadSteps({&kMonsters, 1});
        break;
    case RELOAD_KIND_SHOPS:
        RunLoadSteps({&kShopList, 1});
        break;
    case RELOAD_KIND_ALL_THREE: {
        const LoadStep all[] = {kFull, kMonsters, kShopList};
        RunLoadSteps(all);
        break;
    }
    case RELOAD_KIND_EVENT_DATA:
        RunLoadSteps({&kEvents, 1});
        break;
    case RELOAD_KIND_PACKET_HACK:
        RunLoadSteps({&kPacketHack, 1});
        break;
    default:
        break;
    }
}

ReloadScope::ReloadScope()
{
    if (gReloadDepth++ == 0)
        BeginReloadLayout(RunLayoutOfThisServer());
}

ReloadScope::~ReloadScope()
{
    if (--gReloadDepth == 0)
        EndReloadLayout();
}

bool InReload()
{
    return gReloadDepth > 0;
}

SettingsExitHandler ReloadAwareExitHandler(SettingsExitHandler outside)
{
    return [outside = std::move(outside)](int code) {
        if (InReload())
        {
            gLog.LogAddColor(LOG_RED, "[Reload] A start-up check would end the server (exit %d): the server keeps "
                                      "running with the data it had",
                             code);
            return;
        }
        if (outside)
        {
            outside(code);
            return;
        }
        std::fflush(nullptr);
        std::exit(code);
    };
}
