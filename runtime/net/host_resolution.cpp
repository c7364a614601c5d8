// Name resolution through the system resolver and the list of this machine's addresses.
#include "runtime/net/host_resolution.h"

#include <cstdio>
#include <vector>

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_sys.h"

namespace qnb {

namespace {

constexpr size_t kAddressListLimit = 2047;
constexpr size_t kLocalNameLimit = 1023;
constexpr uint32_t kLoopbackAddress = 0x7F000001u;

std::string dotted(uint32_t ip) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (ip >> 24) & 255u, (ip >> 16) & 255u,
                  (ip >> 8) & 255u, ip & 255u);
    return text;
}

// Keeps the last socket error in step with the result: the resolver's code on failure and success
// otherwise, so callers can read it after either outcome.
bool resolve_name(const std::string& name, uint32_t& ip_host_order) {
    int32_t code = kNetSuccess;
    if (!socket_sys::resolve_ipv4(name.c_str(), ip_host_order, code)) {
        set_socket_error(code);
        return false;
    }
    set_socket_error(kNetSuccess);
    return true;
}

}  // namespace

std::string join_ipv4_addresses(const std::vector<uint32_t>& addresses, char separator) {
    std::string list;
    bool loopback_seen = false;
    for (uint32_t ip : addresses) {
        if (ip == kLoopbackAddress) {
            loopback_seen = true;
            continue;
        }
        std::string text = dotted(ip);
        // The +1 counts the separator. Once an address would not fit, the loop stops, so later
        // shorter addresses are dropped as well.
        if (list.size() + text.size() + 1 > kAddressListLimit) break;
        list += text;
        list += separator;
    }
    // Loopback goes last so that the first entry is an address other machines can reach.
    if (loopback_seen && list.size() + 10 <= kAddressListLimit) {
        // The check above reserves ten characters: nine for this address and one for its
        // separator.
        list += "127.0.0.1";
        list += separator;
    }
    return list;
}

std::string local_ipv4_entries(char separator) {
    std::vector<uint32_t> addresses;
    if (!socket_sys::local_ipv4(addresses)) {
        set_socket_error_from_last_call();
        return std::string();
    }
    return join_ipv4_addresses(addresses, separator);
}

bool resolve_host_ipv4(std::string_view host, uint32_t& ip_host_order) {
    // Anything from the first NUL on is cut off, because the resolver is given a C string.
    if (!host.empty()) return resolve_name(std::string(host.substr(0, host.find('\0'))), ip_host_order);
    // This machine: its first address, else loopback, else the local name.
    std::string entries = local_ipv4_entries('\n');
    std::string first = entries.substr(0, entries.find('\n'));
    if (first.size() > kLocalNameLimit) first.resize(kLocalNameLimit);
    // Each fallback resets the last socket error, so when all of them fail it holds the error of
    // the final "localhost.local" lookup.
    if (!first.empty() && resolve_name(first, ip_host_order)) return true;
    if (resolve_name("127.0.0.1", ip_host_order)) return true;
    return resolve_name("localhost.local", ip_host_order);
}

int32_t resolve_ipv4(const RtString& host) {
    uint32_t ip = 0;
    if (!resolve_host_ipv4(host.view(), ip)) return -1;
    return int32_t(ip);
}

RtString ipv4_to_text(int32_t ip) { return RtString(dotted(uint32_t(ip))); }

RtString local_ipv4_list() {
    std::string list = local_ipv4_entries('|');
    // Drops the separator that follows the last entry; an empty list stays empty.
    if (!list.empty()) list.pop_back();
    return RtString(list);
}

}  // namespace qnb
