#pragma once
// The cast-interval rule of "\\Character\\Skills\\SkillUseTimeList.xml": a user casting a skill faster than
// its magic speed allows is counted and, past a number of such casts, disconnected.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct SkillUseTimeRecord
{
    uint16_t Skill = 0;
    uint32_t MinMagicSpeed = 0;
    uint32_t MaxMagicSpeed = 0;
    uint64_t UseTime = 0; // the shortest interval, ms
};

class CSkillUseTime
{
public:
    virtual ~CSkillUseTime() = default;

    // A file that does not parse is reported (false) and keeps the settings and records as they were.
    bool Load(const std::string& path);
    // True for an accepted cast; a too-fast one is counted (and may disconnect the user).
    bool CheckUseTime(OBJECT_DATA* obj, int skill);

    bool Enable = false;
    bool DisconnectUser = false;
    bool DebugMode = false;
    int32_t NumberOfCastsToDisconnect = 0;

private:
    std::vector<SkillUseTimeRecord> records_;
};

extern CSkillUseTime gSkillUseTime;
