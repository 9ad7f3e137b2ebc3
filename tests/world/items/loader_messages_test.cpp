// The operator's message when an item or figure table file cannot be read: each loader names the file, and
// the loaders below keep the table they had.
#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "tests/world/store_reset.h"
#include "world/data/combat/default_class_info.h"
#include "world/objects/exp_manager.h"
#include "world/economy/cash_shop.h"
#include "world/data/items/item_attribute.h"
#include "world/items/item_stack.h"
#include "world/data/items/set_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace
{
struct LoaderCase
{
    const char* Name;
    std::function<void(const std::string&)> Load;
    const char* Expected; // the message before the path
    const char* After;    // what follows the path ("" when the path ends the text)
};

TEST(LoaderMessages, BrokenOrMissingFilesAreReportedWithTheirPath)
{
    const ItemTableScope items;
    TempDir dir;
    const std::string broken = dir.Write("Broken.xml", "<Root><Unclosed");
    const std::string missing = dir.File("Missing.txt");
    const LoaderCase cases[] = {
        {"ItemList", [](const std::string& p) { OpenItemScript(p); }, "[error] Error loading ", " file ("},
        {"ItemSetType", [](const std::string& p) { gSetItemOption.LoadSetItemType(p); }, "[error] Failed to load ",
         " file ("},
        {"ItemSetOption", [](const std::string& p) { gSetItemOption.LoadSetItemOption(p); },
         "[error] Failed to load ", " file ("},
        {"DefaultClassType", [](const std::string& p) { CDefaultClassInfo().LoadData(p); }, "[error] ",
         " file load fail ("},
        {"ExpSystem", [](const std::string& p) { CExpManager().LoadScript(p); }, "[error] [Exp Manager] Cannot load ",
         " file ("},
    };
    for (const LoaderCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        c.Load(broken);
        EXPECT_TRUE(log.Contains(std::string(c.Expected) + broken + c.After));
    }

    // The plain-text loaders show the tokenizer's own reason.
    const std::pair<const char*, std::function<void(const std::string&)>> textLoaders[] = {
        {"ItemStack", [](const std::string& p) { CItemStack().LoadScript(p); }},
        {"CashShopPackage", [](const std::string& p) { g_CashShop.LoadPackageList(p); }},
    };
    for (const auto& [name, load] : textLoaders)
    {
        SCOPED_TRACE(name);
        LogCapture log;
        load(missing);
        EXPECT_TRUE(log.Contains("[error] [" + missing + "] Could not open file"));
        EXPECT_FALSE(log.Contains("The file were not configured correctly"));
    }
}

TEST(LoaderMessages, ACodeBeyondTheListIsBoxedAndAnswered0)
{
    const ItemTableScope items;
    TempDir dir;
    LogCapture log;
    const std::string list = "<ItemList><Section Index=\"17\"><Item Index=\"0\" Width=\"1\" Height=\"1\"/></Section>"
                             "<Section Index=\"1\"><Item Index=\"3\" Width=\"1\" Height=\"1\"/></Section></ItemList>";
    EXPECT_EQ(0, OpenItemScript(dir.Write("ItemList.xml", list)));
    EXPECT_TRUE(log.Contains("[error] Error - wrong Item configuration (ItemType:17 ItemIndex:0) in Section:17"));
    EXPECT_EQ(1, ItemAttribute[ItemCode(1, 3)].Loaded);
    EXPECT_EQ(1, OpenItemScript(dir.Write("Good.xml", "<ItemList><Section Index=\"1\"><Item Index=\"3\" Width=\"1\" "
                                                      "Height=\"1\"/></Section></ItemList>")));
}
} // namespace
