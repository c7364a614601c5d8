// Write faults for tests: a disk that fills up part-way through a write, and a folder in which
// no file can be created, replaced or removed.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>  // Required for: FS_IOC_GETFLAGS, FS_IMMUTABLE_FL
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace qnb::test {

// While alive, no file of this process can grow beyond `bytes`: a write that crosses the limit
// stops there and the next fails (EFBIG), as on a disk that has just filled up.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // False when the limit could not be set; tests then skip.
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool active_ = false;
};

// While alive, `folder` refuses new entries: its write permission is removed and, where that
// does not bind (the superuser), the folder is made immutable. `active()` is false when neither
// works on this file system; tests then skip.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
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
        active_ = refuses_new_files();
    }
    ~ReadOnlyFolder() {
        if (immutable_) {
            int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) close(fd);
        }
        chmod(folder_.c_str(), mode_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }

private:
    bool refuses_new_files() const {
        std::string probe = folder_ + "/.probe";
        int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        close(fd);
        unlink(probe.c_str());
        return false;
    }

    std::string folder_;
    mode_t mode_ = 0755;
    bool immutable_ = false;
    bool active_ = false;
};

}  // namespace qnb::test
