#include "world/social/marry.h"

CMarry Marry;

void CMarry::LoadData(const std::string& /*path*/)
{
    // TODO(build): CMarry::LoadData comes with the social systems and chat.
}

// TODO(build): the marriage commands come with the marriage of the social systems and chat.
void CMarry::MarryRequestCommand(int /*userIndex*/, int /*targetIndex*/) {}
void CMarry::AcceptMarriageCommand(int /*userIndex*/) {}
void CMarry::DivorceCommand(int /*userIndex*/) {}
