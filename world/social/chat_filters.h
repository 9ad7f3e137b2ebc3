#pragma once
// The chat filters: prohibited words and symbols.
// TODO(build): the loaders below are empty until the social systems and chat are built.
#include <string>

class CAntiSwear
{
public:
    virtual ~CAntiSwear() = default;

    // "\\Other\\ProhibitedWords.xml"
    void LoadProhibitedWords(const std::string& path);
    // true when the text holds a prohibited word
    bool HasProhibitedWord(const std::string& text) const;
};

extern CAntiSwear g_AntiSwear;

class ProhibitedSymbols
{
public:
    virtual ~ProhibitedSymbols() = default;

    // "\\Other\\ProhibitedSymbols.xml"
    void Load(const std::string& path);
    // True when the text passes the symbol rules of the use: 0 chat, 1 character names, 2 guild names,
    // 3 account ids at login.
    bool Validate(const std::string& text, int use) const;
};

extern ProhibitedSymbols g_ProhibitedSymbols;
