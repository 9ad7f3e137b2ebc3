#include "world/economy/hunting_record.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "storage/core/hunting_record_messages.h"
#include "world/economy/economy_storage_answers.h"
#include "world/base/client_engine.h"
#include "world/base/settings/xml_settings.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/wire_bytes.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

CHuntingRecord g_HuntingRecord;

namespace
{
constexpr int kMonsterHookEntries = 50;
constexpr int kLongestDay = 86400;
constexpr int kRoundedUpFrom = 86397;
constexpr int kListRecordSize = 50;
constexpr COLORREF kMacroStartColour = 0xFF0000;

struct Today
{
    int year;
    int month;
    int day;
};

Today Now()
{
    const std::time_t t = platform::Now();
    return {GetTimeYear(t), GetTimeMonth(t), GetTimeDay(t)};
}

bool IsToday(const HuntingRecordEntry& e, const Today& d)
{
    return e.Year == d.year && e.Month == d.month && e.Day == d.day;
}

// The playing user whose record runs; null otherwise.
OBJECT_DATA* Recording(int user)
{
    if (!gObjIsUserIndex(user))
        return nullptr;
    OBJECT_DATA& o = gObj[user];
    if (o.Connected != PLAYER_PLAYING || o.Type != OBJ_USER || o.lpUserData == nullptr ||
        o.lpUserData->Hunting.Active != 1)
        return nullptr;
    return &o;
}

HuntingRecordState& State(OBJECT_DATA& o)
{
    return o.lpUserData->Hunting;
}

void ClearEntries(HuntingRecordEntry* entries, int count)
{
    std::fill(entries, entries + count, HuntingRecordEntry{});
}

// The entry of the user's map dated today among the first `count`; the first free one becomes it when none is.
HuntingRecordEntry* RunningEntry(OBJECT_DATA& o, int count)
{
    HuntingRecordState& s = State(o);
    const Today d = Now();
    for (int i = 0; i < count; ++i)
    {
        if (s.Today[i].MapIndex == o.MapNumber && IsToday(s.Today[i], d))
            return &s.Today[i];
    }
    for (int i = 0; i < count; ++i)
    {
        HuntingRecordEntry& e = s.Today[i];
        if (e.MapIndex != -1)
            continue;
        e = HuntingRecordEntry{};
        e.MapIndex = o.MapNumber;
        e.Year = d.year;
        e.Month = static_cast<uint8_t>(d.month);
        e.Day = static_cast<uint8_t>(d.day);
        e.Level = o.Level + o.mLevel;
        s.StartTick = GetTickCount();
        s.SecondsBase = 0;
        s.Summary = {};
        return &e;
    }
    return nullptr;
}

// The highest and the lowest amount after this one (a low of 0: none yet). The entry is a packed record, so
// its fields travel by value.
struct HighLow
{
    int32_t high;
    int32_t low;
};

HighLow KeepHighAndLow(HighLow seen, int32_t amount)
{
    return {std::max(seen.high, amount), seen.low == 0 || amount < seen.low ? amount : seen.low};
}

// The monster hooks: a positive amount goes into the running entry when the user records and the monster's class
// counts.
template <class Apply> void MonsterHook(int user, int monster, int amount, Apply apply)
{
    OBJECT_DATA* o = Recording(user);
    if (o == nullptr || amount <= 0 || !gObjIndexInRange(monster) ||
        g_HuntingRecord.IsIgnoredMonster(gObj[monster].Class))
        return;
    if (HuntingRecordEntry* e = RunningEntry(*o, kMonsterHookEntries))
        apply(*e, State(*o).Summary, amount);
}

void PutBE64(uint8_t* at, int64_t value)
{
    const auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

template <class T> void Put(uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof(value));
}

template <class T> T Get(const uint8_t* at)
{
    T value{};
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// Year to experience of one record, as the day message (from byte 5) and the list records (from byte 4) carry it.
void PutDayFigures(uint8_t* at, const HuntingRecordEntry& e, int level)
{
    Put<int32_t>(at, e.Year);
    at[4] = e.Month;
    at[5] = e.Day;
    Put<int32_t>(at + 6, level);
    Put<int32_t>(at + 10, e.Second);
    Put<int64_t>(at + 14, e.NormalDamage);
    Put<int64_t>(at + 22, e.PentagramDamage);
    Put<int32_t>(at + 30, e.HealValue);
    Put<int32_t>(at + 34, e.MonsterKillCount);
    PutBE64(at + 38, e.GainExp);
}

// C1 33 EC 53: one day's record.
void SendDay(int index, const HuntingRecordEntry* e, int level)
{
    uint8_t frame[51] = {0xC1, 0x33, 0xEC, 0x53};
    if (e != nullptr)
    {
        frame[4] = 1;
        PutDayFigures(frame + 5, *e, level);
    }
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendSummary(int index, const HuntingSummary& s)
{
    uint8_t frame[40] = {0xC1, 0x28, 0xEC, 0x55};
    Put<int32_t>(frame + 4, s.Seconds);
    Put<int64_t>(frame + 8, s.NormalDamage);
    Put<int64_t>(frame + 16, s.PentagramDamage);
    Put<int32_t>(frame + 24, s.Heal);
    Put<int32_t>(frame + 28, s.Kills);
    PutBE64(frame + 32, s.Exp);
    ClientPacketSend(index, frame, sizeof(frame));
}

// A name or account into its 11-byte field (the frame is zeroed: the terminator stays).
void PutName(uint8_t* at, const char* text)
{
    std::memcpy(at, text, strnlen(text, 10));
}

// The character part of the BC requests: account at 4, name at 15, the asking user's index at 28.
void PutCharacter(uint8_t* frame, uint8_t size, uint8_t sub, const OBJECT_DATA& who, int asking)
{
    frame[0] = 0xC1;
    frame[1] = size;
    frame[2] = KsHuntingRecordMsg::kHead;
    frame[3] = sub;
    PutName(frame + 4, who.AccountID);
    PutName(frame + 15, who.Name);
    Put<int32_t>(frame + 28, asking);
}

void ReadEntry(const uint8_t* at, HuntingRecordEntry& e)
{
    std::memcpy(&e, at, sizeof(e));
    e.MapIndex = at[0]; // the messages carry the map in the first byte
}
} // namespace

// A failed conversion leaves the broken-down time zeroed, whose day of the month (never 0 otherwise) reads 0.
int GetTimeDay(std::time_t t)
{
    return platform::LocalTime(t).tm_mday;
}

int GetTimeMonth(std::time_t t)
{
    const std::tm tm = platform::LocalTime(t);
    return tm.tm_mday == 0 ? 0 : tm.tm_mon + 1;
}

int GetTimeYear(std::time_t t)
{
    const std::tm tm = platform::LocalTime(t);
    return tm.tm_mday == 0 ? 0 : tm.tm_year + 1900;
}

CHuntingRecord::CHuntingRecord()
{
    std::fill(std::begin(MapList), std::end(MapList), -1);
    std::fill(std::begin(MonsterList), std::end(MonsterList), -1);
}

void CHuntingRecord::LoadData(const std::string& path)
{
    std::fill(std::begin(MapList), std::end(MapList), -1);
    std::fill(std::begin(MonsterList), std::end(MonsterList), -1);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("HuntingRecord");
    const auto read = [](const pugi::xml_node& list, int* out, int limit) {
        int n = 0;
        ForEachElementFrom(list.child("ID"), [&](const pugi::xml_node& id) {
            if (n < limit)
                out[n++] = id.attribute("Index").as_int();
        });
    };
    read(root.child("MapList"), MapList, HUNTING_MAP_LIST);
    read(root.child("MonsterList"), MonsterList, HUNTING_MONSTER_LIST);
}

bool CHuntingRecord::IsRecordedMap(int map) const
{
    return map >= 0 && std::find(std::begin(MapList), std::end(MapList), map) != std::end(MapList);
}

bool CHuntingRecord::IsIgnoredMonster(int monsterClass) const
{
    return monsterClass >= 0 &&
           std::find(std::begin(MonsterList), std::end(MonsterList), monsterClass) != std::end(MonsterList);
}

// Amounts are counted at their full width: damage, healing and experience past 65535 are not cut to 16 bits.
void CHuntingRecord::AddHuntingExp(int user, int monsterClass, int64_t experience)
{
    OBJECT_DATA* o = Recording(user);
    if (o == nullptr || IsIgnoredMonster(monsterClass) || experience <= 0)
        return;
    if (HuntingRecordEntry* e = RunningEntry(*o, HUNTING_ENTRIES))
    {
        e->GainExp += experience;
        State(*o).Summary.Exp += experience;
    }
}

void CHuntingRecord::AddHealingAmount(int user, int amount)
{
    OBJECT_DATA* o = Recording(user);
    if (o == nullptr || amount <= 0)
        return;
    if (HuntingRecordEntry* e = RunningEntry(*o, HUNTING_ENTRIES))
    {
        e->HealValue += amount;
        State(*o).Summary.Heal += amount;
    }
}

void CHuntingRecord::AddKillCount(int user, int monster)
{
    MonsterHook(user, monster, 1, [](HuntingRecordEntry& e, HuntingSummary& s, int) {
        ++e.MonsterKillCount;
        ++s.Kills;
    });
}

void CHuntingRecord::AddAttackDamage(int user, int monster, int damage)
{
    MonsterHook(user, monster, damage, [](HuntingRecordEntry& e, HuntingSummary& s, int amount) {
        e.NormalDamage += amount;
        const HighLow normal = KeepHighAndLow({e.MaxNormalDamage, e.MinNormalDamage}, amount);
        e.MaxNormalDamage = normal.high;
        e.MinNormalDamage = normal.low;
        s.NormalDamage += amount;
    });
}

void CHuntingRecord::AddElementalDamage(int user, int monster, int damage)
{
    MonsterHook(user, monster, damage, [](HuntingRecordEntry& e, HuntingSummary& s, int amount) {
        e.PentagramDamage += amount;
        const HighLow elemental = KeepHighAndLow({e.MaxPentagramDamage, e.MinPentagramDamage}, amount);
        e.MaxPentagramDamage = elemental.high;
        e.MinPentagramDamage = elemental.low;
        s.PentagramDamage += amount;
    });
}

void CHuntingRecord::AddDamageTaken(int user, int monster, int damage)
{
    MonsterHook(user, monster, damage,
                [](HuntingRecordEntry& e, HuntingSummary&, int amount) { e.GetNormalAccrueDamage += amount; });
}

void CHuntingRecord::AddElementalDamageTaken(int user, int monster, int damage)
{
    MonsterHook(user, monster, damage,
                [](HuntingRecordEntry& e, HuntingSummary&, int amount) { e.GetPentagramAccrueDamage += amount; });
}

void CHuntingRecord::SecondTick(int user)
{
    OBJECT_DATA* o = Recording(user);
    if (o == nullptr)
        return;
    HuntingRecordState& s = State(*o);
    const uint32_t now = GetTickCount();
    if (s.LastTick != 0 && now - s.LastTick < 1000)
        return;
    s.LastTick = now;
    HuntingRecordEntry* e = RunningEntry(*o, HUNTING_ENTRIES);
    if (e == nullptr)
        return;
    const int elapsed = static_cast<int>((s.LastTick - s.StartTick) / 1000);
    e->Level = o->Level + o->mLevel;
    e->Second = s.SecondsBase + elapsed;
    if (e->Second >= kRoundedUpFrom)
        e->Second = kLongestDay;
    s.Summary.Seconds = elapsed;
    SendSummary(user, s.Summary);
    if (o->HuntingRecordWindow == 1 && o->MapNumber == s.RecordMap && o->MapNumber == s.WindowMap)
    {
        const Today d = Now();
        for (int i = 0; i < kMonsterHookEntries; ++i)
        {
            if (s.Today[i].MapIndex == s.RecordMap && IsToday(s.Today[i], d))
            {
                SendDay(user, &s.Today[i], o->Level + o->mLevel);
                break;
            }
        }
    }
}

void CHuntingRecord::MacroStart(int user)
{
    if (!gObjIsUserIndex(user) || gObj[user].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[user];
    HuntingRecordState& s = State(o);
    ClearEntries(s.Today, HUNTING_ENTRIES);
    s.Summary = {};
    if (!IsRecordedMap(o.MapNumber))
        return;
    const Today d = Now();
    uint8_t frame[44] = {};
    PutCharacter(frame, sizeof(frame), 0x14, o, user);
    frame[32] = static_cast<uint8_t>(o.MapNumber);
    Put<int32_t>(frame + 36, d.year);
    frame[40] = static_cast<uint8_t>(d.month);
    frame[41] = static_cast<uint8_t>(d.day);
    // Read behind the day's saves still waiting: counted on from an older one, it would be stored over them.
    KestrinRequestSend(frame, sizeof(frame), user);
    gLog.LogAddColor(kMacroStartColour, "[HuntingRecord - MacroStart][%s][%s] : Macro START - Year:%d / Month:%d / Day:%d.",
                     o.AccountID, o.Name, d.year, d.month, d.day);
}

void CHuntingRecord::MacroEnd(int user)
{
    if (!gObjIsUserIndex(user) || gObj[user].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[user];
    HuntingRecordState& s = State(o);
    ClearEntries(s.Today, HUNTING_ENTRIES);
    s.Summary = {};
    s.Active = 0;
    s.SecondsBase = 0;
    s.LastTick = 0;
    gLog.LogAdd("[HuntingRecord][%s][%s] : Macro END.", o.AccountID, o.Name);
}

void CHuntingRecord::GDReqHuntingRecordInfoSave(int user)
{
    if (!gObjIsUserIndex(user) || gObj[user].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[user];
    std::vector<HuntingRecordEntry> saved;
    for (const HuntingRecordEntry& e : State(o).Today)
    {
        if (e.MapIndex == -1 || !IsRecordedMap(e.MapIndex))
            continue;
        HuntingRecordEntry copy = e;
        copy.Class = o.Class;
        copy.ViewFlag = 0;
        saved.push_back(copy);
        gLog.LogAdd("[GDReqHuntingRecordInfoSave][%s][%s] DB Save - Map:%d, Date:%d.%d.%d, Level:%d, Second:%d, "
                    "NormalDamage:%lld, PentagramDamage:%lld, HealValue:%d, MonsterKillCount:%d, GainExp: %lld, "
                    "Class:%d, MaxNormalDamage:%d, MinNormalDamage:%d, MaxPentagramDamage:%d, MinPentagramDamage:%d, "
                    "GetNormalAccrueDamage:%d, GetPentagramAccrueDamage:%d ",
                    o.AccountID, o.Name, e.MapIndex, e.Year, e.Month, e.Day, e.Level, e.Second,
                    static_cast<long long>(e.NormalDamage), static_cast<long long>(e.PentagramDamage), e.HealValue,
                    e.MonsterKillCount, static_cast<long long>(e.GainExp), copy.Class, e.MaxNormalDamage,
                    e.MinNormalDamage, e.MaxPentagramDamage, e.MinPentagramDamage, e.GetNormalAccrueDamage,
                    e.GetPentagramAccrueDamage);
    }
    if (saved.empty())
        return;
    const size_t size = sizeof(KsHuntingRecordMsg::GDSaveHead) + saved.size() * sizeof(HuntingRecordEntry);
    std::vector<uint8_t> frame(size);
    frame[0] = 0xC2;
    PutBE16(frame.data() + 1, static_cast<int>(size));
    frame[3] = KsHuntingRecordMsg::kHead;
    frame[4] = 0x11;
    frame[5] = static_cast<uint8_t>(saved.size());
    PutName(frame.data() + 6, o.AccountID);
    PutName(frame.data() + 17, o.Name);
    std::memcpy(frame.data() + sizeof(KsHuntingRecordMsg::GDSaveHead), saved.data(),
                saved.size() * sizeof(HuntingRecordEntry));
    KestrinSaveSend(frame.data(), static_cast<int>(frame.size()), "");
}

void CHuntingRecord::GDReqHuntingRecordInfoUserOpen(int user)
{
    if (!gObjIsUserIndex(user))
        return;
    uint8_t frame[32] = {};
    PutCharacter(frame, sizeof(frame), 0x12, gObj[user], user);
    wsKestrinLink.SendPacket(frame, sizeof(frame));
}

void CHuntingRecord::GDReqHuntingRecordInfoUserOpenSave(int user)
{
    if (!gObjIsUserIndex(user) || gObj[user].HuntingRecordOpen == 255)
        return;
    uint8_t frame[36] = {};
    PutCharacter(frame, sizeof(frame), 0x13, gObj[user], user);
    frame[32] = gObj[user].HuntingRecordOpen;
    KestrinSaveSend(frame, sizeof(frame), "");
}

void CHuntingRecord::CGReqWindow(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < 9)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CHuntingRecord::CGReqWindow] frame of %d bytes is shorter than its 9 [%d]",
                         length, index);
        return;
    }
    const int map = packet[4];
    const int asked = Get<int32_t>(packet + 5);
    if (!gObjIsUserReady(index) || !gObjIsUserReady(asked) || gObj[index].CloseCount > 0 ||
        gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    HuntingRecordState& s = State(o);
    const uint8_t other = asked == index ? 0 : 1;
    if (other == 0)
    {
        s.WindowMap = static_cast<uint16_t>(map);
        o.HuntingRecordWindow = 1;
    }
    else
    {
        for (HuntingRecordEntry& e : s.Today)
        {
            if (e.ViewFlag == 1)
                e = HuntingRecordEntry{};
        }
    }
    uint8_t frame[36] = {};
    PutCharacter(frame, sizeof(frame), 0x10, gObj[asked], index);
    frame[32] = static_cast<uint8_t>(map);
    frame[34] = other;
    // Today's records of the answer are taken into the ones saved: read behind the saves still waiting.
    KestrinRequestSend(frame, sizeof(frame), index);
    gLog.LogAdd("[HuntingRecord][%s][%s] : Hunting Record Window - MapIndex:%d", o.AccountID, o.Name, map);
}

void CHuntingRecord::CGReqSetOpen(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < 5)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CHuntingRecord::CGReqSetOpen] frame of %d bytes is shorter than its 5 [%d]",
                         length, index);
        return;
    }
    if (!gObjIsUserReady(index))
        return;
    OBJECT_DATA& o = gObj[index];
    o.HuntingRecordOpen = packet[4];
    GDReqHuntingRecordInfoUserOpenSave(index);
    gLog.LogAdd("[HuntingRecord][%s][%s] : Hunting Record Info User Open : %d (0: NotOpen, 1: Open)", o.AccountID,
                o.Name, o.HuntingRecordOpen);
}

void CHuntingRecord::CGReqGetOpen(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < 8)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CHuntingRecord::CGReqGetOpen] frame of %d bytes is shorter than its 8 [%d]",
                         length, index);
        return;
    }
    const int asked = Get<int32_t>(packet + 4);
    if (!gObjIsUserReady(index) || !gObjIsUserReady(asked))
        return;
    const OBJECT_DATA& o = gObj[index];
    const OBJECT_DATA& t = gObj[asked];
    const uint8_t frame[5] = {0xC1, 0x05, 0xEC, 0x54, t.HuntingRecordOpen};
    ClientPacketSend(index, frame, sizeof(frame));
    gLog.LogAdd("[HuntingRecord][%s][%s]: Hunting Record Info User Open Get[%s][%s]: %d(0:NotOpen, 1:Open)",
                o.AccountID, o.Name, t.AccountID, t.Name, t.HuntingRecordOpen);
}

void CHuntingRecord::DGAnsHuntingRecordInfo(const uint8_t* frame, int size)
{
    constexpr int kHead = static_cast<int>(sizeof(KsHuntingRecordMsg::DGInfoHead));
    if (frame == nullptr || size < kHead)
    {
        gLog.LogAdd("[DGAnsHuntingRecordInfo] frame of %d bytes is shorter than its %d", size, kHead);
        return;
    }
    const int count = std::min<int>(frame[6], HUNTING_ENTRIES);
    if (size < kHead + count * static_cast<int>(sizeof(HuntingRecordEntry)))
    {
        gLog.LogAdd("[DGAnsHuntingRecordInfo] frame of %d bytes is shorter than its %d records", size, count);
        return;
    }
    const int map = frame[7];
    const uint8_t show = frame[8];
    const int viewFlag = frame[9];
    const int index = Get<int32_t>(frame + 12);
    if (!gObjIsUserReady(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    HuntingRecordState& s = State(o);
    ClearEntries(s.View, kMonsterHookEntries);
    const Today d = Now();
    int viewed = 0;
    for (int r = 0; r < count; ++r)
    {
        HuntingRecordEntry e;
        ReadEntry(frame + kHead + r * static_cast<int>(sizeof(HuntingRecordEntry)), e);
        e.ViewFlag = viewFlag;
        const bool today = IsToday(e, d);
        if (viewFlag == 0 && s.Active == 1 && s.RecordMap == map && today)
            continue;
        if (today)
        {
            HuntingRecordEntry* into = nullptr;
            for (int i = 0; i < kMonsterHookEntries && into == nullptr; ++i)
                if (s.Today[i].MapIndex == e.MapIndex && s.Today[i].ViewFlag == viewFlag)
                    into = &s.Today[i];
            for (int i = 0; i < kMonsterHookEntries && into == nullptr; ++i)
                if (s.Today[i].MapIndex == -1)
                    into = &s.Today[i];
            if (into != nullptr)
                *into = e;
        }
        if (viewed < HUNTING_ENTRIES)
            s.View[viewed++] = e;
    }
    if (show != 0)
        return;
    const HuntingRecordEntry* todays = nullptr;
    for (int i = 0; i < kMonsterHookEntries && todays == nullptr; ++i)
        if (s.Today[i].MapIndex == map && s.Today[i].ViewFlag == viewFlag && IsToday(s.Today[i], d))
            todays = &s.Today[i];
    SendDay(index, todays, todays != nullptr ? todays->Level : 0);
    if (viewFlag == 1)
    {
        for (HuntingRecordEntry& e : s.Today)
            if (e.ViewFlag == 1)
                e = HuntingRecordEntry{};
    }
    std::vector<uint8_t> list(8);
    int listed = 0;
    for (int i = 0; i < viewed; ++i)
    {
        const HuntingRecordEntry& e = s.View[i];
        if (IsToday(e, d))
            continue;
        uint8_t record[kListRecordSize] = {};
        Put<int32_t>(record, e.MapIndex);
        PutDayFigures(record + 4, e, e.Level);
        list.insert(list.end(), std::begin(record), std::end(record));
        ++listed;
        gLog.LogAdd("[GCHuntingRecordAccrueInfo][%s][%s] : Send Hunting Record - MapIndex:%d, Date:%d.%d.%d, Level:%d, "
                    "Second:%d, NormalDamage:%lld, PentagramDamage:%lld, HealValue:%d, MonsterKillCount:%d, "
                    "AccrueExp:%lld",
                    o.AccountID, o.Name, e.MapIndex, e.Year, e.Month, e.Day, e.Level, e.Second,
                    static_cast<long long>(e.NormalDamage), static_cast<long long>(e.PentagramDamage), e.HealValue,
                    e.MonsterKillCount, static_cast<long long>(e.GainExp));
    }
    list[0] = 0xC2;
    PutBE16(list.data() + 1, static_cast<int>(list.size()));
    list[3] = 0xEC;
    list[4] = 0x50;
    list[6] = static_cast<uint8_t>(listed);
    list[7] = o.HuntingRecordOpen;
    ClientPacketSend(index, list.data(), static_cast<int>(list.size()));
}

void CHuntingRecord::DGAnsHuntingRecordInfo_Current(const uint8_t* frame, int size)
{
    constexpr int kSize = static_cast<int>(sizeof(KsHuntingRecordMsg::DGCurrent));
    if (frame == nullptr || size < kSize)
    {
        gLog.LogAdd("[DGAnsHuntingRecordInfo_Current] frame of %d bytes is shorter than its %d", size, kSize);
        return;
    }
    const int index = Get<int32_t>(frame + 8);
    if (!gObjIsUserReady(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    HuntingRecordState& s = State(o);
    HuntingRecordEntry e;
    e.MapIndex = frame[14];
    e.Year = Get<int32_t>(frame + 16);
    e.Month = frame[20];
    e.Day = frame[21];
    e.Level = Get<int32_t>(frame + 24);
    e.Second = Get<int32_t>(frame + 28);
    e.NormalDamage = Get<int64_t>(frame + 32);
    e.PentagramDamage = Get<int64_t>(frame + 40);
    e.HealValue = Get<int32_t>(frame + 48);
    e.MonsterKillCount = Get<int32_t>(frame + 52);
    e.GainExp = Get<int64_t>(frame + 56);
    const uint8_t kind = frame[12];
    const bool found = frame[13] != 0;
    if (kind == 1)
    {
        ClearEntries(s.View, HUNTING_ENTRIES);
        s.View[0] = e;
        return;
    }
    if (kind != 0)
        return;
    if (frame[13] == KsHuntingRecordMsg::kRowsUnread)
    {
        // Not recording: a day counted from zero would be stored over the one that could not be read.
        gLog.LogAddColor(LOG_RED, "[DGAnsHuntingRecordInfo_Current][%s][%s] record of the day could not be read by "
                                  "the storage service: not loaded",
                         o.AccountID, o.Name);
        return;
    }
    const auto sameMap = [&](int map) {
        return std::any_of(std::begin(s.Today), std::end(s.Today),
                           [&](const HuntingRecordEntry& t) { return t.MapIndex == map; });
    };
    if (found)
    {
        if (sameMap(e.MapIndex))
        {
            gLog.LogAdd("[DGAnsHuntingRecordInfo_Current][%s][%s] A: [0xBC][0x14] Packet Error!!", o.AccountID, o.Name);
            return;
        }
        const auto free = std::find_if(std::begin(s.Today), std::end(s.Today),
                                       [](const HuntingRecordEntry& t) { return t.MapIndex == -1; });
        if (free == std::end(s.Today))
            return;
        *free = e;
        s.SecondsBase = e.Second;
        s.RecordMap = static_cast<uint16_t>(o.MapNumber);
        gLog.LogAdd("[DGAnsHuntingRecordInfo_Current][%s][%s] DB Hunting Record Info Load - MapIndex:%d, "
                    "Date:%d.%d.%d, Level:%d, Second:%d, NormalDamage:%lld, PentagramDamage:%lld, HealAccrueValue:%d, "
                    "MonsterKillCount:%d, GainExp:%lld",
                    o.AccountID, o.Name, e.MapIndex, e.Year, e.Month, e.Day, e.Level, e.Second,
                    static_cast<long long>(e.NormalDamage), static_cast<long long>(e.PentagramDamage), e.HealValue,
                    e.MonsterKillCount, static_cast<long long>(e.GainExp));
    }
    else
    {
        if (sameMap(o.MapNumber))
        {
            gLog.LogAdd("[DGAnsHuntingRecordInfo_Current][%s][%s] B: [0xBC][0x14] Packet Error!!", o.AccountID, o.Name);
            return;
        }
        RunningEntry(o, HUNTING_ENTRIES);
    }
    s.Active = 1;
    s.StartTick = GetTickCount();
}

void DGAnsHuntingRecordInfo(const uint8_t* frame, int size)
{
    g_HuntingRecord.DGAnsHuntingRecordInfo(frame, size);
}

void DGAnsHuntingRecordInfo_Current(const uint8_t* frame, int size)
{
    g_HuntingRecord.DGAnsHuntingRecordInfo_Current(frame, size);
}
