// Start-up as the program starts: each run execs a fresh process of a
// program linked as the client is (programs/StartupProbe.cpp), which
// prepares the app home and the interface through the host, runs the
// start-up root's registrations and delegate, lays out the key window's
// first screen (when the start-up root opens one) and ends. Beside it the
// same program ended on entering main (the loader's and static
// initialisation's share), and the floor: the exec of an empty program.
#include "BenchFolder.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef ZQ_STARTUP_PROBE
#error "ZQ_STARTUP_PROBE names the start-up probe program"
#endif
#ifndef ZQ_EMPTY_PROGRAM
#error "ZQ_EMPTY_PROGRAM names the empty program"
#endif

extern char** environ;

namespace {

// One app home for the run (warm starts after the first, which the
// benchmark's own warm-up takes), removed when the run ends.
const std::filesystem::path& benchHome() {
    static const zqbench::BenchFolder home("zequa-startup");
    return home.path();
}

// Fork, exec `arguments` with its output dropped, wait; false unless it
// ended with status 0.
bool runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runEach(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        if (!runProgram(arguments)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_ExecToFirstScreen(benchmark::State& state) {
    runEach(state, {ZQ_STARTUP_PROBE, "--home", benchHome().string()});
}
BENCHMARK(BM_ExecToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExecToMain(benchmark::State& state) {
    runEach(state, {ZQ_STARTUP_PROBE, "--at-main"});
}
BENCHMARK(BM_ExecToMain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExecEmptyProgram(benchmark::State& state) {
    runEach(state, {ZQ_EMPTY_PROGRAM});
}
BENCHMARK(BM_ExecEmptyProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
