#pragma once
// Period buffs: the buffs that outlast a logout. The world server stores a character's with the storage
// service and a guild's with the extended storage service, and adds a character's stored ones back after
// its login.
#include "storage/core/period_buff_messages.h"

#include <cstdint>

struct OBJECT_DATA;

// What a feature stores of a period buff.
struct PeriodBuffStoreRecord
{
    uint16_t BuffIndex = 0;
    uint8_t EffectType1 = 0;
    uint8_t EffectType2 = 0;
    int32_t Duration = 0; // seconds
};

// E4 01 with the expiry now + duration.
void GDReqPeriodBuffInsert(OBJECT_DATA* obj, const PeriodBuffStoreRecord& record);
// E4 02, by the object and by the character name alone.
void GDReqPeriodBuffDelete(OBJECT_DATA* obj, int buffIndex);
void GDReqPeriodBuffDeleteByName(const char* name, int buffIndex);
// 53 01 to the extended storage service.
void GDReqGuildPeriodBuffInsert(const char* guildName, const PeriodBuffStoreRecord& record);
// 53 02 for up to five guild numbers; dropped while the extended storage link is down.
void GDReqGuildPeriodBuffDeleteAll(const uint16_t* guildNumbers, int count);

// The request frames as the senders build them, at a given time (seconds since 1970).
SDHP_PERIOD_BUFF_INSERT MakePeriodBuffInsert(const OBJECT_DATA& obj, const PeriodBuffStoreRecord& record, int64_t now);
SDHP_PERIOD_BUFF_DELETE MakePeriodBuffDelete(int index, const char* name, int buffIndex);
SDHP_GUILD_PERIOD_BUFF_INSERT MakeGuildPeriodBuffInsert(const char* guildName, const PeriodBuffStoreRecord& record,
                                                        int64_t now);
SDHP_GUILD_PERIOD_BUFF_DELETE_ALL MakeGuildPeriodBuffDeleteAll(const uint16_t* guildNumbers, int count);

// The storage answer E4 03: one stored buff of a character that logged in.
void DGAnsPeriodBuffSelect(const uint8_t* frame, int size);
