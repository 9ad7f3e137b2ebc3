#pragma once
// The keys of the data folder's "CommonServer.cfg", section "ValdorInfo": one global per key, read in
// the steps of the data load that name them.
#include <cstdint>
#include <initializer_list>
#include <string>

extern int32_t gStalkProtocol;
extern char gStalkProtocolId[10];
extern int32_t gServerGroupGuildChatting;
extern int32_t gServerGroupUnionChatting;
extern int32_t gItemSerialCheck;
extern int32_t gIsIgnorePacketHackDetect;
extern int32_t gWriteChatLog;
extern int32_t gDisconnectHackUser;
extern float gDecTimePerAttackSpeed;
extern int32_t gWriteSkillLog;
extern int32_t gQuestNPCTeleportTime;
extern int32_t gQuestWanderinZyroTeleportEnable;
extern int32_t gQuestMarlonTeleportEnable;
extern int32_t gEnableBattleSoccer;
extern int32_t gUseCharacterAutoRecuperationSystem;
extern int32_t gCharacterRecuperationMaxLevel;
extern int32_t gSkillDistanceCheck;
extern int32_t gSkillDistanceCheckTemp;
extern int32_t gSkillDistanceKick;
extern int32_t gSkillDistanceKickCount;
extern int32_t gSkillDistanceKickCheckTime;
extern int32_t gAttackSpeedTimeLimit;
extern int32_t gHackCheckCount;
extern int32_t gMinimumAttackSpeedTime;
extern int32_t gDetectedHackKickCount;
extern int32_t gIsKickDetecHackCountLimit;
extern int32_t gSpeedHackPenalty;
extern float gDarkSpiritAddExperience;
extern int32_t gCastleSiegeWeaponAttackDamage;
extern int32_t gCastleSiegeWeaponDefenseDamage;

// The file's path in the chosen data folder.
std::string CommonServerCfgPath();
// Reads the named keys into their globals; a missing file or key gives the key's default. Keys that the
// table does not hold (the ones read without effect) are read and dropped.
void ReadCommonServerKeys(std::initializer_list<const char*> keys);
// Every key back to its default (tests).
void ResetCommonServerKeys();
