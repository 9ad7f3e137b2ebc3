#pragma once
// The world objects fixture with maps 0-3 open and a gate table of the test's own, put back to an empty table
// afterwards.
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/settings/settings_exit.h"
#include "world/objects/gate.h"
#include "world_objects_fixture.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class GateTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        for (int map = 1; map <= 3; ++map)
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "open" + std::to_string(map) + ".att"));
        SetSettingsExitHandler([this](int code) { exitCode_ = code; });
    }

    void TearDown() override
    {
        if (textsLoaded_)
            gLanguage.LoadFrom(dir_.Write("NoLang.xml", "<LanguageSystem DefaultLang=\"0\" />"), dir_.File(""));
        LoadGates("");
        SetSettingsExitHandler({});
        WorldObjectsTest::TearDown();
    }

    // Loads a gate file holding these Gate elements.
    void LoadGates(const std::string& gates)
    {
        gGateC.Load(dir_.Write("GateSettings.xml", "<GateSettings>" + gates + "</GateSettings>").c_str());
    }

    static std::string Gate(int index, int map, int sx, int sy, int ex, int ey, int target = 0, int dir = 0,
                            int level = 0)
    {
        return "<Gate Index=\"" + std::to_string(index) + "\" Flag=\"1\" MapNumber=\"" + std::to_string(map) +
               "\" StartX=\"" + std::to_string(sx) + "\" StartY=\"" + std::to_string(sy) + "\" EndX=\"" +
               std::to_string(ex) + "\" EndY=\"" + std::to_string(ey) + "\" Target=\"" + std::to_string(target) +
               "\" Direction=\"" + std::to_string(dir) + "\" MinLevel=\"" + std::to_string(level) + "\" />";
    }

    // Language texts of the test's own (put back to none afterwards).
    void LoadTexts(const std::map<int, std::string>& texts)
    {
        std::string messages;
        for (const auto& [number, text] : texts)
            messages += "<Msg ID=\"" + std::to_string(number) + "\" Text=\"" + text + "\" />";
        dir_.Write("Langs/Test.xml", "<Language><Message>" + messages + "</Message></Language>");
        ASSERT_TRUE(gLanguage.LoadFrom(dir_.Write("LangBase.xml", "<LanguageSystem DefaultLang=\"0\"><Lang ID=\"0\" "
                                                                  "Enable=\"true\" FileName=\"Test.xml\" />"
                                                                  "</LanguageSystem>"),
                                       dir_.File("Langs/")));
        textsLoaded_ = true;
    }

    // The texts of the notices (C1 0D) sent to a user.
    std::vector<std::string> Notices(int index)
    {
        std::vector<std::string> texts;
        for (const auto& f : FramesTo(index, 0xC1, 0x0D))
            if (f.size() > NOTICE_HEADER_SIZE)
                texts.emplace_back(reinterpret_cast<const char*>(f.data() + NOTICE_HEADER_SIZE));
        return texts;
    }

    std::optional<int> exitCode_;
    bool textsLoaded_ = false;
};
