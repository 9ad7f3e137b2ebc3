#include "world/handlers/client/crywolf_requests.h"

#include "common/log.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/crywolf_altar.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/notice_senders.h"

#include <cstdio>

namespace
{
constexpr int kElfClass = 2;
constexpr int kContractLevel = 260;

bool PlayingNotClosing(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].CloseCount < 0;
}
} // namespace

void CGCrywolfStateRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsConnected(index) || gObj[index].Type != OBJ_USER)
        return;
    const bool owner = rules::IsCastleSiegeServer();
    const int occupation = owner ? g_Crywolf.OccupationState : g_CrywolfSync.Occupation;
    const int state = owner ? g_Crywolf.EventState : g_CrywolfSync.State;
    const uint8_t frame[6] = {0xC1, 6, 0xBD, 0x00, static_cast<uint8_t>(occupation), static_cast<uint8_t>(state)};
    ClientPacketSend(index, frame, sizeof frame);
}

void CGCrywolfAltarContractRecv(const uint8_t* packet, int length, int index)
{
    if (length < 6)
    {
        gLog.LogAddColor(LOG_RED, "[Crywolf] CGCrywolfAltarContractRecv() - frame of %d bytes is shorter than 6 (index %d)",
                         length, index);
        return;
    }
    const int altar = (packet[4] << 8) | packet[5];
    if (!gObjIndexInRange(altar) || gObj[altar].Class < 205 || gObj[altar].Class > 209 || !PlayingNotClosing(index))
        return;
    const OBJECT_DATA& user = gObj[index];
    const int before = CCrywolfAltar::GetAltarState(gObj[altar].Class);
    uint8_t result = 0;
    if (before != CRYWOLF_ALTAR_OPEN || user.Class != kElfClass || user.Level < kContractLevel)
    {
        GCNoticeSend(FormatLanguageText(256, kContractLevel).c_str(), index, 0);
    }
    else
        result = static_cast<uint8_t>(CCrywolfAltar::AttemptContract(altar, gObj[altar].Class, index));
    const uint8_t frame[8] = {0xC1, 8, 0xBD, 0x03, result, static_cast<uint8_t>(before), packet[4], packet[5]};
    ClientPacketSend(index, frame, sizeof frame);
}

void CGCrywolfChaosRateRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsConnected(index) || gObj[index].Type != OBJ_USER)
        return;
    const uint8_t frame[5] = {0xC1, 5, 0xBD, 0x09, static_cast<uint8_t>(g_CrywolfSync.PlusChaosRate)};
    ClientPacketSend(index, frame, sizeof frame);
}
