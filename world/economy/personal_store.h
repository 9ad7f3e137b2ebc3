#pragma once
// The personal shops seen around a player.
// TODO(build): the body comes with the economy and player services.

#include <cstdint>

class CPersonalStore
{
public:
    // rebuilds and sends the personal shops in the object's viewport (timer 101)
    static void ViewportUpdate(int index);
    // marks the object's list of personal shops in sight for renewal
    static void MarkViewportChanged(int index);
    // the map's personal-shop permission: non-zero where personal shops may be opened
    static uint8_t MapPermission(int map);
};
