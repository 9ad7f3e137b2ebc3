#pragma once
// The scramble-word game (Events\\ScrambleWord.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CScrambleWorld
{
public:
    virtual ~CScrambleWorld() = default;

    // "Events\\ScrambleWord.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CScrambleWorld g_ScrambleWorld;
