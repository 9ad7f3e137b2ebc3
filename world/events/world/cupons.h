#pragma once
// The coupon event (Events\\CuponsEvent.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class CCupons
{
public:
    virtual ~CCupons() = default;

    // "Events\\CuponsEvent.xml"
    void LoadData(const std::string& path);

    uint8_t Enable = 0;
    int32_t State = 0; // 0 off, 1 waiting for its start
    // computes the next start
    void SyncStartTime();
    // a coupon code typed with the chat command
    void CheckCuponCode(OBJECT_DATA* user, const char* text);
};

extern CCupons g_Cupons;
