#pragma once
// A copy of the sample data set in a temporary folder, entered at Root/Valdor (the working folder) with the
// game data in Root/Data beside it; every log line is captured and the settings exit is watched (a reload
// refuses it as the running server does).
#include "support/temp_dir.h"
#include "tests/world/loaded_world_reset.h"
#include "tests/world/log_capture.h"
#include "tests/world/world_state_restore.h"
#include "world/base/config_read.h"
#include "world/app/data_load.h"
#include "world/app/load_steps.h"
#include "world/objects/object_life_cycle.h"
#include "world/base/settings/settings_exit.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class SampleDataFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings_.emplace();
        const char* source = std::getenv("PROJECT_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "PROJECT_SOURCE_DIR is not set";
        std::filesystem::copy(std::filesystem::path(source) / "data", root_.Path(),
                              std::filesystem::copy_options::recursive);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_.Path() / "Valdor");
        log_.emplace();
        SetSettingsExitHandler(ReloadAwareExitHandler([this](int code) { exitCode_ = code; }));
        savedDataFolder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder("..\\Data\\");
    }

    void TearDown() override
    {
        SetLoadStepTrace(nullptr);
        gConfigread.SetDataFolder(savedDataFolder_);
        // The sample data loaded into the stores, the map-server table and the log file stay with the test.
        settings_->Restore();
        ResetLoadedWorldStores();
        StopServerLogFile();
        ResetMapServerTable();
        gServerClosing = 0;
        SetSettingsExitHandler({});
        log_.reset();
        std::filesystem::current_path(previous_);
    }

    std::filesystem::path Root() const { return root_.Path(); }
    // Writes a file below the root ("Valdor/Valdor.ini", "Data/X.xml").
    void Write(const std::string& relative, const std::string& content) { root_.Write(relative, content); }
    void Remove(const std::string& relative) { std::filesystem::remove(root_.Path() / relative); }

    bool Logged(const std::string& text) const { return Count(text) > 0; }
    size_t Count(const std::string& text) const { return log_->Count(text); }
    // Lines of message boxes and red refusals that a clean start must not show.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : log_->Lines())
        {
            if (line.find("[error]") != std::string::npos || line.find("[ERROR]") != std::string::npos ||
                line.find("fail") != std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }

    std::optional<LogCapture> log_;
    std::optional<int> exitCode_;

private:
    TempDir root_;
    std::filesystem::path previous_;
    std::string savedDataFolder_;
    std::optional<SettingsStoresSnapshot> settings_;
};
