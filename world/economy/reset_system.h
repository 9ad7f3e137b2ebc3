#pragma once
// The character reset (\\Character\\ResetSystem.xml): a character whose level reached a configured range goes
// back to a start level, its reset count grows by one, and it is given points, coins and moves as configured.
// VIP users (VipType not 0) are judged by the VIP columns and tables.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct ResetRange
{
    int32_t StartLevel = 0;
    int32_t Point = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
};

struct ResetItemRule
{
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
    int32_t ItemType = 0;
    int32_t ItemIndex = 0;
    int32_t ItemCount = 0;
};

struct ResetCostRange
{
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
    int32_t MoneyCost = 0;
    int32_t MoneyCostVip = 0;
};

struct ResetCoinRange
{
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
    int32_t CoinMultiplicate = 0;
    int32_t CoinMultiplicateVip = 0;
    int32_t Quell = 0;
    int32_t DuziriPoint = 0;
    int32_t Ruud = 0;
};

struct ResetMasterPointRange
{
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
    int32_t MasterPoint = 0;
    int32_t MasterPointVip = 0;
};

// What a reset clears, one set for the normal and one for the VIP range list.
struct ResetClearSet
{
    bool ClearLvlUpPoint = false;
    bool ClearLeaderShip = false;
    bool ClearAllStat = false;
};

struct OBJECT_DATA;

class CResetFree
{
public:
    static constexpr int kMaxRanges = 100;

    virtual ~CResetFree() = default;

    // "\\Character\\ResetSystem.xml"; a file that cannot be read keeps what the earlier load left.
    void LoadResetSystem(const std::string& path);

    int CheckResetLevel(const OBJECT_DATA& o) const;
    int CheckResetLevelWithMaster(const OBJECT_DATA& o) const;
    // 1 when the user has the items his reset needs (or needs none); with take the items are then taken.
    int CheckAndTakeResetItem(OBJECT_DATA& o, bool take = true);
    // 1 when the user can pay the zen cost of his reset; with take the zen is then taken.
    int CheckResetMoney(OBJECT_DATA& o, bool take = true);
    void ResetMasterLevel(OBJECT_DATA& o);
    void DoReset(int index);
    void DoResetVip(int index);
    int GetResetPoints(const OBJECT_DATA& o) const;
    int GetStartLevel(const OBJECT_DATA& o) const;
    void GiveResetReward(OBJECT_DATA& o);
    int CountResetItems(int index, int code) const;
    void DeleteResetItems(int index, int code, int count);

    // The reset sequence of the command and of the automatic pass: the level, worn-equipment, item and zen tests,
    // then the reset. 0 when the character was reset, else the language text of the refusal (already told).
    int RunResetSequence(int index);
    // The reset command: its map, switch, limit and busy refusals, then the sequence; true when it reset.
    bool ResetCommand(int index);
    // The maps on which the reset and the grand reset are refused (text 510).
    static bool IsResetRefusedMap(int map);
    // Steps the grand reset shares: the master level back to 0, the class's default statistics (leadership too
    // when asked, for the class that has it), the maxima of life and mana for the level, the move to the town.
    static void ClearMasterData(OBJECT_DATA& o);
    static void SetDefaultStats(OBJECT_DATA& o, bool leadership);
    static void SetLevelMaxima(OBJECT_DATA& o);
    static void MoveToTownGate(int index);
    // The coin payment of one reward row with multiplier m (also the grand reset's).
    static void PayCoinReward(OBJECT_DATA& o, int32_t m, int32_t quell, int32_t duziri, int32_t ruud);
    // Level-ups add level-up points only while the reset count is below this; -1 always, 0 never.
    int32_t BlockLevelUpPoint = -1;
    // A reset clears the master data; the master information then goes only to characters of level 400 or more.
    bool ClearMasterLevel = false;

    bool Enable = false;
    int32_t ResetType = 0;
    int32_t IncludeMasterLevel = 0;
    int32_t MaximumReset = 0;
    int32_t MaximumResetVip = 0;
    bool AutoResetEnable = false;
    std::string AutoResetMessage; // at most 64 characters
    bool ResetCheckItem = false;
    bool ResetMove = false;
    ResetClearSet Clear;
    ResetClearSet ClearVip;
    bool RequireItemForReset = false;
    bool RequireItemForResetVip = false;
    bool EnableRewardCoin = false;
    bool ResetMasterPoint = false;
    bool ResetMasterPointVip = false;
    int32_t SendInfoResetPlayer = 0;
    int32_t SendInfoResetPlayerVip = 0;
    int32_t EnableSendResets = 0;
    int32_t EnableSendGrandResets = 0;
    int32_t EnableSendTotalPoint = 0;

    std::vector<ResetRange> Ranges;    // at most 100
    std::vector<ResetRange> RangesVip; // at most 100
    std::vector<ResetItemRule> Items;
    std::vector<ResetCostRange> Costs;
    std::vector<ResetCoinRange> Coins;
    std::vector<ResetMasterPointRange> MasterPoints;

private:
    void Reset(int index, bool vip);
};

extern CResetFree g_ResetSystem;

// The reset count of a character (0 without a per-user record) and whether its VIP columns apply.
int32_t ResetCountOf(const OBJECT_DATA& o);
bool IsVipUser(const OBJECT_DATA& o);
