// The faults through the file-size limit (RLIMIT_FSIZE) and the folder's mode or immutable flag.
#include <fcntl.h>
#include <linux/fs.h>  // Required for: FS_IOC_GETFLAGS, FS_IMMUTABLE_FL
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "support/write_faults.h"

namespace qnb::test {

// Only the soft limit changes; a request above the hard limit fails and leaves the fault inactive.
// SIGXFSZ is ignored so that crossing the limit fails the write with EFBIG instead of ending the
// process.
FullDisk::FullDisk(uint64_t bytes) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    saved_current_ = saved.rlim_cur;
    saved_maximum_ = saved.rlim_max;
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = rlim_t(bytes);
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Both limits and the previous SIGXFSZ handler are put back.
FullDisk::~FullDisk() {
    rlimit saved{rlim_t(saved_current_), rlim_t(saved_maximum_)};
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_);
}

// The permission bits are kept for restoring, and write permission is removed. If a probe file can
// still be created, as it can for the superuser, the immutable flag is tried next.
ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
    struct stat info{};
    if (stat(folder_.c_str(), &info) != 0) return;
    mode_ = info.st_mode & 07777;
    chmod(folder_.c_str(), 0555);
    if (refuses_new_files()) {
        active_ = true;
        return;
    }
    int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            int locked = flags | FS_IMMUTABLE_FL;
            if (ioctl(fd, FS_IOC_SETFLAGS, &locked) == 0) immutable_ = true;
        }
        close(fd);
    }
    // The fault is active only when the probe confirms that a new file is refused.
    active_ = refuses_new_files();
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The immutable flag is cleared first, because an immutable folder would also refuse the chmod
    // below.
    if (immutable_) {
        int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
    }
    chmod(folder_.c_str(), mode_t(mode_));
}

bool ReadOnlyFolder::refuses_new_files() const {
    std::string probe = folder_ + "/.probe";
    // O_EXCL makes the create fail on an existing name instead of reusing the file. Any failure to
    // create counts as refusing, and a created probe is removed again.
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    close(fd);
    unlink(probe.c_str());
    return false;
}

}  // namespace qnb::test
