// The files that hand the target list to Prometheus, on their bytes. That the engine reads
// them as meant is shown by test_prometheus_engine, against the real one.
#include "prometheus_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Targets = std::vector<HostPort>;

// Wraps the expected "targets" member in the fixed frame of the file. `lines` goes in unchanged,
// so it must bring its own four-space indent and final newline, and no trailing comma, since it is
// the object's last member.
std::string json_with_targets(const std::string& lines)
{
    return "[\n"
           "  {\n"
           "    \"labels\": {\n"
           "      \"exported_by\": \"corvane-tcp-monitor\"\n"
           "    },\n" +
           lines +
           "  }\n"
           "]\n";
}

struct JsonCase {
    const char* name;
    Targets targets;
    // The whole "targets" member as it should be written, from its indent to its last newline:
    // "[]" on one line when empty, otherwise one line per target.
    std::string targets_lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JsonCase. Failures then show the case's name.
void PrintTo(const JsonCase& c, std::ostream* os)
{
    *os << c.name;
}

class TargetsJson : public testing::TestWithParam<JsonCase> {};

TEST_P(TargetsJson, HoldsEveryTargetInListOrder)
{
    // Compares the complete text, so a change of indent, comma or key order fails here even if the
    // JSON still means the same.
    EXPECT_EQ(prometheus_targets_json(GetParam().targets, "\n"),
              json_with_targets(GetParam().targets_lines));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetsJson,
    testing::Values(JsonCase{"empty_list", {}, "    \"targets\": []\n"},
                    JsonCase{"list_order_kept",
                             {{"b.example", 443}, {"192.0.2.7", 80}, {"a.example", 8080}},
                             "    \"targets\": [\n"
                             "      \"b.example:443\",\n"
                             "      \"192.0.2.7:80\",\n"
                             "      \"a.example:8080\"\n"
                             "    ]\n"},
                    // The window probes 127.0.0.10 for this; read elsewhere, the zeros could mean
                    // octal or a name.
                    JsonCase{"leading_zeros_as_probed",
                             {{"127.000.000.010", 22}, {"000192.0.2.007", 1}},
                             "    \"targets\": [\n"
                             "      \"127.0.0.10:22\",\n"
                             "      \"192.0.2.7:1\"\n"
                             "    ]\n"},
                    // From an imported file: written as listed, and the exporter's probe fails as
                    // the window's does.
                    JsonCase{"ports_outside_range",
                             {{"a.b", 0}, {"a.b", INT_MAX}},
                             "    \"targets\": [\n"
                             "      \"a.b:0\",\n"
                             "      \"a.b:2147483647\"\n"
                             "    ]\n"},
                    // Never a valid host, but the file stays well-formed JSON whatever it is given.
                    JsonCase{"characters_json_escapes",
                             {{"q\"b\\s\x01\tn.\xC3\xA9", 1}},
                             "    \"targets\": [\n"
                             "      \"q\\\"b\\\\s\\u0001\\u0009n.\xC3\xA9:1\"\n"
                             "    ]\n"}));

// In each row of the table, scrape_timeout_s is the smaller of interval_s and timeout_s + 1: 60
// and 10 give 11, 3 and 10 give 3.
struct TimeoutCase {
    int interval_s;
    int timeout_s;
    int scrape_timeout_s;
    // True in the rows where interval_s is below timeout_s + 1.
    bool cut; // the probe gets less than the window's time-out
};

void PrintTo(const TimeoutCase& c, std::ostream* os)
{
    *os << "interval " << c.interval_s << " s, time-out " << c.timeout_s << " s";
}

class ScrapeTimeout : public testing::TestWithParam<TimeoutCase> {};

// Prometheus refuses a scrape time-out above the interval; the exporter ends a probe half a
// second before the scrape's time-out.
TEST_P(ScrapeTimeout, StaysWithinTheIntervalAndSaysWhenTheTimeOutIsCut)
{
    const TimeoutCase& c = GetParam();
    EXPECT_EQ(scrape_timeout_s(c.interval_s, c.timeout_s), c.scrape_timeout_s);
    const std::string config = prometheus_config(c.interval_s, c.timeout_s, "\n");
    // The newline and indent in front and the "s" and newline behind tie the match to one whole
    // line, so a value of 1 cannot match inside 11.
    EXPECT_NE(config.find("\n    scrape_interval: " + std::to_string(c.interval_s) + "s\n"),
              std::string::npos)
        << config;
    EXPECT_NE(config.find("\n    scrape_timeout: " + std::to_string(c.scrape_timeout_s) + "s\n"),
              std::string::npos)
        << config;
    // Whole seconds less one, then ".5", spell the interval less half a second without floating
    // point: interval 3 with time-out 10 gives "2.5 s here, not 10 s", and interval 1 gives "0.5
    // s".
    const std::string cut_note = "each probe has " + std::to_string(c.interval_s - 1) +
                                 ".5 s here, not " + std::to_string(c.timeout_s) + " s";
    // Checked both ways: the note must be there when the probe is cut and absent when it is not.
    EXPECT_EQ(config.find(cut_note) != std::string::npos, c.cut) << config;
    if (c.cut) {
        // The note must also name the scrape_timeout that would give the full time-out, one second
        // above it: 11s for a time-out of 10.
        EXPECT_NE(config.find("scrape_timeout to " + std::to_string(c.timeout_s + 1) + "s."),
                  std::string::npos)
            << config;
    }
}

// 11 with 10 is the smallest interval that leaves a 10-second time-out whole; 5 with 5 is one
// second too short.
INSTANTIATE_TEST_SUITE_P(Table, ScrapeTimeout,
                         testing::Values(TimeoutCase{2, 1, 2, false},
                                         TimeoutCase{60, 10, 11, false},
                                         TimeoutCase{11, 10, 11, false},
                                         TimeoutCase{1, 1, 1, true}, // the window's defaults
                                         TimeoutCase{5, 5, 5, true}, TimeoutCase{3, 10, 3, true}));

TEST(PrometheusFiles, ThreeFilesWithTheWindowsSettings)
{
    // Interval and time-out differ, so swapping them would show: blackbox.yml must hold the plain
    // time-out, 3s, not the scrape's 4s.
    const std::vector<NamedFile> files = prometheus_files({{"a.b", 80}}, 7, 3, "\n");
    // An assertion that ends the test, because the lines below index the vector.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "targets.json");
    EXPECT_EQ(files[0].bytes, prometheus_targets_json({{"a.b", 80}}, "\n"));
    EXPECT_EQ(files[1].name, "blackbox.yml");
    EXPECT_NE(files[1].bytes.find("\n    timeout: 3s\n"), std::string::npos) << files[1].bytes;
    EXPECT_EQ(files[2].name, "prometheus.yml");
    EXPECT_EQ(files[2].bytes, prometheus_config(7, 3, "\n"));
}

TEST(PrometheusFiles, EveryLineEndsWithTheLineEndGiven)
{
    // Interval 5 with time-out 5 is a cut case, so the lines of the cut note are checked too.
    for (const NamedFile& file : prometheus_files({{"a.b", 80}, {"c.d", 9}}, 5, 5, "\r\n")) {
        // An empty file fails here as well.
        ASSERT_TRUE(file.bytes.ends_with("\r\n")) << file.name;
        for (std::size_t i = 0; i < file.bytes.size(); ++i) {
            // Each half of the pair is checked from its own side: this finds a bare newline, the
            // next check a carriage return with no newline after it.
            if (file.bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && file.bytes[i - 1] == '\r') << file.name << " at " << i;
            }
            if (file.bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < file.bytes.size() && file.bytes[i + 1] == '\n')
                    << file.name << " at " << i;
            }
        }
    }
}

} // namespace
