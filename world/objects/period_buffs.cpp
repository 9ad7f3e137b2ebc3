#include "world/objects/period_buffs.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "storage/core/period_buff_messages.h"
#include "world/base/config_read.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
constexpr int kObeliskPenaltyBuff = 184; // only the guild obelisk war world adds it

void CopyName(char* field, size_t size, const char* name)
{
    std::memset(field, 0, size);
    std::memcpy(field, name, strnlen(name, size - 1));
}

long long Now()
{
    return static_cast<long long>(platform::Now());
}

// What both store messages carry of the buff; the expiry is now plus the duration.
template <class Frame> void FillStore(Frame& frame, const PeriodBuffStoreRecord& record, int64_t now)
{
    frame.BuffIndex = record.BuffIndex;
    frame.EffectType1 = record.EffectType1;
    frame.EffectType2 = record.EffectType2;
    frame.Duration = record.Duration;
    frame.ExpireDate = now + record.Duration;
}
} // namespace

SDHP_PERIOD_BUFF_INSERT MakePeriodBuffInsert(const OBJECT_DATA& obj, const PeriodBuffStoreRecord& record, int64_t now)
{
    SDHP_PERIOD_BUFF_INSERT frame{};
    frame.h.set(0xE4, 0x01, sizeof(frame));
    frame.Index = static_cast<uint16_t>(obj.m_Index);
    CopyName(frame.Name, sizeof(frame.Name), obj.Name);
    FillStore(frame, record, now);
    return frame;
}

SDHP_PERIOD_BUFF_DELETE MakePeriodBuffDelete(int index, const char* name, int buffIndex)
{
    SDHP_PERIOD_BUFF_DELETE frame{};
    frame.h.set(0xE4, 0x02, sizeof(frame));
    frame.Index = static_cast<uint16_t>(index);
    frame.BuffIndex = static_cast<uint16_t>(buffIndex);
    CopyName(frame.Name, sizeof(frame.Name), name);
    return frame;
}

SDHP_GUILD_PERIOD_BUFF_INSERT MakeGuildPeriodBuffInsert(const char* guildName, const PeriodBuffStoreRecord& record,
                                                        int64_t now)
{
    SDHP_GUILD_PERIOD_BUFF_INSERT frame{};
    frame.h.set(0x53, 0x01, sizeof(frame));
    CopyName(frame.GuildName, sizeof(frame.GuildName), guildName);
    FillStore(frame, record, now);
    return frame;
}

SDHP_GUILD_PERIOD_BUFF_DELETE_ALL MakeGuildPeriodBuffDeleteAll(const uint16_t* guildNumbers, int count)
{
    SDHP_GUILD_PERIOD_BUFF_DELETE_ALL frame{};
    frame.h.set(0x53, 0x02, sizeof(frame));
    const int n = std::clamp(count, 0, MAX_GUILD_PERIOD_BUFF_DELETE);
    frame.Count = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i)
        frame.Numbers[i] = guildNumbers[i];
    return frame;
}

void GDReqPeriodBuffInsert(OBJECT_DATA* obj, const PeriodBuffStoreRecord& record)
{
    if (obj == nullptr)
        return;
    const SDHP_PERIOD_BUFF_INSERT frame = MakePeriodBuffInsert(*obj, record, Now());
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
    gLog.LogAdd("[PeriodBuff][Insert] Request Insert PeriodBuff. User Id : %s(%d), Name : %s, BuffIndex : %d, "
                "Duration %d, lExpireDate%lld",
                obj->AccountID, obj->DBNumber, obj->Name, record.BuffIndex, record.Duration,
                static_cast<long long>(frame.ExpireDate));
}

void GDReqPeriodBuffDelete(OBJECT_DATA* obj, int buffIndex)
{
    if (obj == nullptr)
        return;
    const SDHP_PERIOD_BUFF_DELETE frame = MakePeriodBuffDelete(obj->m_Index, obj->Name, buffIndex);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
    gLog.LogAdd("[PeriodBuff][Delete] Request Delete PeriodBuff. User Id : %s(%d), Name : %s, BuffIndex : %d",
                obj->AccountID, obj->DBNumber, obj->Name, buffIndex);
}

void GDReqPeriodBuffDeleteByName(const char* name, int buffIndex)
{
    if (name == nullptr)
        return;
    const SDHP_PERIOD_BUFF_DELETE frame = MakePeriodBuffDelete(0, name, buffIndex);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
    gLog.LogAdd("[PeriodBuff][Delete] Request Delete PeriodBuff.Name : %s, BuffIndex : %d", frame.Name, buffIndex);
}

void GDReqGuildPeriodBuffInsert(const char* guildName, const PeriodBuffStoreRecord& record)
{
    if (guildName == nullptr)
        return;
    const SDHP_GUILD_PERIOD_BUFF_INSERT frame = MakeGuildPeriodBuffInsert(guildName, record, Now());
    wsQuorinLink.SendPacket(&frame, sizeof(frame));
    gLog.LogAdd("[PeriodBuff][Insert] Request Insert Guild PeriodBuff. GuildName : %s, BuffIndex : %d, Duration : %d, "
                "lExpireDate : %lld",
                frame.GuildName, record.BuffIndex, record.Duration, static_cast<long long>(frame.ExpireDate));
}

void GDReqGuildPeriodBuffDeleteAll(const uint16_t* guildNumbers, int count)
{
    if (guildNumbers == nullptr)
        return;
    const SDHP_GUILD_PERIOD_BUFF_DELETE_ALL frame = MakeGuildPeriodBuffDeleteAll(guildNumbers, count);
    gLog.LogAdd("[PeriodBuff][Delete] Request All Delete Guild PeriodBuff");
    // Without a socket the message is dropped, not queued.
    if (wsQuorinLink.GetSocket() < 0)
        return;
    wsQuorinLink.SendPacket(&frame, sizeof(frame));
}

void DGAnsPeriodBuffSelect(const uint8_t* frame, int size)
{
    if (frame == nullptr || size < static_cast<int>(sizeof(SDHP_PERIOD_BUFF_SELECT_ANSWER)))
    {
        gLog.LogAddColor(LOG_RED, "[PeriodBuff][Select] answer of %d bytes refused (%d expected)", size,
                         static_cast<int>(sizeof(SDHP_PERIOD_BUFF_SELECT_ANSWER)));
        return;
    }
    SDHP_PERIOD_BUFF_SELECT_ANSWER answer{};
    std::memcpy(&answer, frame, sizeof(answer));
    if (!gObjIndexInRange(answer.Index))
        return;
    OBJECT_DATA& obj = gObj[answer.Index];
    if (obj.Connected < PLAYER_LOGGED || obj.Type != OBJ_USER)
        return;
    char name[11] = {};
    std::memcpy(name, answer.Name, 10);
    // The slot may hold another character by now: a buff only goes to the character it was stored for.
    if (std::strncmp(name, obj.Name, 10) != 0)
    {
        gLog.LogAdd("[PeriodBuff][Select] answer for %s refused: slot %d holds %s", name, answer.Index, obj.Name);
        return;
    }
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR && answer.BuffIndex == kObeliskPenaltyBuff)
        return;
    const PeriodBuffInfo* record = gBuffScriptLoader.GetPeriodBuffData(answer.BuffIndex);
    if (record == nullptr)
        return;
    const long long left = std::clamp<long long>(answer.ExpireDate - Now(), INT_MIN, INT_MAX);
    const bool added = gObjAddPeriodBuffEffect(&obj, record, static_cast<int>(left));
    gLog.LogAdd(added ? "[PeriodBuff][Select] Answer Select PeriodBuff. User Id : %s(%d), Name : %s, BuffIndex : %d "
                        "Type1 : %d Type2 : %d ExpireDate : %lld ResultCode : %d"
                      : "[PeriodBuff][Error][Select] Answer Select PeriodBuff. User Id : %s(%d), Name : %s, BuffIndex : "
                        "%d Type1 : %d Type2 : %d ExpireDate : %lld ResultCode : %d",
                obj.AccountID, obj.DBNumber, obj.Name, answer.BuffIndex, answer.EffectType1, answer.EffectType2,
                static_cast<long long>(answer.ExpireDate), answer.Result);
}
