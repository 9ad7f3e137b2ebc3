// A character's progress in the dimensional labyrinth: level, configuration, current and visited
// zones, experience and kills, clears, and the missions of its zones with their rewards.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/labyrinth_messages.h"

#include <cstring>
#include <initializer_list>
#include <vector>

using namespace KsLabyrinthMsg;

namespace
{
constexpr int kConnection = 11;

void ReadInfo(const CQuery& q, DGInfoHead& a)
{
    a.dimensionLevel = static_cast<uint8_t>(q.GetInt("DimensionLevel"));
    a.configNum = static_cast<uint16_t>(q.GetInt("ConfigNum"));
    a.currentZone = static_cast<uint8_t>(q.GetInt("CurrentZone"));
    a.visitedCnt = static_cast<uint8_t>(q.GetInt("VisitedCnt"));
    a.entireExp = q.GetInt64("EntireExp");
    a.entireMonKillCnt = q.GetInt64("EntireMonKillCnt");
    a.clearCnt = q.GetInt("ClearCnt");
    a.clearState = static_cast<uint8_t>(q.GetInt("ClearState"));
}

Mission ReadMission(const CQuery& q)
{
    Mission m{};
    m.zoneNumber = static_cast<uint8_t>(q.GetInt("ZoneNumber"));
    m.missionType = static_cast<uint8_t>(q.GetInt("MissionType"));
    m.missionValue = q.GetInt("MissionValue");
    m.acquisitionValue = q.GetInt("AcquisitionValue");
    m.missionState = static_cast<uint8_t>(q.GetInt("MissionState"));
    m.isMainMission = static_cast<uint8_t>(q.GetInt("IsMainMission"));
    m.mainMissionOrder = static_cast<uint8_t>(q.GetInt("MainMissionOrder"));
    m.rewardItemType = q.GetInt("RewardItemType");
    m.rewardItemIndex = q.GetInt("RewardItemIndex");
    m.rewardValue = q.GetInt("RewardValue");
    m.rewardCheckState = static_cast<uint8_t>(q.GetInt("RewardCheckState"));
    return m;
}

// Runs one statement of an update; a failure logs its line (the text, then the source file and line).
bool Run(CQuery& q, const char* failure, const char* sql, const std::string& account, const std::string& name,
         std::initializer_list<int> values)
{
    std::vector<SqlArg> args{MakeSqlArg(account), MakeSqlArg(name)};
    for (int v : values)
        args.push_back(MakeSqlArg(v));
    const bool ran = q.ExecArgs(sql, args) == 1;
    q.Close();
    if (!ran)
        gLog.LogAdd("%s %s %d", failure, __FILE__, __LINE__);
    return ran;
}
}

void CKestrinProtocol::GDReqLabyrinthInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    const std::string account = KsName(r.account);
    const std::string name = KsName(r.name);
    DGInfo a{};
    int missions = 0;
    CQuery& q = Query(kConnection);
    [&] {
        if (!q.ExecQuery("EXEC YX_Labyrinth_Info_Load '%s', '%s'", account, name))
        {
            gLog.LogAdd("error-L3 : [LABYRINTH] LoadLabyrinthInfo #1, Fail Exec %s %d", __FILE__, __LINE__);
            a.head.result = 2;
            return;
        }
        const SQLRETURN fetched = q.Fetch();
        if (fetched == SQL_NO_DATA)
        {
            gLog.LogAdd("[LABYRINTH] LoadLabyrinthInfo, Empty user data. (%s)(%s)", account.c_str(), name.c_str());
            a.head.result = 1;
            return;
        }
        if (fetched != SQL_SUCCESS && fetched != SQL_SUCCESS_WITH_INFO)
        {
            gLog.LogAdd("error-L3 : [LABYRINTH] LoadLabyrinthInfo #2, Fail Fetch %s %d", __FILE__, __LINE__);
            a.head.result = 2;
            return;
        }
        ReadInfo(q, a.head);
        q.Close();
        const int visited = q.ReadBlob("SELECT VisitedList FROM T_LabyrinthInfo WHERE AccountID = '%s' AND Name = '%s'",
                                       a.head.visitedList, kVisitedListSize, account, name);
        q.Close();
        if (visited < 0)
        {
            gLog.LogAdd("error-L3 : [LABYRINTH] LoadLabyrinthInfo, Fail Read VisitedList. %s %d", __FILE__, __LINE__);
            a.head.result = 2;
            return;
        }
        if (!q.ExecQuery("EXEC YX_Labyrinth_Mission_Load '%s', '%s'", account, name))
        {
            gLog.LogAdd("error-L3 : [LABYRINTH] LoadLabyrinthInfo #3, Fail Exec Mission. %s %d", __FILE__, __LINE__);
            a.head.result = 2;
            return;
        }
        for (;;)
        {
            const SQLRETURN row = q.Fetch();
            if (row == SQL_NO_DATA)
                break;
            if (row != SQL_SUCCESS && row != SQL_SUCCESS_WITH_INFO)
            {
                gLog.LogAdd("error-L3 : [LABYRINTH] LoadLabyrinthInfo #4, Fail Fetch Mission. %s %d", __FILE__,
                            __LINE__);
                a.head.result = 2;
                missions = 0;
                return;
            }
            if (missions < kMissionsMax)
                a.missions[missions++] = ReadMission(q);
        }
        if (missions == 0)
        {
            gLog.LogAdd("[LABYRINTH] LoadLabyrinthInfo, Empty user Mission data. (%s)(%s)", account.c_str(),
                        name.c_str());
            a.head.result = a.head.clearState < 1 ? 1 : 0;
        }
    }();
    q.Close();
    const int size = static_cast<int>(sizeof a.head) + missions * static_cast<int>(sizeof(Mission));
    a.head.h.set(kHead, 0x00, static_cast<uint16_t>(size));
    a.head.index = r.index;
    gLog.LogAdd("[GDReqLabyrinthInfo] (Ret: %d)(Send size: %d)", +a.head.result, size);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), size, "CKestrinProtocol::GDReqLabyrinthInfo");
}

void CKestrinProtocol::SaveLabyrinthInfo(int slot, const uint8_t* frame, int size)
{
    const auto r = KsRequest<GDState>(frame);
    if (!KsListFits("SaveLabyrinthInfo", kHead, size, sizeof r, r.missionCount, sizeof(Mission), slot))
        return;
    const std::string account = KsName(r.c.account);
    const std::string name = KsName(r.c.name);
    CQuery& q = Query(kConnection);
    // The state, its visited list and the missions are one change.
    q.RunInTransaction([&] {
        auto update = [&] {
            const int ran = q.ExecQuery(
                "UPDATE T_LabyrinthInfo SET DimensionLevel=%d, ConfigNum=%d, CurrentZone=%d, VisitedCnt=%d, "
                "EntireExp=%I64d, EntireMonKillCnt=%I64d, ClearCnt=%d, ClearState=%d, EndTime=GETDATE() WHERE "
                "AccountID = '%s' AND Name = '%s'",
                +r.dimensionLevel, +r.configNum, +r.currentZone, +r.visitedCnt, +r.entireExp, +r.entireMonKillCnt,
                +r.clearCnt, +r.clearState, account, name);
            q.Close();
            return ran == 1;
        };
        if (!update())
            return false;
        // The first save of a character has no row to update yet: it gets one, so nothing is lost.
        if (q.RowCount() == 0)
        {
            const int ran =
                q.ExecQuery("INSERT INTO T_LabyrinthInfo (AccountID, Name) VALUES ('%s', '%s')", account, name);
            q.Close();
            if (!ran || !update())
                return false;
        }
        if (!q.WriteBlob("UPDATE T_LabyrinthInfo SET VisitedList = ? WHERE AccountID = '%s' AND Name = '%s'",
                         r.visitedList, kVisitedListSize, account, name))
            return false;
        if (r.missionCount == 0)
            gLog.LogAdd("[LABYRINTH] SaveLabyrinthInfo - btMissionCount: 0");
        for (int i = 0; i < r.missionCount; ++i)
        {
            const auto m = KsRequest<Mission>(frame + sizeof r + static_cast<size_t>(i) * sizeof(Mission));
            const int ran = q.ExecQuery("INSERT INTO T_LabyrinthMissionInfo (AccountID, Name, ZoneNumber, MissionType, "
                                        "MissionValue, IsMainMission, MainMissionOrder) VALUES ('%s', '%s', %d, %d, "
                                        "%d, %d, %d)",
                                        account, name, +m.zoneNumber, +m.missionType, +m.missionValue,
                                        +m.isMainMission, +m.mainMissionOrder);
            q.Close();
            if (!ran)
            {
                gLog.LogAdd("error-L3 : [LABYRINTH] SaveLabyrinthInfo, Fail Mission Insert Exec. %s %d", __FILE__,
                            __LINE__);
                return false;
            }
        }
        return true;
    });
}

void CKestrinProtocol::UpdateLabyrinthInfo(int, const uint8_t* frame, int)
{
    GDState r{};
    std::memcpy(&r, frame, kUpdateSize);
    CQuery& q = Query(kConnection);
    q.BindBinary(1, r.visitedList, kVisitedListSize);
    q.ExecQuery("EXEC YX_Labyrinth_Info_Update '%s', '%s', %d, %d, %d, %d, ?, %I64d, %I64d", KsName(r.c.account),
                KsName(r.c.name), +r.dimensionLevel, +r.configNum, +r.currentZone, +r.visitedCnt, +r.entireExp,
                +r.entireMonKillCnt);
    q.Close();
}

void CKestrinProtocol::UpdateLabyrinthMission(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDMission>(frame);
    const Mission& m = r.mission;
    const std::string account = KsName(r.c.account);
    const std::string name = KsName(r.c.name);
    CQuery& q = Query(kConnection);
    auto s8 = [](uint8_t v) { return static_cast<int>(static_cast<int8_t>(v)); };
    if (!Run(q, "error-L3 : [LABYRINTH] UpdateLabyrinthMission #1, Fail Exec.",
             "EXEC YX_Labyrinth_Mission_Update '%s', '%s', %d, %d, %d, %d, %d, %d", account, name,
             {s8(m.zoneNumber), s8(m.missionType), m.acquisitionValue, s8(m.missionState), s8(m.isMainMission),
              s8(m.mainMissionOrder)}))
        return;
    Run(q, "error-L3 : [LABYRINTH] UpdateLabyrinthMission #2, Fail Exec.",
        "EXEC YX_Labyrinth_Reward_Update '%s', '%s', %d, %d, %d, %d, %d, %d, %d", account, name,
        {s8(m.zoneNumber), s8(m.isMainMission), s8(m.mainMissionOrder), m.rewardItemType, m.rewardItemIndex,
         m.rewardValue, s8(m.rewardCheckState)});
}

void CKestrinProtocol::DeleteLabyrinthMission(int, const uint8_t* frame, int size)
{
    // The request ends after the name.
    Run(Query(kConnection), "error-L3 : [LABYRINTH] DeleteLabyrinthMission, Fail Exec.",
        "EXEC YX_Labyrinth_Mission_Delete '%s', '%s'", KsTextAt(frame, size, 5), KsTextAt(frame, size, 16), {});
}

void CKestrinProtocol::EndUpdateLabyrinthInfom(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    Run(Query(kConnection), "error-L3 : [LABYRINTH] EndUpdateLabyrinthInfom, Fail Exec",
        "EXEC YX_Labyrinth_End_Update '%s', '%s', %d, %d", KsName(r.account), KsName(r.name),
        {KsReadAt<int32_t>(frame, 32), +frame[36]});
}

void CKestrinProtocol::UpdateLabyrinthRewardState(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    Run(Query(kConnection), "error-L3 : [LABYRINTH] UpdateLabyrinthRewardState, Fail Exec",
        "EXEC YX_Labyrinth_Reward_Complete_Update '%s', '%s', %d, %d", KsName(r.account), KsName(r.name),
        {+frame[32], +frame[33]});
}

void CKestrinProtocol::SaveLabyrinthClearLog(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    Run(Query(kConnection), "error-L3 : [LABYRINTH] SaveLabyrinthClearLog, Fail Exec",
        "EXEC YX_LabyrinthClearLogSetSave '%s', '%s', %d", KsName(r.account), KsName(r.name),
        {KsReadAt<int32_t>(frame, 32)});
}
