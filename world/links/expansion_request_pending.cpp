#include "world/links/kestrin_requests.h"

void GDReqSetExpansion(int /*index*/, uint8_t /*type*/, uint8_t /*value*/)
{
    // TODO(build): GDReqSetExpansion comes with the account and character values of the service links.
}
