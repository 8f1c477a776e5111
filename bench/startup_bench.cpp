// Time from process start to the main window first shown, for the program's window and for a
// bare QMainWindow program, started in pairs.
#include "cores.h"
#include "measure.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

extern char** environ;

using namespace bench;

namespace {

double time_to_shown(const std::string& probe, const char* mode)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(mode), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ) != 0)
        std::exit(1);
    close(out[1]);
    char buffer[16] = {};
    const ssize_t n = read(out[0], buffer, sizeof buffer - 1);
    const double ms = ms_since(start);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (n <= 0 || std::string(buffer).rfind("shown", 0) != 0) {
        std::printf("%s did not show a window\n", mode);
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int, char* argv[])
{
    std::string probe = argv[0];
    probe = probe.substr(0, probe.rfind('/') + 1) + "startup_probe";

    // Each round starts both programs back to back on one core; the figure is the median of
    // the rounds' own ratios.
    const CoreRounds rounds;
    constexpr int rounds_per_core = 15;
    std::map<int, std::vector<double>> app_on, bare_on;
    std::vector<double> ratios;
    const int core_count = static_cast<int>(rounds.cores().size());
    for (int round = 0; round < core_count; ++round) { // unmeasured: file caches warm
        rounds.pin_for(round);
        time_to_shown(probe, "app");
        time_to_shown(probe, "bare");
    }
    for (int round = 0; round < rounds_per_core * core_count; ++round) {
        const int cpu = rounds.pin_for(round);
        // Which program goes first alternates too, so neither always finds the caches warm.
        double app = 0;
        double bare = 0;
        if (round % 2 == 0) {
            app = time_to_shown(probe, "app");
            bare = time_to_shown(probe, "bare");
        } else {
            bare = time_to_shown(probe, "bare");
            app = time_to_shown(probe, "app");
        }
        app_on[cpu].push_back(app);
        bare_on[cpu].push_back(bare);
        ratios.push_back(app / bare);
    }
    for (int cpu : rounds.cores())
        std::printf("core %d: program median %.1f ms, bare QMainWindow median %.1f ms\n", cpu,
                    median(app_on[cpu]), median(bare_on[cpu]));
    figure("startup_ratio", median(ratios));
    return 0;
}
