#pragma once
// The players of a Kanturu battle, the entrance of the core gate (NPC 367 on map 38), the notices of the
// zone and the time-attack record of every stage's winners.
#include <array>
#include <cstdint>
#include <string>

constexpr int KANTURU_MAX_BATTLE_USERS = 15;

struct CKanturuBattleUser
{
    int32_t Index = -1;
    int32_t InUse = 0;
};

class CKanturuBattleUserMng
{
public:
    static int AddUser(int index);
    static int DeleteUser(int index);
    static void CheckUserState();
    static int MoveAllUser(int gate);
    static void ResetAllData();
    static void LogBattleWinner(int stage, uint32_t elapsedMs);
    static int GetUserCount();
    static const std::array<CKanturuBattleUser, KANTURU_MAX_BATTLE_USERS>& Users();
};

class CKanturuEntranceNPC
{
public:
    static void SendEntranceInfo(int index);
    static void MoveToBattleZone(int index);
};

class CKanturuUtil
{
public:
    // a type-0 notice of the language text, to the battle users or to every playing user on maps 37-39
    static void NoticeToBattleUsers(int text);
    static void NoticeToKanturuMaps(int text);
    // the state message (0xD1 0x03) to map 39
    static void SendStateToMap(int state, int detail);
    // a 0xD1 message to the battle users
    static void SendToBattleUsers(const uint8_t* frame, int length);
    static void SendTimeAttackRecord(int index, int stage, int seconds);
    // the battle id of the time-attack record: date, server code and counter, cut to the 13 characters its field
    // holds
    static std::string BattleId(int date, int serverCode, int counter);
};

// The client requests 0xD1 0x00 (the entrance information) and 0xD1 0x01 (the entry).
void CGReqKanturuStateInfo(const uint8_t* packet, int length, int index);
void CGReqEnterKanturuBossMap(const uint8_t* packet, int length, int index);

// The in-battle flag of a player.
void KanturuSetInBattle(int index, int value);
int KanturuInBattle(int index);
