#pragma once
// A temporary run layout for the settings readers: Root/Valdor (the working folder, entered) beside
// Root/Data (the data folder), with every log line captured and the settings exit observed.
#include "platform/console.h"
#include "support/temp_dir.h"
#include "tests/world/world_state_restore.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_exit.h"

#include <algorithm>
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
        platform::SetConsoleSink([this](COLORREF, std::string_view text) { lines_.emplace_back(text); });
        SetSettingsExitHandler([this](int code) { exitCode_ = code; });
        savedDataFolder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder("..\\Data\\");
    }

    void TearDown() override
    {
        gConfigread.SetDataFolder(savedDataFolder_);
        // What the test's files loaded into the stores stays with the test.
        settings_->Restore();
        SetSettingsExitHandler({});
        platform::SetConsoleSink({});
        std::filesystem::current_path(previous_);
    }

    // Writes below the working folder ("Valdor.ini", "Data/X.ini") or the data folder ("../Data/X.ini").
    void Write(const std::string& relative, const std::string& content)
    {
        std::string name = relative.rfind("../", 0) == 0 ? relative.substr(3) : "Valdor/" + relative;
        root_.Write(name, content);
    }

    std::filesystem::path Root() const { return root_.Path(); }

    bool Logged(const std::string& text) const
    {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines_;
    std::optional<int> exitCode_;

private:
    TempDir root_;
    std::filesystem::path previous_;
    std::string savedDataFolder_;
    std::optional<SettingsStoresSnapshot> settings_;
};
