#pragma once
// The skill table: the figures of every skill number 0-799 from "SkillList.xml", and the master-skill
// requirements of item skills from "SkillRequire.xml". A number outside the table reads as skill 0.
#include "world/data/skills/magic_inf.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_SKILL = 800;
constexpr int MAX_SKILL_CLASS = 8;
constexpr int MAX_SKILL_REQUIRE = 800;
constexpr int SKILL_NAME_SIZE = 50;

// One skill number's columns.
struct SkillRow
{
    char Name[SKILL_NAME_SIZE] = {};
    int32_t Damage = -1; // -1: no such skill; a master skill's value row
    int32_t RequireEnergy = 0;
    uint16_t ManaUsage = 0;
    uint16_t BPUsage = 0;
    uint8_t Distance = 0;
    uint8_t ClassReq[MAX_SKILL_CLASS] = {}; // 0 refused, 1 any change-up, n from change-up n-1
    int32_t ReqCommand = 0;
    int32_t Delay = 0;
    int32_t Element = 0;
    int32_t Type = 0;
    int32_t UseType = 0; // 3 and 4 mark master skills
    int32_t Brand = 0;
    int32_t KillCount = 0;
    int32_t ReqStatus[3] = {};
    uint16_t Rank = 0;
    uint16_t Group = 0;
    uint16_t ReqMLPoint = 0;
    uint16_t HP = 0;
    uint16_t SD = 0;
    uint16_t Duration = 0;
    uint16_t ReqStrength = 0;
    uint16_t ReqDexterity = 0;
    uint8_t ItemSkill = 0;
    uint8_t isDamage = 0;
    int32_t EngravingSkillValue = 0;
    int32_t AddDamageOpt = 0;
};

struct SkillRequireRow
{
    int32_t Index = -1; // negative ends the list
    uint8_t ItemGroup = 0;
    int16_t ItemIndex = 0;
    int32_t ReqIndex = -1;
    int32_t ReqMasterSkillIndex = -1;
    int32_t ReqMasterPoint = -1;
};

class CMagicInf;

class CMagicDamage
{
public:
    CMagicDamage();
    virtual ~CMagicDamage() = default;

    // Every skill reads as absent, then the file's rows fill the table. A file that does not parse keeps the
    // table as it was (the box names the file); a reload replaces the table at once, never half-filled.
    void LoadSkillTable(const std::string& path);
    // Rows past the new file's count keep what an earlier load put there.
    void LoadSkillRequire(const std::string& path);

    // The row of a skill number; skill 0's for a number outside 0-799.
    const SkillRow& Row(int skill) const;
    const SkillRequireRow& RequireRow(int position) const { return require_[static_cast<size_t>(position)]; }

    // Damage of the skill; skill 0's when the number is outside the table or the skill is absent.
    int GetSkillDamage(int skill) const;
    // -1 for a skill or class out of range, 1 when the class may use the skill at that change-up level, else 0.
    int IsClassSkill(int cls, int changeUp, int skill) const;
    // The guild-status rule (128, 64, 32) of the skill; 1 for skills of UseType 0, 3 and 4.
    bool CheckSkillStatus(int skill, int guildStatus) const;
    // 1 when the object holds the master skill its SkillRequire row asks for, 0 without a row, -1 otherwise.
    int CheckSkillRequire(int objectIndex, int skill) const;
    bool IsMasterSkill(int skill) const;

    // Column reads of the other subsystems (a number outside the table reads skill 0).
    int GetSkillMana(int skill) const { return Row(skill).ManaUsage; }
    int GetSkillBP(int skill) const { return Row(skill).BPUsage; }
    int GetSkillDistance(int skill) const { return Row(skill).Distance; }
    int GetRequireKillCount(int skill) const { return Row(skill).KillCount; }
    bool IsItemSkill(int skill) const { return Row(skill).ItemSkill != 0; }
    int GetRequireEnergy(int skill) const { return Row(skill).RequireEnergy; }
    int GetReqCommand(int skill) const { return Row(skill).ReqCommand; }
    // The class byte of a class 0-7 (0 not for the class, 1 any change-up, n from change-up n - 1); 0 for
    // another class.
    int GetClassRequirement(int skill, int cls) const
    {
        return cls >= 0 && cls < MAX_SKILL_CLASS ? Row(skill).ClassReq[cls] : 0;
    }
    // -1 for a number outside the table.
    int GetSkillType(int skill) const;
    int GetSkillUseType(int skill) const;
    // 0 for a number outside the table.
    int GetSkillElement(int skill) const;
    int GetSkillEngravingValue(int skill) const;
    int GetSkillAddDamageOpt(int skill) const;
    // The entry the table keeps for the skill number at level 0; null outside 0-799.
    CMagicInf* GetDefaultSkillEntry(int skill);

private:
    std::array<SkillRow, MAX_SKILL> rows_{};
    std::array<SkillRequireRow, MAX_SKILL_REQUIRE> require_{};
    std::array<CMagicInf, MAX_SKILL> defaults_;
};

extern CMagicDamage gMagicDamage;
