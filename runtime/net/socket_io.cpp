// Send and receive loops over the system socket calls.
#include "runtime/net/socket_io.h"

#include <algorithm>

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_sys.h"

namespace qnb {

namespace {

// While a buffer is full or empty, wait for the handle this long before trying again rather
// than spinning on the processor.
constexpr int kRetryWaitMs = 5;
// One receive never needs more room than the largest datagram; a TCP receive simply returns
// what fits.
constexpr int32_t kLargestReceive = 65536;

// One receive call; returns the system result and leaves the system's error as the call did.
int64_t receive_once(SocketSlot& slot, char* buffer, size_t size) {
    if (!slot.is_udp) return socket_sys::receive(slot.handle, buffer, size, nullptr);
    slot.address = SocketAddress{};
    return socket_sys::receive(slot.handle, buffer, size, &slot.address);
}

// The program's code for the error of the call that just failed.
int32_t last_call_code() { return net_code_from_system(socket_sys::last_error()); }

}  // namespace

int32_t send_all(SocketSlot& slot, const char* data, int64_t size, const SocketAddress* target) {
    if (size <= 0) return 0;
    int64_t sent = 0;
    while (sent < size) {
        int64_t result = socket_sys::send(slot.handle, data + sent, size_t(size - sent), target);
        if (result > 0) {
            sent += result;
            continue;
        }
        // Nothing sent and no error: the peer has gone.
        int32_t code = result < 0 ? last_call_code() : int32_t(kNetConnectionReset);
        if (code == kNetWouldBlock || code == kNetInterrupted) {
            socket_sys::wait(slot.handle, true, kRetryWaitMs);
            continue;
        }
        set_socket_error(code);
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
        int64_t got;
        int32_t code;
        do {
            got = receive_once(*record, buffer, size_t(size));
            code = got < 0 ? last_call_code() : int32_t(kNetSuccess);
        } while (code == kNetInterrupted);
        if (got >= 0) {
            set_socket_error(kNetSuccess);
            return int32_t(got);
        }
        set_socket_error(code);
        if (code == kNetConnectionReset) return 0;
        if (code == kNetWouldBlock) return -2;
        return -1;
    }
    int32_t filled = 0;
    while (filled < size) {
        int64_t got = receive_once(*record, buffer + filled, size_t(size - filled));
        if (got > 0) {
            filled += int32_t(got);
            continue;
        }
        if (got == 0) {
            set_socket_error(kNetSuccess);
            return 0;
        }
        int32_t code = last_call_code();
        if (code == kNetInterrupted) continue;
        set_socket_error(code);
        if (code == kNetWouldBlock) {
            if (filled == 0) return -2;
            // The rest is on its way: wait for it instead of spinning.
            socket_sys::wait(record->handle, false, kRetryWaitMs);
            continue;
        }
        if (code == kNetConnectionReset) return 0;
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
    if (record.handle == kNoSocket) return;
    set_handle_blocking(record.handle, blocking);
}

}  // namespace qnb
