#pragma once
// The two gens factions (\\Character\\GensSystem.xml): battle zones, contribution points, the kill list,
// outlaw penalties, and the requests and client messages of membership.
#include "platform/critical_section.h"
#include "world/data/moments.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct OBJECT_DATA;

constexpr int GENS_INFLUENCE_DAVOZOR = 1;
constexpr int GENS_INFLUENCE_VOROVA = 2;
constexpr int GENS_KILL_LIST = 10;
constexpr int GENS_WARP_LIST = 100;
constexpr int GENS_RANKING_CLASSES = 14;

struct GensFactionBonus
{
    float ExpBonus = 0;
    float MLExpBonus = 0;
    int32_t ItemDropBonus = 0;
    int32_t MLItemDropBonus = 0;
    int32_t ExcItemDropBonus = 0;
    int32_t MLExcItemDropBonus = 0;
};

struct GensBattleZoneMap
{
    int16_t MapNumber = 0;
    uint8_t FamilyAccessType = 0;          // 0 both factions, 1 only Davozor, 2 only Vorova
    GensFactionBonus Bonus[2];             // Davozor, Vorova
};

struct GensRankingClass
{
    int32_t Class = 0;
    int32_t ReqContributePoint = 0;
    int32_t RankingPosition = 0;
    uint8_t RewardItemCat = 0;
    uint16_t RewardItemIndex = 0;
    int32_t RewardItemCount = 0;
};

class GensSystem
{
public:
    GensSystem() { WarpList.fill(-1); }
    virtual ~GensSystem() = default;

    void LoadData(const std::string& path);

    bool IsMapBattleZone(int map) const;
    int GetUserInfluence(OBJECT_DATA* obj);
    bool IsRegisteredGens(OBJECT_DATA* obj);
    void SetGensInfluence(OBJECT_DATA* obj, int influence);
    const char* GetGensInfluenceName(OBJECT_DATA* obj);
    bool IsPkEnableInBattleZone(OBJECT_DATA* attacker, OBJECT_DATA* target);
    void ChatSendBattleZone(OBJECT_DATA* speaker, const uint8_t* message, int length);
    void AddContributePoint(OBJECT_DATA* killer, OBJECT_DATA* victim);
    int GetNextContributePoint(OBJECT_DATA* obj);
    int CheckKillList(OBJECT_DATA* killer, const char* victimName);
    void KillListTick(OBJECT_DATA* obj);
    float GetBattleZoneExpBonus(OBJECT_DATA* obj);
    bool IsMapAccessible(OBJECT_DATA* obj, int map);
    void LeavePartyInBattleZone(OBJECT_DATA* obj);
    void UserDieItemDrop(OBJECT_DATA* obj);
    void PkPenaltyDropZen(OBJECT_DATA* obj);
    void PkPenaltyBuff(OBJECT_DATA* obj);
    // the reward items of a ranking class into the inventory; false when they cannot be given
    bool GiveRankingReward(OBJECT_DATA* obj, int gensClass);
    // true for a warp number of the file's warp list (warps into battle zones)
    bool IsBattleZoneWarp(int warp) const;

    int GDReqGensInfo(OBJECT_DATA* obj);
    int GDReqAbusingInfo(OBJECT_DATA* obj);
    int GDReqJoinGens(OBJECT_DATA* obj, int influence);
    int GDReqLeaveGens(OBJECT_DATA* obj);
    int GDReqSaveContribution(OBJECT_DATA* obj);
    int GDReqSaveKillList(OBJECT_DATA* obj);
    int GDReqGensReward(OBJECT_DATA* obj, uint8_t value);
    int GDReqGensRewardComplete(OBJECT_DATA* obj);

    void GCSendGensInfo(OBJECT_DATA* obj);
    void GCSendGensInfluenceViewport(OBJECT_DATA* obj);
    void GCSendBattleZoneData(OBJECT_DATA* obj);

    bool BlueVyrMode = false;
    int32_t InitialContributePoint = 0;
    int32_t AbusingPenaltyWarning = 0;
    int32_t AbusingPenaltyLimit = 0;
    int32_t AbusingResetTime = 0; // minutes
    int32_t PkPenaltyAddNeedZenMapMove = 0;
    int32_t DamageReduction = 100; // percent; 100 until loaded
    int32_t CanSeeOppositeGensChat = 0;
    int32_t CanJoinPartyWhileOppositeGens = 0;
    int32_t CanJoinGuildWhileOppositeGens = 0;
    int32_t CanJoinUnionWhileOppositeGens = 0;
    int32_t CanCreatePartyOnBattleZone = 0;
    int32_t GensAttackWarpDelay = 0; // seconds

    std::map<int, GensBattleZoneMap> BattleZoneMaps;
    std::array<int32_t, GENS_WARP_LIST> WarpList{};
    std::array<GensRankingClass, GENS_RANKING_CLASSES + 1> RankingClasses{}; // by class 1-14

private:
    // a playing user (Type 1, playing, no close countdown)
    static bool IsPlayingUser(const OBJECT_DATA* obj);
    int SendNameAndIndex(OBJECT_DATA* obj, uint8_t sub);
    void Clear();
    CriticalSection lock_; // the gens lock: every user's kill list
};

extern GensSystem g_GensSystem;

// What the object code asks of the battle zones and the factions.
std::optional<EventSaysYes> GensIsBattleZoneMap(int map);
std::optional<int> GensFactionOf(OBJECT_DATA& obj);
std::optional<EventSaysYes> GensOpensBattleZone(OBJECT_DATA& obj, int map);
std::optional<int> GensBattleZoneStaySeconds();
std::optional<EventSaysYes> GensIsBattleZoneWarp(int warp);
// A party in a battle zone, or of two factions, where the file forbids it: the text that refuses the join.
std::optional<int> GensPartyJoinRefusal(OBJECT_DATA& owner, OBJECT_DATA& joiner);
