#include "runtime/text_file.h"

#include <fstream>
#include <iterator>

namespace rt {

bool TextFileReader::open(const std::string& path) {
    close();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        data_.clear();
        return false;
    }
    open_ = true;
    return true;
}

// Reads up to the line end and stays there, so a second read of the same
// line gives "" until next_line().
std::string TextFileReader::read_string() {
    if (!open_ || eof()) return {};
    std::size_t end = data_.find('\n', pos_);
    if (end == std::string::npos) end = data_.size();
    std::size_t stop = end;
    if (stop > pos_ && data_[stop - 1] == '\r') --stop;
    std::string line = data_.substr(pos_, stop - pos_);
    pos_ = stop;
    return line;
}

void TextFileReader::next_line() {
    if (!open_ || eof()) return;
    std::size_t end = data_.find('\n', pos_);
    pos_ = end == std::string::npos ? data_.size() : end + 1;
}

void TextFileReader::close() {
    data_.clear();
    data_.shrink_to_fit();
    pos_ = 0;
    open_ = false;
}

}  // namespace rt
