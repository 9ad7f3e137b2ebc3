#pragma once
// The full character update: chat command 84 sets a character to the level, class stage and statistics of its
// class's rows of "Character\\CharacterUpdate.xml" and gives it each row's item.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

constexpr int CHAR_UPDATE_EXCELLENT_MAX = 9;

struct CharacterUpdateRow
{
    int32_t Class = 0;
    int32_t Enable = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t ChangeUp = 0;
    int32_t Level = 0;
    int32_t MLevel = 0;
    int32_t MPoint = 0;
    int32_t Strenght = 0;
    int32_t Dexterity = 0;
    int32_t Vitality = 0;
    int32_t Energy = 0;
    int32_t LeaderShip = 0;
    uint8_t ItemLevel = 0;
    uint8_t Durability = 0;
    uint8_t Skill = 0;
    uint8_t Luck = 0;
    uint8_t Option = 0;
    std::vector<uint8_t> Excellent; // at most 9 values
    uint8_t Ancient = 0;
    uint8_t SocketCount = 0;
    uint8_t Element = 0;
    int32_t ExpireItem = 0;
};

// What the excellent list asks for: the option bits and the values put into the free socket bytes.
struct CharUpdateExcellent
{
    uint8_t bits = 0;
    uint8_t sockets[5] = {255, 255, 255, 255, 255};
};

class CCharUpdateFull
{
public:
    virtual ~CCharUpdateFull() = default;

    void LoadCharacterUpdate(const std::string& path);
    void ApplyToCharacter(OBJECT_DATA* user);
    // The excellent list rule for an item code.
    static CharUpdateExcellent ReadExcellent(const std::vector<uint8_t>& list, int code);

    std::vector<CharacterUpdateRow> Rows;
};

extern CCharUpdateFull g_CharUpdateFull;
