#pragma once
// Two steps of the per-second pass that concern one player: the player's own per-second counters
// (online-time rewards, the custom quest timer, the boss zone check, item wear over time) and the lapse
// of a trade or party request the other side left unanswered.
#include <cstdint>

struct OBJECT_DATA;

constexpr uint32_t REQUEST_TIMEOUT_MS = 5000;

// Interface kinds of m_IfState.type.
constexpr uint32_t INTERFACE_TRADE = 1;
constexpr uint32_t INTERFACE_PARTY = 2;

void gObjUserSecondSteps(OBJECT_DATA* lpObj);
void gObjCheckRequestTimeout(OBJECT_DATA* lpObj);
