#include "world/social/marry.h"

CMarry Marry;

void CMarry::LoadData(const std::string& /*path*/)
{
    // TODO(build): CMarry::LoadData comes with the social systems and chat.
}
