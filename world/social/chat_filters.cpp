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

bool ProhibitedSymbols::Validate(const std::string& /*text*/, int /*use*/) const
{
    // TODO(build): the symbol table and the patterns of the four uses (social systems and chat); until then
    // every text passes.
    return true;
}

bool CAntiSwear::HasProhibitedWord(const std::string& /*text*/) const
{
    // TODO(build): the prohibited words come with the social systems and chat; until then none is.
    return false;
}
