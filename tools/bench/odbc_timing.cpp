// A library to preload into a program that reaches its database through the ODBC driver: it times the driver's
// execute of prepared statements, so that a storage server's time inside the driver can be told from its own
// time between two statements.
//   BENCH_ODBC_TIMING=FILE LD_PRELOAD=build/bin/libbench_odbc_timing.so build/bin/Kestrin
// Each thread that executes appends a line to FILE after every 5,000 executions (BENCH_ODBC_TIMING_EVERY), with
// the means over them:
//   "program=P thread=T executions=N execute_cpu_us=C execute_wall_us=W between_us=B between_cpu_us=D"
// C and W: the thread's CPU and the wall time inside SQLExecute; B and D: the same from the end of one execute
// to the start of the next, gaps of 50 ms or more left out (the thread had nothing to do). Without
// BENCH_ODBC_TIMING nothing is written.
#include "tools/bench/process_cpu.h"

#include <sql.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr long kDefaultExecutionsALine = 5000;
constexpr double kIdleSeconds = 0.05;

struct ThreadTimes
{
    long executions = 0;
    double cpu = 0, wall = 0, between = 0, betweenCpu = 0;
    double lastEnd = 0, lastEndCpu = 0; // when the thread's last execute returned
};

thread_local ThreadTimes tTimes;

long ExecutionsALine()
{
    static const long every = [] {
        const char* text = std::getenv("BENCH_ODBC_TIMING_EVERY");
        const long n = text ? std::strtol(text, nullptr, 10) : 0;
        return n > 0 ? n : kDefaultExecutionsALine;
    }();
    return every;
}

void WriteLine(ThreadTimes& t)
{
    const char* path = std::getenv("BENCH_ODBC_TIMING");
    if (!path)
        return;
    if (FILE* f = std::fopen(path, "a"))
    {
        const double n = static_cast<double>(ExecutionsALine()) / 1e6;
        std::fprintf(f, "program=%s thread=%lu executions=%ld execute_cpu_us=%.1f execute_wall_us=%.1f "
                        "between_us=%.1f between_cpu_us=%.1f\n",
                     program_invocation_short_name, static_cast<unsigned long>(pthread_self()), t.executions, t.cpu / n,
                     t.wall / n, t.between / n, t.betweenCpu / n);
        std::fclose(f);
    }
    t.cpu = t.wall = t.between = t.betweenCpu = 0;
}
} // namespace

extern "C" SQLRETURN SQL_API SQLExecute(SQLHSTMT statement)
{
    using Execute = SQLRETURN (*)(SQLHSTMT);
    static const auto next = reinterpret_cast<Execute>(dlsym(RTLD_NEXT, "SQLExecute"));
    if (!next)
        return SQL_ERROR;
    ThreadTimes& t = tTimes;
    const double start = SteadySeconds(), startCpu = ThreadCpuSeconds();
    if (t.lastEnd > 0 && start - t.lastEnd < kIdleSeconds)
    {
        t.between += start - t.lastEnd;
        t.betweenCpu += startCpu - t.lastEndCpu;
    }
    const SQLRETURN r = next(statement);
    t.lastEnd = SteadySeconds();
    t.lastEndCpu = ThreadCpuSeconds();
    t.wall += t.lastEnd - start;
    t.cpu += t.lastEndCpu - startCpu;
    if (++t.executions % ExecutionsALine() == 0)
        WriteLine(t);
    return r;
}
