#include "world/handlers/links/service_login_state.h"

int32_t PellamAuthenticated = 0;
int32_t KestrinAuthenticated = 0;
int32_t AuthenticatedServiceCount = 0;

YxUdp gUdpSoc;
