#pragma once
// The play guide (\\Character\\PlayGuide.xml): the guide page that fits a character's level, shown to the client
// and confirmed by it.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

class CPlayGuide
{
public:
    virtual ~CPlayGuide() = default;

    // "\\Character\\PlayGuide.xml", read at start-up only.
    void LoadPlayGuide(const std::string& path);
    // After a level change: the guide level of the character's level, sent when it is new. 0 refused, 1 done.
    bool SearchGuideOption(OBJECT_DATA* obj);

    const std::vector<int32_t>& Levels() const { return levels_; }

private:
    std::vector<int32_t> levels_;
};

extern CPlayGuide g_PlayGuide;

// C1 06 6D 00 with the guide level.
void GCAwesomiumPlayGuideOptionSend(int index, int guideLevel);
// Client 6D: the client shows the guide level.
void CGZedorazadPlayGuideOptionButtonClickRecv(const uint8_t* packet, int length, int index);
