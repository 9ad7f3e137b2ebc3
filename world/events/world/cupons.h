#pragma once
// The coupon event (Events\\CuponsEvent.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CCupons
{
public:
    virtual ~CCupons() = default;

    // "Events\\CuponsEvent.xml"
    void LoadData(const std::string& path);
};

extern CCupons g_Cupons;
