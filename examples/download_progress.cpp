// A download with a progress bar: fetches a file over HTTP on a plain socket, a piece every
// frame, so the window keeps drawing while the data arrives.
//
//   example_download_progress [HOST PORT PATH]     (default: 127.0.0.1 8000 /)
// For instance, serve a folder with `python3 -m http.server 8000` and name a file in it.
// The file is saved as "download.bin" in the temporary folder.
//
// Shows: TCP sockets (connect, send, receive without waiting), text handling, drawing.
#include <string>

#include "example_frames.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kWidth = 640, kHeight = 240;
// What one frame takes from the socket at most: a frame never spends long on the network.
constexpr int kPieceBytes = 64 * 1024;

qnb::RtString host = "127.0.0.1", path = "/";
int port = 8000;

struct Download {
    int socket = -1;
    std::string received;        // the reply as it arrives: header, blank line, body
    size_t body_start = 0;       // where the body begins, once the header is complete
    long long body_length = -1;  // from the Content-Length header; -1 when not given
    bool finished = false;
    bool failed = false;
    qnb::RtString message;
};

// The header ends at the first blank line; it names the body's length.
void read_header(Download& d) {
    const size_t end = d.received.find("\r\n\r\n");
    if (end == std::string::npos) return;
    d.body_start = end + 4;
    const qnb::RtString header(d.received.substr(0, end));
    const qnb::RtString lower = qnb::to_lower(header);
    const int at = qnb::find_text(lower, "content-length:", 0);
    if (at >= 0) d.body_length = qnb::text_to_int(qnb::substring(header, at + 15, 20));
    if (qnb::find_text(header, " 200 ", 0) < 0) {
        d.failed = true;
        d.message = "the server answered: " + qnb::substring(header, 0, qnb::find_text(header, "\r", 0));
    }
}

// Takes what has arrived, without waiting; true while more is to come.
bool receive_piece(Download& d) {
    qnb::RtString piece;
    const int n = qnb::socket_receive(d.socket, kPieceBytes, piece);
    if (n > 0) {
        d.received.append(piece.c_str(), piece.length());
        if (d.body_start == 0) read_header(d);
        return true;
    }
    if (n == -2) return true;  // nothing yet: try again next frame
    // 0: the server closed the connection (HTTP/1.0 ends the body so); -1: an error.
    qnb::socket_close(d.socket);
    d.socket = -1;
    if (n < 0) {
        d.failed = true;
        d.message = "receive failed: " + qnb::net_error_text();
    }
    return false;
}

void save(Download& d) {
    const qnb::RtString file = qnb::temporary_folder() + "download.bin";
    const size_t size = d.body_start > 0 ? d.received.size() - d.body_start : 0;
    if (d.body_start == 0 || (d.body_length >= 0 && (long long)size != d.body_length)) {
        d.message = "the connection ended before the whole file arrived";
        return;
    }
    if (qnb::open_file(0, file, 0) == 0) {
        d.message = "cannot write " + file;
        return;
    }
    qnb::write_bytes(0, qnb::RtString(d.received.c_str() + d.body_start, uint32_t(size)));
    qnb::close_file(0);
    d.message = "saved " + qnb::int_to_text(int32_t(size)) + " bytes as " + file;
    qnb::print_out("downloaded " + qnb::int_to_text(int32_t(size)) + " bytes to " + file + "\n");
}

void draw_progress(const Download& d) {
    const long long have = d.body_start > 0 ? (long long)(d.received.size() - d.body_start) : 0;
    const double part = d.body_length > 0 ? double(have) / double(d.body_length) : 0.0;
    qnb::print_text("http://" + host + ":" + qnb::int_to_text(port) + path, 20, 30, true);
    qnb::draw_rect(20, 80, 600, 40, 0x404040);
    qnb::draw_rect(22, 82, int(596 * (part > 1.0 ? 1.0 : part)), 36, 0x30C030);
    qnb::RtString figures = qnb::int_to_text(int32_t(have / 1024)) + " KB";
    if (d.body_length > 0) {
        figures += " of " + qnb::int_to_text(int32_t(d.body_length / 1024)) + " KB  (" +
                   qnb::int_to_text(int32_t(part * 100)) + " %)";
    }
    qnb::print_text(figures, 20, 140, true);
    qnb::print_text(d.message, 20, 180, true);
}

int main_routine() {
    qnb::net_startup();
    Download d;
    // Connects within 5 seconds; then sockets never wait, they answer -2 ("nothing yet").
    d.socket = qnb::tcp_connect_to(host, port, 5000);
    if (d.socket < 0) {
        d.message = "cannot connect: " + qnb::net_error_text();
        d.finished = d.failed = true;
    } else {
        qnb::socket_send(d.socket, "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n");
        d.message = "downloading...";
    }
    qnb::set_background_colour(0x281810);
    for (;;) {
        if (!d.finished && !receive_piece(d)) {
            d.finished = true;
            if (!d.failed) save(d);
        }
        draw_progress(d);
        example::end_after_frames_if_asked();
        qnb::present_frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        host = argv[1];
        port = qnb::text_to_int(argv[2]);
        path = argv[3];
    }
    qnb::ProgramDescription program;
    program.settings.screen_width = kWidth;
    program.settings.screen_height = kHeight;
    program.title = "Download";
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
