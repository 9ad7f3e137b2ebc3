#include "storage/services/gens_system.h"

#include "common/log.h"
#include "platform/console.h"
#include "platform/format.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_settings.h"
#include "storage/core/save_holders.h"
#include "storage/services/gens_messages.h"
#include "storage/services/quorin_peers.h"
#include "storage/services/quorin_query.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

using namespace GensMsg;

namespace
{
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kDavozor = 1;
constexpr int kVorova = 2;

int Today()
{
    return platform::LocalNow().tm_mday;
}

template <class T>
void Answer(QuorinPeers& servers, int slot, T& frame, uint8_t sub)
{
    frame.h.set(kHead, sub, sizeof frame);
    servers.Send(slot, &frame, sizeof frame, "GensSystem_EDS");
}

// The sub codes served, with the bytes each reads.
struct SubRow
{
    uint8_t sub;
    int size;
};
constexpr SubRow kSubs[] = {
    {0x01, sizeof(InfoReq)},     {0x03, sizeof(RegReq)},         {0x05, sizeof(SecedeReq)},
    {0x07, sizeof(SaveReq)},     {0x08, sizeof(KillListSave)},   {0x09, sizeof(InfoReq)},
    {0x0C, sizeof(RewardCheckReq)}, {0x0E, sizeof(NameReq)},     {0x0F, 4},
    {0x11, 4},                   {0x12, 4},                      {0x13, sizeof(RewardDayReq)},
};
}

GensSystem_EDS::~GensSystem_EDS()
{
    if (worker_.joinable())
        worker_.join();
}

void GensSystem_EDS::Start(const char* database, const char* user, const char* password)
{
    gLog.LogAdd("[Gens System] Initializing Gens...");
    rewardPath_ = settings_.GensRankingPath.substr(0, 96);
    LoadRewardFile(rewardPath_);
    handlerQuery_.Connect(database, user, password);
    rankingRead_.Connect(database, user, password);
    rankingWrite_.Connect(database, user, password);
    platform::CreateDirectory(".\\GENS_RANKING_LOG");
    rankingLog_ = std::make_unique<CNamedLogFile>("Gens_Ranking", ".\\GENS_RANKING_LOG", "Kestrin");
    {
        CsLock lock(lock_);
        rankingMonth_ = -1;
        if (handlerQuery_.ExecQuery("SELECT GensRankingMonth FROM ValdorInfo WHERE Number=0") &&
            QuorinFetched(handlerQuery_.Fetch()))
            rankingMonth_ = handlerQuery_.GetInt("GensRankingMonth");
        handlerQuery_.Close();
    }
    gLog.LogAdd("[Gens System] Current Month: %d", rankingMonth_);
    MakeGensRanking();
}

bool GensSystem_EDS::LoadRewardFile(const std::string& path)
{
    CsLock lock(lock_);
    rewards_ = {};
    startDay_ = 0;
    endDay_ = 0;
    minRankToGainReward_ = 300;
    if (path.empty() || !platform::FileExists(path))
    {
        platform::MessageBox("[ GensRanking ] - File load error : File Name Error", "error", MB_OK);
        return false;
    }
    std::string text;
    platform::ReadFile(path, text);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
    {
        platform::MessageBox(platform::StringPrintf("[ GensRanking ] - Can't Load %s (%s)", path.c_str(),
                                                    parsed.description()),
                             "error", MB_OK);
        return false;
    }
    pugi::xml_node root = doc.child("GensSystem");
    pugi::xml_node settings = root.child("RewardSettings");
    startDay_ = settings.attribute("StartDay").as_int(0);
    endDay_ = settings.attribute("EndDay").as_int(0);
    minRankToGainReward_ = settings.attribute("MinRankToGainReward").as_int(300);
    for (pugi::xml_node g = root.child("RankingSettings").child("Gens"); g; g = g.next_sibling("Gens"))
    {
        int cls = g.attribute("Class").as_int(0);
        if (cls < 1 || cls > kClasses)
        {
            platform::MessageBox(platform::StringPrintf("Wrong Gens Class in %s file (%d)", path.c_str(), cls),
                                 "error", MB_OK);
            continue;
        }
        GensRewardInfo& r = rewards_[static_cast<size_t>(cls - 1)];
        r.Class = cls;
        r.ReqContributePoint = g.attribute("ReqContributePoint").as_int(0);
        r.RankingPosition = g.attribute("RankingPosition").as_int(0);
        r.RewardItemCat = static_cast<uint8_t>(g.attribute("RewardItemCat").as_uint(0));
        r.RewardItemIndex = static_cast<uint16_t>(g.attribute("RewardItemIndex").as_uint(0));
        r.RewardItemCount = g.attribute("RewardItemCount").as_int(0);
    }
    return true;
}

int GensSystem_EDS::ClassOf(int points, int position) const
{
    if (points < Reward(9).ReqContributePoint)
    {
        for (int cls = 10; cls <= 14; ++cls)
            if (points >= Reward(cls).ReqContributePoint)
                return cls;
        return 0;
    }
    for (int cls = 1; cls <= 8; ++cls)
        if (Reward(cls).RankingPosition >= position)
            return cls;
    return 9;
}

bool GensSystem_EDS::IsRewardDay() const
{
    int day = Today();
    return day >= startDay_ && day <= endDay_;
}

int GensSystem_EDS::RankOf(int influence, std::string_view name)
{
    CsLock lock(lock_);
    auto& map = influence == kDavozor ? davozor_ : vorova_;
    if (influence != kDavozor && influence != kVorova)
        return 0;
    auto it = map.find(std::string(name));
    return it == map.end() ? 0 : it->second.Rank;
}

void GensSystem_EDS::GetGensRankingMonth()
{
    CsLock lock(lock_);
    rankingMonth_ = -1;
    if (rankingRead_.ExecQuery("SELECT GensRankingMonth FROM ValdorInfo WHERE Number=0") &&
        QuorinFetched(rankingRead_.Fetch()))
        rankingMonth_ = rankingRead_.GetInt("GensRankingMonth");
    rankingRead_.Close();
}

void GensSystem_EDS::Log(const char* text)
{
    if (rankingLog_)
        rankingLog_->Output("%s", text);
}

void GensSystem_EDS::RankFaction(int influence, std::map<std::string, GensRankEntry>& map)
{
    std::vector<GensRankEntry> rows;
    if (rankingRead_.ExecQuery("SELECT * From Zolt_Gens WHERE Influence=%d ORDER By Points DESC", influence))
    {
        while (QuorinFetched(rankingRead_.Fetch()))
        {
            GensRankEntry e;
            e.Points = rankingRead_.GetInt("Points");
            e.Class = rankingRead_.GetInt("Class");
            e.Rank = rankingRead_.GetInt("Rank");
            rankingRead_.GetStr("Name", e.Name, sizeof e.Name);
            rows.push_back(e);
        }
    }
    rankingRead_.Close();
    int position = 0;
    for (GensRankEntry& e : rows)
    {
        ++position;
        int cls = ClassOf(e.Points, position);
        if (cls != e.Class)
        {
            rankingWrite_.ExecQuery("UPDATE Zolt_Gens SET Class=%d WHERE Name = '%s'", cls, e.Name);
            rankingWrite_.Close();
        }
        if (e.Rank != position)
        {
            rankingWrite_.ExecQuery("UPDATE Zolt_Gens SET Rank=%d WHERE Name = '%s'", position, e.Name);
            rankingWrite_.Close();
        }
        e.Class = cls;
        e.Rank = position;
        map[e.Name] = e;
    }
}

void GensSystem_EDS::MakeGensRanking()
{
    CsLock lock(lock_);
    gLog.LogAddColor(kYellow, "[Gens System] Ranking Making [START]");
    Log("--------------- [ GENS RANKING START ] ---------------");
    davozor_.clear();
    vorova_.clear();
    RankFaction(kDavozor, davozor_);
    RankFaction(kVorova, vorova_);

    int month = platform::LocalNow().tm_mon + 1;
    if (rankingMonth_ != month)
    {
        rankingMonth_ = month;
        rankingWrite_.ExecQuery("UPDATE ValdorInfo SET GensRankingMonth=%d WHERE Number=0", month);
        rankingWrite_.Close();
        if (IsRewardDay())
        {
            for (auto [map, faction] : {std::pair{&davozor_, "DAVOZOR"}, std::pair{&vorova_, "VOROVA"}})
                for (const auto& [name, e] : *map)
                {
                    bool none = e.Rank > minRankToGainReward_ || e.Class < 1 || e.Class > kClasses ||
                                Reward(e.Class).RewardItemCount < 1;
                    rankingWrite_.ExecQuery(none ? "UPDATE Zolt_Gens SET Reward = 0 WHERE Name = '%s'"
                                                 : "UPDATE Zolt_Gens SET Reward = 1 WHERE Name = '%s'",
                                            name);
                    rankingWrite_.Close();
                    if (!none)
                        gLog.LogAddColor(map == &davozor_ ? kGreen : kBlue,
                                         "[Gens System] [%s] [%s] Reward available [RANK:%d]", faction, name.c_str(),
                                         e.Rank);
                }
        }
    }
    for (auto [map, faction] : {std::pair{&davozor_, "DAVOZOR"}, std::pair{&vorova_, "VOROVA"}})
        for (const auto& [name, e] : *map)
        {
            gLog.LogAddColor(map == &davozor_ ? kGreen : kBlue,
                             "[Gens System] RANKING (%s): [NAME:%s] [CONTRIBUTION:%d] [CLASS:%d] [RANK:%d]", faction,
                             name.c_str(), e.Points, e.Class, e.Rank);
            if (rankingLog_)
                rankingLog_->Output("RANKING (%s): [NAME:%s] [CONTRIBUTION:%d] [CLASS:%d] [RANK:%d]", faction,
                                    name.c_str(), e.Points, e.Class, e.Rank);
        }
    gLog.LogAddColor(kYellow, "[Gens System] Ranking Making [END]");
    Log("--------------- [ GENS RANKING END ] ---------------");
}

bool GensSystem_EDS::MakeGensRankingInBackground(bool rereadMonth, const char* by, bool timed)
{
    if (ranking_.exchange(true))
    {
        gLog.LogAddColor(kYellow, "[Gens System] A ranking is still being made: this refresh is left out");
        return false;
    }
    if (worker_.joinable())
        worker_.join();
    if (!timed)
        gLog.LogAddColor(kYellow, "[Gens System] Processing Ranking refresh (Manual, by: %s)", by);
    worker_ = std::thread([this, rereadMonth, timed] {
        if (rereadMonth)
            GetGensRankingMonth();
        MakeGensRanking();
        if (timed)
            gLog.LogAddColor(kYellow, "[Gens System] Processing Ranking Refresh (by Timer)");
        ranking_.store(false);
    });
    return true;
}

void GensSystem_EDS::WaitForRanking()
{
    if (worker_.joinable())
        worker_.join();
}

int GensSystem_EDS::GetInfluence(std::string_view name)
{
    CsLock lock(lock_);
    int influence = -1;
    const SQLRETURN fetched =
        handlerQuery_.ExecQuery("EXEC Zolt_GensLoad '%s'", name) ? handlerQuery_.Fetch() : SQL_ERROR;
    if (QuorinFetched(fetched))
        influence = handlerQuery_.GetInt("Influence");
    else if (fetched != SQL_NO_DATA)
        influence = kInfluenceUnread;
    handlerQuery_.Close();
    return influence;
}

void GensSystem_EDS::ProtocolCore(int slot, const uint8_t* frame, int size)
{
    uint8_t sub = frame[3];
    for (const SubRow& row : kSubs)
    {
        if (row.sub != sub)
            continue;
        if (size < row.size)
            return KsRefuseShortFrame("GensSystem_EDS::ProtocolCore", kHead, size, row.size, slot, __FILE__, __LINE__);
        switch (sub)
        {
        case 0x01: return GDReqGensInfo(slot, frame);
        case 0x03: return GDReqRegGensMember(slot, frame);
        case 0x05: return GDReqSecedeGensMember(slot, frame);
        case 0x07:
        case 0x08:
            if (HeldElsewhere(slot, frame, sub))
                return;
            return sub == 0x07 ? SaveContribution(frame) : SaveKillList(frame);
        case 0x09: return GDReqAbusingInfo(slot, frame);
        case 0x0C: return GDReqGensRewardCheck(slot, frame);
        case 0x0E: return GiveReward(frame);
        case 0x0F:
        case 0x11: return GDReqGensMemberCount(slot);
        case 0x12:
            gLog.LogAddColor(kYellow, "[Gens System] Processing Ranking refresh (Manual, by: %s)", "Game Master");
            GetGensRankingMonth();
            return MakeGensRanking();
        case 0x13: return GDReqGensRewardDay(slot, frame);
        default: return;
        }
    }
}

void GensSystem_EDS::GDReqGensInfo(int slot, const uint8_t* frame)
{
    InfoReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    InfoAns ans{};
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    {
        CsLock lock(lock_);
        const bool ran = handlerQuery_.ExecQuery("EXEC Zolt_GensLoad '%s'", name) != 0;
        const SQLRETURN fetched = ran ? handlerQuery_.Fetch() : SQL_ERROR;
        const bool row = QuorinFetched(fetched);
        if (!row && fetched != SQL_NO_DATA)
        {
            // Not "no record": the world server would let the character join or leave as one in no faction.
            gLog.LogAddColor(LOG_RED, "[Gens System] [%s] membership could not be read: answered as unread",
                             name.c_str());
            ans.notRegistered = kInfoUnread;
        }
        else if (!row)
            ans.notRegistered = 1;
        else
        {
            int influence = handlerQuery_.GetInt("Influence");
            ans.influence = static_cast<uint8_t>(influence < 0 ? 255 : influence);
            ans.points = handlerQuery_.GetInt("Points");
            ans.gensClass = handlerQuery_.GetInt("Class");
        }
        handlerQuery_.Close();
        if (row)
        {
            ans.rank = RankOf(ans.influence, name);
            gLog.LogAdd("[Gens System] [%s] Get Data from DB [I:%d] [P:%d] [C:%d] [RANK:%d]", name.c_str(),
                        ans.influence, ans.points, ans.gensClass, ans.rank);
        }
    }
    Answer(servers_, slot, ans, 0x02);
}

void GensSystem_EDS::GDReqRegGensMember(int slot, const uint8_t* frame)
{
    RegReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    RegAns ans{};
    ans.influence = req.influence;
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    {
        CsLock lock(lock_);
        QuorinProcResult r = QuorinFirstColumn(handlerQuery_, "EXEC Zolt_GensAdd '%s', %d, %d", name, req.influence,
                                               settings_.GensReJoinDaysLimit.load());
        ans.result = static_cast<uint8_t>(r.value);
        gLog.LogAdd("[Gens System] Request to Register: Name:%s Influence:%d -> RESULT: %d", name.c_str(),
                    req.influence, r.value);
        if (r.value == 0 && (req.influence == kDavozor || req.influence == kVorova))
        {
            GensRankEntry e;
            KsPutText(e.Name, name);
            e.Class = 14;
            (req.influence == kDavozor ? davozor_ : vorova_)[name] = e;
            gLog.LogAdd(req.influence == kDavozor ? "[Gens System] Add New User (DAVOZOR) (NAME:%s)"
                                                  : "[Gens System] Add New User (VOROVA) (NAME:%s)",
                        name.c_str());
        }
    }
    Answer(servers_, slot, ans, 0x04);
}

void GensSystem_EDS::GDReqSecedeGensMember(int slot, const uint8_t* frame)
{
    SecedeReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    SecedeAns ans{};
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    {
        CsLock lock(lock_);
        QuorinProcResult r = QuorinFirstColumn(handlerQuery_, "EXEC Zolt_GensDelete '%s'", name);
        ans.result = static_cast<uint8_t>(r.value);
        gLog.LogAdd("[Gens System] Request to Secede: Name:%s -> RESULT: %d", name.c_str(), r.value);
        if (r.value == 0)
        {
            if (davozor_.erase(name))
                gLog.LogAdd("[Gens System] Delete User (DAVOZOR) (NAME:%s)", name.c_str());
            else if (vorova_.erase(name))
                gLog.LogAdd("[Gens System] Delete User (VOROVA) (NAME:%s)", name.c_str());
        }
    }
    Answer(servers_, slot, ans, 0x06);
}

bool GensSystem_EDS::HeldElsewhere(int slot, const uint8_t* frame, uint8_t sub)
{
    // The world server kept the save while its link was away; meanwhile another one loaded the character.
    const KsSaveOwner owner{false, sub == 0x07 ? KsTextAt(frame, sizeof(SaveReq), offsetof(SaveReq, name))
                                               : KsTextAt(frame, sizeof(KillListSave), offsetof(KillListSave, name))};
    const int16_t code = servers_.ServerCode(slot);
    std::optional<int16_t> holder;
    {
        CsLock lock(lock_);
        holder = KsReadSaveHolder(handlerQuery_, owner);
    }
    if (!holder || *holder < 0 || *holder == code)
        return false;
    gLog.LogAddColor(LOG_RED, "[Gens System] Valdor(%d) save 0x%02X of character [%s] refused: Valdor(%d) loaded it since",
                     code, sub, owner.name.c_str(), *holder);
    return true;
}

void GensSystem_EDS::SaveContribution(const uint8_t* frame)
{
    SaveReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    CsLock lock(lock_);
    QuorinProcResult r = QuorinFirstColumn(handlerQuery_, "EXEC Zolt_GensSave '%s', %d, %d", name,
                                           static_cast<int32_t>(req.points), +req.gensClass);
    gLog.LogAdd(r.value == 1 ? "[Gens System] Save Result: OK (Name:%s ContributePoint:%d GensClass:%d)"
                             : "[Gens System] Save Result: FAIL (Name:%s ContributePoint:%d GensClass:%d)",
                name.c_str(), static_cast<int32_t>(req.points), req.gensClass);
}

void GensSystem_EDS::SaveKillList(const uint8_t* frame)
{
    KillListSave req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    CsLock lock(lock_);
    // The old list and the new one are one change.
    handlerQuery_.RunInTransaction([&] {
        if (!handlerQuery_.ExecQuery("DELETE FROM Zolt_GensAbuse WHERE Name = '%s'", name))
            return false;
        handlerQuery_.Close();
        for (int i = 0; i < kKillNames; ++i)
        {
            std::string kill = KsText(req.killNames[i]);
            if (kill.empty())
                break;
            if (!handlerQuery_.ExecQuery("EXEC Zolt_GensAbuseSave '%s', '%s', '%d'", name, kill, +req.killCounts[i]))
                return false;
            handlerQuery_.Close();
        }
        return true;
    });
}

void GensSystem_EDS::GDReqAbusingInfo(int slot, const uint8_t* frame)
{
    InfoReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    KillListAns ans{};
    KsPutText(ans.name, name);
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    {
        CsLock lock(lock_);
        const bool ran = handlerQuery_.ExecQuery("EXEC Zolt_GensAbuseLoad '%s'", name) != 0;
        // Not an empty list: the world server's next save would store its new list in place of this one.
        if (!ran)
        {
            gLog.LogAdd("[Gens System] [%s] kill list could not be read: answered as a failed load", name.c_str());
            ans.failed = 1;
        }
        else
            for (int i = 0; i < kKillNames && QuorinFetched(handlerQuery_.Fetch()); ++i)
            {
                char kill[11] = {};
                handlerQuery_.GetStr("KillName", kill, sizeof kill);
                KsPutText(ans.killNames[i], kill);
                ans.killCounts[i] = handlerQuery_.GetInt("KillCount");
            }
        handlerQuery_.Close();
    }
    Answer(servers_, slot, ans, 0x0A);
}

void GensSystem_EDS::GDReqGensRewardCheck(int slot, const uint8_t* frame)
{
    RewardCheckReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    RewardCheckAns ans{};
    ans.influence = req.influence;
    ans.indexH = static_cast<uint8_t>(req.indexH);
    ans.indexL = static_cast<uint8_t>(req.indexL);
    {
        CsLock lock(lock_);
        if (req.influence == 0 || req.influence == -1)
            ans.result = 6;
        else if (!IsRewardDay())
            ans.result = 1;
        else
        {
            int reward = -1;
            if (handlerQuery_.ExecQuery("EXEC Zolt_GensRewardCheck '%s'", name) &&
                QuorinFetched(handlerQuery_.Fetch()))
            {
                ans.gensClass = handlerQuery_.GetInt("Class");
                reward = handlerQuery_.GetInt("Reward");
            }
            handlerQuery_.Close();
            ans.result = reward == 0 ? 2 : reward == 2 ? 4 : 0;
        }
    }
    Answer(servers_, slot, ans, 0x0D);
}

void GensSystem_EDS::GiveReward(const uint8_t* frame)
{
    NameReq req;
    std::memcpy(&req, frame, sizeof req);
    CsLock lock(lock_);
    handlerQuery_.ExecQuery("EXEC Zolt_GensReward '%s'", KsText(req.name));
    handlerQuery_.Close();
}

void GensSystem_EDS::GDReqGensMemberCount(int slot)
{
    MemberCountAns ans{};
    ans.first = memberCount_[0];
    ans.second = memberCount_[1];
    Answer(servers_, slot, ans, 0x10);
}

void GensSystem_EDS::GDReqGensRewardDay(int slot, const uint8_t* frame)
{
    RewardDayReq req;
    std::memcpy(&req, frame, sizeof req);
    RewardDayAns ans{};
    ans.indexH = req.indexH;
    ans.indexL = req.indexL;
    {
        CsLock lock(lock_);
        ans.rewardDay = IsRewardDay() ? 1 : 0;
    }
    Answer(servers_, slot, ans, 0x14);
}
