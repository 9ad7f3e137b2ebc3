#pragma once
// The cross-server battlefield link (BattleCore.ini): registering an account of an ordinary world for the
// battlefield world, copying the character there, cancelling, and collecting tournament rewards, all through
// the storage service (head F3).
#include <cstdint>
#include <optional>
#include <string>

class CUnityBattleField
{
public:
    virtual ~CUnityBattleField() = default;

    // "BattleCore.ini"
    void LoadData(const std::string& path);
    // F3 01: is the account registered (mode 1 from the battlefield world's timer, else 0)
    void GDReqUBFAccountUserInfo(int index, int mode);
    // The registration-check answer's effect: the joined flag and C1 05 CD 01.
    void ApplyJoinedState(int index, int registered);
    void DGAnsCopyCharcterInfo(int index, uint8_t result, uint8_t error);
    void GDReqCancelUnityBattleField(int index);
    // before one of the account's characters is deleted (the deleted character's name)
    void GDReqCancelUnityBattleFieldOnDelete(int index, const char* name);
    void DGAnsCancelUnityBattleField(int index, uint8_t cancelResult, uint8_t deleteResult);
    // the battlefield world's event state (2 while it runs)

    int32_t IsBattleCoreEvent = 1;
    int32_t IsNoticeWindow = 1;
    int32_t IsCharacterPromotion = 0;
};

extern CUnityBattleField g_UnityBattleField;

void GDReqJoinUnityBattleField(int index);
void DGAnsJoinUnityBattleField(int index, uint8_t result, uint16_t value);
void GDReqCopyCharcterInfo(int index);
// C2 F4: the user's pet item records after his character was copied to the battlefield.
void GDReqCopyPetItemInfo(int index);
void GDReqUBFGetReward(int index, uint8_t kind);
void GDReqSetReceivedWinnerItem(int index, uint8_t kind);
// The server group of the battlefield requests: this server's code / 20.
int UnityBattleFieldGroup();

struct OBJECT_DATA;
// The battle core's maps: their monsters roam by the timed spawns' spots (none: not at all).
std::optional<int> BattleCoreRoamDistance(OBJECT_DATA& obj);
