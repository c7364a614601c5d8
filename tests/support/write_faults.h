// Write faults for tests: a disk that fills up part-way through a write, and a folder in which
// no file can be created, replaced or removed. Either can be unavailable on a system (active()
// is false); tests then skip.
#pragma once

#include <cstdint>
#include <string>

namespace qnb::test {

// While alive, no file of this process can grow beyond `bytes`: a write that crosses the limit
// stops there and the next fails (EFBIG), as on a disk that has just filled up.
class FullDisk {
public:
    explicit FullDisk(uint64_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // False where the system has no limit on the size of a process's files (Windows).
    bool active() const { return active_; }

private:
    // What the fault replaced (unused where the system has no such fault).
    [[maybe_unused]] uint64_t saved_current_ = 0;
    [[maybe_unused]] uint64_t saved_maximum_ = 0;
    [[maybe_unused]] void (*previous_)(int) = nullptr;
    bool active_ = false;
};

// While alive, `folder` refuses new entries: its write permission is removed and, where that
// does not bind (the superuser), the folder is made immutable. `active()` is false when neither
// works on this file system.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }

private:
    bool refuses_new_files() const;

    std::string folder_;
    [[maybe_unused]] unsigned mode_ = 0755;
    [[maybe_unused]] bool immutable_ = false;
    bool active_ = false;
};

}  // namespace qnb::test
