// The probe against the least a timed connect can do, on the same loopback listener, and the
// probe's overshoot of its time limit.
#include "measure.h"
#include "probe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace bench;

namespace {

// The connect time nping reports against the same listener, for information: the median over
// single-attempt runs, each run's "Avg rtt" being that one attempt. Negative when nping is
// not installed or prints nothing usable.
double nping_median_ms(int port)
{
    if (std::system("command -v nping >/dev/null 2>&1") != 0)
        return -1;
    std::vector<double> rtts;
    const std::string command =
        "nping --tcp-connect -c 1 -p " + std::to_string(port) + " 127.0.0.1 2>/dev/null";
    for (int run = 0; run < 21; ++run) {
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            return -1;
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            const std::string text = line;
            const auto at = text.find("Avg rtt: ");
            if (at != std::string::npos)
                rtts.push_back(std::atof(text.c_str() + at + 9));
        }
        pclose(out);
    }
    return rtts.empty() ? -1 : median(rtts);
}

} // namespace

int main()
{
    raise_fd_limit();
    {
        AcceptingListeners listener(1);
        const int port = listener.ports()[0];
        const sockaddr_in address = loopback_address("127.0.0.1", port);
        std::vector<double> probe_ms, reference_ms;
        for (int i = 0; i < 200; ++i) { // warm up both paths
            tcp_probe("127.0.0.1", port, 1.0);
            reference_connect(address);
        }
        for (int i = 0; i < 2000; ++i) {
            // Alternate which goes first so neither always meets a warmer cache.
            if (i % 2 == 0) {
                probe_ms.push_back(tcp_probe("127.0.0.1", port, 1.0).ms.value_or(-1));
                reference_ms.push_back(reference_connect(address));
            } else {
                reference_ms.push_back(reference_connect(address));
                probe_ms.push_back(tcp_probe("127.0.0.1", port, 1.0).ms.value_or(-1));
            }
        }
        std::printf("probe median %.4f ms, reference median %.4f ms\n", median(probe_ms),
                    median(reference_ms));
        figure("probe_overhead_ratio", median(probe_ms) / median(reference_ms));
        const double nping = nping_median_ms(port);
        if (nping >= 0)
            std::printf("nping --tcp-connect median %.4f ms (for information)\n", nping);
        else
            std::printf("nping not installed (Debian package nmap): no comparison\n");
    }
    {
        DroppingListener dropping;
        std::vector<double> overshoot;
        for (int i = 0; i < 20; ++i) {
            const auto start = Clock::now();
            const ProbeResult r = tcp_probe("127.0.0.1", dropping.port(), 1.0);
            const double took = ms_since(start);
            if (r.reason != reason::timeout) {
                std::printf("expected TIMEOUT, got %s\n", r.reason.c_str());
                return 1;
            }
            overshoot.push_back(took - 1000.0);
        }
        std::printf("overshoot min %.3f ms, max %.3f ms\n",
                    *std::min_element(overshoot.begin(), overshoot.end()),
                    *std::max_element(overshoot.begin(), overshoot.end()));
        figure("timeout_overshoot_ms", median(overshoot));
    }
    return 0;
}
