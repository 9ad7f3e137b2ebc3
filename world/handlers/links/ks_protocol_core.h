#pragma once
// The answer table of the storage link (KsProtocolCore is declared with the links).
#include "world/handlers/links/link_routes.h"

#include <span>

std::span<const LinkRoute> KsAnswerRoutes();
