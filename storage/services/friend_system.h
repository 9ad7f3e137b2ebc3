#pragma once
// The friend system of the extended service: online records of characters, friend lists, mail
// and chat rooms.
class CFriendSystem
{
public:
    // Opens the friend system's database link; 1 on success.
    int Connect();
    // The character left its world server: state 255 to its friends, its record removed.
    void CharacterClose(const char* name);
};
