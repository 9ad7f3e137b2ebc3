#pragma once
// The character recalculation: every derived figure of a user rebuilt from class, level, stats,
// equipment, sets, options, buffs and master skills, then sent to the client.
#include <memory>
#include <string>
#include <vector>

class CItem;
class CLuaHost;
struct OBJECT_DATA;

class CObjCalCharacter
{
public:
    CObjCalCharacter();
    virtual ~CObjCalCharacter();
    CObjCalCharacter(const CObjCalCharacter&) = delete;
    CObjCalCharacter& operator=(const CObjCalCharacter&) = delete;

    // Data folder + "\\Character\\Skills\\NormalCalcCharacter.lua" into the instance's script state.
    bool LoadScript();
    // Loads a given script file (the data folder's file is the one LoadScript takes).
    bool LoadScriptFile(const std::string& path);

    // Users only. A recalculation asked for while the same user's recalculation runs (an item removed
    // or a buff added on the way) is not nested: it runs once more after the running one.
    void Recalculate(int index, int flag = 0);
    // One run over a user record; the figures stay on the record and its per-user record.
    void Recalculate(OBJECT_DATA& obj);

    CLuaHost& Script();

    // The weapon-kind dependent bonuses of the character figures, applied again.
    void ApplyWeaponKindBonuses(OBJECT_DATA* obj);

private:
    void RunPass(OBJECT_DATA& obj, std::vector<int>& expired);

    std::unique_ptr<CLuaHost> script_;
    std::vector<int> running_; // object indexes whose recalculation is on the stack
    std::vector<int> again_;   // of those, the ones asked for once more meanwhile
};

extern CObjCalCharacter gObjCalCharacter;

// The requirement check of an equipped item against the current stats.
bool gObjCheckItemRequirements(const OBJECT_DATA& obj, const CItem& item);

// The callbacks of the figures moments: Recalculate(index) and ApplyWeaponKindBonuses(obj) of the one instance.
void CalCharacterOnFiguresDue(int index);
void CalCharacterOnWeaponBonusesDue(OBJECT_DATA* obj);
