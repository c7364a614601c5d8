// Addresses as integers and text, name resolution of local names, and this machine's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "runtime/net/net.h"
#include "support/browser_platform.h"

namespace qnb {
namespace {

TEST(HostResolution, AddressesPrintMostSignificantByteFirst) {
    const std::pair<int32_t, const char*> cases[] = {
        {0x01020304, "1.2.3.4"}, {0x7F000001, "127.0.0.1"}, {0, "0.0.0.0"},
        {-1, "255.255.255.255"}, {int32_t(0xC0A80A01u), "192.168.10.1"},
    };
    for (const auto& [ip, text] : cases) EXPECT_EQ(ipv4_to_text(ip), text);
}

TEST(HostResolution, LocalNamesAndNumbersResolve) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser resolves no names and lists no addresses of its own";
    const std::pair<const char*, uint32_t> cases[] = {
        {"127.0.0.1", 0x7F000001u}, {"localhost", 0x7F000001u}, {"10.1.2.3", 0x0A010203u},
        {"255.255.255.255", 0xFFFFFFFFu},
    };
    for (const auto& [name, ip] : cases) {
        uint32_t found = 0;
        EXPECT_TRUE(resolve_host_ipv4(name, found)) << name;
        EXPECT_EQ(found, ip) << name;
        EXPECT_EQ(uint32_t(resolve_ipv4(name)), ip) << name;
    }
}

TEST(HostResolution, EmptyNameIsThisMachine) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser resolves no names and lists no addresses of its own";
    std::string list = local_ipv4_list().str();
    // With no bar, find gives npos and substr keeps the whole text.
    std::string first = list.substr(0, list.find('|'));
    int32_t ip = resolve_ipv4("");
    ASSERT_NE(ip, -1);
    // An empty name resolves to the first listed address, or to loopback when the list is empty.
    EXPECT_EQ(ipv4_to_text(ip).str(), first.empty() ? "127.0.0.1" : first);
}

TEST(HostResolution, LocalListHasLoopbackLastAndNoTrailingBar) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser resolves no names and lists no addresses of its own";
    std::string list = local_ipv4_list().str();
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list.back(), '|');
    std::vector<std::string> entries;
    std::stringstream in(list);
    for (std::string entry; std::getline(in, entry, '|');) entries.push_back(entry);
    for (const std::string& entry : entries) {
        uint32_t ip = 0;
        // Resolving an entry and printing it back gives the same text only for a dotted numeric
        // address.
        ASSERT_TRUE(resolve_host_ipv4(entry, ip)) << entry;
        EXPECT_EQ(ipv4_to_text(int32_t(ip)).str(), entry);  // a plain dotted address
    }
    EXPECT_EQ(entries.back(), "127.0.0.1");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "127.0.0.1"), 1);
}

TEST(HostResolution, AddressListPutsLoopbackLastAndStaysWithinItsLimit) {
    const uint32_t loopback = 0x7F000001u;
    // join_ipv4_addresses ends every entry with the separator, even a lone one, while
    // local_ipv4_list has no trailing bar.
    EXPECT_EQ(join_ipv4_addresses({loopback}, '|'), "127.0.0.1|");
    EXPECT_EQ(join_ipv4_addresses({}, '|'), "");
    EXPECT_EQ(join_ipv4_addresses({loopback, 0x0A000001u, 0x7F000101u}, '\n'),
              "10.0.0.1\n127.0.1.1\n127.0.0.1\n");

    // Many addresses: the text stops short of 2048 characters, whole entries only.
    std::vector<uint32_t> many(400, 0xC0A80101u);
    many.push_back(loopback);
    std::string list = join_ipv4_addresses(many, '|');
    EXPECT_LE(list.size(), 2047u);
    EXPECT_GT(list.size(), 2047u - 13);
    EXPECT_EQ(list.substr(list.size() - 12), "192.168.1.1|");
}

}  // namespace
}  // namespace qnb
