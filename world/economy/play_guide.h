#pragma once
// The play guide (\\Character\\PlayGuide.xml): the guide option of a player's level.
// TODO(build): the play guide comes with the economy and player services.

struct OBJECT_DATA;

class CPlayGuide
{
public:
    virtual ~CPlayGuide() = default;

    // Finds the highest guide level not above the player's level and sends its option when it rose.
    bool SearchGuideOption(OBJECT_DATA* obj);
};

extern CPlayGuide g_PlayGuide;
