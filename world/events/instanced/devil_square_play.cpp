// Devil square play: entry into a square, the monsters placed, respawned and joined by bosses, the kill score
// and experience, deaths, and the ranking of every square at the close with its rewards.
#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/drops/event_item_bags.h"
#include "world/combat/exp_bonus_items.h"
#include "world/economy/cash_shop.h"
#include "world/economy/vuziruv_case.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/monster_hit_damage.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/inventory_operations.h"
#include "world/data/experience.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/value_ranges.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/skills/master_level_system.h"
#include "world/wire/client/party.h"
#include "world/data/moments.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace
{
constexpr int kBagOfRank[3] = {71, 78, 85};
constexpr int kRewardSource = 13;
constexpr int kEventCoin = 1;
constexpr int kRewardItem = ItemCode(14, 282);
constexpr int kRankedEntries = 9;
constexpr int32_t kZenLimit = 2000000000;
constexpr int kPartySlots = 5;
constexpr int kPartyReach = 10;
constexpr int kLevelGapBonus = 200;
// Row 1 of the death bonus table: a class-1 character who dies in the square adds it / 100 to his score.
constexpr int kDeathBonus[DEVIL_SQUARE_COUNT] = {20, 90, 120, 400, 400, 400, 0};

#pragma pack(push, 1)
struct ScoreSave // KS BD 01
{
    PBMSG_HEAD2 h;
    char account[10];
    char name[10];
    int32_t serverCode;
    int32_t score;
    int32_t classCode;
    int32_t square;
};
static_assert(sizeof(ScoreSave) == 40);

struct RankingEntry
{
    char name[10];
    uint8_t unused[2];
    int32_t score;
    int32_t experience;
    int32_t zen;
};
static_assert(sizeof(RankingEntry) == 24);

struct RankingMessage // C1 93
{
    PBMSG_HEAD h;
    uint8_t rank;
    uint8_t count;
    RankingEntry entries[1 + kRankedEntries];
};
static_assert(sizeof(RankingMessage) == 5 + 24 * 10);
#pragma pack(pop)

bool IsSquareMap(int map)
{
    return map == 9 || map == 32;
}

int SquareMap(int square)
{
    return square <= 3 ? 9 : 32;
}

bool IsMasterUser(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Level >= 400 && o.ChangeUp >= 2;
}

// The experience table caps what one kill of a square gives.
uint64_t ExperienceCap(const OBJECT_DATA& o)
{
    if (IsMasterUser(o))
        return static_cast<uint64_t>(
            std::max<int64_t>(gMasterLevelSystem.MasterExpTable[std::min<int>(o.mLevel, 419)], 0));
    return gObjLevelExperience(o.Level);
}

// Steps 1 to 4 of the kill experience: by monster level and the level it is measured against.
int BaseExperience(int monsterLevel, int level)
{
    int e = gObjKillExperienceBase(monsterLevel, level);
    if (e < 1)
        return 0;
    if (e / 2 >= 1)
        e += platform::rand() % (e / 2);
    return e;
}

// The rates, crywolf and the master check of a square kill; 0 when nothing is given.
uint32_t RatedExperience(OBJECT_DATA& o, OBJECT_DATA& monster, uint64_t experience)
{
    const float product = gObjExperienceRate(o) * static_cast<float>(experience);
    uint32_t x = product > 0.0f ? static_cast<uint32_t>(std::min<float>(product, 4.0e9f)) : 0;
    x = gObjApplyCrywolfPenalty(x);
    if (!gMasterLevelSystem.CheckMasterExpGain(&o, &monster))
        return 0;
    return x;
}

// The bonus items, the addition to the experience and the event experience, and the level-up step; true when
// the gain needs the experience message.
bool GiveExperience(OBJECT_DATA& o, OBJECT_DATA* killed, uint32_t& x, int monsterClass, const char* label,
                    bool toMaster, int eventReward)
{
    gObjApplyExpBonusItems(&o, killed, &x, eventReward);
    if (toMaster && gObjIsMasterLevel(o))
        o.mlExperience += x;
    else
        o.Experience = static_cast<uint32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(o.Experience) + x, std::numeric_limits<uint32_t>::max()));
    if (killed != nullptr)
        o.DevilSquareExp += static_cast<int32_t>(x);
    return gObjCheckLevelUp(&o, x, monsterClass, label) == 1;
}

void FillEntry(RankingEntry& e, const OBJECT_DATA& o, int32_t experience, int32_t zen)
{
    std::memcpy(e.name, o.Name, sizeof(e.name));
    e.score = o.DevilSquareScore;
    e.experience = experience;
    e.zen = zen;
}
}

int DevilSquareRewardPlace(int rank, int count)
{
    if (rank == 1)
        return 0;
    if (count <= 6)
        return rank == 2 ? 1 : 3;
    const int p = rank * 100 / count;
    return p <= 30 ? 1 : p <= 50 ? 2 : 3;
}

int DevilSquareTablePlace(int rank, int count)
{
    if (count > 6)
        return DevilSquareRewardPlace(rank, count);
    return rank <= 3 ? rank - 1 : 3;
}

void CDevilSquareGround::Clear(int square)
{
    Square = square;
    UserCount = 0;
    MonsterAppearances.fill({});
    BossAppearances.fill({});
}

bool CDevilSquareGround::AddMonsterAppearance(const DevilSquareMonsterAppearance& row)
{
    for (DevilSquareMonsterAppearance& r : MonsterAppearances)
        if (r.Class == -1)
        {
            r = row;
            return true;
        }
    return false;
}

bool CDevilSquareGround::AddBossAppearance(const DevilSquareBossAppearance& row)
{
    for (DevilSquareBossAppearance& r : BossAppearances)
        if (r.Class == -1)
        {
            r = row;
            return true;
        }
    return false;
}

std::vector<int> CDevilSquareGround::MonsterClassesAt(int minute) const
{
    std::vector<int> classes;
    for (const DevilSquareMonsterAppearance& r : MonsterAppearances)
        if (r.Class != -1 && r.SpawnStartTime <= minute && minute <= r.SpawnEndTime)
            classes.push_back(r.Class);
    return classes;
}

void CDevilSquareGround::RegenBossMonster(int minute)
{
    const int map = SquareMap(Square);
    for (const DevilSquareBossAppearance& r : BossAppearances)
    {
        if (r.Class == -1 || r.SpawnTime != minute)
            continue;
        int16_t x = 0;
        int16_t y = 0;
        if (!GetRandomFreePositionInBox(map, r.StartX, r.StartY, r.EndX, r.EndY, x, y))
            continue;
        const int index = PutUpEventObject({map, x, y, x, y, 0, r.Class});
        if (index < 0)
            continue;
        gLog.LogAdd("[DevilSquare] Boss %d %d %d create ", map, x, y);
        OBJECT_DATA& o = gObj[index];
        o.EventByte = static_cast<uint8_t>(Square);
        o.DieRegen = 0;
        o.PosNum = -1;
        o.Live = 1;
        o.STATE = 1;
    }
}

void CDevilSquare::SetMonsters()
{
    for (int square = 0; square < DEVIL_SQUARE_COUNT; ++square)
        for (int spot = 0; spot < SpotCount[square]; ++spot)
        {
            const DevilSquareMonsterSpot& s = Spots[square][spot];
            if (!IsSquareMap(s.Map))
                continue;
            for (int n = 0; n < s.Count; ++n)
            {
                int16_t x = s.StartX;
                int16_t y = s.StartY;
                GetRandomSpawnPosition(spot, square, s.Map, x, y);
                const int index = PutUpEventObject({s.Map, x, y, x, y, s.Dir, s.Class});
                if (index < 0)
                    continue;
                OBJECT_DATA& o = gObj[index];
                o.PosNum = static_cast<int16_t>(spot);
                o.RegenDelay = 1000;
                o.EventByte = static_cast<uint8_t>(square);
            }
        }
}

bool CDevilSquare::GetRandomSpawnPosition(int spot, int square, int map, int16_t& x, int16_t& y) const
{
    if (spot < 0 || spot >= DEVIL_SQUARE_SPOTS || square < 0 || square >= DEVIL_SQUARE_COUNT ||
        !IsValidMapNumber(map))
        return false;
    const DevilSquareMonsterSpot& s = Spots[square][spot];
    const int w = std::max(s.EndX - s.StartX, 1);
    const int h = std::max(s.EndY - s.StartY, 1);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int cx = s.StartX + static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(w));
        const int cy = s.StartY + static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(h));
        if ((MapC[map].GetCellAttribute(cx, cy) & (MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0)
        {
            x = static_cast<int16_t>(cx);
            y = static_cast<int16_t>(cy);
            return true;
        }
    }
    return false;
}

int CDevilSquare::GetMoveDistance(int level, int spawnIndex) const
{
    if (level < 0 || level >= DEVIL_SQUARE_COUNT || spawnIndex < 0 || spawnIndex >= DEVIL_SQUARE_SPOTS)
        return 0;
    return Spots[level][spawnIndex].Distance;
}

bool CDevilSquare::GetRespawnCell(int level, int spawnIndex, int16_t& x, int16_t& y) const
{
    if (level < 0 || level >= DEVIL_SQUARE_COUNT || spawnIndex < 0 || spawnIndex >= DEVIL_SQUARE_SPOTS)
        return false;
    return GetRandomSpawnPosition(spawnIndex, level, Spots[level][spawnIndex].Map, x, y);
}

void CDevilSquare::RegenMonster(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.EventByte > DEVIL_SQUARE_COUNT - 1)
    {
        gLog.LogAdd("[DevilSquare] Invalid DevilSquareIndex [%d]", o.EventByte);
        return;
    }
    if (o.PosNum == -1)
    {
        gObjDel(index);
        return;
    }
    const std::vector<int> classes = Grounds[o.EventByte].MonsterClassesAt(PlayDuration - RemainMinutes);
    if (classes.empty())
    {
        gLog.LogAdd("[DevilSquare] [%d] Invalid MonterType", 255);
        return;
    }
    const int monsterClass = classes[static_cast<size_t>(platform::rand()) % classes.size()];
    const uint8_t square = o.EventByte;
    const int16_t spot = o.PosNum;
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
        return;
    o.EventByte = square;
    o.PosNum = spot;
    o.DieRegen = 0;
    gObjMonsterRespawn(index);
    gObjSetViewFrustum(o.X, o.Y, index);
    o.RegenDelay = 1000;
    gLog.LogAdd("[DevilSquare] Monster Regen [%d][%d][%d,%d]", monsterClass, square, o.X.Value(), o.Y.Value());
}

void CDevilSquare::DeleteSquareMonsters()
{
    for (int i = 0; i < gConfigread.MonsterCount && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected > PLAYER_EMPTY && IsSquareMap(gObj[i].MapNumber))
            gObjDel(i);
}

void CDevilSquare::AddKillScore(OBJECT_DATA* monster)
{
    if (monster == nullptr || monster->HitDamage == nullptr)
        return;
    OBJECT_DATA& m = *monster;
    gObjMonsterHitDamageClean(monster);
    m.Money = 0;
    // The latest attacker earns the score (ties keep the first in the list).
    int credited = -1;
    uint32_t latest = 0;
    int damage = 0;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        const HitDamageEntry& e = m.HitDamage[i];
        if (!gObjIndexInRange(e.Index))
            continue;
        if (credited < 0 || static_cast<int32_t>(e.LastHitTick - latest) > 0)
        {
            credited = e.Index;
            latest = e.LastHitTick;
            damage = e.Damage;
        }
    }
    if (credited < 0 || m.MaxLife <= 0)
        return;
    OBJECT_DATA& u = gObj[credited];
    const int square = u.EventByte;
    const double share = static_cast<double>(damage) / static_cast<double>(m.MaxLife) * m.Level;
    u.DevilSquareScore += (square + 1) * static_cast<int>(share);
    g_QuestExpProgMng.UpdateEventMapAsk(QUEST_ASK_DEVIL_POINT, &u, square, 2);
}

void CDevilSquare::ClearScores()
{
    for (int i = 0; i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && IsSquareMap(gObj[i].MapNumber))
            gObj[i].DevilSquareScore = gObj[i].DevilSquareExp = gObj[i].DevilSquareZen = 0;
}

void CDevilSquare::UserDied(int index)
{
    if (gObjIndexInRange(index))
        UserDie(gObj[index]);
}

void CDevilSquare::UserDie(OBJECT_DATA& user)
{
    const std::string text = FillTextFields(gLanguage.GetText(10), {std::to_string(user.DevilSquareScore)});
    NoticeSendToUser(user.m_Index, 1, 0, 0, 0, 0, 0, "%s", text.c_str());
    if (user.DevilSquareScore < 1)
        return;
    if (user.Class == 1 && user.EventByte < DEVIL_SQUARE_COUNT)
        user.DevilSquareScore += kDeathBonus[user.EventByte] / 100;
    SendScore(user);
    gLog.LogAdd("[DevilSquare] Dead [%s][%s][%d][%d]", user.AccountID, user.Name, user.DevilSquareExp,
                user.DevilSquareScore);
    user.DevilSquareScore = user.DevilSquareExp = user.DevilSquareZen = 0;
}

void CDevilSquare::SendScore(const OBJECT_DATA& user) const
{
    ScoreSave frame{};
    frame.h.set(0xBD, 0x01, sizeof(frame));
    std::memcpy(frame.account, user.AccountID, sizeof(frame.account));
    std::memcpy(frame.name, user.Name, sizeof(frame.name));
    frame.serverCode = gConfigread.ServerCode;
    frame.score = user.DevilSquareScore;
    frame.classCode = user.Class;
    frame.square = user.EventByte;
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}

void CDevilSquare::AdmitUser(int index, int square, int gate)
{
    OBJECT_DATA& o = gObj[index];
    o.DevilSquareScore = o.DevilSquareExp = o.DevilSquareZen = 0;
    o.EventByte = gate >= 58 && gate <= 61 ? static_cast<uint8_t>(gate - 58)
                  : gate == 111 || gate == 112 ? static_cast<uint8_t>(gate - 107)
                  : gate == 270              ? 6
                                             : DEVIL_SQUARE_NONE;
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.m_IfState.type = 0;
    o.DevilSquareInvitation = 1;
    gObjMoveGate(index, gate);
    if (square >= 0 && square < DEVIL_SQUARE_COUNT)
        ++Grounds[square].UserCount;
}

uint32_t CDevilSquare::gObjMonsterExpSingle(OBJECT_DATA* player, OBJECT_DATA* monster, int damage, int maxLife,
                                            int& /*zen*/)
{
    if (player == nullptr || monster == nullptr || player->EventByte > DEVIL_SQUARE_COUNT - 1)
        return 0;
    OBJECT_DATA& p = *player;
    OBJECT_DATA& m = *monster;
    const int e = BaseExperience(m.Level, p.Level);
    if (e == 0 || maxLife <= 0 || damage <= 0)
        return 0;
    uint64_t x = static_cast<uint64_t>(e) * static_cast<uint64_t>(damage) / static_cast<uint64_t>(maxLife);
    x = std::min(x, ExperienceCap(p));
    uint32_t gain = RatedExperience(p, m, x);
    if (gain == 0 || p.Type != OBJ_USER)
        return gain;
    return GiveExperience(p, &m, gain, m.Class, "Devil Square Monster (Single)", true, 0) ? gain : 0;
}

std::optional<uint32_t> DevilSquareKillExpShare(OBJECT_DATA& player, OBJECT_DATA& monster, int damage, int maxLife,
                                                int& zen)
{
    if (!IsDevilSquareMap(player.MapNumber))
        return std::nullopt;
    return g_DevilSquare.gObjMonsterExpSingle(&player, &monster, damage, maxLife, zen);
}

std::optional<EventSaysYes> DevilSquarePartyKillExpShare(OBJECT_DATA& killer, OBJECT_DATA& monster, int damage,
                                                         int damageFlag)
{
    if (!IsDevilSquareMap(killer.MapNumber))
        return std::nullopt;
    if (killer.Type == OBJ_USER)
        g_DevilSquare.gObjExpParty(&killer, &monster, damage, damageFlag);
    return EventSaysYes{};
}

void CDevilSquare::gObjExpParty(OBJECT_DATA* killer, OBJECT_DATA* monster, int damage, int damageFlag)
{
    if (killer == nullptr || monster == nullptr || killer->EventByte > DEVIL_SQUARE_COUNT - 1 ||
        !gParty.IsParty(killer->PartyNumber))
        return;
    OBJECT_DATA& m = *monster;
    const int party = killer->PartyNumber;
    int top = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int index = gParty.GetMemberIndex(party, slot);
        if (gObjIndexInRange(index))
            top = std::max(top, static_cast<int>(gObj[index].Level));
    }
    std::array<int, kPartySlots> counted{};
    int n = 0;
    int64_t levelSum = 0;
    uint32_t classes = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int index = gParty.GetMemberIndex(party, slot);
        if (!gObjIndexInRange(index))
            continue;
        const OBJECT_DATA& member = gObj[index];
        if (member.MapNumber != m.MapNumber || gObjCalDistance(&member, &m) >= kPartyReach)
            continue;
        counted[n++] = index;
        levelSum += member.Level;
        if (member.Level + kLevelGapBonus <= top)
            levelSum += kLevelGapBonus;
        if (member.Class < 8)
            classes |= 1u << member.Class;
    }
    if (n == 0 || levelSum <= 0)
        return;
    const bool setParty = gObjIsSetParty(classes);
    int percent = 100;
    int64_t average = levelSum;
    if (n > 1)
    {
        const int k = std::min(n, 5);
        percent = setParty ? gConfigArdo.SetPartyExpBonus[k - 2] : gConfigArdo.NormalPartyExpBonus[k - 1];
        average = levelSum / n;
    }
    const int e = BaseExperience(m.Level, static_cast<int>(average));
    if (m.Type == OBJ_MONSTER)
        m.Money = e;
    for (int i = 0; i < n; ++i)
    {
        OBJECT_DATA& member = gObj[counted[i]];
        uint64_t x = static_cast<uint64_t>(member.Level) * static_cast<uint64_t>(e) *
                     static_cast<uint64_t>(std::max(percent, 0)) / static_cast<uint64_t>(levelSum) / 100;
        if (member.Type == OBJ_USER && m.Type == OBJ_USER)
            x = 0;
        uint32_t gain = RatedExperience(member, m, x);
        if (gain == 0 || member.Type != OBJ_USER)
            continue;
        if (GiveExperience(member, &m, gain, m.Class, "Devil Square Monster (Party)", true, 0))
            GCKillExpSend(member.m_Index, m.m_Index, gain, damage, damageFlag);
    }
}

void CDevilSquare::CalcScores()
{
    for (CDevilSquareGround& g : Grounds)
        g.Ranking.clear();
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected == PLAYER_PLAYING && IsSquareMap(o.MapNumber) && o.EventByte < DEVIL_SQUARE_COUNT &&
            o.AuthorityCode != 2)
            Grounds[o.EventByte].Ranking.push_back(&o);
    }
    for (CDevilSquareGround& g : Grounds)
        std::stable_sort(g.Ranking.begin(), g.Ranking.end(), [](const OBJECT_DATA* a, const OBJECT_DATA* b) {
            if (a->DevilSquareScore != b->DevilSquareScore)
                return a->DevilSquareScore > b->DevilSquareScore;
            return a->Level < b->Level;
        });
    for (CDevilSquareGround& g : Grounds)
        g.SendRankingInfo();
    if (g_EventMapPointIntegration.Enable == 0)
        return;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || !IsSquareMap(o.MapNumber) || o.EventByte >= DEVIL_SQUARE_COUNT)
            continue;
        if (o.EventMapPoints >= g_EventMapPointIntegration.RewardThreshold[0] && o.Type == OBJ_USER)
        {
            VUZIRUV_CASE_ITEM item{};
            item.StorageType = 2;
            item.RewardSource = kRewardSource;
            item.ItemID = static_cast<uint16_t>(kRewardItem);
            g_VuziruvCase.GDReqAddItemToStorage(i, item, 30);
        }
        gLog.LogAdd("[EventMap Integration][DevilSquare] ACC:%s, Name:%s , Point :%d ", o.AccountID, o.Name,
                    o.EventMapPoints);
        o.EventMapPoints = 0;
    }
}

void CDevilSquareGround::SendRankingInfo()
{
    if (Ranking.empty())
        return;
    const int n = static_cast<int>(Ranking.size());
    RankingMessage message{};
    const int listed = std::min(n, kRankedEntries);
    for (int k = 1; k <= listed; ++k)
    {
        const DevilSquareRankingPlace& place = Places[DevilSquareTablePlace(k, n)];
        FillEntry(message.entries[k], *Ranking[k - 1], place.ExpBonus, place.ZenBonus);
    }
    message.count = static_cast<uint8_t>(1 + listed);
    const int size = 5 + 24 * message.count;
    message.h.set(0x93, size);
    gLog.LogAdd("[DevilSquare] Rank [%d]", Square);
    for (int k = 1; k <= n; ++k)
    {
        OBJECT_DATA& o = *Ranking[k - 1];
        if (o.Type != OBJ_USER)
            continue;
        const DevilSquareRankingPlace& place = Places[DevilSquareRewardPlace(k, n)];
        uint32_t exp = gObjApplyCrywolfPenalty(static_cast<uint32_t>(std::max(place.ExpBonus, 0)));
        const bool message_needed = GiveExperience(o, nullptr, exp, 0, "Devil Square", false, 1) && exp != 0;
        o.DevilSquareZen = place.ZenBonus;
        if (gObjCheckMoneyCapacity(o.m_Index, place.ZenBonus))
            o.Money += place.ZenBonus;
        else
            o.Money = kZenLimit;
        GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
        if (message_needed)
            GCKillExpSend(o.m_Index, 0xFFFF, exp, 0, 0);
        if (k <= 3)
            g_EventItemsBagManager.GiveItemsToVuziruvCase(kBagOfRank[k - 1] + Square, o.m_Index, kRewardSource);
        if (o.DevilSquareScore >= 1)
            g_DevilSquare.SendScore(o);
        gLog.LogAdd("Rank :[%d] : [%s][%s][%d][%d][%d]", k, o.AccountID, o.Name, o.DevilSquareZen, o.DevilSquareExp,
                    o.DevilSquareScore);
        FillEntry(message.entries[0], o, static_cast<int32_t>(exp), place.ZenBonus);
        if (k <= 3 && IsMasterUser(o))
        {
            const int32_t added = g_EventMapPointIntegration.DevilSquareTopPoint[k - 1];
            o.EventMapPoints += added;
            gLog.LogAdd("[EventMap_INTGRTN][DS] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d, Rank :%d ", o.AccountID,
                        o.Name, o.EventMapPoints, added, k);
        }
        message.rank = static_cast<uint8_t>(k);
        ClientPacketSend(o.m_Index, &message, size);
        g_CashShop.AddEventCoinReward(o.m_Index, kEventCoin);
        g_QuestExpProgMng.UpdateEventMapAsk(QUEST_ASK_EVENT_MAP_CLEAR_FIRST + 2, &o, o.EventByte, 1);
        o.DevilSquareScore = o.DevilSquareZen = o.DevilSquareExp = 0;
    }
}

void DevilSquareOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (death.killer.Type != OBJ_USER || v.Type != OBJ_MONSTER)
        return;
    if (v.MapNumber == 9 || v.MapNumber == 32)
        g_DevilSquare.AddKillScore(&v);
}

std::optional<DueBackClaim> DevilSquareOnDueBack(OBJECT_DATA& obj, int index)
{
    if ((obj.Type != OBJ_MONSTER && obj.Type != OBJ_NPC) || (obj.MapNumber != 9 && obj.MapNumber != 32))
        return std::nullopt;
    g_DevilSquare.RegenMonster(index);
    return DueBackClaim::Taken;
}

std::optional<DueBackClaim> DevilSquareOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap != 9 && deathMap != 32)
        return std::nullopt;
    g_DevilSquare.UserDied(obj.m_Index);
    gObjRespawnInTown(obj, 3);
    return DueBackClaim::Taken;
}

std::optional<int> DevilSquareRoamDistance(OBJECT_DATA& obj)
{
    if (obj.MapNumber != 9 && obj.MapNumber != 32)
        return std::nullopt;
    if (obj.EventByte > 6 || obj.PosNum < 0 || obj.PosNum > 9)
        return 0;
    return g_DevilSquare.GetMoveDistance(obj.EventByte, obj.PosNum);
}
