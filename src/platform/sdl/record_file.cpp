/*
 * Keeps one descriptor from open() until write() closes it, with two flags that tell the
 * destructor whether the file may be removed.
 */
#include "platform/sdl/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/excerpt.h"

namespace platform {
namespace {

std::string failed(const std::string& path, int error) {
    return "cannot write the recording " + rt::path_excerpt(path) + " (" + std::strerror(error) + ")";
}

}  // namespace

RecordFile::~RecordFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (created_ && !written_) ::unlink(path_.c_str());
}

std::optional<std::string> RecordFile::open(const std::string& path) {
    path_ = path;
    // Made new if it is not there; else opened as it is, emptied only when
    // written. Without blocking: a FIFO nobody reads is refused, not waited for.
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // O_EXCL makes this succeed only if the file is new, which is how `created_` knows that
    // removing it later destroys nobody's data.
    fd_ = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), kFlags);
    if (fd_ < 0) return failed(path, errno);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return std::nullopt;
}

std::optional<std::string> RecordFile::write(const std::string& text) {
    if (fd_ < 0) return failed(path_, EBADF);
    // Set before the first byte, so a recording cut short by an error stays on disk.
    written_ = true;
    struct stat st;
    // Only a regular file is emptied; ftruncate would fail on a pipe or a device.
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) return failed(path_, errno);
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as an I/O error, otherwise the loop might never end.
        if (n <= 0) return failed(path_, n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    const int closed = ::close(fd_);
    const int error = errno;
    // Cleared even if close failed, so the destructor does not close the number again.
    fd_ = -1;
    if (closed != 0) return failed(path_, error);
    return std::nullopt;
}

}  // namespace platform
