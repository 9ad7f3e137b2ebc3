#pragma once
// The gens faction storage of the extended service: each member's faction record, registration
// and secession, saved points, kill lists, reward checks, and the ranking of both factions with
// its monthly reward flags. Every handler and the ranking run under the gens lock. The window's
// timer and menu hand the ranking to a worker thread of its own, so the window never waits on the
// database.
#include "common/named_log_file.h"
#include "platform/critical_section.h"
#include "storage/core/query.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

class QuorinPeers;
struct KsSettings;

struct GensRankEntry
{
    char Name[11] = {};
    int32_t Points = 0;
    int32_t Class = 0;
    int32_t Rank = 0;
};

struct GensRewardInfo
{
    int32_t Class = 0;
    int32_t ReqContributePoint = 0;
    int32_t RankingPosition = 0;
    uint8_t RewardItemCat = 0;
    uint16_t RewardItemIndex = 0;
    int32_t RewardItemCount = 0;
};

class GensSystem_EDS
{
public:
    static constexpr int kClasses = 14;

    GensSystem_EDS(QuorinPeers& servers, const KsSettings& settings) : servers_(servers), settings_(settings) {}
    ~GensSystem_EDS();
    GensSystem_EDS(const GensSystem_EDS&) = delete;
    GensSystem_EDS& operator=(const GensSystem_EDS&) = delete;

    // Start-up: settings, reward file, the three query objects, the month, a first ranking.
    void Start(const char* database, const char* user, const char* password);
    // Reads the reward file; false (message box shown, table left zero) when it cannot be read.
    bool LoadRewardFile(const std::string& path);
    // Builds both faction rankings from the database (and the month's reward flags).
    void MakeGensRanking();
    // Re-reads the month of the last ranking.
    void GetGensRankingMonth();
    // The window's ranking: logged with who asked, run on the ranking worker. False (logged) when
    // a ranking still runs there.
    bool MakeGensRankingInBackground(bool rereadMonth, const char* by, bool timed);
    void WaitForRanking();
    // The faction of a character; -1 when it has no record, kInfluenceUnread when it could not be read.
    static constexpr int kInfluenceUnread = -2;
    int GetInfluence(std::string_view name);
    // The class of P points at position N of the ranking.
    int ClassOf(int points, int position) const;

    // Head F8: routed by the sub code at byte 3.
    void ProtocolCore(int slot, const uint8_t* frame, int size);

    int RankingMonth() const { return rankingMonth_; }
    const GensRewardInfo& Reward(int gensClass) const { return rewards_[static_cast<size_t>(gensClass - 1)]; }
    // The rank of a name in faction 1 or 2; 0 when it has none.
    int RankOf(int influence, std::string_view name);
    int StartDay() const { return startDay_; }
    int EndDay() const { return endDay_; }

private:
    void GDReqGensInfo(int slot, const uint8_t* frame);
    void GDReqRegGensMember(int slot, const uint8_t* frame);
    void GDReqSecedeGensMember(int slot, const uint8_t* frame);
    // A save of a character another world server holds (it loaded the character since) is refused, with its line.
    bool HeldElsewhere(int slot, const uint8_t* frame, uint8_t sub);
    void SaveContribution(const uint8_t* frame);
    void SaveKillList(const uint8_t* frame);
    void GDReqAbusingInfo(int slot, const uint8_t* frame);
    void GDReqGensRewardCheck(int slot, const uint8_t* frame);
    void GiveReward(const uint8_t* frame);
    void GDReqGensMemberCount(int slot);
    void GDReqGensRewardDay(int slot, const uint8_t* frame);
    bool IsRewardDay() const;
    // One faction's rows in points order into its map, the stored class and rank corrected.
    void RankFaction(int influence, std::map<std::string, GensRankEntry>& map);
    void Log(const char* text);

    QuorinPeers& servers_;
    const KsSettings& settings_;
    CriticalSection lock_;
    std::map<std::string, GensRankEntry> davozor_;
    std::map<std::string, GensRankEntry> vorova_;
    std::array<GensRewardInfo, kClasses> rewards_{};
    int startDay_ = 0;
    int endDay_ = 0;
    int minRankToGainReward_ = 300;
    int rankingMonth_ = -1;
    int32_t memberCount_[2] = {0, 0}; // answered by F8/10; nothing counts them
    std::string rewardPath_;
    CQuery handlerQuery_;
    CQuery rankingRead_;
    CQuery rankingWrite_;
    std::unique_ptr<CNamedLogFile> rankingLog_;
    std::thread worker_;
    std::atomic<bool> ranking_{false};
};
