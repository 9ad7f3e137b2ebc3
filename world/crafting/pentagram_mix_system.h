#pragma once
// The pentagram mixes: the errtel option table, the refinement and upgrade rules of the mix data file, the
// user's pentagram mix box and lock, the refinement and the errtel level and rank upgrades.
#include "world/items/pentagram_jewel_options.h"

#include <array>
#include <cstdint>
#include <string>

// Rows of PentagramMixNeedSource.xml.
struct PentagramRefineRow
{
    int32_t Index = 0;
    int32_t SuccessRate = 0;
    int32_t ItemCat[4] = {};
    int32_t ItemIndex[4] = {};
    int32_t ItemCount[4] = {};
    int32_t ReqMoney = 0;
};

struct PentagramResultRow
{
    int32_t Index = 0;
    int32_t SuccessRate[5] = {};
    int32_t ItemCat[5] = {};
    int32_t ItemIndex[5] = {};
    int32_t ItemCount[5] = {};
};

// A level-upgrade row (Expected = ExpectedLevel, Initial = InitialLevel) or a rank-upgrade row (the ranks).
struct PentagramUpgradeRow
{
    int32_t Expected = 0;
    int32_t Initial = 0;
    int32_t Count = 0;
    int32_t ItemCat[4] = {};
    int32_t ItemIndex[4] = {};
    int32_t ItemCount[4] = {};
    int32_t ReqMoney = 0;
};

struct PentagramRankSocketRow
{
    int32_t Rank = 0;
    int32_t SocketRate[4] = {};
    int32_t RankUpgradeRate[4] = {};
};

struct PentagramSpecialMode
{
    int32_t SpecialModeOpenRate = 0;
    int32_t OneOptLevelUpSuccessRate = 0;
    int32_t TwoOptLevelUpSuccessRate = 0;
    int32_t ThreeOptLevelJumpRate = 0;
    int32_t FourOptLevelJumpRate = 0;
};

// The fields of the upgrade request EC 03 from byte 4 on.
struct PentagramUpgradeRequest
{
    uint8_t kind = 0;
    uint8_t targetLevel = 0;
    uint8_t rank = 0;
    uint8_t specialMode = 0;
    uint8_t jewelPos = 255;
    uint8_t luckyCharmPos = 255;
    uint8_t chaosCharmPos = 255;
    uint8_t groups[4][9] = {};
};

class CPentagramMixSystem : public PentagramJewelOptionTable
{
public:
    virtual ~CPentagramMixSystem() = default;

    // "\\Items\\PentagramSystem\\PentagramJewelOptionValue.xml"
    void LoadJewelOptionValue(const std::string& path);
    // "\\Items\\PentagramSystem\\PentagramMixNeedSource.xml"
    void LoadMixNeedSource(const std::string& path);
    // Empties the user's pentagram mix box (allocating it on first use); 0 for an object that is no user.
    int ClearPentagramMixBox(int index);
    // The NPC talk that opens the pentagram mix window; false when refused.
    bool OpenPentagramMix(int index);

    // The refinement of EC 02: the result code.
    int PentagramRefine(int index, int type, int sourcePos, const uint8_t (&groups)[3][9], int newElement);
    // The level (kind 0) and rank (kind 1) upgrade of EC 03: the result code.
    int PentagramJewel_UpgradeInInventory(int index, const PentagramUpgradeRequest& request);

private:
    int LevelUpgrade(struct OBJECT_DATA& o, const PentagramUpgradeRequest& r);
    int RankUpgrade(struct OBJECT_DATA& o, const PentagramUpgradeRequest& r);

    std::array<PentagramRefineRow, 24> refineRows_{};
    int refineCount_ = 0;
    std::array<PentagramResultRow, 24> resultRows_{};
    int resultCount_ = 0;
    std::array<PentagramUpgradeRow, 11> levelRows_{};
    int levelCount_ = 0;
    std::array<PentagramUpgradeRow, 4> rankRows_{};
    int rankCount_ = 0;
    std::array<PentagramRankSocketRow, 4> rankSocketRows_{};
    int rankSocketCount_ = 0;
    PentagramSpecialMode specialMode_{};
};

extern CPentagramMixSystem g_PentagramMixSystem;
