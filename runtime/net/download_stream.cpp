// The plain socket as a download stream.
#include "runtime/net/download_stream.h"

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_io.h"
#include "runtime/net/socket_sys.h"
#include "runtime/net/socket_table.h"

namespace qnb {

SocketStream::SocketStream(int32_t slot) : DownloadStream(socket_table().slots[slot].handle), slot_(slot) {}

bool SocketStream::send_all(std::string_view bytes) {
    return qnb::send_all(socket_table().slots[slot_], bytes.data(), int64_t(bytes.size()), nullptr) > 0;
}

StreamRead SocketStream::read(char* buffer, size_t size, size_t& got) {
    for (;;) {
        int64_t result = socket_sys::receive(handle(), buffer, size, nullptr);
        if (result > 0) {
            got = size_t(result);
            return StreamRead::kData;
        }
        if (result == 0) return StreamRead::kEnded;
        int32_t code = net_code_from_system(socket_sys::last_error());
        if (code == kNetInterrupted) continue;
        set_socket_error(code);
        // A reset loses the rest of the reply: that is a failure, not an end.
        return code == kNetWouldBlock ? StreamRead::kWaitRead : StreamRead::kFailed;
    }
}

}  // namespace qnb
