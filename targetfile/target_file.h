#pragma once

#include "host_port.h"

#include <string>
#include <string_view>
#include <vector>

// The first line of every file the writer makes.
inline constexpr std::string_view TARGET_FILE_HEADER = "# Corvane TCP Monitor targets (host:port)";

// The platform's text line end, written after every line.
#ifdef _WIN32
inline constexpr std::string_view PLATFORM_LINE_END = "\r\n";
#else
inline constexpr std::string_view PLATFORM_LINE_END = "\n";
#endif

// The targets a file's bytes hold, in file order. A UTF-8 byte-order mark at the very start
// is skipped; elsewhere, bytes that are not valid UTF-8 are dropped; lines end at LF, CR LF or
// CR; blank lines, "#" comments and lines that are not "host:port" with a valid host and a
// decimal port are skipped without a word. A line that names a target already in `listed` or
// accepted from an earlier line is skipped too (without_duplicates). The port is not
// range-checked: a digit string too large for an int becomes INT_MAX, so it stays out of range
// and its probes fail.
std::vector<HostPort> read_target_file(std::string_view bytes, const std::vector<HostPort>& listed);

// The bytes of a file holding `targets`: the header, then one "host:port" line per target,
// each line ended by `line_end`. UTF-8 without a byte-order mark.
std::string write_target_file(const std::vector<HostPort>& targets,
                              std::string_view line_end = PLATFORM_LINE_END);
