#pragma once
// One buff of a buff bot, kept in the bot's object record.
#include <cstdint>

constexpr int BOT_MAX_BUFFS = 10;

struct BOT_BUFF
{
    uint16_t Id = 0; // buff index, also the skill number of the skill routines; 0 an empty entry
    uint16_t Duration = 0;
    int32_t EffectValue = 0;
    uint16_t EffectType = 0; // its low byte is used
};
