// The socket BIO under TLS streams.
#include "runtime/net/tls_socket_bio.h"

#include <cerrno>
#include <sys/socket.h>  // Required for: send, recv, MSG_NOSIGNAL

namespace qnb {

namespace {

SocketBioState* state_of(BIO* bio) { return static_cast<SocketBioState*>(BIO_get_data(bio)); }

bool would_block(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

int write_socket(BIO* bio, const char* data, size_t size, size_t* written) {
    BIO_clear_retry_flags(bio);
    SocketBioState* state = state_of(bio);
    ssize_t result;
    do {
        result = send(state->handle, data, size, MSG_NOSIGNAL);
    } while (result < 0 && errno == EINTR);
    if (result >= 0) {
        *written = size_t(result);
        return 1;
    }
    if (would_block(errno)) {
        BIO_set_retry_write(bio);
    } else {
        state->last_error = errno;
    }
    return 0;
}

int read_socket(BIO* bio, char* buffer, size_t size, size_t* got) {
    BIO_clear_retry_flags(bio);
    SocketBioState* state = state_of(bio);
    ssize_t result;
    do {
        result = recv(state->handle, buffer, size, 0);
    } while (result < 0 && errno == EINTR);
    if (result > 0) {
        *got = size_t(result);
        return 1;
    }
    if (result == 0) {
        state->at_end = true;
    } else if (would_block(errno)) {
        BIO_set_retry_read(bio);
    } else {
        state->last_error = errno;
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
