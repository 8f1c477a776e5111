#pragma once

#include "host_port.h"
#include "target_file.h"

#include <string>
#include <string_view>
#include <vector>

// The target list handed to Prometheus and its blackbox exporter, which probe it the way the
// window does (a TCP connect, timed out, nothing sent) from servers, around the clock. Three
// files that go together in one folder:
//   targets.json    the targets, for Prometheus' file-based service discovery;
//   blackbox.yml    the exporter's tcp_connect module, with the window's time-out;
//   prometheus.yml  a scrape job that has the exporter probe every target of targets.json,
//                   at the window's interval.
// Every line is ended by `line_end`; UTF-8 without a byte-order mark.

inline constexpr std::string_view PROMETHEUS_TARGETS_FILE = "targets.json";
inline constexpr std::string_view BLACKBOX_CONFIG_FILE = "blackbox.yml";
inline constexpr std::string_view PROMETHEUS_CONFIG_FILE = "prometheus.yml";

// The exporter's module that probes as the window does.
inline constexpr std::string_view BLACKBOX_MODULE = "tcp_connect";
// Where prometheus.yml looks for the exporter: its default address, for the user to edit.
inline constexpr std::string_view BLACKBOX_EXPORTER_ADDRESS = "127.0.0.1:9115";

// One group holding every target as "host:port", in list order, labelled with the program
// that exported it. A host is written as the window's probe connects to it: an address typed
// with leading zeros without them, as other programs would read it otherwise.
std::string prometheus_targets_json(const std::vector<HostPort>& targets,
                                    std::string_view line_end = PLATFORM_LINE_END);

// The tcp_connect module: `timeout_s` for each probe, IPv4 first as the window shows.
std::string blackbox_config(int timeout_s, std::string_view line_end = PLATFORM_LINE_END);

// How long a scrape may take. Prometheus refuses one longer than its interval; within that,
// the window's time-out plus a second: the exporter ends a probe half a second before the
// scrape's time-out (its --timeout-offset), so that leaves each probe the whole time-out. With
// whole seconds, the time-out is cut exactly when it is not below the interval.
int scrape_timeout_s(int interval_s, int timeout_s);

// The scrape job: every `interval_s` seconds, each target of targets.json through the
// exporter at BLACKBOX_EXPORTER_ADDRESS. A comment in it says when the time-out was cut.
std::string prometheus_config(int interval_s, int timeout_s,
                              std::string_view line_end = PLATFORM_LINE_END);

// The three files under their names, in the order above.
struct NamedFile {
    std::string_view name;
    std::string bytes;
};
std::vector<NamedFile> prometheus_files(const std::vector<HostPort>& targets, int interval_s,
                                        int timeout_s,
                                        std::string_view line_end = PLATFORM_LINE_END);
