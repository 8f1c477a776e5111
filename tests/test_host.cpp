#include "host.h"

#include <gtest/gtest.h>

#include <string>

TEST(IsValidHost, JudgesEachForm)
{
    struct Row {
        std::string text;
        bool valid;
    };
    const Row rows[] = {
        // Empty after trimming.
        {"", false},
        {"   ", false},
        {"\t\n", false},
        // Dotted IPv4 addresses.
        {"192.0.2.7", true},
        {"  192.0.2.7  ", true},
        {"\t192.0.2.7\r\n", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"192.0.2", false},
        {"192.0.2.7.1", false},
        {"256.0.2.7", false},
        {"192.0.2.256", false},
        {"192..2.7", false},
        {".192.0.2.7", false},
        {"192.0.2.7.", false},
        {"000192.0.2.007", true},
        {"0000.0000.0000.0000", true},
        // Parts of any length, read without overflow.
        {"0000000000000000000000007.0.0.1", true},
        {"1.2.3.0000000000000000000000000000000000000000255", true},
        {"100000000000000000000000000000.1.1.1", false},
        {"4294967296.0.0.1", false},           // 2^32: wraps to 0 in 32 bits
        {"18446744073709551617.0.0.1", false}, // 2^64 + 1: wraps to 1 in 64 bits
        {"1.2.3.0000000000000000000000000000000000000000256", false},
        // No digits at all: judged as a name.
        {"....", false},
        // Names.
        {"a.b", true},
        {"-a.b-", true},
        {"Example-1.COM", true},
        {"192.0.2.x", true},
        {"1.2.3.-4", true},
        {"a", false},
        {"localhost", false},
        {"a..b", false},
        {".a.b", false},
        {"a.b.", false},
        {"a_b.c", false},
        {"a:b.c", false},
        {"ab.c/d", false},
        {"a b.c", false},
        {"[::1].c", false},
        // Only ASCII letters and digits count.
        {"\xC3\xA9t\xC3\xA9.fr", false},                // "été.fr"
        {"\xD9\xA1.\xD9\xA2.\xD9\xA3.\xD9\xA4", false}, // Arabic-Indic digits 1.2.3.4
        {std::string("a.b\0c", 5), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(is_valid_host(row.text), row.valid) << '"' << row.text << '"';
}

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
    EXPECT_EQ(resolve_ip(label + "." + label + "." + label + "." + label + "." + label + ".test"),
              std::nullopt);
    EXPECT_EQ(resolve_ip(""), std::nullopt);
}

TEST(ResolverForm, WritesDottedAddressesPlainAndLeavesNamesAlone)
{
    EXPECT_EQ(resolver_form("010.000.0.0255"), "10.0.0.255");
    EXPECT_EQ(resolver_form("0000000000000000000000007.0.0.1"), "7.0.0.1");
    EXPECT_EQ(resolver_form("192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(resolver_form("010.a.b"), "010.a.b");
    EXPECT_EQ(resolver_form("01.2.3"), "01.2.3");
    EXPECT_EQ(resolver_form("256.0.0.1"), "256.0.0.1");
}
