// Today's event entries of a character and its best evolving-monster score; the storage server of the
// battlefield world (KSBattleCore 1) keeps neither and answers zeros or -1.
#include "storage/core/event_entry_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <vector>

using namespace KsEventEntryMsg;

void CKestrinProtocol::GDReqEventEntryCount(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    DGEntryCounts a{};
    a.h.set(kEntryHead, 0x00, sizeof a);
    a.index = r.index;
    if (!BattleCore())
    {
        const std::string name = KsName(r.name);
        CQuery& q = Query(KS_CONN_EVENT_CHIPS);
        for (int type = 0; type < kEntryTypes; ++type)
        {
            int count = -1;
            if (q.ExecQuery("SELECT COUNT(*) AS EntryCount FROM Zolt_EventEntryCount WHERE Name = '%s' AND "
                            "EventEntryType = %d AND DATEDIFF(DAY, EventEntryDate, GETDATE()) <= 0",
                            name, type) &&
                KsFetchRow(q))
                count = q.GetInt("EntryCount");
            q.Close();
            a.counts[type] = static_cast<uint8_t>(count == -1 ? 255 : count);
        }
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqEventEntryCount");
}

void CKestrinProtocol::GDReqEvoMonMaxScore(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    DGBestScore a{};
    a.h.set(kEvoHead, 0x00, sizeof a);
    a.index = r.index;
    a.score = -1;
    if (!BattleCore())
    {
        CQuery& q = Query(KS_CONN_EVO_MONSTER);
        if (q.ExecQuery("SELECT TotalScore FROM Zolt_EvoMonRanking WHERE Name = '%s'", KsName(r.name)) && KsFetchRow(q))
            a.score = q.GetInt("TotalScore");
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqEvoMonMaxScore");
}

void CKestrinProtocol::GDReqEvoMonScoreSave(int, const uint8_t* frame, int)
{
    if (BattleCore())
        return;
    const auto r = KsRequest<GDScoreSave>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(KS_CONN_EVO_MONSTER);
    // Read and write as one: score and damage only grow.
    q.RunInTransaction([&] {
        if (!q.ExecQuery("SELECT TotalScore, TotalDamage FROM Zolt_EvoMonRanking WHERE Name = '%s'", name))
            return false;
        const bool found = KsFetchRow(q);
        const int storedScore = found ? q.GetInt("TotalScore") : 0;
        const int storedDamage = found ? q.GetInt("TotalDamage") : 0;
        q.Close();
        int ran;
        if (!found)
            ran = q.ExecQuery("INSERT INTO Zolt_EvoMonRanking (Name, TotalScore, TotalDamage, LastSummonDate) VALUES "
                              "('%s', %d, %d, GETDATE())",
                              name, +r.score, +r.damage);
        else
        {
            std::string update = "UPDATE Zolt_EvoMonRanking SET ";
            std::vector<SqlArg> args;
            if (storedScore < r.score)
            {
                update += " TotalScore=%d, ";
                args.push_back(MakeSqlArg(+r.score));
            }
            if (storedDamage < r.damage)
            {
                update += " TotalDamage=%d, ";
                args.push_back(MakeSqlArg(+r.damage));
            }
            update += "LastSummonDate=GETDATE() WHERE Name = '%s'";
            args.push_back(MakeSqlArg(name));
            ran = q.ExecArgs(update.c_str(), args);
        }
        q.Close();
        return ran == 1;
    });
}
