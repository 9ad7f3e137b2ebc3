#include "world/events/siege/crywolf.h"

// TODO(build): the game master's defence commands come with the Crywolf defence (castle siege and faction wars).
void CCrywolf::AdminCommand(int /*userIndex*/, int /*command*/) {}
