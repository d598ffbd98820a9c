/*
 * Opens the folder itself and takes a non-blocking exclusive flock on it, held through the
 * descriptor until the destructor closes it.
 */
#include "runtime/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/ini.h"

namespace rt {

SaveFolderLock::SaveFolderLock(const std::string& dir) {
    if (!make_dirs(dir)) return;
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // errno is read before close() can overwrite it.
    in_use_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace rt
