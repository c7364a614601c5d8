// Host names and IPv4 addresses. Addresses cross the program boundary as 32-bit integers in
// host order with the first dotted octet in the top byte (1.2.3.4 is 0x01020304).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/rt_string.h"

namespace qnb {

// The host's first IPv4 address, or -1 when the name does not resolve. An empty name means
// this machine.
int32_t resolve_ipv4(const RtString& host);
// "%d.%d.%d.%d", most significant byte first.
RtString ipv4_to_text(int32_t ip);
// This machine's IPv4 addresses joined by "|", loopback last; empty when there is none.
RtString local_ipv4_list();

// The resolution behind resolve_ipv4, with success kept apart from the address (so that
// 255.255.255.255 is not mistaken for a failure). Sets the last socket error on failure.
bool resolve_host_ipv4(std::string_view host, uint32_t& ip_host_order);
// This machine's address list with any separator, each entry followed by it (the caller
// trims).
std::string local_ipv4_entries(char separator);
// The list made from `addresses`: each as "%d.%d.%d.%d" followed by the separator, 127.0.0.1
// moved to the end, stopping before the text would exceed 2047 characters.
std::string join_ipv4_addresses(const std::vector<uint32_t>& addresses, char separator);

}  // namespace qnb
