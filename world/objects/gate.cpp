#include "world/objects/gate.h"

int CGate::IsValidGateNumber(int /*gate*/)
{
    // TODO(build): CGate::IsValidGateNumber comes with the gates of the world objects.
    return 0;
}

int CGate::PickGateDestination(int /*gate*/, int16_t& /*x*/, int16_t& /*y*/, uint16_t& /*map*/, uint8_t& /*dir*/,
                               int16_t& /*level*/)
{
    // TODO(build): CGate::PickGateDestination comes with the gates of the world objects.
    return -1;
}
