// The crywolf defence's MVP score, the rank and experience of every player at the end, and the hero list.
#include "world/events/siege/crywolf.h"

#include "common/log.h"
#include "world/economy/cash_shop.h"
#include "world/events/siege/crywolf_altar.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/item_create.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/skills/master_level_system.h"
#include "world/data/moments.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int kGemOfBless = 7181; // category 14, index 13
constexpr int kRewardLevelCap = 400;
constexpr int kMaxRewardSteps = 6;

struct KillScore
{
    int monsterClass;
    CrywolfScoreKind kind;
};
constexpr KillScore kKillScores[] = {
    {349, CRYWOLF_SCORE_BALGASS}, {340, CRYWOLF_SCORE_DARK_ELF},     {344, CRYWOLF_SCORE_BALRAM},
    {341, CRYWOLF_SCORE_SORAM},   {345, CRYWOLF_SCORE_DEATH_SPIRIT}, {348, CRYWOLF_SCORE_TANKER},
};

bool PlayingObject(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

bool PlayingOnMap34(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.MapNumber == kCrywolfMapNumber;
}

void UserText(int userIndex, int number, int value)
{
    GCNoticeSend(FormatLanguageText(number, value).c_str(), userIndex, 1);
}

bool MasterRewardUser(const OBJECT_DATA& o)
{
    return o.Level >= kRewardLevelCap && o.ChangeUp >= 2;
}
} // namespace

void CrywolfGemReward(int userIndex, const char* logFormat, int coinEvent)
{
    const OBJECT_DATA& o = gObj[userIndex];
    ItemCreate(userIndex, o.MapNumber, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), kGemOfBless, 0, 0, 0, 0,
               0, static_cast<int16_t>(userIndex), 0, 0, 0, nullptr, 0);
    gLog.LogAdd(logFormat, o.AccountID, o.Name);
    g_CashShop.AddEventCoinReward(userIndex, coinEvent);
}

void CCrywolf::ResetUserScores()
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (PlayingOnMap34(gObj[i]))
            gObj[i].CrywolfMVPScore = 0;
}

void CCrywolf::MonsterDie(int monsterIndex, int killerIndex)
{
    if (EventState != CRYWOLF_STATE_START || !gObjIndexInRange(monsterIndex))
        return;
    const OBJECT_DATA& monster = gObj[monsterIndex];
    if (monster.MapNumber != kCrywolfMapNumber || monster.CurrentAI == 0)
        return;
    const bool killer = PlayingObject(killerIndex);
    if (monster.Class == 349)
    {
        if (killer)
        {
            CCrywolfUtil::SendMapText(239, gObj[killerIndex].Name);
            gLog.LogAdd("[ Crywolf ][MVP] [Balgass Dead] by [%s][%s]", gObj[killerIndex].AccountID, gObj[killerIndex].Name);
        }
        else
        {
            CCrywolfUtil::SendMapText(240);
            gLog.LogAdd("[ Crywolf ][MVP] [Balgass Dead] by Unknown User");
        }
    }
    if (monster.Class == 340 && killer)
    {
        CCrywolfUtil::SendMapText(241, monster.AIGroupNumber, gObj[killerIndex].Name);
        gLog.LogAdd("[Crywolf][MVP] [DarkElf Dead] by [%s][%s]", gObj[killerIndex].AccountID, gObj[killerIndex].Name);
    }
    const int score = AddMvpScore(killerIndex, monsterIndex, 100);
    if (score != -1)
        UserText(killerIndex, 242, score);
}

int CCrywolf::AddMvpScore(int userIndex, int monsterIndex, int kind)
{
    if (!PlayingObject(userIndex))
        return -1;
    int points = 0;
    if (kind == CRYWOLF_SCORE_CONTRACTOR)
        points = KillScores[CRYWOLF_SCORE_CONTRACTOR];
    else if (monsterIndex >= 0 && monsterIndex < gConfigread.MonsterCount && gObjIndexInRange(monsterIndex))
        for (const KillScore& k : kKillScores)
            if (gObj[monsterIndex].Class == k.monsterClass)
                points = KillScores[static_cast<size_t>(k.kind)];
    OBJECT_DATA& user = gObj[userIndex];
    user.CrywolfMVPScore += points;
    gLog.LogAdd("[ Crywolf ][MVP] Plus MVP Score : %d, Accumulated : %d [%s][%s]", points, user.CrywolfMVPScore,
                user.AccountID, user.Name);
    return user.CrywolfMVPScore;
}

void CCrywolf::GiveRankRewards()
{
    const bool lost = OccupationState != CRYWOLF_OCCUPATION_DEFENDED;
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (!PlayingOnMap34(o))
            continue;
        int rank = 0;
        for (int r = 0; r < CRYWOLF_RANKS && o.CrywolfMVPScore >= RankScores[static_cast<size_t>(r)]; ++r)
            rank = r;
        int experience = RankExp[static_cast<size_t>(rank)];
        if (lost)
            experience = experience * 10 / 100;
        GiveRewardExp(i, experience);
        UserText(i, 236, rank);
        UserText(i, 237, experience);
        gLog.LogAdd("[Crywolf][Personal Rank & Exp.] [%s][%s] Score(%d) Rank(%d) Exp(%d)", o.AccountID, o.Name,
                    o.CrywolfMVPScore, rank, experience);
        uint8_t frame[12] = {0xC1, 12, 0xBD, 0x07, static_cast<uint8_t>(rank)};
        const int32_t given = experience;
        std::memcpy(frame + 8, &given, 4);
        ClientPacketSend(i, frame, sizeof frame);
    }
}

void CCrywolf::GiveRewardExp(int userIndex, int experience)
{
    if (!gObjIndexInRange(userIndex) || gObj[userIndex].Type != OBJ_USER || experience < 0)
        return;
    OBJECT_DATA& o = gObj[userIndex];
    if (experience > 0)
    {
        int rest = experience;
        int calls = 0;
        while (rest > 0 && calls < kMaxRewardSteps)
        {
            rest = AddRewardExp(userIndex, rest);
            ++calls;
        }
        if (calls == kMaxRewardSteps)
            gLog.LogAdd("[ Crywolf ][GiveRewardExp] LevelUp Error [%s][%s]", o.AccountID, o.Name);
    }
    if (!MasterRewardUser(o))
        GCKillExpSend(userIndex, -1, static_cast<uint32_t>(experience), 0, 0);
}

int CCrywolf::AddRewardExp(int userIndex, int amount)
{
    OBJECT_DATA& o = gObj[userIndex];
    gLog.LogAdd("[ Crywolf ][MVP Exp.] : [%s][%s](%d) %u %d", o.AccountID, o.Name, o.Level, o.Experience, amount);
    if (MasterRewardUser(o))
    {
        o.mlExperience += amount;
        gMasterLevelSystem.AddMasterExp(&o, amount, -1);
        return 0;
    }
    gLog.LogAdd("[Crywolf] Experience : [%s][%s](%d) Experience: %d + %d", o.AccountID, o.Name, o.Level,
                static_cast<int>(o.Experience), amount);
    gObjGivePetItemExperience(userIndex, static_cast<uint64_t>(amount));
    if (o.Level >= kRewardLevelCap)
    {
        GCNoticeSend(gLanguage.GetText(45), userIndex, 1);
        return 0;
    }
    o.Experience += static_cast<uint32_t>(amount);
    if (o.Experience < o.NextExp)
        return 0;
    const int rest = static_cast<int>(o.Experience - o.NextExp);
    gObjRaiseOneLevel(o);
    return rest;
}

void CCrywolf::SendHeroList()
{
    std::vector<int> users;
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (PlayingOnMap34(gObj[i]))
            users.push_back(i);
    // Higher score first; on equal scores the one with less experience.
    std::stable_sort(users.begin(), users.end(), [](int a, int b) {
        if (gObj[a].CrywolfMVPScore != gObj[b].CrywolfMVPScore)
            return gObj[a].CrywolfMVPScore > gObj[b].CrywolfMVPScore;
        return gObj[a].Experience < gObj[b].Experience;
    });
    const size_t count = std::min<size_t>(users.size(), 5);
    std::vector<uint8_t> frame(5 + 20 * count, 0);
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(frame.size());
    frame[2] = 0xBD;
    frame[3] = 0x08;
    frame[4] = static_cast<uint8_t>(count);
    for (size_t place = 0; place < count; ++place)
    {
        const OBJECT_DATA& o = gObj[users[place]];
        uint8_t* entry = frame.data() + 5 + 20 * place;
        entry[0] = static_cast<uint8_t>(place);
        std::memcpy(entry + 1, o.Name, strnlen(o.Name, 10));
        std::memcpy(entry + 12, &o.CrywolfMVPScore, 4);
        entry[16] = static_cast<uint8_t>(o.Class);
        CrywolfGemReward(users[place], "[ Crywolf ][Reward] [Hero List Top 5] [%s][%s] Success Reward - Gem Of Bless",
                         4);
        gLog.LogAdd("[Crywolf][Hero List][%s][%s] Score(% d) Ranking(% d)", o.AccountID, o.Name, o.CrywolfMVPScore,
                    static_cast<int>(place));
    }
    for (int i : users)
        ClientPacketSend(i, frame.data(), static_cast<int>(frame.size()));
}

void CrywolfOnMonsterDies(Death& death)
{
    if (rules::IsCastleSiegeServer())
        g_Crywolf.MonsterDie(death.victim.m_Index, death.killer.m_Index);
}
