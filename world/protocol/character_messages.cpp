#include "world/protocol/character_messages.h"

void CGLevelUpPointAdd(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): level-up points and the skill key settings (client protocol); the frame is dropped until then.
}

void GCSkillKeyRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): level-up points and the skill key settings (client protocol); the frame is dropped until then.
}

void GCSkillListSend(int /*index*/)
{
    // TODO(build): the skill list message (client protocol: character, skill, option and money messages).
}
