// Name resolution through the system resolver and the list of this machine's addresses.
#include "runtime/net/host_resolution.h"

#include <arpa/inet.h>   // Required for: ntohl
#include <cerrno>
#include <cstdio>
#include <ifaddrs.h>     // Required for: getifaddrs (the machine's interface addresses)
#include <net/if.h>      // Required for: IFF_UP
#include <netdb.h>       // Required for: getaddrinfo
#include <netinet/in.h>
#include <vector>

#include "runtime/net/socket_errors.h"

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

bool resolve_name(const std::string& name, uint32_t& ip_host_order) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int status = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        set_socket_error(status != 0 ? net_code_from_resolver(status) : kNetNoData);
        if (found != nullptr) freeaddrinfo(found);
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ip_host_order = ntohl(address->sin_addr.s_addr);
    freeaddrinfo(found);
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
        if (list.size() + text.size() + 1 > kAddressListLimit) break;
        list += text;
        list += separator;
    }
    // Loopback goes last so that the first entry is an address other machines can reach.
    if (loopback_seen && list.size() + 10 <= kAddressListLimit) {
        list += "127.0.0.1";
        list += separator;
    }
    return list;
}

std::string local_ipv4_entries(char separator) {
    std::vector<uint32_t> addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        set_socket_error_from_system(errno);
        return std::string();
    }
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0) continue;
        addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr));
    }
    freeifaddrs(interfaces);
    return join_ipv4_addresses(addresses, separator);
}

bool resolve_host_ipv4(std::string_view host, uint32_t& ip_host_order) {
    if (!host.empty()) return resolve_name(std::string(host.substr(0, host.find('\0'))), ip_host_order);
    // This machine: its first address, else loopback, else the local name.
    std::string entries = local_ipv4_entries('\n');
    std::string first = entries.substr(0, entries.find('\n'));
    if (first.size() > kLocalNameLimit) first.resize(kLocalNameLimit);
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
    if (!list.empty()) list.pop_back();
    return RtString(list);
}

}  // namespace qnb
