#pragma once
// The companion creatures: their tables and per-user records.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CPexiSystem
{
public:
    virtual ~CPexiSystem() = default;

    // one record per PlayerCount slot
    void AllocUserTable();
    // "\\PexiSystem\\PexiInfo.xml"
    void LoadInfo(const std::string& path);
    // "\\PexiSystem\\PexiOption.xml"
    void LoadOption(const std::string& path);
    // "\\PexiSystem\\PexiExchange.xml"
    void LoadExchange(const std::string& path);
};

extern CPexiSystem g_PexiSystem;
