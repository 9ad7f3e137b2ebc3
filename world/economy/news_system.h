#pragma once
// The news notices (\\Other\\NewsSystem.xml): records sent in turn to every player, each after its repeat time.
#include <cstdint>
#include <string>
#include <vector>

struct NEWS_RECORD
{
    std::string Message; // up to 127 characters
    uint8_t Type = 0;
    uint32_t RepeatTime = 0; // milliseconds
};

class CNotice
{
public:
    static constexpr size_t kMaxRecords = 100;

    virtual ~CNotice() = default;

    // "\\Other\\NewsSystem.xml"; a file that does not parse changes nothing.
    void LoadNewsSystem(const std::string& path);
    // Once a second: the next record goes out when its repeat time has passed since the last send.
    void Tick();

    bool Enabled() const { return enable_; }
    const std::vector<NEWS_RECORD>& Records() const { return records_; }
    size_t NextIndex() const { return next_; }

private:
    bool enable_ = false;
    std::vector<NEWS_RECORD> records_;
    size_t next_ = 0;
    uint32_t lastSend_ = 0;
};

extern CNotice g_Notice;
