#pragma once
// What a healing potion does to its user, with the potion settings.
#include "world/base/settings/potion_settings.h"

#include <cstdint>

struct OBJECT_DATA;

// Result codes of the refill message that answers a potion.
constexpr uint8_t POTION_REFILL_CURRENT = 0xFF;
constexpr uint8_t POTION_REFILL_REFUSED = 0xFD;

// Applies the potion of itemCode to the user's life, mana, shield and BP. False, with nothing changed,
// when the auto-potion check refuses it (lastPotionTick is then kept); on success lastPotionTick = now.
bool ApplyPotion(const PotionSettings& settings, OBJECT_DATA& user, int itemCode, uint32_t now,
                 uint32_t& lastPotionTick);
