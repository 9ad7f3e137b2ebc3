#include "world/objects/guild_war_summons.h"

int gObjRemoveSummonedMonster(int /*userIndex*/)
{
    // TODO(build): gObjRemoveSummonedMonster comes with the summons of the world objects.
    return 0;
}

void gObjResetGuildWarPair(GUILD_DATA* /*guild*/, GUILD_DATA* /*enemy*/)
{
    // TODO(build): gObjResetGuildWarPair comes with the guild war score of the world objects.
}

int gObjGuildWarMasterLeave(int /*userIndex*/)
{
    // TODO(build): gObjGuildWarMasterLeave comes with the guild war score of the world objects.
    return 0;
}

void gObjRemoveBuffField(int /*fieldIndex*/)
{
    // TODO(build): gObjRemoveBuffField comes with the buff fields of the world objects.
}

void gObjCheckUnionChange(int /*index*/)
{
    // TODO(build): gObjCheckUnionChange comes with the union marks of the world objects.
}
