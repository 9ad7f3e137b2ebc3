#include "world/links/pellam_requests.h"

void GJUserCloseSend(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): the login-service request C1 1C 05 comes with the service links.
}

void GJSetCharacterInfo(OBJECT_DATA* /*lpObj*/, int /*index*/, int /*mapServerMove*/)
{
    // TODO(build): the character save C2 07 comes with the service links.
}
