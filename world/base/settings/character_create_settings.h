#pragma once
// The character creation group (".//Data//CharacterCreate.ini"), one entry per VIP level 0 to 4.
#include <cstdint>

constexpr int CREATE_VIP_LEVEL_COUNT = 5;

// The VIP level as an index of the arrays: levels outside 0-4 count as level 0.
constexpr int CreateVipIndex(int vipLevel)
{
    return vipLevel >= 0 && vipLevel < CREATE_VIP_LEVEL_COUNT ? vipLevel : 0;
}

struct CharacterCreateSettings
{
    uint8_t EnableCreateChar[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t SUCreateType[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t RFCreateType[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t GLCreateType[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t MGCreateLevel[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t DLCreateLevel[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t SUCreateLevel[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t RFCreateLevel[CREATE_VIP_LEVEL_COUNT] = {};
    int32_t GLCreateLevel[CREATE_VIP_LEVEL_COUNT] = {};

    // Read these instead of the arrays: the VIP level comes from storage and is not trusted.
    uint8_t CanCreateChar(int vip) const { return EnableCreateChar[CreateVipIndex(vip)]; }
    int32_t GetSUCreateType(int vip) const { return SUCreateType[CreateVipIndex(vip)]; }
    int32_t GetRFCreateType(int vip) const { return RFCreateType[CreateVipIndex(vip)]; }
    int32_t GetGLCreateType(int vip) const { return GLCreateType[CreateVipIndex(vip)]; }
    int32_t GetMGCreateLevel(int vip) const { return MGCreateLevel[CreateVipIndex(vip)]; }
    int32_t GetDLCreateLevel(int vip) const { return DLCreateLevel[CreateVipIndex(vip)]; }
    int32_t GetSUCreateLevel(int vip) const { return SUCreateLevel[CreateVipIndex(vip)]; }
    int32_t GetRFCreateLevel(int vip) const { return RFCreateLevel[CreateVipIndex(vip)]; }
    int32_t GetGLCreateLevel(int vip) const { return GLCreateLevel[CreateVipIndex(vip)]; }
};
