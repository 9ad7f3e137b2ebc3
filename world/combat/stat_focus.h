#pragma once
// Stat specialisation: script percentages that raise single figures of the recalculation, recorded in five
// slots of the per-user record and sent to the client.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CLuaHost;
struct OBJECT_DATA;

constexpr int STAT_SPEC_OPTION_COUNT = 12;

// One entry of the data file: an id and the classes it names (kept as loaded).
struct StatSpecOption
{
    int32_t ID = 0;
    bool DW = false;
    bool DK = false;
    bool Elf = false;
    bool MG = false;
    bool DL = false;
    bool SU = false;
    bool RF = false;
    bool GL = false;
};
static_assert(sizeof(StatSpecOption) == 12);

#pragma pack(push, 1)
// C1 22 59: the used specialisation slots, to the user alone.
struct StatSpecInfoMessage
{
    uint8_t Head[3];
    uint8_t Zero;
    struct Entry
    {
        uint16_t Code;
        uint16_t Value1;
        uint16_t Value2;
    } Entries[5];
};
static_assert(sizeof(StatSpecInfoMessage) == 34);
#pragma pack(pop)

// One of the feature's two files in the data folder ("\\Character\\StatSpecialize.xml",
// "\\Character\\Skills\\StatSpec.lua"); where only the sample's own name is there ("StatFocus.xml",
// "StatFocus.lua" in the same folders), that one.
enum class StatSpecializeFileKind
{
    Data,
    Script,
};
std::string StatSpecializeFile(StatSpecializeFileKind kind);

class CStatSpecialize
{
public:
    CStatSpecialize();
    virtual ~CStatSpecialize();
    CStatSpecialize(const CStatSpecialize&) = delete;
    CStatSpecialize& operator=(const CStatSpecialize&) = delete;

    // The data file and the data folder's script (StatSpecializeFile), each logged by the name read; the feature is
    // on once the file parses.
    void LoadData(const std::string& path);
    // Loads a given script file into the feature's own state (LoadData takes the data folder's); false when the
    // script did not run (its host says why).
    bool LoadScriptFile(const std::string& path);
    // Asks the script for the percentage of one code and applies it.
    void Calc(OBJECT_DATA* obj, int code);
    // Records one code in the first free slot and raises its figures.
    void Apply(OBJECT_DATA* obj, int code, double percent);

    bool Enabled = false;
    std::array<StatSpecOption, STAT_SPEC_OPTION_COUNT> Options{};

private:
    CLuaHost& Script();

    std::unique_ptr<CLuaHost> script_;
};

extern CStatSpecialize gStatSpecialize;

// C1 22 59 with the user's used slots, packed from the first entry on.
void GCStatSpecializeInfoSend(OBJECT_DATA* obj);
