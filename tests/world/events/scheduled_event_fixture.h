#pragma once
// The scheduled events on the monster fixture's world, with a wall clock and a tick count the test sets and
// moves second by second, this role's event switches and the language texts the events announce.
#include "platform/local_time.h"
#include "tests/world/monsters/monster_fixture.h"
#include "world/objects/scheduled_event.h"
#include "world/base/language_system.h"

#include <ctime>
#include <string>

class ScheduledEventTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        SetClock(platform::MakeLocalTime(2026, 12, 26, 19, 59, 50)); // a Saturday
        files_.Write("LangBase.xml", "<LanguageSystem DefaultLang=\"0\"><Lang ID=\"0\" Enable=\"true\" "
                                     "FileName=\"Texts.xml\" /></LanguageSystem>");
        files_.Write("Texts.xml", "<Language><Message>"
                                  "<Msg ID=\"600\" Text=\"Bonus for %d hour(s), %d minute(s) left.\" />"
                                  "<Msg ID=\"786\" Text=\"A gamble costs %d zen.\" />"
                                  "<Msg ID=\"790\" Text=\"Medusa rises.\" />"
                                  "<Msg ID=\"791\" Text=\"Medusa sinks.\" />"
                                  "</Message><Map><Msg ID=\"0\" Text=\"Town\" /><Msg ID=\"1\" Text=\"Meadow\" />"
                                  "</Map></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
    }
    void TearDown() override
    {
        gLanguage.LoadFrom(files_.Write("NoLang.xml", "<LanguageSystem DefaultLang=\"0\" />"), files_.File(""));
        platform::SetTimeForTest(std::nullopt);
        settings_.Restore();
        MonsterTest::TearDown();
    }

    void SetClock(std::time_t t)
    {
        clock_ = t;
        platform::SetTimeForTest(clock_);
    }
    // One second of wall clock and tick count, then the event's tick (called ten times, as the 100 ms timer).
    template <class Event>
    void Seconds(Event& event, int seconds)
    {
        for (int s = 0; s < seconds; ++s)
        {
            SetClock(clock_ + 1);
            for (int t = 0; t < 10; ++t)
            {
                Advance(100);
                event.Run();
            }
        }
    }
    void Switch(int column, uint8_t on) { gConfigread.ServerTypeEventSwitches[gConfigread.ServerType][column] = on; }

    std::string Write(const std::string& name, const std::string& xml) { return files_.Write(name, xml); }

    // A schedule row with the seven fields (-1 any).
    static std::string TimeRow(const char* tag, int hour, int minute, int second, int dayOfWeek = -1)
    {
        return std::string("<") + tag + " Year=\"-1\" Month=\"-1\" Day=\"-1\" DayOfWeek=\"" +
               std::to_string(dayOfWeek) + "\" Hour=\"" + std::to_string(hour) + "\" Minute=\"" +
               std::to_string(minute) + "\" Second=\"" + std::to_string(second) + "\" />";
    }

    // The notice frame of type 0 with the text, as every player receives it.
    static std::vector<uint8_t> NoticeBytes(const std::string& text)
    {
        std::vector<uint8_t> bytes(text.size() + 17, 0);
        bytes[0] = 0xC1;
        bytes[1] = static_cast<uint8_t>(text.size() + 17);
        bytes[2] = 0x0D;
        for (size_t i = 0; i < text.size(); ++i)
            bytes[13 + i] = static_cast<uint8_t>(text[i]);
        return bytes;
    }

    std::time_t clock_ = 0;
    SettingsStoresSnapshot settings_;
};
