#pragma once
// The chat filters: prohibited words and symbols.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

class CAntiSwear
{
public:
    virtual ~CAntiSwear() = default;

    // "\\Other\\ProhibitedWords.xml"
    void LoadProhibitedWords(const std::string& path);
    // True when the text holds a prohibited word as an exact byte substring.
    bool HasProhibitedWord(const std::string& text) const;

    size_t WordCount() const { return words_.size(); }

private:
    std::vector<std::string> words_; // in file order
};

extern CAntiSwear g_AntiSwear;

// Which symbols players may type in chat lines, character names, guild names and account ids: a table of
// single characters forbidden per use (mode 0), or one regular expression per use that the whole text must
// match (any other mode).
class ProhibitedSymbols
{
public:
    static constexpr int kUses = 4; // 0 chat, 1 character names, 2 guild names, 3 account ids at login

    virtual ~ProhibitedSymbols() = default;

    // "\\Other\\ProhibitedSymbols.xml"
    void Load(const std::string& path);
    // True when the text passes the symbol rules of the use.
    bool Validate(const std::string& text, int use) const;

    int Mode() const { return mode_; }
    size_t SymbolCount() const { return symbols_.size(); }

private:
    int mode_ = 0;
    std::map<char32_t, std::array<uint8_t, kUses>> symbols_; // 1: forbidden for that use
    std::array<std::string, kUses> patterns_;
    std::array<std::shared_ptr<const std::wregex>, kUses> compiled_; // none: not loaded, or not valid
};

extern ProhibitedSymbols g_ProhibitedSymbols;

// The characters of a text taken as UTF-8; a byte that starts no valid sequence stands for itself (the
// client's code page), so every text has a reading.
std::u32string DecodeUtf8Lenient(const std::string& text);
