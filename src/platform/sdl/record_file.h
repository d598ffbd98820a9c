// The --record file: opened when the run starts, so that a path that cannot
// be written stops the game before it begins, and written whole at its end.
#pragma once
#include <optional>
#include <string>

namespace platform {

class RecordFile {
public:
    RecordFile() = default;
    // A file this run made and never wrote is removed again: a run that
    // stops at start leaves nothing behind.
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens `path` for writing; what it holds stays until write(). The
    // error line when it cannot be opened.
    std::optional<std::string> open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    // Replaces what the file holds with `text`; the error line when that fails.
    std::optional<std::string> write(const std::string& text);

private:
    int fd_ = -1;
    std::string path_;
    bool created_ = false, written_ = false;
};

}  // namespace platform
