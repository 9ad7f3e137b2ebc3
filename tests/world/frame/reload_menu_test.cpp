// The reload menu: every command id with the loader steps it runs, the role-dependent reloads, the
// reloads the login service orders, and the reload that meets a fatal start-up condition and keeps running.
#include "common/map_server_table.h"
#include "platform/path.h"
#include "sample_data_fixture.h"
#include "world/base/config_ardo.h"
#include "world/app/event_reload.h"
#include "world/base/language_system.h"
#include "world/app/reload_menu.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using Steps = std::vector<std::string>;

// What each command of the "Events" and "Data" menus runs on an ordinary world, from the menu tables.
const std::map<uint32_t, Steps>& ExpectedSteps()
{
    static const std::map<uint32_t, Steps> steps = {
        {32931,
         {"ReloadEvent 0", "CBloodCastle::LoadEventSettings", "CBloodCastle::LoadMonsterList", "CBloodCastle::Init"}},
        {32932,
         {"ReloadEvent 1", "CDevilSquare::LoadEventSettings", "CDevilSquare::LoadMonsterList", "CDevilSquare::Init"}},
        {32933,
         {"ReloadEvent 2", "CChaosCastle::LoadEventSettings", "CChaosCastle::LoadMonsterSetBase",
          "CChaosCastle::Init"}},
        {32934,
         {"ReloadEvent 3", "CIllusionTempleEvent_Renewal::LoadEventFiles",
          "CIllusionTempleEvent_Renewal::IllusionTemple_EventInit"}},
        {32936, {"ReloadEvent 4"}},
        {32937, {}},
        {32938, {}},
        {32939, {}},
        {32940, {"ReloadEvent 5"}},
        {32941, {"ReloadEvent 6"}},
        {32945, {"ReloadEvent 7", "CKanturu::LoadData", "CKanturuMonsterMng::LoadData"}},
        {32946, {}},
        {32947, {"ReloadEvent 8", "CRaklion::LoadData", "CRaklionMonsterMng::LoadSpawnList"}},
        {32948, {"ReloadEvent 9", "CDoppelGangerRenewal::Init"}},
        {32949, {"ReloadEvent 10", "CImperialGuardian::LoadSettings", "CMonsterStatCalc::LoadData"}},
        {32989, {"ReloadEvent 13", "CArcaBattle::LoadData", "CArcaBattle::LoadBootyMixData", "CArcaBattle::Init"}},
        {32990, {"ReloadEvent 14", "CAcheronGuardianEvent::LoadData"}},
        {33016, {"FereaBossZone::Init", "FereaBossZone::LoadData"}},
        {33053, {"CNixiesLakeBossZone::LoadData", "CNixiesLakeBossZone::Init"}},
        {33027, {"CMedusaEvent::LoadData", "CMedusaEvent::Init"}},
        {33046, {"CUnityBattleField::LoadData"}},
        {33050, {"CMossMerchant::LoadData", "CMossMerchant::ResetEvent"}},
        {33051, {"CMossMerchant::LoadItemData"}},
        {33052, {"CCoreMagriffi::LoadData", "CCoreMagriffi::Init"}},
        {33057, {"CKundunEvent::LoadData", "CKundunEvent::Init"}},
        {33045, {"CSantaVillage::LoadData", "CSantaVillage::ResetEvent"}},
        {33008, {"CTvTEvent::Init", "CTvTEvent::LoadData"}},
        {33069, {"CCustomEventDrop::LoadData", "CCustomEventDrop::Init"}},
        {33058, {"CScrambleWorld::LoadData", "CScrambleWorld::Init"}},
        {33059, {"CCupons::LoadData"}},
        {33031, {"CQuestSystem::LoadDailyQuestFiles", "CQuestSystem::Init"}},
        {32991, {"CLastManStanding::LoadData", "CLastManStanding::AddRegistrationNpc"}},
        {32992, {"CKethotumEvent::LoadData", "CKethotumEvent::Init"}},
        {33072, {"CExpEvent::LoadData", "CExpEvent::Init"}},
        {33073, {"CWormTrainer::LoadData", "CWormTrainer::Init"}},
        {33076, {"CPlayTimeEvent::LoadPlayTimeEvent"}},
        {33055, {"CInvasionManager::Init", "CInvasionManager::LoadData"}},
        {32952, {"CMagicDamage::LoadSkillTable", "CMagicDamage::LoadSkillRequire"}},
        {33017, {"CObjUseSkill::LoadSettings"}},
        {32954, {"CObjUseSkill::LoadSummonSkillData"}},
        {32953, {"CMoveCommand::LoadMoveReq", "CMoveCommand::LoadMoveLevel"}},
        {32957, {"CEventManagement::LoadData", "CEventManagement::RegEvent", "CEventManagement::Init"}},
        {33015,
         {"CommonItemBagManager::LoadBags", "EventItemsBagManager::LoadBags", "MonsterItemBagManager::LoadBags"}},
        {33018, {"CItemBagRenewall::LoadBags"}},
        {33043, {"CConfigArdo::LoadCharacterCreate"}},
        {32958, {"CQuestInfo::LoadQuestInfo"}},
        {32984,
         {"CCustomAttack::LoadOffLevelling", "CCustomAttack::LoadPerMapAdjustments", "CCustomAttack::LoadSkillList"}},
        {32994, {"OfflineTrade::LoadOffTrade"}},
        {32995, {"CommandManager::LoadCommandFiles"}},
        {32997, {"CConfigArdo::LoadCalCharacter"}},
        {32998, {"CResetFree::LoadResetSystem"}},
        {32999, {"CGrandReset::LoadGrandReset"}},
        {33007, {"VipSystem::LoadVipSettings"}},
        {33019, {"CMasterLevelSystem::LoadData"}},
        {33041,
         {"CustomGiftItem::LoadGiftItem", "CustomGiftItem::LoadGiftSeals", "CustomGiftItem::LoadGiftItems",
          "CustomGiftItem::LoadGiftMessage"}},
        {33042, {"CConfigread::LoadPKSettings"}},
        {33044, {"CConfigArdo::LoadMultiWarehouse"}},
        {33068, {"CConfigread::LoadPetSettings"}},
        {33028, {"CFormulaData::LoadData"}},
        {33079, {"CObjAttack::LoadScript"}},
        {33080, {"CObjCalCharacter::LoadScript"}},
        {33054, {"LoadCharacterSpeedLimit"}},
        {33001, {"CConfigArdo::LoadValdorSkill"}},
        {33002, {"CConfigArdo::LoadValdorInfo"}},
        {33003, {"CConfigArdo::LoadEventItemDrop"}},
        {33004, {"CConfigArdo::LoadValdorRates"}},
        {33005, {"CConfigArdo::LoadAntiHack"}},
        {33006, {"CConfigArdo::LoadGuildInfo"}},
        {32959, {"ReloadMonsters", "CLastManStanding::LoadData", "CLastManStanding::AddRegistrationNpc"}},
        {33012, {"CCustomMonsterAttr::LoadData"}},
        {32976, {"CShopMng::LoadShopList", "CItemValue::LoadItemPrice"}},
        {32960,
         {"CCashShop::LoadPackageList", "CCashShop::LoadProductList", "CCashShop::LoadMonsterRewardCoin",
          "CConfigArdo::LoadCashShop"}},
        {33040, {"CRuudStore::LoadRuudShop"}},
        {32951,
         {"OpenItemScript", "CSetItemOption::LoadSetItemOption", "CSetItemOption::LoadSetItemType",
          "CJewelOfHarmonySystem::LoadHarmonyOptions", "CJewelOfHarmonySystem::LoadSmeltItems",
          "CItemSystemFor380::LoadScript", "CItemAddOption::LoadScript"}},
        {32967, {"CItemDrop::LoadDropManager"}},
        {33014, {"CSetItemDrop::LoadData"}},
        {33070, {"cNewJewels::LoadJewelOfExcellent"}},
        {33071, {"cNewJewels::LoadJewelOfLuck"}},
        {33075, {"cNewJewels::LoadJewelOfLevel"}},
        {33077, {"cNewJewels::LoadJewelOfSocket"}},
        {32993, {"ItemUpgradeJewels::Init"}},
        {33030, {"CItemSocketOptionSystem::LoadOptionScript"}},
        {33032, {"CSocketChaos::LoadSocketItemUpgrade"}},
        {33064, {"CSocketChaos::LoadSeedSphereUpgrade"}},
        {33036, {"CPentagramSystem::LoadPentagramOption"}},
        {33035, {"CPentagramSystem::LoadJewelOutRate"}},
        {33034, {"CPentagramSystem::LoadItemDropRate"}},
        {33033, {"CPentagramMixSystem::LoadJewelOptionValue"}},
        {33048, {"CPentagramMixSystem::LoadMixNeedSource"}},
        {33049, {}},
        {33056, {"CConfigArdo::LoadExpPotionManager"}},
        {33061, {"ItemMonsterSpawner::LoadData"}},
        {33078, {"CMasteryItemChangeOption::LoadMasteryChangeOption"}},
        {33062, {"CMonsterItemDropByCondition::LoadScript"}},
        {33082, {"ItemDropControl::LoadDropRates"}},
        {33013, {"ItemDropControl::LoadSetList"}},
        {33047, {"ItemDropControl::LoadAllMonsterList"}},
        {33039, {"ItemDropControl::LoadEventList"}},
        {33063, {"ItemDropControl::LoadMapList"}},
        {33083, {"ItemDropControl::LoadEachMonsterMapBags"}},
        {33000, {"CConfigArdo::LoadVipChaosMix"}},
        {33010, {"CConfigArdo::LoadChaosMachine"}},
        {33060, {"CMixSystem::LoadCustomMix"}},
        {33081, {"CConfigArdo::LoadConquerorWingMixRate"}},
        {33023, {"LoadOnlineTimeRewardCoin"}},
        {33024,
         {"CCustomQuest::LoadQuestList", "CCustomQuest::LoadConfiguration", "CGCustomQuestBag::LoadData",
          "CCustomQuest::LoadMessages"}},
        {33025, {"MakeMonsterInit"}},
        {33037, {"GCElfSoliderBuffer::LoadShadowElf"}},
        {33029, {"EventMapPointIntegration::LoadSettings"}},
        {33065, {"CConfigArdo::LoadPotionSystem"}},
        {33066, {"CAutomaticQuery::LoadData", "CAutomaticQuery::Init"}},
        {33067, {"CConfigArdo::LoadStunnEffect"}},
        {32962, {"LanguageSystem::Load"}},
        {32964, {"CMapServerManager::LoadData"}},
        {32965, {"LoadCheckSumTable", "CPacketCheckSum::Init"}},
        {32966, {"ProhibitedSymbols::Load", "CAntiSwear::LoadProhibitedWords"}},
        {32982, {"CExpManager::LoadScript"}},
        {32981, {"MapAttribute::LoadFile"}},
        {32972, {"CNotice::LoadNewsSystem"}},
        {32974, {"ReloadMonsters"}},
    };
    return steps;
}

class ReloadMenuTest : public SampleDataFixture
{
protected:
    void SetUp() override
    {
        SampleDataFixture::SetUp();
        savedType_ = gConfigread.ServerType;
        gConfigread.ServerType = SERVER_TYPE_NORMAL;
        gConfigread.SetServerTypeEventSwitches();
        gConfigread.MonsterCount = 5000; // the sample Valdor.ini's: the sample spawn file's counts fit it
        // The sample's Raklion is on; its reload would place the hatchery's monsters in an object table this
        // fixture does not have.
        const std::string raklion = "Data/Events/Raklion/RaklionHatchery.xml";
        std::string text;
        ASSERT_TRUE(platform::ReadFile((Root() / raklion).string(), text));
        const std::string on = "<RaklionEvent Enable=\"1\">";
        ASSERT_NE(text.find(on), std::string::npos);
        Write(raklion, text.replace(text.find(on), on.size(), "<RaklionEvent Enable=\"0\">"));
    }
    void TearDown() override
    {
        gConfigread.ServerType = savedType_;
        SampleDataFixture::TearDown();
    }

    Steps Run(uint32_t id)
    {
        Steps trace;
        SetLoadStepTrace(&trace);
        EXPECT_TRUE(RunReloadCommand(id)) << id;
        SetLoadStepTrace(nullptr);
        return trace;
    }
    Steps RunEvent(int number)
    {
        Steps trace;
        SetLoadStepTrace(&trace);
        ReloadEvent(number);
        SetLoadStepTrace(nullptr);
        return trace;
    }
    Steps RunLoginOrder(int kind)
    {
        Steps trace;
        SetLoadStepTrace(&trace);
        LoadServerDataReload(kind);
        SetLoadStepTrace(nullptr);
        return trace;
    }

    int32_t savedType_ = 0;
};
} // namespace

TEST_F(ReloadMenuTest, EveryCommandRunsItsStepsInOrder)
{
    for (const auto& [id, steps] : ExpectedSteps())
        EXPECT_EQ(Run(id), steps) << "command " << id;
    EXPECT_FALSE(exitCode_.has_value());
}

TEST_F(ReloadMenuTest, MenuHoldsExactlyTheseCommandsWithDistinctWords)
{
    std::set<uint32_t> ids;
    std::set<std::string> words;
    for (const ReloadCommand& c : ReloadCommands())
    {
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        EXPECT_TRUE(words.insert(c.word).second) << c.word;
        EXPECT_EQ(ExpectedSteps().count(c.id), 1u) << c.id;
    }
    EXPECT_EQ(ids.size(), ExpectedSteps().size());
    EXPECT_FALSE(RunReloadCommand(32950));
}

TEST_F(ReloadMenuTest, CommandsWithAMessageLogItAfterTheirSteps)
{
    Run(32953);
    EXPECT_TRUE(Logged("[WARPS] Reload successfull.!"));
    Run(33076);
    EXPECT_TRUE(Logged("[PlayTime] Event Reload.!"));
}

TEST_F(ReloadMenuTest, ReloadsFollowTheServersRole)
{
    struct Case
    {
        const char* name;
        int32_t serverType;
        uint32_t id;
        Steps steps;
        bool notSupported;
    };
    const Case cases[] = {
        {"temples re-initialised without their files", SERVER_TYPE_OBELISK_WAR, 32934,
         {"ReloadEvent 3", "CIllusionTempleEvent_Renewal::IllusionTemple_EventInit"}, false},
        {"event manager only on the ordinary world", SERVER_TYPE_CASTLE_SIEGE, 32957, {}, false},
        {"castle siege without a map-server entry: group -1 loads nothing", SERVER_TYPE_CASTLE_SIEGE, 32936,
         {"ReloadEvent 4", "CCastleSiege::PrepareLoad"}, false},
        {"castle siege on an ordinary world", SERVER_TYPE_NORMAL, 32936, {"ReloadEvent 4"}, true},
        {"deep event on the castle-siege world", SERVER_TYPE_CASTLE_SIEGE, 32940,
         {"ReloadEvent 5", "CCastleDeepEvent::LoadData", "CCastleDeepEvent::SyncStartTime"}, false},
        {"crywolf on the castle-siege world", SERVER_TYPE_CASTLE_SIEGE, 32941,
         {"ReloadEvent 6", "CCrywolf::LoadData"}, false},
        {"kanturu on the castle-siege world", SERVER_TYPE_CASTLE_SIEGE, 32945, {"ReloadEvent 7"}, true},
        {"raklion away from the ordinary world", SERVER_TYPE_BATTLEFIELD, 32947, {"ReloadEvent 8"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        gConfigread.SetServerTypeEventSwitches();
        log_->Clear();
        EXPECT_EQ(Run(c.id), c.steps);
        EXPECT_EQ(Logged("Function not supported"), c.notSupported);
    }
}

TEST_F(ReloadMenuTest, EventNumbersWithoutAReloadDoNothing)
{
    for (int number : {-1, 11, 12, 15})
        EXPECT_EQ(RunEvent(number), Steps{}) << number;
}

TEST_F(ReloadMenuTest, LoginServiceOrdersRunTheirLoads)
{
    const Steps kind3 = RunLoginOrder(RELOAD_KIND_ALL_THREE);
    ASSERT_FALSE(kind3.empty());
    EXPECT_EQ(kind3.front(), "LoadServerData");
    const auto monsters = std::find(kind3.begin(), kind3.end(), "ReloadMonsters");
    ASSERT_NE(monsters, kind3.end());
    EXPECT_EQ(Steps(monsters, kind3.end()), (Steps{"ReloadMonsters", "CShopMng::LoadShopList"}));

    EXPECT_EQ(RunLoginOrder(RELOAD_KIND_MONSTERS), Steps{"ReloadMonsters"});
    EXPECT_EQ(RunLoginOrder(RELOAD_KIND_SHOPS), Steps{"CShopMng::LoadShopList"});
    EXPECT_EQ(RunLoginOrder(RELOAD_KIND_EVENT_DATA).front(), "LoadEventData");
    EXPECT_EQ(RunLoginOrder(RELOAD_KIND_PACKET_HACK), Steps{"ReloadIgnorePacketHackDetect"});
    EXPECT_EQ(RunLoginOrder(6), Steps{});
    EXPECT_EQ(ErrorLines(), Steps{});
    EXPECT_FALSE(exitCode_.has_value());
}

TEST_F(ReloadMenuTest, FullLoadReadsCrywolfOrKanturuByRole)
{
    struct Case
    {
        int32_t serverType;
        size_t crywolf;
        size_t kanturu;
    };
    // LoadEventData reads both on every world; the full load adds one of them.
    for (const Case& c : {Case{SERVER_TYPE_CASTLE_SIEGE, 2, 1}, Case{SERVER_TYPE_NORMAL, 1, 2}})
    {
        gConfigread.ServerType = c.serverType;
        Steps trace;
        SetLoadStepTrace(&trace);
        LoadServerData();
        SetLoadStepTrace(nullptr);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "CCrywolf::LoadData"), static_cast<long>(c.crywolf));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "CKanturu::LoadData"), static_cast<long>(c.kanturu));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "CEledoradoEvent::LoadData"),
                  c.serverType == SERVER_TYPE_NORMAL ? 1 : 0);
    }
}

TEST_F(ReloadMenuTest, ReloadWithAnUnreadableIndexFileKeepsTheServerAndItsData)
{
    // The language texts: an unreadable index ends a start-up, not a running server.
    gLanguage.Load();
    const std::string before = gLanguage.GetText(38);
    Remove("Data/LangBase.xml");
    Run(32962);
    EXPECT_FALSE(exitCode_.has_value());
    EXPECT_TRUE(Logged("[Reload] A start-up check would end the server"));
    EXPECT_EQ(gLanguage.GetText(38), before);

    // The map-server table is kept when its file cannot be read.
    g_MapServerManager.LoadData(gConfigread.BuildDataPath("MapServerInfo.xml").c_str());
    const std::string version = g_MapServerManager.ClientVersion();
    Write("Data/MapServerInfo.xml", "<MapServer><broken");
    Run(32964);
    EXPECT_EQ(g_MapServerManager.ClientVersion(), version);
    EXPECT_TRUE(Logged("the map-server table is kept"));

    // FilePaths.ini gone: the extended settings keep their paths.
    gConfigArdo.LoadAll();
    const std::string shopList = gConfigArdo.ShopList_Locate;
    ASSERT_FALSE(shopList.empty());
    Remove("Valdor/FilePaths.ini");
    RunLoginOrder(RELOAD_KIND_FULL_DATA);
    EXPECT_EQ(std::string(gConfigArdo.ShopList_Locate), shopList);
    EXPECT_FALSE(exitCode_.has_value());

    // Outside a reload the same check ends the start-up.
    gLanguage.Load();
    EXPECT_EQ(exitCode_, 0);
}
