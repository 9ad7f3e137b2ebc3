#include "world/protocol/attack_requests.h"

void CGActionRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGMagicAttack(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGMagicCancelRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGDurationMagicRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGRageAttack(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGRageTargetListRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGMultiSkillAttackRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}

void CGAttack(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): attack, action and skill requests (client protocol); the frame is dropped until then.
}
