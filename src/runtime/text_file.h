// Line-by-line reading of a text file: open, read the current line, move to
// the next line, close.
#pragma once
#include <cstdio>
#include <string>

namespace rt {

class TextFileReader {
public:
    ~TextFileReader() { close(); }
    bool open(const std::string& path);  // false when the file cannot be read
    // The rest of the current line, without its line end ("\n" or "\r\n").
    std::string read_string();
    void next_line();                    // skips to the start of the next line
    bool eof() const { return pos_ >= data_.size(); }
    void close();

private:
    std::string data_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

}  // namespace rt
