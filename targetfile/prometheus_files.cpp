/*
 * Builds the text of three configuration files in memory, from the target list and two
 * whole-second settings; nothing here touches the disk. Each builder starts from a raw-string
 * template with placeholders in braces, fills them in, and converts the line ends as its last
 * step. The same time-out feeds both the exporter's module and the scrape job, and the module name
 * comes from one constant, so the files agree with each other when generated together.
 */
#include "prometheus_files.h"

#include "host_text.h"

#include <algorithm>
#include <cstdio>

namespace {

// `text` as a JSON string, quotes included. Hosts never need more than the quotes, but a
// file that other programs read must stay well-formed whatever it is given.
std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string seconds(int s)
{
    return std::to_string(s) + "s";
}

// Every `key` in `text` (a template below) replaced by `value`.
void replace(std::string& text, std::string_view key, std::string_view value)
{
    // The search resumes after the inserted value, so a value that itself contains the key is
    // neither expanded again nor able to loop forever.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// `text`, written with "\n", with `line_end` instead.
std::string with_line_end(std::string_view text, std::string_view line_end)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out.append(line_end);
        else
            out += c;
    }
    return out;
}

} // namespace

std::string prometheus_targets_json(const std::vector<HostPort>& targets, std::string_view line_end)
{
    std::string listed;
    for (const HostPort& target : targets) {
        // The separator goes before each entry, so the last one has no trailing comma, which JSON
        // forbids.
        listed += listed.empty() ? "\n" : ",\n";
        listed += "      " + json_string(target_name(resolver_form(target.host), target.port));
    }
    // With no targets the placeholder becomes nothing and the list reads [].
    if (!listed.empty())
        listed += "\n    ";
    std::string json = R"([
  {
    "labels": {
      "exported_by": "corvane-tcp-monitor"
    },
    "targets": [{targets}]
  }
]
)";
    replace(json, "{targets}", listed);
    // Converting last covers the template and the inserted entries alike. A line feed inside a
    // host is already escaped by json_string, so only layout line ends change.
    return with_line_end(json, line_end);
}

std::string blackbox_config(int timeout_s, std::string_view line_end)
{
    std::string yml =
        R"(# Blackbox exporter configuration written by Corvane TCP Monitor: the module its
# Prometheus job probes with. Start the exporter with --config.file=blackbox.yml.
modules:
  {module}:
    prober: tcp
    # The window's time-out.
    timeout: {timeout}
    tcp:
      # IPv4 first, the address the window shows; a name with IPv6 addresses only
      # is probed over IPv6, as the window's probe does.
      preferred_ip_protocol: ip4
      ip_protocol_fallback: true
)";
    replace(yml, "{module}", BLACKBOX_MODULE);
    replace(yml, "{timeout}", seconds(timeout_s));
    return with_line_end(yml, line_end);
}

int scrape_timeout_s(int interval_s, int timeout_s)
{
    // With an interval of 5, a time-out of 3 gives 4, a time-out of 4 gives 5, and a time-out of
    // 10 is cut to 5.
    return std::min(timeout_s + 1, interval_s);
}

std::string prometheus_config(int interval_s, int timeout_s, std::string_view line_end)
{
    std::string yml =
        R"(# Prometheus scrape job written by Corvane TCP Monitor: the blackbox exporter probes
# every target of targets.json (kept beside this file) as the window does. Use this
# file as it is, or copy the job into your own configuration's scrape_configs.
scrape_configs:
  - job_name: corvane-tcp-monitor
    # The window's interval.
    scrape_interval: {interval}
{timeout comment}    scrape_timeout: {scrape timeout}
    metrics_path: /probe
    params:
      module: [{module}]
    file_sd_configs:
      - files: [{targets file}]
    relabel_configs:
      # Each listed host:port becomes the target the exporter probes, and the
      # instance its results are stored under.
      - source_labels: [__address__]
        target_label: __param_target
      - source_labels: [__param_target]
        target_label: instance
      # Where the blackbox exporter runs: edit to its host:port.
      - target_label: __address__
        replacement: {exporter}
)";
    const int scrape_timeout = scrape_timeout_s(interval_s, timeout_s);
    // Both texts carry their own indentation and final line end, which is why their placeholder
    // starts at column zero in the template, directly before scrape_timeout.
    std::string comment =
        scrape_timeout > timeout_s
            ? R"(    # The window's time-out and a second: the exporter ends a probe half a second
    # before the scrape's time-out, so each probe has the whole time-out.
)"
            : R"(    # The window's time-out ({timeout}) is not below its interval. Prometheus allows no
    # scrape longer than its interval, and the exporter ends a probe half a second
    # before that: each probe has {probe} s here, not {timeout}. For the window's whole
    # time-out, set scrape_interval and scrape_timeout to {longer}.
)";
    replace(comment, "{timeout}", std::to_string(timeout_s) + " s");
    // Only the second text uses this, where the scrape time-out equals the interval: an interval
    // of 5 gives 4.5, half a second less.
    replace(comment, "{probe}", std::to_string(interval_s - 1) + ".5");
    replace(comment, "{longer}", seconds(timeout_s + 1));
    replace(yml, "{timeout comment}", comment);
    replace(yml, "{interval}", seconds(interval_s));
    replace(yml, "{scrape timeout}", seconds(scrape_timeout));
    replace(yml, "{module}", BLACKBOX_MODULE);
    replace(yml, "{targets file}", PROMETHEUS_TARGETS_FILE);
    replace(yml, "{exporter}", BLACKBOX_EXPORTER_ADDRESS);
    return with_line_end(yml, line_end);
}

std::vector<NamedFile> prometheus_files(const std::vector<HostPort>& targets, int interval_s,
                                        int timeout_s, std::string_view line_end)
{
    std::vector<NamedFile> files;
    // The names are views of constants that live as long as the program, so they stay valid after
    // the return, while each entry owns its bytes.
    files.push_back({PROMETHEUS_TARGETS_FILE, prometheus_targets_json(targets, line_end)});
    files.push_back({BLACKBOX_CONFIG_FILE, blackbox_config(timeout_s, line_end)});
    files.push_back({PROMETHEUS_CONFIG_FILE, prometheus_config(interval_s, timeout_s, line_end)});
    return files;
}
