#pragma once
// Stat specialisation: script percentages that raise single figures of the recalculation.
struct OBJECT_DATA;

class CStatSpecialize
{
public:
    virtual ~CStatSpecialize() = default;

    // Asks the script for the percentage of one code and applies it.
    void Calc(OBJECT_DATA* obj, int code);
};

extern CStatSpecialize gStatSpecialize;
