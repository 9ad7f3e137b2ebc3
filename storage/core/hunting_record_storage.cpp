// The hunting record of a character: per map and day the time, damage, healing, kills and experience
// of its hunting, and whether the character shows the record to others.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/hunting_record_messages.h"
#include "storage/core/kestrin_protocol.h"

#include <cstring>

using namespace KsHuntingRecordMsg;

namespace
{
constexpr int kConnection = 3;

// A name or account of the record's requests must be shorter than its 11-byte field.
bool NameFits(const char (&field)[11])
{
    return strnlen(field, sizeof field) < sizeof field;
}

// Both names of a request; logs the check's line with the handler's label otherwise.
bool NamesFit(const char* label, const char (&account)[11], const char (&name)[11])
{
    if (NameFits(account) && NameFits(name))
        return true;
    gLog.LogAdd("[%s][%s] Error: %s - %d", label, std::string(name, strnlen(name, 11)).c_str(), __FILE__, __LINE__);
    return false;
}

Entry ReadEntry(const CQuery& q)
{
    Entry e{};
    e.mapIndex = static_cast<uint8_t>(q.GetInt("MapIndex"));
    e.year = q.GetInt("mYear");
    e.month = static_cast<uint8_t>(q.GetInt("mMonth"));
    e.day = static_cast<uint8_t>(q.GetInt("mDay"));
    e.currentLevel = q.GetInt("CurrentLevel");
    e.huntingSeconds = q.GetInt("HuntingAccrueSecond");
    Totals& t = e.totals;
    t.normalDamage = q.GetInt64("NormalAccrueDamage");
    t.pentagramDamage = q.GetInt64("PentagramAccrueDamage");
    t.healValue = q.GetInt("HealAccrueValue");
    t.killCount = q.GetInt("MonsterKillCount");
    t.exp = q.GetInt64("AccrueExp");
    t.characterClass = q.GetInt("Class");
    t.maxNormalDamage = q.GetInt("MaxNormalDamage");
    t.minNormalDamage = q.GetInt("MinNormalDamage");
    t.maxPentagramDamage = q.GetInt("MaxPentagramDamage");
    t.minPentagramDamage = q.GetInt("MinPentagramDamage "); // the stored column's name ends in a blank
    t.gainedNormalDamage = q.GetInt("GetNormalAccrueDamage");
    t.gainedPentagramDamage = q.GetInt("GetPentagramAccrueDamage");
    return e;
}
}

void CKestrinProtocol::GDReqHuntingRecordInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDInfo>(frame);
    DGInfo a{};
    int ret = 0;
    if (!NamesFit("HuntingRecordInfoSave", r.c.account, r.c.name))
        ret = -1;
    else
    {
        CQuery& q = Query(kConnection);
        if (!q.ExecQuery("YX_HuntingRecordLoad '%s', '%s', %d", KsName(r.c.account), KsName(r.c.name), +r.mapIndex))
        {
            gLog.LogAdd("LoadHuntingRecordInfo Error m_DBQuery.Exec %s %d", __FILE__, __LINE__);
            ret = -2;
        }
        else
            while (a.head.count < kEntriesMax && KsFetchRow(q))
                a.entries[a.head.count++] = ReadEntry(q);
        q.Close();
    }
    if (ret != 0)
    {
        gLog.LogAdd("[HuntingRecordInfo Error - GDReqHuntingRecordInfo] Ret : %d, AccountId : %s, CharName : %s", ret,
                    KsName(r.c.account).c_str(), KsName(r.c.name).c_str());
        return;
    }
    const int size = static_cast<int>(sizeof(DGInfoHead) + a.head.count * sizeof(Entry));
    a.head.h.set(kHead, 0x10, static_cast<uint16_t>(size));
    a.head.mapIndex = r.mapIndex;
    a.head.echo33 = r.echo33;
    a.head.otherCharacter = r.otherCharacter;
    a.head.index = r.c.index;
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), size, "CKestrinProtocol::GDReqHuntingRecordInfo");
}

void CKestrinProtocol::HuntingRecordInfoSave(int slot, const uint8_t* frame, int size)
{
    const auto r = KsRequest<GDSaveHead>(frame);
    if (!NamesFit("HuntingRecordInfoSave", r.account, r.name))
        return;
    if (r.count >= kEntriesMax)
    {
        gLog.LogAdd("[HuntingRecordInfoSave][%s] Error! (List Count) %s %d", KsName(r.name).c_str(), __FILE__,
                    __LINE__);
        return;
    }
    if (!KsListFits("HuntingRecordInfoSave", kHead, size, sizeof r, r.count, sizeof(Entry), slot))
        return;
    const std::string account = KsName(r.account);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kConnection);
    // The day's entries of one save are kept together or not at all.
    const bool stored = KsStoreEach(q, r.count, false, [&](int i) {
        const auto e = KsRequest<Entry>(frame + sizeof r + static_cast<size_t>(i) * sizeof(Entry));
        const Totals& t = e.totals;
        return q.ExecQuery("YX_HuntingRecordInfoSave '%s', '%s', %d, %d, %d, %d, %d, %d, %I64d, %I64d, %d, %d, %I64d, "
                           "%d, %d, %d, %d, %d, %d, %d",
                           account, name, +e.mapIndex, +e.year, +e.month, +e.day, +e.currentLevel, +e.huntingSeconds,
                           +t.normalDamage, +t.pentagramDamage, +t.healValue, +t.killCount, +t.exp, +t.characterClass,
                           +t.maxNormalDamage, +t.minNormalDamage, +t.maxPentagramDamage, +t.minPentagramDamage,
                           +t.gainedNormalDamage, +t.gainedPentagramDamage);
    });
    if (!stored)
        gLog.LogAdd("Error m_DBQuery.Exec %s %d", __FILE__, __LINE__);
}

void CKestrinProtocol::GDReqHuntingRecordInfoUserOpen(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCharacter>(frame);
    bool loaded = false;
    DGOpen a{};
    if (NamesFit("LoadHuntingRecordInfoUserOpen", r.account, r.name))
    {
        CQuery& q = Query(kConnection);
        if (!q.ExecQuery("YX_HuntingRecordInfoUserOpenLoad '%s', '%s'", KsName(r.account), KsName(r.name)))
            gLog.LogAdd("[CHuntingRecordDBSet][Load] HuntingRecordInfoUserOpen Load Error : Exec(szQuery) Error");
        else if (!KsFetchRow(q))
            gLog.LogAdd("[CHuntingRecordDBSet][Load] HuntingRecordInfoUserOpen Load Error : Fetch() Error");
        else
        {
            a.open = static_cast<uint8_t>(q.GetInt("UserOpen"));
            loaded = true;
        }
        q.Close();
    }
    if (!loaded)
    {
        gLog.LogAdd("Error - [GDReqHuntingRecordInfoUserOpen][%s][%s] Error... can't get HuntingRecordInfoUserOpen",
                    KsName(r.account).c_str(), KsName(r.name).c_str());
        return;
    }
    a.h.set(kHead, 0x12, sizeof a);
    a.one = 1;
    a.index = r.index;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqHuntingRecordInfoUserOpen");
}

int CKestrinProtocol::HuntingRecordInfoUserOpenSave(const uint8_t* frame, int)
{
    const auto r = KsRequest<GDOpenSave>(frame);
    if (!NamesFit("HuntingRecordInfoUserOpenSave", r.c.account, r.c.name))
        return 1;
    CQuery& q = Query(kConnection);
    const int ran = q.ExecQuery("YX_HuntingRecordInfoUserOpenSave '%s', '%s', %d", KsName(r.c.account),
                                KsName(r.c.name), +r.open);
    q.Close();
    if (ran)
        return 0;
    gLog.LogAdd("Error m_HuntingRecord.ExecQuery %s %d", __FILE__, __LINE__);
    return 1;
}

void CKestrinProtocol::GDReqHuntingRecordInfo_Current(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDay>(frame);
    DGCurrent a{};
    a.h.set(kHead, 0x14, sizeof a);
    a.index = r.c.index;
    a.echo = frame[sizeof r];
    a.mapIndex = r.mapIndex;
    int ret = 0;
    if (!NamesFit("LoadHuntingRecordInfo_Current", r.c.account, r.c.name))
        ret = -1;
    else
    {
        CQuery& q = Query(kConnection);
        if (!q.ExecQuery("YX_HuntingRecordLoad_Current '%s', '%s', %d, %d, %d, %d", KsName(r.c.account),
                         KsName(r.c.name), +r.mapIndex, +r.year, +static_cast<int8_t>(r.month),
                         +static_cast<int8_t>(r.day)))
        {
            gLog.LogAdd("LoadHuntingRecordInfo_Current Error m_DBQuery.Exec %s %d", __FILE__, __LINE__);
            ret = -2;
        }
        else
            // Each row overwrites the fields: the last one read is answered.
            while (a.rows < kEntriesMax && KsFetchRow(q))
            {
                const Entry e = ReadEntry(q);
                ++a.rows;
                a.mapIndex = e.mapIndex;
                a.year = e.year;
                a.month = e.month;
                a.day = e.day;
                a.currentLevel = e.currentLevel;
                a.huntingSeconds = e.huntingSeconds;
                a.totals = e.totals;
            }
        q.Close();
    }
    if (ret != 0)
    {
        gLog.LogAdd("[HuntingRecordInfo_Current Error - LoadHuntingRecordInfo_Current] Ret : %d, AccountId : %s, "
                    "CharName : %s",
                    ret, KsName(r.c.account).c_str(), KsName(r.c.name).c_str());
        // Not "no record today": the world server would start the day from zero and store that over it.
        a.rows = kRowsUnread;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqHuntingRecordInfo_Current");
}

void CKestrinProtocol::GDReqHuntingRecordInfoDelete(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDay>(frame);
    CQuery& q = Query(kConnection);
    q.ExecQuery("YX_HuntingRecordDelete '%s', '%s', %d, %d, %d, %d", KsName(r.c.account), KsName(r.c.name),
                +r.mapIndex, +r.year, +static_cast<int8_t>(r.month), +static_cast<int8_t>(r.day));
    q.Close();
}
