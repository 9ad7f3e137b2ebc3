#pragma once
// The answer table of the login link (PellamProtocolCore is declared with the links).
#include "world/handlers/links/link_routes.h"

#include <span>

std::span<const LinkRoute> PellamAnswerRoutes();
// JG 0x01: the login service's answer to the account check of a log-in.
void JGAccountAnswer(const uint8_t* frame, int size);
