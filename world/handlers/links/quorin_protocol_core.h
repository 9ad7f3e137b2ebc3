#pragma once
// The answer table of the extended storage link (QuorinProtocolCore is declared with the links).
#include "world/handlers/links/link_routes.h"

#include <span>

std::span<const LinkRoute> QuorinAnswerRoutes();
