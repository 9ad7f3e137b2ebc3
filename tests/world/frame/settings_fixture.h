#pragma once
// A temporary run layout for the settings readers: Root/Valdor (the working folder, entered) beside
// Root/Data (the data folder), with every log line captured and the settings exit observed.
#include "support/temp_dir.h"
#include "tests/world/loaded_world_reset.h"
#include "tests/world/log_capture.h"
#include "tests/world/world_state_restore.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_exit.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings_.emplace();
        std::filesystem::create_directories(root_.Path() / "Valdor" / "Data");
        std::filesystem::create_directories(root_.Path() / "Data");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_.Path() / "Valdor");
        log_.emplace();
        SetSettingsExitHandler([this](int code) { exitCode_ = code; });
        savedDataFolder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder("..\\Data\\");
    }

    void TearDown() override
    {
        gConfigread.SetDataFolder(savedDataFolder_);
        // What the test's files loaded into the stores stays with the test: the settings readers fill more
        // stores than the two of the settings (item prices, the card game, the jewel mixes).
        settings_->Restore();
        ResetLoadedWorldStores();
        SetSettingsExitHandler({});
        log_.reset();
        std::filesystem::current_path(previous_);
    }

    // Writes below the working folder ("Valdor.ini", "Data/X.ini") or the data folder ("../Data/X.ini").
    void Write(const std::string& relative, const std::string& content)
    {
        std::string name = relative.rfind("../", 0) == 0 ? relative.substr(3) : "Valdor/" + relative;
        root_.Write(name, content);
    }

    std::filesystem::path Root() const { return root_.Path(); }

    bool Logged(const std::string& text) const { return log_->Contains(text); }

    std::optional<LogCapture> log_;
    std::optional<int> exitCode_;

private:
    TempDir root_;
    std::filesystem::path previous_;
    std::string savedDataFolder_;
    std::optional<SettingsStoresSnapshot> settings_;
};
