/*
 * Pins down how host text is judged, resolved and rewritten before it reaches the resolver. A
 * table of named cases runs through one parameterised test of is_valid_host, covering dotted
 * addresses, names and non-ASCII input. Plain tests then check resolve_ip and resolver_form, which
 * must agree with the validator that leading zeros are decimal. The resolve_ip checks go through
 * the system resolver, so the localhost result depends on the machine's own setup.
 */
#include "host.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct HostCase {
    // Becomes the last part of the GoogleTest test name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    // A std::string rather than a C string, so that a NUL inside survives: "a.b\0c" built with
    // length 5 keeps all five characters, where a char pointer would stop at "a.b", a valid name.
    std::string text;
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of HostCase.
void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.name << " \"" << c.text << '"';
}

class IsValidHost : public testing::TestWithParam<HostCase> {};

TEST_P(IsValidHost, JudgesTheText)
{
    EXPECT_EQ(is_valid_host(GetParam().text), GetParam().valid);
}

// The two wrapping cases are chosen to look valid after an overflow: 4294967296 is 2^32 and would
// become 0, and 18446744073709551617 is 2^64 + 1 and would become 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, IsValidHost,
    testing::Values(
        // Empty after trimming.
        HostCase{"empty", "", false}, HostCase{"spaces", "   ", false},
        HostCase{"tab_newline", "\t\n", false},
        // Dotted IPv4 addresses.
        HostCase{"address", "192.0.2.7", true},
        HostCase{"address_in_spaces", "  192.0.2.7  ", true},
        HostCase{"address_in_tab_crlf", "\t192.0.2.7\r\n", true},
        HostCase{"all_zero", "0.0.0.0", true}, HostCase{"all_255", "255.255.255.255", true},
        HostCase{"three_parts", "192.0.2", false}, HostCase{"five_parts", "192.0.2.7.1", false},
        HostCase{"first_part_256", "256.0.2.7", false},
        HostCase{"last_part_256", "192.0.2.256", false}, HostCase{"empty_part", "192..2.7", false},
        HostCase{"leading_dot", ".192.0.2.7", false}, HostCase{"trailing_dot", "192.0.2.7.", false},
        HostCase{"leading_zeros", "000192.0.2.007", true},
        HostCase{"zeros_only", "0000.0000.0000.0000", true},
        // Parts of any length, read without overflow.
        HostCase{"long_part_7", "0000000000000000000000007.0.0.1", true},
        HostCase{"long_part_255", "1.2.3.0000000000000000000000000000000000000000255", true},
        HostCase{"huge_part", "100000000000000000000000000000.1.1.1", false},
        HostCase{"wraps_in_32_bits", "4294967296.0.0.1", false},
        HostCase{"wraps_in_64_bits", "18446744073709551617.0.0.1", false},
        HostCase{"long_part_256", "1.2.3.0000000000000000000000000000000000000000256", false},
        // No digits at all: judged as a name.
        HostCase{"dots_only", "....", false},
        // Names.
        HostCase{"name", "a.b", true}, HostCase{"hyphens_at_ends", "-a.b-", true},
        HostCase{"mixed_case", "Example-1.COM", true},
        HostCase{"address_with_letter", "192.0.2.x", true},
        HostCase{"negative_looking", "1.2.3.-4", true}, HostCase{"single_label", "a", false},
        HostCase{"localhost", "localhost", false}, HostCase{"empty_label", "a..b", false},
        HostCase{"name_leading_dot", ".a.b", false}, HostCase{"name_trailing_dot", "a.b.", false},
        HostCase{"underscore", "a_b.c", false}, HostCase{"colon", "a:b.c", false},
        HostCase{"slash", "ab.c/d", false}, HostCase{"inner_space", "a b.c", false},
        HostCase{"brackets", "[::1].c", false},
        // Only ASCII letters and digits count.
        HostCase{"accented_letters", "\xC3\xA9t\xC3\xA9.fr", false}, // "été.fr"
        HostCase{"arabic_indic_digits", "\xD9\xA1.\xD9\xA2.\xD9\xA3.\xD9\xA4", false},
        HostCase{"nul_inside", std::string("a.b\0c", 5), false}),
    [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

TEST(ResolveIp, GivesTheFirstIpv4AddressOrNone)
{
    EXPECT_EQ(resolve_ip("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(resolve_ip("localhost"), "127.0.0.1");
    // Leading zeros are decimal here as in the validator, not octal as the resolver reads them.
    EXPECT_EQ(resolve_ip("127.010.000.01"), "127.10.0.1");
    // An IPv6 address has no IPv4 address.
    EXPECT_EQ(resolve_ip("::1"), std::nullopt);
    // Refused by the resolver itself, without a query: longer than any name can be.
    const std::string label(60, 'a');
    // Five labels of 60, four dots and ".test" make 309 characters, over the DNS limit of 255
    // octets. Each label is within its own limit of 63, so only the total length is at fault.
    EXPECT_EQ(resolve_ip(label + "." + label + "." + label + "." + label + "." + label + ".test"),
              std::nullopt);
    EXPECT_EQ(resolve_ip(""), std::nullopt);
}

TEST(ResolverForm, WritesDottedAddressesPlainAndLeavesNamesAlone)
{
    // Read as octal, 010 would be 8 and 0255 would be 173.
    EXPECT_EQ(resolver_form("010.000.0.0255"), "10.0.0.255");
    EXPECT_EQ(resolver_form("0000000000000000000000007.0.0.1"), "7.0.0.1");
    EXPECT_EQ(resolver_form("192.0.2.7"), "192.0.2.7");
    // One part that is not a number makes the whole text a name, so its leading zero stays.
    EXPECT_EQ(resolver_form("010.a.b"), "010.a.b");
    EXPECT_EQ(resolver_form("01.2.3"), "01.2.3");
    // A part above 255 leaves the text as it came, neither clamped nor wrapped.
    EXPECT_EQ(resolver_form("256.0.0.1"), "256.0.0.1");
}
