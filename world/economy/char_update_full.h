#pragma once
// The full character update from the update table.

struct OBJECT_DATA;

class CCharUpdateFull
{
public:
    virtual ~CCharUpdateFull() = default;

    void ApplyToCharacter(OBJECT_DATA* user);
};

extern CCharUpdateFull g_CharUpdateFull;
