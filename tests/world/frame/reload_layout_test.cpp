// A reload under run.sh: every file it reads is laid out anew from local/, else data/ (a world server's own folder
// from local/FOLDER/, data/FOLDER/, data/Valdor/), except the files run.sh writes at its start; each is named once.
#include "world/app/reload_layout.h"

#include "platform/path.h"
#include "tests/support/temp_dir.h"
#include "tests/world/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace
{
namespace fs = std::filesystem;

class ReloadLayoutTest : public ::testing::Test
{
protected:
    void TearDown() override { EndReloadLayout(); }

    void Begin()
    {
        BeginReloadLayout(RunLayout{top_.File("run/ValdorSiege"), top_.File("data"), top_.File("local")});
    }
    // What the reload reads at the laid-out path, once it asked for it.
    std::optional<std::string> Read(const std::string& laidOut)
    {
        const std::string path = top_.File("run/" + laidOut);
        std::string text;
        if (!platform::ReadFile(path, text))
            return std::nullopt;
        return text;
    }

    TempDir top_;
    LogCapture log_;
};

TEST_F(ReloadLayoutTest, AReloadReadsEachFileAsRunShLaysItOutNow)
{
    const struct
    {
        const char* name;
        std::map<std::string, std::string> files; // under the top folder: data/, local/ and run/
        const char* laidOut;                      // under run/
        const char* read;
        const char* line; // the line that names it, "" none
    } cases[] = {
        {"local over data",
         {{"data/Data/Other/NewsSystem.xml", "sample"}, {"local/Data/Other/NewsSystem.xml", "edited"},
          {"run/Data/Other/NewsSystem.xml", "at the start"}},
         "Data/Other/NewsSystem.xml", "edited", "run/Data/Other/NewsSystem.xml laid out anew from "},
        {"data without local",
         {{"data/Data-3/Items/Bag.xml", "sample"}, {"run/Data-3/Items/Bag.xml", "at the start"}},
         "Data-3/Items/Bag.xml", "sample", "run/Data-3/Items/Bag.xml laid out anew from "},
        {"a file new in local",
         {{"local/Data/Events/Fresh.xml", "new"}}, "Data/Events/Fresh.xml", "new",
         "run/Data/Events/Fresh.xml laid out anew from "},
        {"the folder's own from local/FOLDER",
         {{"data/Valdor/Data/ValdorInfo.ini", "base"}, {"data/ValdorSiege/Data/ValdorInfo.ini", "siege"},
          {"local/ValdorSiege/Data/ValdorInfo.ini", "edited"}, {"run/ValdorSiege/Data/ValdorInfo.ini", "base"}},
         "ValdorSiege/Data/ValdorInfo.ini", "edited", "run/ValdorSiege/Data/ValdorInfo.ini laid out anew from "},
        {"the folder's own from data/FOLDER",
         {{"data/Valdor/Data/GuildInfo.ini", "base"}, {"data/ValdorSiege/Data/GuildInfo.ini", "siege"},
          {"run/ValdorSiege/Data/GuildInfo.ini", "base"}},
         "ValdorSiege/Data/GuildInfo.ini", "siege", "run/ValdorSiege/Data/GuildInfo.ini laid out anew from "},
        {"the folder's own from data/Valdor, not local/Valdor",
         {{"data/Valdor/Data/ValdorSkill.ini", "base"}, {"local/Valdor/Data/ValdorSkill.ini", "of Valdor"},
          {"run/ValdorSiege/Data/ValdorSkill.ini", "at the start"}},
         "ValdorSiege/Data/ValdorSkill.ini", "base", "run/ValdorSiege/Data/ValdorSkill.ini laid out anew from "},
        {"unchanged",
         {{"data/Data/Shops/Shop.xml", "same"}, {"run/Data/Shops/Shop.xml", "same"}}, "Data/Shops/Shop.xml",
         "same", "run/Data/Shops/Shop.xml read as laid out from "},
        {"the settings run.sh writes into",
         {{"data/Valdor/Valdor.ini", "sample"}, {"run/ValdorSiege/Valdor.ini", "with the run's ports"}},
         "ValdorSiege/Valdor.ini", "with the run's ports", "run/ValdorSiege/Valdor.ini read as run.sh wrote it"},
        {"the server table run.sh writes",
         {{"data/Data/MapServerInfo.xml", "sample"}, {"run/Data/MapServerInfo.xml", "of worlds.ini"}},
         "Data/MapServerInfo.xml", "of worlds.ini", "run/Data/MapServerInfo.xml read as run.sh wrote it"},
        {"a file neither holds", {{"run/Data/Gone.xml", "kept"}}, "Data/Gone.xml", "kept", ""},
        {"another program's folder", {{"data/Kestrin/Kestrin.ini", "sample"}, {"run/Kestrin/Kestrin.ini", "run's"}},
         "Kestrin/Kestrin.ini", "run's", ""},
    };
    for (const auto& c : cases)
        for (const auto& [file, text] : c.files)
            top_.Write(file, text);
    fs::permissions(top_.File("run/Data/Other/NewsSystem.xml"), fs::perms::owner_read | fs::perms::owner_write);
    Begin();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.laidOut), c.read);
        if (*c.line != '\0')
            EXPECT_EQ(log_.Count(top_.File(c.line)), 1u);
        else
            EXPECT_EQ(log_.Count(top_.File(std::string("run/") + c.laidOut)), 0u);
    }
    EXPECT_TRUE(log_.Contains("laid out anew from " + top_.File("local/Data/Other/NewsSystem.xml")));
    EXPECT_EQ(fs::status(top_.File("run/Data/Other/NewsSystem.xml")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "the laid-out copy keeps its rights";
    EXPECT_EQ(Read("Data/Other/NewsSystem.xml"), "edited");
    EXPECT_EQ(log_.Count("run/Data/Other/NewsSystem.xml"), 1u) << "each file is named once a reload";

    // After the reload, and without run.sh's lay-out, every file is read as it stands.
    EndReloadLayout();
    top_.Write("local/Data/Other/NewsSystem.xml", "edited again");
    EXPECT_EQ(Read("Data/Other/NewsSystem.xml"), "edited");
    BeginReloadLayout(std::nullopt);
    EXPECT_EQ(Read("Data/Other/NewsSystem.xml"), "edited");
}
} // namespace
