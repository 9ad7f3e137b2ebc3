// The progress of a character's episode quests, one record per episode. A save and a load each hold
// the family's lock from start to end, so a load never sees half of a save; a save is one transaction.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/quest_exp_messages.h"

using namespace KsQuestExpMsg;

namespace
{
int EpisodeOf(uint32_t key)
{
    return static_cast<int>(key >> 16);
}

int SwitchOf(uint32_t key)
{
    return static_cast<int>(key & 0xFFFF);
}

bool ValidKey(uint32_t episode, uint32_t questSwitch)
{
    return episode <= kEpisodeMax && questSwitch <= kSwitchMax;
}
}

void CKestrinProtocol::GDReqQuestExpInfoSave(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDSaveHead>(frame);
    if (head.count > kSaveMax)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : CKestrinProtocol::GDReqQuestExpInfoSave: %d records refused (at most "
                                  "%d, slot %d)", head.count, kSaveMax, slot);
        return;
    }
    if (!KsListFits("CKestrinProtocol::GDReqQuestExpInfoSave", kSaveHead, size, sizeof head, head.count,
                    sizeof(EpisodeRecord), slot))
        return;
    const std::string name = KsName(head.name);
    CsLock guard(episodeQuestLock_);
    CQuery& q = Query(KS_CONN_QUEST_EXP);
    // The records of one save are stored together: a failure keeps none of them.
    KsStoreEach(q, head.count, false, [&](int i) {
        const auto rec = KsRequest<EpisodeRecord>(frame + sizeof head + static_cast<size_t>(i) * sizeof(EpisodeRecord));
        const int episode = EpisodeOf(rec.key);
        const int questSwitch = SwitchOf(rec.key);
        if (!ValidKey(static_cast<uint32_t>(episode), static_cast<uint32_t>(questSwitch)))
            return 1; // skipped
        for (int b = 0; b < kBlocks; ++b)
            q.BindBinary(b + 1, rec.blocks[b], kBlockSize);
        return q.ExecQuery("EXEC Zolt_QuestExpUserInfoSave '%s', %d, %d, %d, %I64d, %I64d, ?, ?, ?", name, episode,
                           questSwitch, +rec.state, +rec.startDate, +rec.endDate);
    });
}

void CKestrinProtocol::GDReqQuestExpInfoLoad(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLoad>(frame);
    const std::string name = KsName(r.name);
    CsLock guard(episodeQuestLock_);
    CQuery& q = Query(KS_CONN_QUEST_EXP);
    EpisodeRecord records[kSaveMax] = {};
    int count = 0;
    const bool ran = q.ExecQuery("EXEC Zolt_QuestExpUserInfoLoad_Fir '%s'", name) != 0;
    bool read = ran;
    if (ran)
    {
        while (count < kLoadMax && KsFetchRow(q))
        {
            // As unsigned numbers: a missing column (-1) is out of range.
            const auto episode = static_cast<uint32_t>(q.GetInt("EPISODE"));
            const auto questSwitch = static_cast<uint32_t>(q.GetInt("QUEST_SWITCH"));
            if (!ValidKey(episode, questSwitch))
                continue;
            EpisodeRecord& rec = records[count++];
            rec.key = episode * 65536 + questSwitch;
            rec.state = static_cast<int16_t>(q.GetInt("PROG_STATE"));
            rec.startDate = q.GetInt64("StartDateConvert");
            rec.endDate = q.GetInt64("EndDateConvert");
        }
    }
    q.Close();
    for (int i = 0; i < count; ++i)
    {
        EpisodeRecord& rec = records[i];
        for (int b = 0; b < kBlocks; ++b)
            q.BindBinaryOutput(b + 1, rec.blocks[b], kBlockSize);
        read = read && q.ExecOutput("EXEC Zolt_QuestExpUserInfoLoad_Sec '%s', %d, ?, ?, ?", name, EpisodeOf(rec.key));
    }
    // Progress that cannot be read is no character without quests: the world server would store his new start.
    if (!read)
        return KsSendLoadFailed(peers_, slot, kSaveHead, r.index, name, "episode quests",
                                "CKestrinProtocol::GDReqQuestExpInfoLoad");

    DGLoadHead a{};
    a.h.set(kSaveHead, static_cast<uint16_t>(sizeof a + count * sizeof(EpisodeRecord)));
    a.count = static_cast<uint8_t>(count);
    a.index = r.index;
    PacketWriter w;
    w.Put(a).PutBytes(records, static_cast<size_t>(count) * sizeof(EpisodeRecord));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqQuestExpInfoLoad");
}
