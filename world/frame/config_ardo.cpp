#include "world/frame/config_ardo.h"

#include "common/log.h"
#include "platform/ini_file.h"
#include "platform/path.h"
#include "world/combat/default_class_info.h"
#include "world/frame/config_read.h"
#include "world/frame/settings/settings_commit.h"
#include "world/frame/settings/settings_exit.h"
#include "world/items/excellent_options.h"
#include "world/items/formula_data.h"
#include "world/items/item_stack.h"
#include "world/items/socket_option.h"

#include <cstring>

CConfigArdo gConfigArdo;

namespace
{
constexpr const char* kFilePathsFile = ".\\FilePaths.ini";
}

bool CConfigArdo::ReadFilePath(const char* key, const char* defaultPath, char (&destination)[128])
{
    char path[128] = {};
    GetPrivateProfileString("FILEPATHS", key, defaultPath, path, sizeof(path), kFilePathsFile);
    if (!platform::FileExists(platform::NativePath(path)))
    {
        gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "ERROR",
                      "File %s not found.\nReview the path configs in file FilePaths.ini", path);
        SettingsExit(0);
        return false;
    }
    std::memcpy(destination, path, sizeof(destination));
    return true;
}

bool CConfigArdo::LoadFilePaths()
{
    if (!platform::FileExists(platform::NativePath(kFilePathsFile)))
    {
        gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "ERROR",
                      "File FilePaths.ini not found in Valdor folder.\nCheck your files, please.");
        SettingsExit(0);
        return false;
    }
    struct PathKey
    {
        const char* key;
        const char* defaultPath;
        char (FilePathSettings::*field)[128];
    };
    static constexpr PathKey kPaths[] = {
        {"MonsterSpawn_Locate", "..\\Data\\Monsters\\MonsterSpawn.xml", &FilePathSettings::MonsterSpawn_Locate},
        {"MonsterList_Locate", "..\\Data\\Monsters\\MonsterList.xml", &FilePathSettings::MonsterList_Locate},
        {"MonsterSpawnEvent_Locate", "..\\Data\\Monsters\\MonsterSpawn_Event.xml",
         &FilePathSettings::MonsterSpawnEvent_Locate},
        {"ShopList_Locate", "..\\Data\\Shops\\ShopList.xml", &FilePathSettings::ShopList_Locate},
        {"ExpSystem_Locate", "..\\Data\\Character\\ExpSystem.xml", &FilePathSettings::ExpSystem_Locate},
        {"BotList_Locate", "..\\Data\\Character\\BotList.xml", &FilePathSettings::BotList_Locate},
    };
    FilePathSettings fresh = *this;
    for (const PathKey& p : kPaths)
    {
        if (!ReadFilePath(p.key, p.defaultPath, fresh.*p.field))
            return false;
    }
    CommitSettings<FilePathSettings>(*this, std::move(fresh));
    return true;
}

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
    // TODO(build): 18 CPlayTimeEvent::LoadPlayTimeEvent "PlayTimeEvent.ini" (economy)
    // TODO(build): 19 CNotice::LoadNewsSystem "Other\\NewsSystem.xml" (economy)
    // TODO(build): 20 ItemDropControl::LoadDropLists: "\\Items\\Drops\\AllMonsterBag.xml",
    //              "\\Items\\Drops\\EventItemMonsterBag.xml", "\\Items\\Drops\\SetItemMonsterBag.xml",
    //              "\\Items\\Drops\\EachMonsterMapDrop.xml" (drops)
    // TODO(build): 21 ItemDropControl::LoadEachMonsterMapBags: "\\Items\\Drops\\EachMonsterMapDrop\\EachMonsterBag"
    //              + map number + ".xml" for each map 0-116 named by the per-map drop list, each once (drops)
    // TODO(build): 22 ItemDropControl::LoadDropRates "\\Items\\Drops\\ItemDropRateMainControl.dat" (drops)
    // TODO(build): 23 switch the sold-item restore feature on (CRestoreSoldItem, economy)
    // TODO(build): 24 the play guide "\\Character\\PlayGuide.xml" (economy)
    // TODO(build): 25 CMasteryItemChangeOption::LoadMasteryChangeOption "Items\\MasteryItemChangeOption.xml" (economy)
    // TODO(build): 26 the character update table "Character\\CharacterUpdate.xml" (economy)
    LoadExcellentOptions(data("\\Items\\ExcellentOptions.xml"));
    // TODO(build): 28 the mastery option sets "Items\\MasteryItemExtOptionSet.xml" (items)
    gFormulaData.LoadData(data("Character\\FormulaData.xml"));
    // TODO(build): 30 CCustomEventDrop::LoadData "Events\\CustomEventDrop.xml" (scheduled events)
    // TODO(build): 31 CSantaVillage::LoadData "Events\\SantaVillage.xml" (scheduled events)
    // TODO(build): 32 CQuestSystem::LoadDailyQuestFiles: "\\Events\\DailyQuest\\DailyQuest.xml",
    //              "\\Events\\DailyQuest\\DailyQuestList.xml" (quests)
    // TODO(build): 33 ItemMonsterSpawner::LoadData(ItemMonsterSpawner::GetInstance(),
    //              "Items\\ItemMonsterSpawner.xml") (drops)
    // TODO(build): 34 CMonsterItemDropByCondition::LoadScript "\\Items\\Drops\\MonsterItemDropByCondition.xml" (drops)
    // TODO(build): 35 the item decomposition table "\\Items\\ItemDecomposition.xml" (items)
    // TODO(build): 36 LoadCharacterSpeedLimit "Character\\CharacterSpeedLimit.xml" (economy)
    // TODO(build): 37 CMixSystem::LoadCustomMix "Custom\\CustomMix.xml" (item crafting)
    // TODO(build): 38 CScrambleWorld::LoadData "Events\\ScrambleWord.xml" (scheduled events)
    // TODO(build): 39 CCupons::LoadData "Events\\CuponsEvent.xml" (scheduled events)
    // TODO(build): 40 CTvTEvent::LoadData "Events\\TvTEvent.xml" (faction wars)
    // TODO(build): 41 FereaBossZone::LoadData "Events\\FereaBattle.xml" (boss zones)
    // TODO(build): 42 CNixiesLakeBossZone::LoadData "Events\\NixieLake.xml" (boss zones)
    gDefaultClassInfo.LoadData(data("Character\\DefaultClassType.xml"));
    // TODO(build): 44 the item prices "Shops\\ItemPrice.xml" (economy)
    // TODO(build): 45 the burning Kethotum event "Events\\BurningKethotum.xml" (scheduled events)
    // TODO(build): 46 CExpEvent::LoadData "Events\\ExpEvent.xml" (scheduled events)
    // TODO(build): 47 CWormTrainer::LoadData "Events\\WormTrainer.xml" (scheduled events)
    // TODO(build): 48 CMedusaEvent::LoadData "Events\\MedusaEvent.xml" (scheduled events)
    // TODO(build): 49 CMossMerchant::LoadItemData "Events\\MossMerchant\\MossMerchantItem.xml" (scheduled events)
    // TODO(build): 50 CMossMerchant::LoadData "Events\\MossMerchant\\MossMerchant.xml" (scheduled events)
    // TODO(build): 51 CKundunEvent::LoadData "Events\\KundunEvent.xml" (scheduled events)
    // TODO(build): 52 CCoreMagriffi::LoadData "Events\\CoreMagriffi.xml" (scheduled events)
    // TODO(build): 53 the automatic query "Other\\AutomaticQuery.xml" (scheduled events)
    // TODO(build): 54 CInvasionManager::LoadData "Events\\NewInvasionManager.xml" (scheduled events)
    // TODO(build): 55 the offline levelling "\\OfflineMode\\OfflineLevel\\OffLevel.xml" (economy)
    // TODO(build): 56 the offline levelling maps "\\OfflineMode\\OfflineLevel\\MapsAdjustments.xml" (economy)
    // TODO(build): 57 the offline levelling skills "\\OfflineMode\\OfflineLevel\\SkillManager.xml" (economy)
    gItemStack.LoadScript(data("Items\\ItemStack.txt"));
    // TODO(build): 59 CSocketChaos::LoadSocketItemUpgrade "Items\\SocketSystem\\SocketItem_Upgrade.xml" (crafting)
    gItemSocketOptionSystem.LoadOptionScript(data("Items\\SocketSystem\\SocketOption.xml"));
    // TODO(build): 61 CSocketChaos::LoadSeedSphereUpgrade "\\Items\\SocketSystem\\SeedSphere_Upgrade.xml" (crafting)
    // TODO(build): 62 the summon skill table "Warps\\SummonSkill.xml" (skills)
    // TODO(build): 63 cNewJewels::LoadJewelOfExcellent "Items\\JewelCustom\\Jewel_Of_Excellent.xml" (items)
    // TODO(build): 64 cNewJewels::LoadJewelOfLuck "Items\\JewelCustom\\Jewel_Of_Luck.xml" (items)
    // TODO(build): 65 cNewJewels::LoadJewelOfLevel "Items\\JewelCustom\\Jewel_Of_Level.xml" (items)
    // TODO(build): 66 cNewJewels::LoadJewelOfSocket "Items\\JewelCustom\\Jewel_Of_Socket.xml" (items)
    // TODO(build): 67 the event map entry limits "EventMapIntegration.xml" (instanced events)
    // TODO(build): 68 CMasterLevelSystem::LoadData "Character\\MasterSystem.xml" (skills)
    // TODO(build): 69 CommonItemBagManager::LoadBags ("ItemBagManager\\CommonItemBag.xml" and its bags) (drops)
    // TODO(build): 70 EventItemsBagManager::LoadBags ("ItemBagManager\\EventItemBag.xml" and its bags) (drops)
    // TODO(build): 71 MonsterItemBagManager::LoadBags ("ItemBagManager\\MonsterItemBag.xml" and its bags) (drops)
    // TODO(build): 72 CItemBagRenewall::LoadBags "ItemBagManager\\ItemBagRenewall.xml" (drops)
    // TODO(build): 73 LoadOnlineTimeRewardCoin "\\Character\\OnlineTime_RewardCoin.xml" (economy)
    // TODO(build): 74 MakeMonsterInit "Custom\\MakeMonster.xml" (monsters)
    // 75
    LoadCashShop(data("CashShop.xml"));
    // TODO(build): 76 CustomGiftItem::LoadGiftItem "Custom\\GiftItem\\GiftPoint.xml" (economy)
    // TODO(build): 77 CustomGiftItem::LoadGiftSeals "Custom\\GiftItem\\GiftSeal.xml" (economy)
    // TODO(build): 78 CustomGiftItem::LoadGiftItems "Custom\\GiftItem\\GiftItems.xml" (economy)
    // TODO(build): 79 CustomGiftItem::LoadGiftMessage "Custom\\GiftItem\\GiftMessage.ini" (economy)
    // TODO(build): 80 the custom quests "Character\\CustomQuest\\CustomQuest.xml" (quests)
    // TODO(build): 81 the custom quest configuration "Character\\CustomQuest\\Configuration.xml" (quests)
    // TODO(build): 82 CGCustomQuestBag::LoadData "\\Character\\CustomQuest\\CustomQuestReward.xml" (drops)
    // TODO(build): 83 CCustomQuest::LoadMessages "Character\\CustomQuest\\CustomQuestMessages.ini" (quests)
    // TODO(build): 84 GCElfSoliderBuffer::LoadShadowElf "Custom//SoldierShadowElf.xml" (economy)
    // TODO(build): 85 CPentagramMixSystem::LoadJewelOptionValue
    // "\\Items\\PentagramSystem\\PentagramJewelOptionValue.xml"
    // TODO(build): 86 CPentagramSystem::LoadItemDropRate "\\Items\\PentagramSystem\\PentagramItemDropRate.xml"
    // TODO(build): 87 CPentagramSystem::LoadPentagramOption "\\Items\\PentagramSystem\\PentagramOption.xml"
    // TODO(build): 88 CPentagramMixSystem::LoadMixNeedSource "\\Items\\PentagramSystem\\PentagramMixNeedSource.xml"
    // TODO(build): 89 CPentagramSystem::LoadJewelOutRate "\\Items\\PentagramSystem\\PentagramJewelOutRate.xml"
    // 90
    gLog.LogAddColor(RGB(0, 0, 255), "Loading All Config successfull..!!");
}
