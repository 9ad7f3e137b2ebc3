#include "world/data/user_data.h"

#include "platform/ticks.h"
#include "world/data/figure_reset.h"
#include "world/data/vyr_rummy_cards.h"
#include "world/base/config_read.h"

#include <algorithm>

USER_DATA::USER_DATA()
    : PentagramMixItems(std::make_unique<CItem[]>(PENTAGRAM_MIX_BOX_SIZE)),
      PentagramMixMap(std::make_unique<uint8_t[]>(PENTAGRAM_MIX_BOX_SIZE)),
      lpEvolutionMonster(std::make_unique<CEvolutionMonsterInfo>()), rummy(std::make_unique<CVyrRummyInfo>())
{
    SkillDelay.Init();
    lpRummy = rummy.get();
    UserDataResetFigures(true);
}

USER_DATA::~USER_DATA() = default;

void USER_DATA::UserDataResetFigures(bool full)
{
    lpGuild = nullptr;
    GuildNumber = 0;
    Resets = 0;
    if (full)
    {
        VipType = 0;
        VipNight = 255;
    }
    VuziruvCaseLoaded = 0;
    for (auto& storage : VuziruvCase)
        for (VUZIRUV_CASE_ENTRY& entry : storage)
            entry.Clear();
    LastManStandingEntry = 0;
    LastManStandingRoom = 255; // none
    KnockBackTick = 0;
    QuellC = 0;
    QuellP = 0;
    DuziriPoint = 0;
    IsBot = 0;
    BotId = 0;
    DrainSkillA = {};
    Hunting = {};
    HelperStage = 0;
    HelperMinutes = 0;
    HelperLastTick = 0;
    DrainSkillB = {};
    BPRegenBonus = 0;
    KeepBoxes = 0;
    GensInfluence = 0;
    GensRegistered = 0;
    GensRanking = 0;
    GensClass = 0;
    ContributePoint = 0;
    for (auto& name : KillListName)
        std::fill(std::begin(name), std::end(name), '\0');
    std::fill(std::begin(KillListCount), std::end(KillListCount), 0);
    KillListNext = 0;
    KillListTime = GetTickCount64();
    MiningFlag = 0;
    std::fill(std::begin(BagBuffItemPos), std::end(BagBuffItemPos), 0);
    for (UserQuestInfo& quest : QuestInfo)
        quest.Clear();
    QuestDataLoaded = 0;
    CustomQuestLoaded = LuckyItemsLoaded = GensKillListLoaded = 0;
    OptionDataUnread = HelperDataUnread = GensInfoUnread = 0;
    SkillDelay.Init();
    FastCastCount = 0;
    LastCastTime = GetTickCount64();
    Combo.Permission = 0;
    Ruud = 0;
    LastGateUsed = -1;
    GensAttackTick = 0;
    PartyPasswordOn = 0;
    std::fill(std::begin(PartyPassword), std::end(PartyPassword), '\0');
    PartyPasswordBlock = 0;
    BattlefieldRegistered = BattlefieldJoinedUnread = 0;
    for (RESTORE_ITEM_DATA& record : RestoreItemList)
        record.Clear();
    RestoreListLoaded = RestoreWindowOpen = RestoreRequestBusy = 0;
    gObjResetUserCharacterFigures(*this);
}
