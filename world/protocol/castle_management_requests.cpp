#include "world/protocol/castle_management_requests.h"

void CGReqNpcBuy(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqNpcRepair(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqNpcUpgrade(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqTaxMoneyInfo(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqTaxRateChange(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqMoneyDrawOut(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqCsGateOperate(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGReqNpcDbList(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCastleGuildListRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGSiegeWeaponFireRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGSiegeWeaponImpactRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCastleOwnerMarkRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCastleHuntZoneEnterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCrywolfStateRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}

void CGCrywolfAltarContractRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): castle management and crywolf requests (client protocol); the frame is dropped until then.
}
