#include "world/handlers/client/nixies_lake_requests.h"

#include "common/log.h"
#include "world/events/world/nixies_lake.h"

namespace
{
bool LongEnough(int length, int needed, const char* what, int index)
{
    if (length >= needed)
        return true;
    gLog.LogAddColor(LOG_RED, "[NixiesLake] %s - frame of %d bytes is shorter than %d (index %d)", what, length,
                     needed, index);
    return false;
}
}

void CGNixiesEnterCheckRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (LongEnough(length, 4, "EnterBossZone", index))
        g_NixiesLakeBossZone.EnterBossZone(index);
}

void CGNixiesConfirmEnterRecv(const uint8_t* /*packet*/, int length, int index)
{
    if (LongEnough(length, 4, "ConfirmEnter", index))
        g_NixiesLakeBossZone.ConfirmEnter(index);
}

void CGNixiesInviteAnswerRecv(const uint8_t* packet, int length, int index)
{
    if (LongEnough(length, 5, "AnswerEnterInvite", index))
        g_NixiesLakeBossZone.AnswerEnterInvite(packet, index);
}

void CGNixiesIceBreathHitRecv(const uint8_t* packet, int length, int index)
{
    if (LongEnough(length, 6, "ApplyDebuffMovingSpeedDown", index))
        CNixiesLakeBoss::ApplyDebuffMovingSpeedDown(packet, length, index);
}
