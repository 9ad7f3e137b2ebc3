#pragma once
// The chat commands (Character\\CommandManager.xml, Character\\BuyVip.xml): a '/' line's first word finds its
// record, the user is checked against the record's column for his VIP type, the behaviour of the record's ID
// runs, and the prices are taken once it completed.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct OBJECT_DATA;

constexpr int kCommandColumns = 5; // free users, then VIP types 1-4

struct COMMAND_DATA
{
    int32_t ID = 0;
    char Text[80] = {};
    uint8_t Authority = 0;
    int32_t MinLevel[kCommandColumns] = {};
    int32_t MaxLevel[kCommandColumns] = {};
    int32_t MinReset[kCommandColumns] = {};
    int32_t MaxReset[kCommandColumns] = {};
    int32_t PriceZen[kCommandColumns] = {};
    int32_t PriceQL[kCommandColumns] = {};
    int32_t PriceGP[kCommandColumns] = {};
    int32_t PriceRuud[kCommandColumns] = {};
    int32_t EnableCmd[kCommandColumns] = {};
    int32_t ResetML[kCommandColumns] = {};
    int32_t ResetMP[kCommandColumns] = {};
    int32_t NeedMinML[kCommandColumns] = {};
    int32_t MoveGate[kCommandColumns] = {};
    int32_t AddMP[kCommandColumns] = {};
};

enum COMMAND_CHECK_RESULT : int
{
    COMMAND_NOT_FOUND = 0,
    COMMAND_OK = 1,
    COMMAND_AUTHORITY = 2,
    COMMAND_SHORT_ZEN = 3,
    COMMAND_SHORT_QUELL = 4,
    COMMAND_SHORT_GOBLIN_POINTS = 5,
    COMMAND_SHORT_RUUD = 6,
    COMMAND_NOT_ENABLED = 7,
    COMMAND_LEVEL_LOW = 8,
    COMMAND_LEVEL_HIGH = 9,
    COMMAND_RESET_LOW = 10,
    COMMAND_RESET_HIGH = 11,
};

// One VIP offer of Character\\BuyVip.xml.
struct VIP_OFFER
{
    int32_t Type = 0;
    int32_t Days = 0;
    char Text[100] = {};
    int32_t Zen = 0;
    int32_t Quell = 0;
    int32_t GP = 0;
    int32_t Ruud = 0;
};

class CommandManager
{
public:
    virtual ~CommandManager() = default;

    void LoadCommandFiles();
    void LoadCommandManager(const std::string& path);
    void LoadBuyVip(const std::string& path);

    // The first record whose Text is the word, byte for byte; null when none.
    const COMMAND_DATA* FindCommand(const char* word) const;
    COMMAND_CHECK_RESULT CheckCommand(OBJECT_DATA* user, const char* word) const;
    // Runs a '/' chat line of the user (longer than two characters).
    void ExecuteCommand(OBJECT_DATA* user, const char* line);

    // The next token of the line being run as a decimal number (0 when it is none), -1 when no token is left.
    int GetNextNumber();
    // The next token of the line being run; empty when none is left.
    std::string GetNextToken();
    // The playing user of that exact name; none tells the user "Target user not found".
    OBJECT_DATA* GetTargetUser(OBJECT_DATA* user, const std::string& name);

    void BuyVipCommand(OBJECT_DATA* user, int type, int days);

    size_t CommandCount() const { return commands_.size(); }
    const VIP_OFFER* FindVipOffer(int type, int days) const;

private:
    std::vector<COMMAND_DATA> commands_;
    std::map<int32_t, VIP_OFFER> vipOffers_; // by type * 1000 + days
    std::vector<std::string> tokens_;         // the line being run, split at blanks
    size_t nextToken_ = 0;
};

extern CommandManager g_CommandManager;
