#include "world/wire/links/crywolf_requests.h"

#include "world/data/world_state.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>

namespace
{
CrywolfRequestObserver& Observer()
{
    static CrywolfRequestObserver observer;
    return observer;
}

void Send(const uint8_t* frame, int size)
{
    if (Observer())
        Observer()(frame, size);
    else
        wsKestrinLink.SendPacket(frame, size);
}

void PutGroup(uint8_t* frame, int group)
{
    const uint16_t value = static_cast<uint16_t>(group);
    std::memcpy(frame + 4, &value, 2);
}

void PutInt(uint8_t* frame, int offset, int32_t value)
{
    std::memcpy(frame + offset, &value, 4);
}
} // namespace

void SetCrywolfRequestObserver(CrywolfRequestObserver observer)
{
    Observer() = std::move(observer);
}

void GDReqCrywolfSync(int group, int state, int occupation)
{
    if (group < 0)
        return;
    const CrywolfSyncWorldState& s = gWorldState.crywolfSync;
    uint8_t frame[44] = {0xC1, 44, 0xB0};
    PutGroup(frame, group);
    const int32_t values[] = {state,
                              occupation,
                              s.Benefit,
                              s.Penalty,
                              s.PlusChaosRate,
                              s.GemDropPenaltyRate,
                              s.ExpPenaltyRate,
                              s.MinusMonHPBenefitRate,
                              s.KundunHPRefillState};
    for (size_t i = 0; i < std::size(values); ++i)
        PutInt(frame, 8 + 4 * static_cast<int>(i), values[i]);
    Send(frame, sizeof frame);
}

void GDReqCrywolfInfoLoad(int group)
{
    if (group < 0)
        return;
    uint8_t frame[6] = {0xC1, 6, 0xB1, 0x00};
    PutGroup(frame, group);
    Send(frame, sizeof frame);
}

void GDReqCrywolfInfoSave(int group, int state, int occupation)
{
    uint8_t frame[16] = {0xC1, 16, 0xB2, 0x00};
    PutGroup(frame, group);
    PutInt(frame, 8, state);
    PutInt(frame, 12, occupation);
    Send(frame, sizeof frame);
}

void GDReqCrywolfGroupNotice(int group, const char* text)
{
    if (group < 0 || text == nullptr)
        return;
    uint8_t frame[134] = {0xC1, 134, 0x80, 0x0F};
    PutGroup(frame, group);
    // The text field holds 127 bytes and its terminator.
    std::memcpy(frame + 6, text, strnlen(text, 127));
    Send(frame, sizeof frame);
}
