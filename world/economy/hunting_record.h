#pragma once
// The hunting records (Character\\HuntingRecord.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CHuntingRecord
{
public:
    virtual ~CHuntingRecord() = default;

    // "Character\\HuntingRecord.xml"
    void LoadData(const std::string& path);
    // the hunting record's per-second step
    void Step(int index);
};

extern CHuntingRecord g_HuntingRecord;
