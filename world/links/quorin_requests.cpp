#include "world/links/quorin_requests.h"

void GDUserLeftNotice(int /*flag*/, const char* /*guildName*/, const char* /*name*/)
{
    // TODO(build): the request C1 16 02 comes with the service links.
}
