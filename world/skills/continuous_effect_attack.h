#pragma once
// The timed skill areas: a monster skill opens one at the monster's cell with its skill polygon; every 400 ms the
// users standing in it are refreshed and a wave runs outward from its centre, one cell further each tick,
// taking 30 % of the life of every user it touches. An area closes on its ninth tick.
#include <cstdint>

struct OBJECT_DATA;

constexpr int EFFECT_AREA_SLOTS = 7;
constexpr int EFFECT_AREA_USERS = 20;
constexpr int EFFECT_AREA_LAST_TICK = 8;

struct EffectAreaUser
{
    uint8_t State = 0; // 1 in use
    int16_t Index = -1;
    uint8_t Kind = 0; // 1 user
};

class CEffectAttackInfo
{
public:
    virtual ~CEffectAttackInfo() = default;

    // Empties the users and the hits of the tick.
    void Clear();
    bool IsInArea(int map, int x, int y) const;

    uint8_t Active = 0;
    int32_t CasterIndex = -1;
    int32_t Direction = 8;
    int32_t TickCount = 0;
    uint8_t CenterX = 255;
    uint8_t CenterY = 255;
    int16_t MapNumber = 255;
    int32_t PolygonX[4] = {};
    int32_t PolygonY[4] = {};
    EffectAreaUser Users[EFFECT_AREA_USERS];
    int32_t HitIndex[EFFECT_AREA_USERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t HitCount[EFFECT_AREA_USERS] = {};
};

class CContinuousEffectAttackManager
{
public:
    virtual ~CContinuousEffectAttackManager() = default;

    // Opens the first closed slot at the caster's cell; nothing when all seven are open.
    void StartEffect(OBJECT_DATA* caster);
    // The three steps of the 400 ms timer, each for one slot (a slot above 6 or closed does nothing).
    void CheckUsers(int slot);
    void AddUsers(int slot);
    void Tick(int slot);

    CEffectAttackInfo Areas[EFFECT_AREA_SLOTS];

private:
    CEffectAttackInfo* Open(int slot);
    void Touch(CEffectAttackInfo& area, OBJECT_DATA& user);
};

extern CContinuousEffectAttackManager gContinuousEffectAttackManager;
