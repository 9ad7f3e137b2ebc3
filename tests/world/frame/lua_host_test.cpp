#include "world/base/lua_host.h"
#include "world/quests/quest_script_binding.h"
#include "world/app/script_exports.h"

#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "world/base/config_read.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class LuaHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedFolder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder(dir_.Path().string() + "/");
    }
    void TearDown() override { gConfigread.SetDataFolder(savedFolder_); }

    // Runs a chunk of script text in the host.
    bool Run(CLuaHost& host, const std::string& text)
    {
        return host.DoFile(dir_.Write("chunk.lua", text));
    }

    TempDir dir_;
    LogCapture log_;
    std::string savedFolder_;
};
}

TEST_F(LuaHostTest, CallsWithEveryArgumentAndResultKind)
{
    CLuaHost host(true);
    ASSERT_NE(host.GetLua(), nullptr);
    ASSERT_TRUE(Run(host, "function f(d, i, l, s, w) return d * 2, i + 1, l + 1, s .. '!', w + 1 end"));
    double d = 0;
    int i = 0;
    uint64_t l = 0;
    const char* s = nullptr;
    uint32_t w = 0;
    const int top = lua_gettop(host.GetLua());
    ASSERT_TRUE(luacall_Generic_Call(host, "f", "dilsw>dilsw", 1.25, -4, uint64_t{4000000000}, "hey", uint32_t{7}, &d,
                                     &i, &l, &s, &w));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(l, 4000000001u);
    EXPECT_STREQ(s, "hey!");
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(lua_gettop(host.GetLua()), top);
}

TEST_F(LuaHostTest, EmptyAndArgumentOnlySignatures)
{
    CLuaHost host;
    ASSERT_TRUE(Run(host, "calls = 0 function bump() calls = calls + 1 end function add(a, b) sum = a + b end "
                          "function get() return calls, sum end"));
    EXPECT_TRUE(luacall_Generic_Call(host, "bump", ""));
    EXPECT_TRUE(luacall_Generic_Call(host, "add", "ii>", 2, 3));
    int calls = 0, sum = 0;
    ASSERT_TRUE(luacall_Generic_Call(host, "get", ">ii", &calls, &sum));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sum, 5);
}

TEST_F(LuaHostTest, ResultConversions)
{
    CLuaHost host;
    ASSERT_TRUE(Run(host, "function numtext() return '12' end function tab() return {} end "
                          "function two() return 5, {} end function fresh() return string.rep('ab', 3) end "
                          "function collect() collectgarbage('collect') end"));
    int value = 0;
    EXPECT_TRUE(luacall_Generic_Call(host, "numtext", ">i", &value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(luacall_Generic_Call(host, "tab", ">i", &value));
    int first = 0, second = 0;
    EXPECT_FALSE(luacall_Generic_Call(host, "two", ">ii", &first, &second));
    EXPECT_EQ(first, 5); // stored before the failing one
    EXPECT_FALSE(luacall_Generic_Call(host, "two", ">iq", &first, &second));

    const char* text = nullptr;
    ASSERT_TRUE(luacall_Generic_Call(host, "fresh", ">s", &text));
    ASSERT_TRUE(luacall_Generic_Call(host, "collect", ""));
    EXPECT_STREQ(text, "ababab"); // still held for the caller after a collection
}

TEST_F(LuaHostTest, ScriptErrorsAreLoggedNotThrown)
{
    CLuaHost host;
    ASSERT_TRUE(Run(host, "function boom() error('kaboom') end"));
    const int top = lua_gettop(host.GetLua());
    EXPECT_FALSE(luacall_Generic_Call(host, "boom", ""));
    EXPECT_TRUE(log_.Contains("luacall_Generic_Call error running function 'boom'"));
    EXPECT_TRUE(log_.Contains("kaboom"));
    EXPECT_FALSE(luacall_Generic_Call(host, "missing", ">i", nullptr));
    EXPECT_TRUE(log_.Contains("luacall_Generic_Call error running function 'missing'"));
    EXPECT_FALSE(luacall_Generic_Call(host, "boom", "x"));
    EXPECT_TRUE(log_.Contains("luacall_Generic_Call invalid option (x)"));
    EXPECT_EQ(lua_gettop(host.GetLua()), top);

    EXPECT_FALSE(Run(host, "this is not lua"));
    EXPECT_TRUE(log_.Contains("Error!!, : "));
    EXPECT_FALSE(Run(host, "error('at run time')"));
    EXPECT_TRUE(log_.Contains("State = 2"));
    // The state stays usable.
    EXPECT_TRUE(Run(host, "function ok() return 1 end"));
    int one = 0;
    EXPECT_TRUE(luacall_Generic_CallState(host.GetLua(), "ok", ">i", &one));
    EXPECT_EQ(one, 1);
}

TEST_F(LuaHostTest, QuestIncludeRunsAScriptOnceAndCatchesLoops)
{
    dir_.Write("Scripts/Quests/Once.lua", "runs = (runs or 0) + 1 return 'once'");
    dir_.Write("Scripts/Quests/Loop.lua", "QuestInclude('Loop.lua')");
    CLuaHost host;
    ASSERT_TRUE(Run(host, "a = QuestInclude('Once.lua') b = QuestInclude('Once.lua')"));
    int runs = 0;
    const char* a = nullptr;
    ASSERT_TRUE(Run(host, "function get() return runs, a end"));
    ASSERT_TRUE(luacall_Generic_Call(host, "get", ">is", &runs, &a));
    EXPECT_EQ(runs, 1);
    EXPECT_STREQ(a, "once");

    EXPECT_FALSE(Run(host, "QuestInclude('Loop.lua')"));
    EXPECT_TRUE(log_.Contains("loop or previous error loading module 'Loop.lua'"));
    EXPECT_FALSE(Run(host, "QuestInclude('Nowhere.lua')"));
    EXPECT_TRUE(log_.Contains("error loading module 'Nowhere.lua' from file"));
}

TEST_F(LuaHostTest, ExportsAndGlobals)
{
    CLuaHost host;
    ASSERT_TRUE(Run(host, "function globals() return MaxNormalLevel, MaxMasterLevel, arr[1], arr[10], #arr end "
                          "function nothing() return select('#', GetRandomValue(0)), select('#', "
                          "GetLargeRandomValue(0)) end "
                          "function ranges() local r = GetRandomValue(5) local q = GetLargeRandomValue(3) "
                          "return r, q end "
                          "function connected() return gObjIsConnected(-1), gObjIsConnected(1000000) end "
                          "function say() LogAdd('from the script 100%') end"));
    int normal = 0, master = 0, first = 0, last = 0, count = 0;
    ASSERT_TRUE(luacall_Generic_Call(host, "globals", ">iiiii", &normal, &master, &first, &last, &count));
    EXPECT_EQ(normal, 400);
    EXPECT_EQ(master, 420);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(count, 10);

    int small = -1, large = -1;
    ASSERT_TRUE(luacall_Generic_Call(host, "nothing", ">ii", &small, &large));
    EXPECT_EQ(small, 0);
    EXPECT_EQ(large, 0);
    EXPECT_TRUE(log_.Contains("[LUA] ERROR - LuaGetRandomValue Divider == 0"));
    EXPECT_TRUE(log_.Contains("[LUA] ERROR - LuaGetLargeRandomValue Divider == 0"));
    for (int k = 0; k < 50; ++k)
    {
        int r = -1, q = -1;
        ASSERT_TRUE(luacall_Generic_Call(host, "ranges", ">ii", &r, &q));
        ASSERT_TRUE(r >= 0 && r < 5);
        ASSERT_TRUE(q >= 0 && q < 3);
    }
    int below = -1, past = -1;
    ASSERT_TRUE(luacall_Generic_Call(host, "connected", ">ii", &below, &past));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(past, 0);
    ASSERT_TRUE(luacall_Generic_Call(host, "say", ""));
    EXPECT_TRUE(log_.Contains("from the script 100%"));
}

TEST(ScriptExports, PentagramAndElementalTestsAgree)
{
    CLuaHost host;
    ASSERT_TRUE(luaL_dostring(host.GetLua(), "function both(c) "
                                             "return (IsPentagramItem(c) == IsElementalItem(c)) and 1 or 0, "
                                             "IsPentagramItem(c) and 1 or 0 end") == LUA_OK);
    const int pentagrams[] = {12 * 512 + 200, 12 * 512 + 220, 7 * 512 + 306, 12 * 512 + 144};
    for (int code : pentagrams)
        EXPECT_TRUE(LuaIsPentagramItem(code)) << code;
    EXPECT_FALSE(LuaIsPentagramItem(12 * 512 + 221));
    for (int code = 0; code < 16384; code += 7)
    {
        int same = 0, penta = 0;
        ASSERT_TRUE(luacall_Generic_Call(host, "both", "i>ii", code, &same, &penta));
        ASSERT_EQ(same, 1) << code;
        ASSERT_EQ(penta, LuaIsPentagramItem(code) ? 1 : 0) << code;
    }
}

TEST(ScriptExports, CreateItemOptionValues)
{
    struct Case
    {
        int values[9];
        int excellent;
        uint8_t sockets[5];
    };
    const Case cases[] = {
        {{1, 3, 255, 255, 255, 255, 255, 255, 255}, 20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{20, 20, 21, 255, 255, 255, 255, 255, 255}, 0, {20, 21, 0xFF, 0xFF, 0xFF}},
        {{0, 5, 30, 31, 32, 33, 34, 35, 2}, 32 | 1 | 8, {30, 31, 32, 33, 34}}, // the sixth socket value is dropped
    };
    for (const Case& c : cases)
    {
        const CreateItemOptions out = BuildCreateItemOptions(0, 0, 0, c.values);
        EXPECT_EQ(out.excellent, c.excellent);
        EXPECT_TRUE(std::equal(std::begin(c.sockets), std::end(c.sockets), out.sockets));
    }
}

TEST(QuestScriptBinding, MethodSyntaxReachesTheObjectAndFieldSyntaxFails)
{
    CLuaHost host;
    QuestExpLuaBind::Register(host.GetLua());
    lua_State* L = host.GetLua();
    ASSERT_EQ(luaL_dostring(L, "a = QuestExpLuaBind() b = QuestExpLuaBind()"), LUA_OK);
    ASSERT_EQ(luaL_dostring(L, "function count() return select('#', a:temp()), select('#', a:GetUserLv()) end"),
              LUA_OK);
    int tempResults = -1, levelResults = -1;
    ASSERT_TRUE(luacall_Generic_Call(host, "count", ">ii", &tempResults, &levelResults));
    EXPECT_EQ(tempResults, 0);
    EXPECT_EQ(levelResults, 1) << "GetUserLv answers a number, 0 for no user";

    ASSERT_NE(luaL_dostring(L, "a.GetUserLv(5)"), LUA_OK);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("QuestExpLuaBind expected, got number"), std::string::npos);
    lua_pop(L, 1);

    ASSERT_EQ(luaL_dostring(L, "function separate() a.mark = 1 return rawequal(a, b), b.mark == nil, "
                               "a.GetUserLv ~= b.GetUserLv end"),
              LUA_OK);
    int same = -1, untouched = -1, ownClosures = -1;
    ASSERT_EQ(luaL_dostring(L, "s1, s2, s3 = separate() s1 = s1 and 1 or 0 s2 = s2 and 1 or 0 s3 = s3 and 1 or 0"),
              LUA_OK);
    ASSERT_EQ(luaL_dostring(L, "function flags() return s1, s2, s3 end"), LUA_OK);
    ASSERT_TRUE(luacall_Generic_Call(host, "flags", ">iii", &same, &untouched, &ownClosures));
    EXPECT_EQ(same, 0);
    EXPECT_EQ(untouched, 1);
    EXPECT_EQ(ownClosures, 1);

    // Dropping the objects lets the collector free the native instances.
    ASSERT_EQ(luaL_dostring(L, "a = nil b = nil collectgarbage('collect')"), LUA_OK);
    ASSERT_NE(luaL_dostring(L, "getmetatable(QuestExpLuaBind()[0]).__gc({})"), LUA_OK);
    lua_pop(L, 1);
}

TEST(QuestScripts, ShippedScriptsRunAndDefineTheirFunctions)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string folder = std::string(source) + "/data/Data";
    LogCapture log;
    CLuaHost host;
    QuestExpLuaBind::Register(host.GetLua());
    ASSERT_TRUE(host.DoFile(folder + "\\Scripts\\Quests\\Quest_Info.lua"));
    ASSERT_TRUE(host.DoFile(folder + "\\Scripts\\Quests\\Quest_Main.lua"));
    EXPECT_TRUE(luacall_Generic_Call(host, "SetQuestInfo", ">"));
    int taken = -1;
    EXPECT_TRUE(luacall_Generic_CallState(host.GetLua(), "ItemUseQuest", "ii>i", 0, 7185, &taken));
    EXPECT_EQ(taken, 0);
}
