#include "world/social/chat_filters.h"

CAntiSwear g_AntiSwear;

void CAntiSwear::LoadProhibitedWords(const std::string& /*path*/)
{
    // TODO(build): CAntiSwear::LoadProhibitedWords comes with the social systems and chat.
}

bool CAntiSwear::HasProhibitedWord(const std::string& /*text*/) const
{
    // TODO(build): the prohibited words come with the social systems and chat; until then none is.
    return false;
}
