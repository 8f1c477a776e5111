// Reading and writing target list files, on their bytes.
#include "target_file.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

// Readable failures: "a.b:80" rather than a byte dump.
void PrintTo(const HostPort& t, std::ostream* os)
{
    *os << '"' << t.host << "\":" << t.port;
}

namespace {

using Targets = std::vector<HostPort>;

struct LineCase {
    // Also becomes the last part of the generated test's name, so it must be unique in the table
    // and hold only letters, digits and underscores.
    const char* name;
    std::string bytes;
    // Compared as a whole vector, so order and count matter too; an empty one says that each line
    // was skipped.
    Targets expected;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of LineCase; otherwise a
// failure would not show the case's name.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReaderLines : public testing::TestWithParam<LineCase> {};

TEST_P(ReaderLines, AcceptsOnlyWellFormedTargets)
{
    EXPECT_EQ(read_target_file(GetParam().bytes, {}), GetParam().expected);
}

// Forty digits exceed even a 64-bit integer, which ends at 20 digits, so a reader that merely adds
// up digits in a wider type would still overflow.
const std::string forty_digits(40, '9');

// In mark_only_at_the_very_start one mark is dropped, the second then sits in the first host and
// rejects that line, the third rejects the last line, and only c.d:81 remains. Ill-formed bytes
// inside a line do not reject it: 8, C0, 80, 0 reads as port 80. Ports are clamped to INT_MAX but
// not held to 65535. Literals are split after a hex escape where the next character is itself a
// hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderLines,
    testing::Values(
        LineCase{"plain", "a.b:80\n", {{"a.b", 80}}},
        LineCase{"last_line_without_end", "a.b:80", {{"a.b", 80}}},
        LineCase{"ipv4", "192.0.2.7:443\n", {{"192.0.2.7", 443}}},
        LineCase{"padded_host_and_port", " a.b : 80 \n", {{"a.b", 80}}},
        LineCase{"tabs_and_unicode_spaces",
                 "\t\xC2\xA0"
                 "a.b\xE3\x80\x80:\t80\xC2\xA0\n",
                 {{"a.b", 80}}},
        LineCase{"end_of_line_comment", "a.b:80 # web\n", {}}, LineCase{"no_port", "a.b:\n", {}},
        LineCase{"no_host", ":80\n", {}}, LineCase{"no_colon", "a.b 80\n", {}},
        LineCase{"two_colons", "a.b:80:90\n", {}}, LineCase{"indented_comment", "   # note\n", {}},
        LineCase{"commented_target", "#a.b:80\n", {}},
        LineCase{"blank_lines", "\n\n \t \n\na.b:80\n\n\n", {{"a.b", 80}}},
        LineCase{"cr_only", "a.b:80\rc.d:81\r", {{"a.b", 80}, {"c.d", 81}}},
        LineCase{"cr_lf", "a.b:80\r\nc.d:81\r\n", {{"a.b", 80}, {"c.d", 81}}},
        LineCase{"mixed_ends",
                 "a.b:1\rc.d:2\r\ne.f:3\n\r\ng.h:4",
                 {{"a.b", 1}, {"c.d", 2}, {"e.f", 3}, {"g.h", 4}}},
        LineCase{"mark_before_first_target",
                 "\xEF\xBB\xBF"
                 "a.b:80\nc.d:81\n",
                 {{"a.b", 80}, {"c.d", 81}}},
        LineCase{"mark_only_at_the_very_start",
                 "\xEF\xBB\xBF\xEF\xBB\xBF"
                 "a.b:80\nc.d:81\n\xEF\xBB\xBF"
                 "e.f:82\n",
                 {{"c.d", 81}}},
        LineCase{"mark_after_blank",
                 " \xEF\xBB\xBF"
                 "a.b:80\n",
                 {}},
        LineCase{"mark_before_first_comment", "\xEF\xBB\xBF# list\na.b:80\n", {{"a.b", 80}}},
        LineCase{"invalid_utf8_in_comment", "# caf\xE9 \xFF\xFE\na.b:80\n", {{"a.b", 80}}},
        LineCase{"invalid_utf8_in_host", "a\xFF.b\x80:80\n", {{"a.b", 80}}},
        LineCase{"invalid_utf8_in_port",
                 "a.b:8\xC0\x80"
                 "0\n",
                 {{"a.b", 80}}},
        LineCase{"truncated_sequence_keeps_line_end",
                 "a.b:80\xE2\x82\nc.d:81\n",
                 {{"a.b", 80}, {"c.d", 81}}},
        LineCase{"non_ascii_host", "caf\xC3\xA9.b:80\n", {}},
        LineCase{"underscore_host", "a_b.c:80\n", {}}, LineCase{"bare_name", "localhost:80\n", {}},
        LineCase{"port_zero", "a.b:0\n", {{"a.b", 0}}},
        LineCase{"port_above_range", "a.b:70000\n", {{"a.b", 70000}}},
        LineCase{"leading_zeros", "a.b:0080\n", {{"a.b", 80}}},
        LineCase{"largest_int_port", "a.b:2147483647\n", {{"a.b", INT_MAX}}},
        LineCase{"port_past_int_saturates", "a.b:2147483648\n", {{"a.b", INT_MAX}}},
        LineCase{"forty_digit_port", "a.b:" + forty_digits + "\n", {{"a.b", INT_MAX}}},
        LineCase{"forty_zeros_then_port", "a.b:" + std::string(40, '0') + "443\n", {{"a.b", 443}}},
        LineCase{"signed_port", "a.b:+80\nc.d:-1\n", {}},
        LineCase{"spaced_digits", "a.b:8 0\n", {}},
        LineCase{"arabic_indic_digits", "a.b:\xD9\xA8\xD9\xA0\n", {}},
        LineCase{"empty_file", "", {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(Reader, SkipsDuplicatesInFileAndAgainstTheList)
{
    const std::string file = "a.b:80\n"
                             " a.b : 080 \n" // same target, written differently
                             "A.b:80\n"      // host text differs: a new target
                             "a.b:81\n"
                             "c.d:1\n" // already in the list
                             "a.b:80\n";
    // e.f:2 is absent from the file and must not turn up in the result: the reader returns what is
    // new, not the merged list.
    const Targets listed = {{"c.d", 1}, {"e.f", 2}};
    // Six lines leave three: spaces and the leading zero vanish before the comparison, case in the
    // host does not, and the last a.b:80 repeats a line that is not its neighbour, so comparing
    // with the previous line alone would not do.
    const Targets expected = {{"a.b", 80}, {"A.b", 80}, {"a.b", 81}};
    EXPECT_EQ(read_target_file(file, listed), expected);
}

TEST(Reader, SaturatedPortsCollapseIntoOneTarget)
{
    // Two different huge ports cannot be told apart once saturated; both would fail anyway.
    const std::string file = "a.b:" + forty_digits + "\na.b:" + std::string(30, '8') + "\n";
    // Both ports become INT_MAX before the duplicate check, so the second line counts as a repeat.
    // The parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ(read_target_file(file, {}), (Targets{{"a.b", INT_MAX}}));
}

TEST(Writer, WritesHeaderAndOneLinePerTargetWithTheGivenLineEnd)
{
    const Targets targets = {{"a.b", 80}, {"192.0.2.7", 443}};
    EXPECT_EQ(write_target_file(targets, "\n"),
              "# Corvane TCP Monitor targets (host:port)\na.b:80\n192.0.2.7:443\n");
    EXPECT_EQ(write_target_file(targets, "\r\n"),
              "# Corvane TCP Monitor targets (host:port)\r\na.b:80\r\n192.0.2.7:443\r\n");
    EXPECT_EQ(write_target_file({}),
              std::string(TARGET_FILE_HEADER) + std::string(PLATFORM_LINE_END));
#ifdef _WIN32
    EXPECT_EQ(PLATFORM_LINE_END, "\r\n");
#else
    EXPECT_EQ(PLATFORM_LINE_END, "\n");
#endif
}

TEST(Writer, WhatItWritesReadsBackInOrder)
{
    // Neither sorted nor free of repeated hosts: a.b appears with ports 65535 and 0, which are two
    // distinct targets.
    const Targets targets = {{"z.example", 1}, {"a.b", 65535}, {"192.0.2.7", 443}, {"a.b", 0}};
    // The header does not come back as a target because it starts with #. A lone CR is tried too,
    // although neither platform default is one.
    for (const std::string_view end : {"\n", "\r\n", "\r"})
        EXPECT_EQ(read_target_file(write_target_file(targets, end), {}), targets);
}

struct Utf8Case {
    const char* name;
    // Strings rather than char pointers, because a pointer would lose everything after the zero
    // byte of nul_kept.
    std::string in;
    std::string out;
};

TEST(Utf8, DropsIllFormedSequencesOnly)
{
    // A broken sequence gives up only its own bytes: F0 9F 98 is dropped, while the C3 that
    // interrupts it starts a new character. F4 8F BF BF is U+10FFFF and stays; F4 90 80 80 would
    // be one higher and goes.
    const Utf8Case cases[] = {
        {"ascii", "abc", "abc"},
        {"two_three_four_byte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"mark_kept", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"stray_continuation",
         "a\x80\xBF"
         "b",
         "ab"},
        {"invalid_leads",
         "a\xC0\xC1\xF5\xFF"
         "b",
         "ab"},
        {"overlong_two_byte", "\xC0\xAF", ""},
        {"overlong_three_byte", "\xE0\x80\xAF", ""},
        {"overlong_four_byte", "\xF0\x80\x80\xAF", ""},
        {"surrogate", "\xED\xA0\x80x", "x"},
        {"above_max", "\xF4\x90\x80\x80x", "x"},
        {"largest_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"truncated_then_ascii",
         "\xE2\x82"
         "A",
         "A"},
        {"truncated_then_lead", "\xF0\x9F\x98\xC3\xA9", "\xC3\xA9"},
        {"truncated_at_end", "a\xF0\x9F\x98", "a"},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(drop_invalid_utf8(c.in), c.out) << c.name;
}

} // namespace
