#include "world/social/chat_filters.h"

CAntiSwear g_AntiSwear;

ProhibitedSymbols g_ProhibitedSymbols;

void CAntiSwear::LoadProhibitedWords(const std::string& /*path*/)
{
    // TODO(build): CAntiSwear::LoadProhibitedWords comes with the social systems and chat.
}

void ProhibitedSymbols::Load(const std::string& /*path*/)
{
    // TODO(build): ProhibitedSymbols::Load comes with the social systems and chat.
}
