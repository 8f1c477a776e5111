// Time from process start to the main window first shown, for the program's window and for
// two references started beside it: a bare QMainWindow that draws one line of text with the
// program's font request (startup_ratio), and one that draws nothing (startup_ratio_no_text,
// the earlier reference, which leaves the whole font system to the program).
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

    // Each round starts the three programs back to back on one core, in an order that turns
    // from round to round so that none always finds the caches warm; each figure is the
    // median of the rounds' own ratios.
    const CoreRounds rounds;
    constexpr int rounds_per_core = 15;
    constexpr int kinds = 3;
    const char* const modes[kinds] = {"app", "text", "bare"};
    std::map<int, std::vector<double>> on[kinds];
    std::vector<double> to_text, to_bare;
    const int core_count = static_cast<int>(rounds.cores().size());
    for (int round = 0; round < core_count; ++round) { // unmeasured: file caches warm
        rounds.pin_for(round);
        for (const char* mode : modes)
            time_to_shown(probe, mode);
    }
    for (int round = 0; round < rounds_per_core * kinds * core_count; ++round) {
        const int cpu = rounds.pin_for(round);
        double ms[kinds] = {};
        for (int i = 0; i < kinds; ++i) {
            const int kind = (round + i) % kinds;
            ms[kind] = time_to_shown(probe, modes[kind]);
        }
        for (int kind = 0; kind < kinds; ++kind)
            on[kind][cpu].push_back(ms[kind]);
        to_text.push_back(ms[0] / ms[1]);
        to_bare.push_back(ms[0] / ms[2]);
    }
    for (int cpu : rounds.cores())
        std::printf("core %d: program median %.1f ms, one line of text %.1f ms, bare QMainWindow "
                    "%.1f ms\n",
                    cpu, median(on[0][cpu]), median(on[1][cpu]), median(on[2][cpu]));
    figure("startup_ratio", median(to_text));
    figure("startup_ratio_no_text", median(to_bare));
    return 0;
}
