#pragma once
// The cross-server battlefield (BattleCore.ini).
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

class CUnityBattleField
{
public:
    virtual ~CUnityBattleField() = default;

    // "BattleCore.ini"
    void LoadData(const std::string& path);
    // The battlefield answers of a character copy (F3 03) and of a cancel (F3 07).
    void DGAnsCopyCharcterInfo(int index, uint8_t result, uint8_t subResult);
    void DGAnsCancelUnityBattleField(int index, uint8_t result, uint8_t kind);
    // cancels the battlefield registration of the user's account before one of its characters is deleted
    void GDReqCancelUnityBattleFieldOnDelete(int index);
    // asks the storage service for the battlefield account state of the user
    void GDReqUBFAccountUserInfo(int index, int kind);
    // the battlefield world's event state (2 while it runs)
    int GetEventState() const;
};

extern CUnityBattleField g_UnityBattleField;
