// The socket BIO under TLS streams.
#include "runtime/net/tls_socket_bio.h"

#include "runtime/net/socket_errors.h"

namespace qnb {

namespace {

SocketBioState* state_of(BIO* bio) { return static_cast<SocketBioState*>(BIO_get_data(bio)); }

// The call that just failed: its system error number goes to `err`, its program code is returned.
int32_t failed_call_code(int* err) {
    *err = socket_sys::last_error();
    return net_code_from_system(*err);
}

int write_socket(BIO* bio, const char* data, size_t size, size_t* written) {
    BIO_clear_retry_flags(bio);
    SocketBioState* state = state_of(bio);
    int64_t result;
    int err = 0;
    int32_t code = kNetSuccess;
    do {
        result = socket_sys::send(state->handle, data, size, nullptr);
        if (result < 0) code = failed_call_code(&err);
    } while (result < 0 && code == kNetInterrupted);
    if (result >= 0) {
        *written = size_t(result);
        return 1;
    }
    if (code == kNetWouldBlock) {
        BIO_set_retry_write(bio);
    } else {
        state->last_error = err;
    }
    return 0;
}

int read_socket(BIO* bio, char* buffer, size_t size, size_t* got) {
    BIO_clear_retry_flags(bio);
    SocketBioState* state = state_of(bio);
    int64_t result;
    int err = 0;
    int32_t code = kNetSuccess;
    do {
        result = socket_sys::receive(state->handle, buffer, size, nullptr);
        if (result < 0) code = failed_call_code(&err);
    } while (result < 0 && code == kNetInterrupted);
    if (result > 0) {
        *got = size_t(result);
        return 1;
    }
    if (result == 0) {
        state->at_end = true;
    } else if (code == kNetWouldBlock) {
        BIO_set_retry_read(bio);
    } else {
        state->last_error = err;
    }
    return 0;
}

long control_socket(BIO* bio, int command, long, void*) {
    switch (command) {
        case BIO_CTRL_FLUSH: return 1;  // nothing is buffered here
        // OpenSSL asks this to tell a closed connection from a failed read.
        case BIO_CTRL_EOF: return state_of(bio)->at_end ? 1 : 0;
        default: return 0;
    }
}

int create_socket_bio(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

int destroy_socket_bio(BIO*) { return 1; }  // the socket belongs to its slot

BIO_METHOD* make_socket_method() {
    BIO_METHOD* method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "quenbit socket");
    if (method == nullptr) return nullptr;
    BIO_meth_set_write_ex(method, write_socket);
    BIO_meth_set_read_ex(method, read_socket);
    BIO_meth_set_ctrl(method, control_socket);
    BIO_meth_set_create(method, create_socket_bio);
    BIO_meth_set_destroy(method, destroy_socket_bio);
    return method;
}

}  // namespace

BIO* new_socket_bio(SocketBioState* state) {
    // One method for the whole process: OpenSSL hands out only a few hundred BIO type numbers.
    static BIO_METHOD* const method = make_socket_method();
    if (method == nullptr) return nullptr;
    BIO* bio = BIO_new(method);
    if (bio != nullptr) BIO_set_data(bio, state);
    return bio;
}

}  // namespace qnb
