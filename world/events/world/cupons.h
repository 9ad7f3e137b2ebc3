#pragma once
// The coupon contest (Events\\CuponsEvent.xml): on its schedule it announces a coupon code, and the first player
// who types it with the contest's chat command wins its rewards, an item of event bag 110 among them.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <map>
#include <string>

struct OBJECT_DATA;

struct CuponInfo
{
    int32_t ID = 0;
    int32_t Quell = 0;
    int32_t DuziriPoint = 0;
    int32_t Ruud = 0;
    int32_t ItemReward = 0;
    std::string Cupon; // at most 127 characters
};

class CCupons : public ScheduledEventFrame
{
public:
    virtual ~CCupons() = default;

    // "Events\\CuponsEvent.xml"; Init runs first, with the settings held so far
    void LoadData(const std::string& path);
    void Init();
    // the event tick
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    // a coupon code typed with the chat command
    void CheckCuponCode(OBJECT_DATA* user, const char* text);

    int32_t Active = 0;
    int32_t CurrentCupon = -1;
    int32_t EventTime = 0;
    int32_t NotifyWinner = 0;

private:
    void AnnounceCode() const;
    std::map<int32_t, CuponInfo> cupons_;
};

extern CCupons g_Cupons;
