#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/console.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <thread>

namespace fs = std::filesystem;

namespace
{
std::string Slurp(const std::string& path)
{
    std::string text;
    platform::ReadFile(path, text);
    return text;
}

// Each test: its own folder as the working folder, a fixed clock, the console captured.
struct LogFixture : ::testing::Test
{
    TempDir dir{true};
    std::vector<std::string> console;
    std::mutex m;

    void SetUp() override
    {
        platform::SetTimeForTest(platform::MakeLocalTime(2024, 3, 1, 10, 0, 0));
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard lock(m);
            console.emplace_back(text);
        });
    }
    void TearDown() override
    {
        platform::SetConsoleSink(nullptr);
        platform::SetTimeForTest(std::nullopt);
    }
};
}

TEST_F(LogFixture, LaterStartsOfTheDayTakeTheNextStartNumber)
{
    const char* expected[] = {"Log/01.03.2024_Valdor.log", "Log/01.03.2024_Valdor_start-2.log",
                              "Log/01.03.2024_Valdor_start-3.log"};
    for (const char* name : expected)
    {
        TLog log;
        log.Init(1, 100, "Valdor");
        log.LogAdd("hello %d", 1);
        EXPECT_EQ(log.FilePath(), name);
        EXPECT_EQ(Slurp(name), "[10:00:00] hello 1\n");
    }
}

TEST_F(LogFixture, PastTheSizeLimitTheFileContinuesInTheNextFreePart)
{
    fs::create_directory("Log");
    std::ofstream("Log/01.03.2024_Kestrin_part-1.log") << "earlier run\n";
    TLog log;
    log.Init(1, 1, "Kestrin");
    log.LogAdd("%s", std::string(1048576, 'x').c_str()); // this write brings the file to the limit
    EXPECT_EQ(log.FilePath(), "Log/01.03.2024_Kestrin_part-2.log");
    log.LogAdd("next");
    EXPECT_EQ(Slurp("Log/01.03.2024_Kestrin_part-2.log"), "[10:00:00] next\n");
    EXPECT_EQ(Slurp("Log/01.03.2024_Kestrin_part-1.log"), "earlier run\n");
}

TEST_F(LogFixture, DayChangeNamesCarryTheStartDate)
{
    TLog log;
    log.Init(1, 1, "Valdor");
    log.LogAdd("first day");
    platform::SetTimeForTest(platform::MakeLocalTime(2024, 3, 2, 0, 0, 1));
    log.LogAdd("second day"); // written to the old file, then the day change
    EXPECT_EQ(log.FilePath(), "Log/01.03.2024_-_02.03.2024_Valdor.log");
    log.LogAdd("%s", std::string(1048576, 'y').c_str());
    // Size parts of the second day are named from that day's first-file name.
    EXPECT_EQ(log.FilePath(), "Log/02.03.2024_Valdor_part-1.log");
    platform::SetTimeForTest(platform::MakeLocalTime(2024, 3, 3, 8, 0, 0));
    log.CheckRollover();
    EXPECT_EQ(log.FilePath(), "Log/01.03.2024_-_03.03.2024_Valdor.log");
    log.LogAdd("third day");
    EXPECT_EQ(Slurp("Log/01.03.2024_-_03.03.2024_Valdor.log"), "[08:00:00] third day\n");
    EXPECT_EQ(Slurp("Log/01.03.2024_Valdor.log"), "[10:00:00] first day\n[00:00:01] second day\n");
}

TEST_F(LogFixture, RingKeepsTheLast90LinesCutTo199Characters)
{
    TLog log;
    log.Init(1, 100, "Valdor");
    for (int i = 1; i <= 95; ++i)
        log.LogAddColor(RGB(1, 2, 3), "line %d", i);
    auto lines = log.PaintRing();
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_STREQ(lines.front().text, "[10:00:00] line 6");
    EXPECT_STREQ(lines.back().text, "[10:00:00] line 95");
    EXPECT_EQ(lines.back().colour, RGB(1, 2, 3));
    EXPECT_EQ(log.PaintRing(3).size(), 3u);
    EXPECT_STREQ(log.PaintRing(3).back().text, "[10:00:00] line 95");

    std::string longText(300, 'z');
    log.LogAdd("%s", longText.c_str());
    EXPECT_EQ(log.PaintRing(1).back().length, 199u);
    EXPECT_NE(Slurp(log.FilePath()).find("[10:00:00] " + longText + "\n"), std::string::npos);
}

TEST_F(LogFixture, FileLoggingOffWritesNoFileNorFolder)
{
    TLog log;
    log.Init(0, 100, "Valdor");
    log.LogAdd("only in the ring");
    uint8_t bytes[] = {0xC1, 0x03, 0xF1};
    log.HexDump("DATA SEND", bytes, 3);
    EXPECT_FALSE(fs::exists("Log"));
    EXPECT_EQ(log.PaintRing(1).size(), 1u);
}

TEST_F(LogFixture, HexDumpGoesToTheFileOnly)
{
    TLog log;
    log.Init(1, 100, "Valdor");
    uint8_t bytes[] = {0xC1, 0x0C, 0xF1, 0x00};
    log.HexDump("DATA RECV", bytes, sizeof bytes);
    EXPECT_EQ(Slurp(log.FilePath()), "[10:00:00][DATA RECV][4] Buffer: (C1 0C F1 00 )\n");
    EXPECT_TRUE(log.PaintRing().empty());
}

TEST_F(LogFixture, UnwritableLogFolderIsReportedOnceAndTheProgramGoesOn)
{
    std::ofstream("Log") << "a file where the folder should be";
    TLog log;
    log.Init(1, 100, "Valdor");
    for (int i = 0; i < 5; ++i)
        log.LogAdd("line %d", i);
    int reports = 0;
    for (const auto& line : console)
        if (line.find("Log file create error.") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(log.PaintRing().size(), 5u);
}

TEST_F(LogFixture, MessageBoxesAreLoggedAndReturnAtOnce)
{
    TLog log;
    log.Init(1, 100, "Valdor");
    log.MsgBox("Error - cannot load %s file", "Common.ini");
    EXPECT_EQ(log.MsgBoxEx(MB_YESNO | MB_DEFBUTTON2, "Close", "Sure?"), IDNO);
    std::string text = Slurp(log.FilePath());
    EXPECT_NE(text.find("[error] Error - cannot load Common.ini file"), std::string::npos);
    EXPECT_NE(text.find("[Close] Sure?"), std::string::npos);
}

TEST_F(LogFixture, TopicLogsUseTheirFolderTopicAndServerName)
{
    CNamedLogFile gm("GM_LOG", "GM_LOG", "Valdor-1");
    gm.Output("%s moved %d", "admin", 3);
    EXPECT_EQ(gm.Path(), "GM_LOG/01.03.2024_GM_LOG_Valdor-1.log");
    EXPECT_EQ(Slurp(gm.Path()), "[10:00:00] admin moved 3\n");
    CNamedLogFile again("GM_LOG", "GM_LOG", "Valdor-1");
    EXPECT_EQ(again.Path(), "GM_LOG/01.03.2024_GM_LOG_Valdor-1_start-2.log");
}

TEST_F(LogFixture, ABufferedTopicLogWritesTheSameFilesAsOneWrittenLineByLine)
{
    // The same lines, the time moving and the size limit passed on the way, into a log flushed with every line
    // and one flushed once at the end: the same parts with the same texts.
    CNamedLogFile direct("SQL", "DIRECT", "Kestrin", 100);
    CNamedLogFile buffered("SQL", "BUFFERED", "Kestrin", 100, 600000);
    const std::vector<std::string> texts = {"SELECT 1", std::string(90, 'x'), "evil\r\nline", "after the limit",
                                            "UPDATE Character SET Money=5 WHERE Name='O''Neil'"};
    std::vector<std::string> directPaths;
    std::vector<std::string> bufferedPaths;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        platform::SetTimeForTest(platform::MakeLocalTime(2024, 3, 1, 10, 0, static_cast<int>(i) * 2));
        directPaths.push_back(direct.Path()); // the file the line goes to
        bufferedPaths.push_back(buffered.Path());
        direct.Output("%s", texts[i].c_str());
        buffered.OutputText(texts[i]);
    }
    buffered.Flush();
    ASSERT_EQ(directPaths.size(), bufferedPaths.size());
    for (size_t i = 0; i < directPaths.size(); ++i)
    {
        EXPECT_EQ(bufferedPaths[i].substr(8), directPaths[i].substr(6)) << i; // past "BUFFERED" and "DIRECT"
        EXPECT_EQ(Slurp(bufferedPaths[i]), Slurp(directPaths[i])) << i;
    }
    EXPECT_NE(directPaths.front(), directPaths.back()); // the limit was passed
    EXPECT_NE(Slurp(directPaths.back()).find("[10:00:08] UPDATE"), std::string::npos);
}

TEST(LogEscapeControls, ControlBytesBecomeVisibleAndPrintableTextStays)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text, 100% \\ kept", "plain text, 100% \\ kept"},
        {"evil\r\n[10:00:00] Valdor closed", "evil\\x0D\\x0A[10:00:00] Valdor closed"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07"},
        {std::string("nul\0tab\tdel\x7f", 12), "nul\\x00tab\\x09del\\x7F"},
        {"\xc2\x9b" "31m csi", "\\xC2\\x9B31m csi"},           // the C1 control CSI in UTF-8
        {"caf\xc3\xa9 \xc2\xa0 \x80\xe9", "caf\xc3\xa9 \xc2\xa0 \x80\xe9"}, // UTF-8 and single-byte letters
        {"ends with a line end\n", "ends with a line end\\x0A"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogEscapeControls(c.in), c.out) << c.in;
}

namespace
{
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = LogFormat(format, args);
    va_end(args);
    return out;
}
}

// The format is the program's own text; its arguments may come from outside.
TEST(LogFormat, OnlyTheTextArgumentsAreEscapedAndEveryOtherConversionIsPrintfs)
{
    const std::string evil = "a\r\n[10:00:00] b\x1b[31m";
    EXPECT_EQ(Format("Attempt to Login : %s", evil.c_str()), "Attempt to Login : a\\x0D\\x0A[10:00:00] b\\x1B[31m");
    EXPECT_EQ(Format("[%-6s|%.2s|%*.*s]", "\n", "ab\x07", 4, 2, "\x1bxyz"), "[\\x0A     |ab|  \\x1Bx]");
    EXPECT_EQ(Format("%c%c", 'A', '\x1b'), "A\\x1B");
    EXPECT_EQ(Format("File %s not found.\nReview the paths", "x.ini"), "File x.ini not found.\nReview the paths");
    EXPECT_EQ(Format("Error!!, : %s\n", "stack\n"), "Error!!, : stack\\x0A");
    EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");

    void* pointer = reinterpret_cast<void*>(0x1234);
    const char* numbers = "%d %i %5u %-3x| %02X %o %ld %lld %llu %zu %zd %hhu %hd %jd %.3f %8.2e %g %Lf %p %% %*d";
    char expected[256];
    std::snprintf(expected, sizeof expected, numbers, -7, 42, 9u, 0xabu, 0x0fu, 8u, -123456789L, -9000000000LL,
                  18000000000ULL, size_t{77}, ptrdiff_t{-5}, 300u & 0xff, -3, intmax_t{-11}, 3.14159, 12345.678, 0.5,
                  2.5L, pointer, 6, 12);
    EXPECT_EQ(Format(numbers, -7, 42, 9u, 0xabu, 0x0fu, 8u, -123456789L, -9000000000LL, 18000000000ULL, size_t{77},
                     ptrdiff_t{-5}, 300u & 0xff, -3, intmax_t{-11}, 3.14159, 12345.678, 0.5, 2.5L, pointer, 6, 12),
              expected);
}

TEST_F(LogFixture, AnOutsideTextNeverStartsALineNorReachesTheTerminalRaw)
{
    TLog log;
    log.Init(1, 100, "Tavish");
    const std::string account = "x\r\n[10:00:00] Connection Accept: 1.2.3.4\x1b[31m";
    log.LogAdd("Attempt to Login : %s", account.c_str());
    log.LogAddColor(LOG_RED, "%s", account.c_str());
    log.MsgBox("%s", account.c_str());
    platform::MessageBox(account, "About", MB_OK); // a box of any part of the program
    CNamedLogFile topic("MSG_LOG", "MSG_LOG", "Valdor-1");
    topic.Output("[Whisper] %s", account.c_str());

    const std::string escaped = "x\\x0D\\x0A[10:00:00] Connection Accept: 1.2.3.4\\x1B[31m";
    const std::string expected = "[10:00:00] Attempt to Login : " + escaped + "\n[10:00:00] " + escaped +
                                 "\n[10:00:00] [error] " + escaped + "\n[10:00:00] [About] " + escaped + "\n";
    EXPECT_EQ(Slurp(log.FilePath()), expected);
    EXPECT_EQ(Slurp(topic.Path()), "[10:00:00] [Whisper] " + escaped + "\n");
    ASSERT_EQ(console.size(), 4u);
    for (const std::string& line : console)
        EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
    for (const RingLine& line : log.PaintRing())
        EXPECT_EQ(std::string(line.text).find_first_of("\r\n\x1b"), std::string::npos) << line.text;
}

// A file that can take no more (a file-size limit stands in for a full disk): the first lost line is said once on the
// console and standard error, and the first line written again says how many were lost.
TEST_F(LogFixture, LostLinesAreReportedOnceAndCountedWhenWritingResumes)
{
    TLog log;
    log.Init(1, 100, "Valdor");
    log.LogAdd("before the disk filled");
    const auto fileSize = static_cast<rlim_t>(fs::file_size(log.FilePath()));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = fileSize;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    for (int i = 0; i < 4; ++i)
        log.LogAdd("lost line %d", i);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    log.LogAdd("after the disk was freed");

    std::vector<std::string> notices;
    for (const auto& line : console)
        if (line.find("Log lines are being lost") != std::string::npos || line.find("Log writing resumed") != std::string::npos)
            notices.push_back(line);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("Log lines are being lost: " + log.FilePath()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("File too large"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("4 lines were lost"), std::string::npos) << notices[1];
    const std::string text = Slurp(log.FilePath());
    EXPECT_NE(text.find("before the disk filled"), std::string::npos);
    EXPECT_EQ(text.find("lost line"), std::string::npos);
    EXPECT_NE(text.find("after the disk was freed"), std::string::npos);
}

// The SQL log's way: lines wait in the buffer and go out once a period. While the disk stays full, the periods with
// nothing to write say nothing; the resume comes once, with the first line that reached the file, and counts every
// line lost since the loss began.
TEST_F(LogFixture, ABufferedLogSaysItResumedOnlyOnceALineReachedTheFile)
{
    CNamedLogFile sql("SQL", "SQL_LOG", "Kestrin", CNamedLogFile::kDefaultSizeLimit, 600000);
    sql.OutputText("before the disk filled");
    sql.Flush();
    {
        FullDisk full(fs::file_size(sql.Path()));
        ASSERT_TRUE(full.Ok());
        sql.OutputText("lost 1");
        sql.OutputText("lost 2");
        sql.Flush();
        for (int period = 0; period < 5; ++period)
            sql.Flush(); // nothing came in these periods
        sql.OutputText("lost 3");
        sql.Flush();
        sql.Flush();
    }
    sql.Flush(); // the disk has room again, but nothing was written yet
    sql.OutputText("after the disk was freed");
    sql.Flush();
    sql.Flush();

    std::vector<std::string> notices;
    for (const auto& line : console)
        if (line.find("Log lines are being lost") != std::string::npos || line.find("Log writing resumed") != std::string::npos)
            notices.push_back(line);
    ASSERT_EQ(notices.size(), 2u) << ::testing::PrintToString(notices);
    EXPECT_NE(notices[0].find("Log lines are being lost: " + sql.Path()), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("Log writing resumed in " + sql.Path() + ": 3 lines were lost"), std::string::npos)
        << notices[1];
    const std::string text = Slurp(sql.Path());
    EXPECT_NE(text.find("before the disk filled"), std::string::npos);
    EXPECT_EQ(text.find("lost "), std::string::npos);
    EXPECT_NE(text.find("after the disk was freed"), std::string::npos);
}

// A log file that cannot be opened (here its folder is a file) loses its lines with a count, is tried again, and
// says how many were lost once a line reaches it.
TEST_F(LogFixture, ALogThatCouldNotBeOpenedIsTriedAgainAndCountsWhatItLost)
{
    std::ofstream("Log") << "a file where the folder should be";
    TLog log;
    log.Init(1, 100, "Valdor");
    int written = 0;
    for (; written < 3; ++written)
        log.LogAdd("line %d", written);
    fs::remove("Log");
    fs::create_directory("Log");
    auto resumed = [this] {
        std::lock_guard lock(m);
        for (const auto& line : console)
            if (line.find("Log writing resumed") != std::string::npos)
                return line;
        return std::string();
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (resumed().empty() && std::chrono::steady_clock::now() < end)
    {
        log.LogAdd("line %d", written++);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string notice = resumed();
    ASSERT_FALSE(notice.empty());
    const std::string text = Slurp(log.FilePath());
    const auto inFile = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    ASSERT_GE(inFile, 1);
    EXPECT_NE(notice.find(std::to_string(written - inFile) + " lines were lost"), std::string::npos) << notice;
    EXPECT_EQ(text.find("line 0"), std::string::npos);
    EXPECT_NE(text.find("line " + std::to_string(written - 1)), std::string::npos);
    int losses = 0;
    for (const auto& line : console)
        if (line.find("Log lines are being lost: " + log.FilePath() + " cannot be opened (Not a directory)") !=
            std::string::npos)
            ++losses;
    EXPECT_EQ(losses, 1);
}
