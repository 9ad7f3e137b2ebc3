#pragma once
// Numbered texts and map names per language, from "LangBase.xml" in the data folder and the
// language files of "..\\Data\\Langs\\". A missing text reads "NONE (%d)".
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

// The refusal of a game-master command to a game master without its right (text 882 is the daily quests').
constexpr int TEXT_NO_COMMAND_RIGHT = 964;

struct LanguageEntry
{
    static constexpr size_t kFileNameSize = 64;

    int32_t ID = 0;
    std::string FileName; // fewer than 64 characters
    uint8_t Enable = 0;
    int32_t Codepage = 0; // kept, not used by the lookups
    std::map<int32_t, std::string> Messages;
    std::map<int32_t, std::string> MapNames;
};

class LanguageSystem
{
public:
    LanguageSystem();
    virtual ~LanguageSystem();
    LanguageSystem(const LanguageSystem&) = delete;
    LanguageSystem& operator=(const LanguageSystem&) = delete;

    // Reloads everything from the data folder; an unreadable "LangBase.xml" ends the process (exit 0).
    void Load();
    // The same from the given index file and folder of language files (ending in a separator);
    // false, with nothing changed, when the index cannot be read.
    bool LoadFrom(const std::string& indexPath, const std::string& languageFolder);
    // Reads one language file of languageFolder into the entry's two maps.
    bool LoadLanguageFile(LanguageEntry& entry, const std::string& languageFolder) const;

    // Valid until the next reload, which swaps the tables under the world lock: callers holding the
    // world lock may use the text for the rest of their work. Placeholders stay valid for ever.
    const char* GetText(int32_t number) const;
    const char* GetMapName(int32_t number) const;

    int32_t CurrentLanguage() const;
    bool HasLanguage(int32_t id) const;

    static constexpr const char* kLanguageFolder = "..\\Data\\Langs\\";

private:
    using Table = std::map<int32_t, LanguageEntry>;
    const char* Lookup(int32_t number, bool mapName) const;

    mutable std::shared_mutex tablesLock_; // inner lock: the world lock is taken before it
    int32_t currentLanguage_ = 0;
    std::unique_ptr<Table> languages_;
};

extern LanguageSystem gLanguage;

// Whether a text (a file's, so outside the program) may serve as a printf format for arguments of these
// kinds in order ('d' an integer, 's' a string): every conversion it holds takes the next kind, fewer
// conversions than arguments being harmless; "%%" is a percent sign; flags, width and precision are allowed.
bool TextFormatFits(const char* text, std::string_view kinds);
