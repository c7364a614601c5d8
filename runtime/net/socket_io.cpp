// Send and receive loops over the system socket calls.
#include "runtime/net/socket_io.h"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>  // Required for: sockaddr_in
#include <sys/socket.h>  // Required for: send, sendto, recv, recvfrom, MSG_NOSIGNAL

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"

namespace qnb {

namespace {

// While a buffer is full or empty, wait for the handle this long before trying again rather
// than spinning on the processor.
constexpr int kRetryWaitMs = 5;
// One receive never needs more room than the largest datagram; a TCP receive simply returns
// what fits.
constexpr int32_t kLargestReceive = 65536;

// One receive call; returns the system result and leaves errno as the call did.
ssize_t receive_once(SocketSlot& slot, char* buffer, size_t size) {
    if (!slot.is_udp) return recv(slot.handle, buffer, size, 0);
    slot.address = SocketAddress{};
    sockaddr_in sender{};
    socklen_t sender_size = sizeof sender;
    ssize_t got = recvfrom(slot.handle, buffer, size, 0, reinterpret_cast<sockaddr*>(&sender),
                           &sender_size);
    if (got >= 0) slot.address = from_system_address(sender);
    return got;
}

}  // namespace

int32_t send_all(SocketSlot& slot, const char* data, int64_t size, const SocketAddress* target) {
    if (size <= 0) return 0;
    sockaddr_in system_target;
    if (target != nullptr) to_system_address(*target, system_target);
    int64_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL: a peer that has gone away is an error result, not a process signal.
        ssize_t result = target != nullptr
            ? sendto(slot.handle, data + sent, size_t(size - sent), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&system_target), sizeof system_target)
            : send(slot.handle, data + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (result > 0) {
            sent += result;
            continue;
        }
        int err = errno;
        if (result < 0 && (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)) {
            wait_for_handle(slot.handle, true, kRetryWaitMs);
            continue;
        }
        set_socket_error_from_system(result < 0 ? err : EPIPE);
        return -1;
    }
    set_socket_error(kNetSuccess);
    return int32_t(std::min<int64_t>(sent, INT32_MAX));
}

int32_t socket_send(int32_t slot, const RtString& data) {
    SocketSlot* record = open_slot(slot);
    if (record == nullptr) return -1;
    return send_all(*record, data.c_str(), int64_t(data.length()), nullptr);
}

int32_t socket_receive_raw(int32_t slot, char* buffer, int32_t size, ReceiveMode mode) {
    SocketSlot* record = open_slot(slot);
    if (record == nullptr) return -1;
    if (buffer == nullptr || size <= 0) {
        set_socket_error(kNetInvalidArgument);
        return -1;
    }
    if (mode == ReceiveMode::kSingle) {
        ssize_t got;
        do {
            got = receive_once(*record, buffer, size_t(size));
        } while (got < 0 && errno == EINTR);
        if (got >= 0) {
            set_socket_error(kNetSuccess);
            return int32_t(got);
        }
        int err = errno;
        set_socket_error_from_system(err);
        if (err == ECONNRESET) return 0;
        if (err == EAGAIN || err == EWOULDBLOCK) return -2;
        return -1;
    }
    int32_t filled = 0;
    while (filled < size) {
        ssize_t got = receive_once(*record, buffer + filled, size_t(size - filled));
        if (got > 0) {
            filled += int32_t(got);
            continue;
        }
        if (got == 0) {
            set_socket_error(kNetSuccess);
            return 0;
        }
        int err = errno;
        if (err == EINTR) continue;
        set_socket_error_from_system(err);
        if (err == EAGAIN || err == EWOULDBLOCK) {
            if (filled == 0) return -2;
            // The rest is on its way: wait for it instead of spinning.
            wait_for_handle(record->handle, false, kRetryWaitMs);
            continue;
        }
        if (err == ECONNRESET) return 0;
        return -1;
    }
    set_socket_error(kNetSuccess);
    return size;
}

int32_t socket_receive(int32_t slot, int32_t max_bytes, RtString& text) {
    text.clear();
    if (open_slot(slot) == nullptr) return -1;
    if (max_bytes <= 0) {
        set_socket_error(kNetInvalidArgument);
        return -1;
    }
    int32_t room = std::min(max_bytes, kLargestReceive);
    text.reserve(uint32_t(room), false);
    int32_t got = socket_receive_raw(slot, text.data(), room, ReceiveMode::kSingle);
    if (got <= 0) {
        text.clear();
        return got;
    }
    text.set_length(uint32_t(got));
    return got;
}

void socket_set_blocking(int32_t slot, bool blocking) {
    if (slot < 0 || slot >= kSocketSlotCount) return;
    SocketSlot& record = socket_table().slots[slot];
    if (record.handle == -1) return;
    set_handle_blocking(record.handle, blocking);
}

}  // namespace qnb
