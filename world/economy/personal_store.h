#pragma once
// The personal shops seen around a player.
// TODO(build): the body comes with the economy and player services.

class CPersonalStore
{
public:
    // rebuilds and sends the personal shops in the object's viewport (timer 101)
    static void ViewportUpdate(int index);
    // marks the object's list of personal shops in sight for renewal
    static void MarkViewportChanged(int index);
};
