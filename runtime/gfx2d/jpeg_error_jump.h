// Error handling shared by the JPEG reader and writer. libjpeg's default error exit ends the
// process; this one jumps back to the caller's setjmp so the decode or encode simply fails, and
// corrupt-data warnings stay quiet (a damaged picture still shows what it can).
#pragma once

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace qnb {

struct JpegErrorJump {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] inline void jpeg_error_jump_exit(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}

inline void jpeg_error_jump_quiet(j_common_ptr, int) {}

// Installs the jumping handlers; the caller must setjmp(error.jump) before using `info`.
inline jpeg_error_mgr* install_jpeg_error_jump(JpegErrorJump& error) {
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_error_jump_exit;
    error.manager.emit_message = jpeg_error_jump_quiet;
    return manager;
}

}  // namespace qnb
