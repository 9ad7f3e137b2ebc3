#pragma once
// The scramble-word game (Events\\ScrambleWord.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

struct OBJECT_DATA;

class CScrambleWorld
{
public:
    virtual ~CScrambleWorld() = default;

    // "Events\\ScrambleWord.xml"
    void LoadData(const std::string& path);
    void Init();
    // an answer typed with the chat command
    void CheckAnswer(OBJECT_DATA* user, const char* text);
};

extern CScrambleWorld g_ScrambleWorld;
