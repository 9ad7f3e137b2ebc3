#pragma once
// The damage flags of one hit: the integer that travels with it to the damage message, the life check and
// the elemental part.
#include <cstdint>

// The kind of hit, in the low values.
constexpr int DAMAGE_FLAG_IGNORE_DEFENSE = 1;
constexpr int DAMAGE_FLAG_EXCELLENT = 2;
constexpr int DAMAGE_FLAG_CRITICAL = 3;
constexpr int DAMAGE_FLAG_PRESET = 4;
// Blocks: the block bit 8 is added to the current kind.
constexpr int DAMAGE_FLAG_SHIELD_BLOCK = 8;
constexpr int DAMAGE_FLAG_WEAPON_PARRY = 9;
constexpr int DAMAGE_FLAG_SHIELD_ABSORBED = 10;
// Bits.
constexpr int DAMAGE_FLAG_STRIKE_ODD = 0x10; // strike marks of multi-strike skills
constexpr int DAMAGE_FLAG_STRIKE_EVEN = 0x20;
constexpr int DAMAGE_FLAG_DOUBLED = 0x40;
constexpr int DAMAGE_FLAG_COMBO = 0x80;
constexpr int DAMAGE_FLAG_TRIPLED = 0x100; // tripled, or quadrupled by the wings
