// The line store: choosing the file, reading and writing lines, write-back.
#include "runtime/files/line_store.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/last_error.h"
#include "runtime/files/file_channels.h"
#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/files/text_lines.h"
#include "runtime/os/replacing_file.h"

namespace qnb {

namespace {

// All 256 slots always exist. last_line is the highest slot the write-back emits, and dirty is set
// only by line_write.
struct LineStore {
    RtString file_name;
    std::vector<std::string> lines = std::vector<std::string>(kLineStoreLines);
    int32_t last_line = 0;
    bool dirty = false;
};

// Created on first use, which also registers the exit-time write-back. The object is never freed,
// so it is still alive when that handler runs.
LineStore& store() {
    static LineStore* instance = [] {
        std::atexit([] { line_write_back(); });
        return new LineStore();
    }();
    return *instance;
}

// A slot holds text up to its first zero byte and at most 1023 bytes.
std::string slot_text(std::string_view text) {
    // A zero byte ends the text, and anything after it is dropped.
    size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    if (text.size() > size_t(kMaxLineBytes)) text = text.substr(0, size_t(kMaxLineBytes));
    return std::string(text);
}

// The line number truncated toward zero, or -1 when it is outside 0..255.
int32_t slot_number(double number) {
    // Truncation and the negated range test give: -0.5 becomes 0, 255.9 becomes 255, and 256
    // becomes -1. NaN fails every comparison, so it also gives -1.
    double whole = std::trunc(number);
    if (!(whole >= 0 && whole < kLineStoreLines)) return -1;
    return int32_t(whole);
}

// Makes `file_name` the current file; false when a newly chosen file does not exist.
bool choose_file(const RtString& file_name) {
    LineStore& ls = store();
    // The same name keeps the loaded slots and any unsaved changes.
    if (file_name == ls.file_name && file_name.length() == ls.file_name.length()) return true;
    // The old file is written back before its slots are cleared.
    line_write_back();
    for (std::string& line : ls.lines) line.clear();
    ls.last_line = 0;
    ls.dirty = false;
    ls.file_name = file_name;
    std::vector<uint8_t> bytes;
    if (file_name.empty() || !read_whole_file(file_name, bytes)) {
        set_last_error(kErrNoSuchFile);
        return false;
    }
    // At most 256 lines are kept. last_line becomes the count minus one, so a three-line file
    // gives 2.
    std::vector<std::string> lines = split_text_lines(bytes.data(), bytes.size(), size_t(kLineStoreLines));
    for (size_t i = 0; i < lines.size(); ++i) ls.lines[i] = slot_text(lines[i]);
    ls.last_line = lines.empty() ? 0 : int32_t(lines.size() - 1);
    return true;
}

}  // namespace

void line_write_back() {
    LineStore& ls = store();
    if (ls.file_name.empty() || !ls.dirty || is_memory_file_name(ls.file_name)) return;
    std::string text;
    // Every slot from 0 to last_line is written, empty ones as blank lines, so line numbers stay
    // the same when the file is read again.
    for (int32_t i = 0; i <= ls.last_line; ++i) text += ls.lines[size_t(i)] + "\r\n";
    // Failure is silent and keeps the lines in memory.
    if (os::replace_file(system_path(ls.file_name).str(), text.data(), text.size(), os::Durability::kFlushedToDisk)) ls.dirty = false;
}

RtString line_read(const RtString& file_name, double number) {
    int32_t slot = slot_number(number);
    if (slot < 0) {
        set_last_error(kErrOutOfMemory);
        return RtString("NO_DATA");
    }
    if (!choose_file(file_name)) return RtString("NO_FILE");
    std::string_view text = store().lines[size_t(slot)];
    while (!text.empty() && uint8_t(text.back()) < 32) text.remove_suffix(1);
    if (text.empty()) return RtString("NO_DATA");
    return RtString(text);
}

double line_read_number(const RtString& file_name, double number) {
    return text_to_number(line_read(file_name, number));
}

int32_t line_read_int(const RtString& file_name, double number) { return text_to_int(line_read(file_name, number)); }

int32_t line_write(const RtString& file_name, double number, const RtString& value) {
    int32_t slot = slot_number(number);
    if (slot < 0) {
        set_last_error(kErrOutOfMemory);
        return kErrOutOfMemory;
    }
    // A failed load still leaves the slots empty with the new name recorded, so the write
    // proceeds.
    choose_file(file_name);  // a missing file is created by the write-back
    LineStore& ls = store();
    ls.lines[size_t(slot)] = slot_text(value.view());
    // Raising last_line makes blank lines fill any gap: writing slot 5 into a two-line file makes
    // the write-back emit six lines.
    if (slot > ls.last_line) ls.last_line = slot;
    ls.dirty = true;
    clear_last_error();
    return 0;
}

int32_t line_write_number(const RtString& file_name, double number, double value) {
    return line_write(file_name, number, number_to_text(value));
}

}  // namespace qnb
