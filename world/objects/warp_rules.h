#pragma once
// The warp list ("\\Warps\\MoveReq.xml") and the move level list ("\\Warps\\MoveLevel.xml"): named, priced
// destinations that players choose from the warp window or by a chat command, each moving through a gate.
#include <array>
#include <cstddef>
#include <cstdint>

struct OBJECT_DATA;

constexpr int MAX_MOVE_COMMAND = 100;
constexpr int MAX_MOVE_LEVEL = 100;
constexpr int MOVE_COMMAND_NAME = 255; // 254 characters and the end

struct MOVE_COMMAND_DATA
{
    int32_t Index = -1; // warp number asked for by clients; -1 a free entry
    char ServerName[MOVE_COMMAND_NAME] = {};
    char ClientName[MOVE_COMMAND_NAME] = {};
    int32_t ReqMoney = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0; // stored, not used
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
    int32_t AccountVip = 0;
    bool CharacterBenefits = false; // classes 3, 4, 6 and 7 need two thirds of MinLevel
    bool UseMLForWarp = false;      // the master level counts towards MinLevel
    int32_t PKWarpBlock = 0;
    int32_t GateNumber = 0; // negative: a broken entry
};

struct MOVE_LEVEL_DATA
{
    int32_t Level = -1;
    int32_t MapNumber = -1;
    int32_t StartX = -1;
    int32_t StartY = -1;
    int32_t EndX = -1;
    int32_t EndY = -1;
};

class CMoveCommand
{
public:
    virtual ~CMoveCommand() = default;

    // Clears the warp list, then loads it in file order (at most 100 entries).
    void LoadMoveReq(const char* path);
    // Sets every row to -1, then loads; true when loaded.
    bool LoadMoveLevel(const char* path);

    // The entry 0-99 whose ServerName is the name exactly or whose ClientName is the name without regard to
    // case, scanning up to the first free entry; -1 none.
    int FindWarpByName(const char* name) const;
    // The chat command's warp; 1 when moved.
    int WarpByName(OBJECT_DATA* lpObj, const char* name);
    // The warp window's warp by warp number; 1 when moved.
    int WarpByNumber(OBJECT_DATA* lpObj, int number);
    // false when the user may not enter the map with his equipment
    static bool CheckMapEquipment(int index, int map);
    // The first entry of warp 42 (the duel arena), none when missing.
    const MOVE_COMMAND_DATA* GetDuelArenaWarp() const;
    // The first entry whose gate leads (through its target) onto the map, none when missing.
    const MOVE_COMMAND_DATA* FindWarpToMap(int dummyMap, int map) const;

    // 0 when no warp may start from the map the user stands on.
    static int IsWarpAllowedOnMap(OBJECT_DATA* lpObj);
    // 0 when the user's equipment forbids the destination map (an admitted flight dismisses the summon).
    static int CheckDestinationItems(OBJECT_DATA* lpObj, int map);

    const MOVE_COMMAND_DATA& Entry(int slot) const { return m_Warps[static_cast<size_t>(slot)]; }
    const MOVE_LEVEL_DATA& LevelRow(int row) const { return m_Levels[static_cast<size_t>(row)]; }

    // the zen a user pays for a move offered by an event notice icon
    int32_t EventIconNotifyMoveCost = 0;

private:
    int FindWarpByNumber(int number) const;
    int Warp(OBJECT_DATA& o, const MOVE_COMMAND_DATA& warp);

    std::array<MOVE_COMMAND_DATA, MAX_MOVE_COMMAND> m_Warps{};
    std::array<MOVE_LEVEL_DATA, MAX_MOVE_LEVEL> m_Levels{};
};

extern CMoveCommand gMoveCommand;
