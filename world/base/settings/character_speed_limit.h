#pragma once
// The per-class ceiling of the attack and magic speeds the client is told (Character\\CharacterSpeedLimit.xml).
#include <cstdint>
#include <string>

struct CharacterSpeedLimitRow
{
    int32_t Class = -1; // -1: the class has no row
    int32_t AttackSpeed = 0;
    int32_t MagicSpeed = 0;
};

// Loads the data folder's "Character\\CharacterSpeedLimit.xml".
void LoadCharacterSpeedLimit();
void LoadCharacterSpeedLimitFile(const std::string& path);
// The row of a class 0-7; a class without a row (or outside 0-7) reads zeros.
CharacterSpeedLimitRow CharacterSpeedLimit(int characterClass);
