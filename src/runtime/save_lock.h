// One running game per save folder. Two games storing into one folder would
// each store their whole file over the other's, losing records and settings;
// so the binary holds an advisory lock on the save folder itself while it
// runs (no file is added to it), and a second start on the same folder is
// refused. The lock goes with the process, however it ends.
#pragma once
#include <string>

namespace rt {

class SaveFolderLock {
public:
    // Takes the lock of `dir`, making the folder if it is missing.
    explicit SaveFolderLock(const std::string& dir);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Another running process holds it. When the lock cannot be had for any
    // other reason (a folder that cannot be made or opened, a file system
    // without such locks), the game runs without it: its stores say what fails.
    bool in_use() const { return in_use_; }

private:
    int fd_ = -1;
    bool in_use_ = false;
};

}  // namespace rt
