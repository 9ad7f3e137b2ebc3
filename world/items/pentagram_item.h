#pragma once
// The pentagram items: which codes are pentagrams.
class CPentagramSystem
{
public:
    virtual ~CPentagramSystem() = default;

    bool IsPentagramItem(int code) const;
};

extern CPentagramSystem gPentagramSystem;
