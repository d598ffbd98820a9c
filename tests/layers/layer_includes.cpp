// Checks every include under src/ against the layer table of
// docs/architecture.md: a file may include its own layer and the layers its
// row names, SDL only where the row names SDL2. Prints one line per wrong
// include, naming the file, the line and the include, and fails.
//   layer_includes <architecture.md> <src folder>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row of the table. `may_include` holds layer names, not folders, and applies just as written:
// if a may include b and b may include c, a still needs c in its own row.
struct Layer {
    std::string name;
    std::vector<std::string> folders;  // under src/, e.g. "challenges"
    std::set<std::string> may_include;
    bool sdl = false;
};

// "| `app` | `src/app/` | `core` |" gives three cells, with the spaces around the text kept.
std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    // A carriage return or spaces after the closing bar come out as one more cell; dropping it
    // keeps `cells.back()` on the last column, which read_table relies on.
    if (!cells.empty() && cells.back().find_first_not_of(" \t\r") == std::string::npos) cells.pop_back();
    return cells;
}

// The `code` spans of a table cell.
std::vector<std::string> quoted(const std::string& cell) {
    std::vector<std::string> names;
    // Each search resumes past the closing backtick, or that one would open the next span. In
    // "`core`, `app`" the first span runs from 0 to 5 and the search goes on at 6. A backtick
    // without a partner ends the scan and keeps the names found so far.
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        names.push_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return names;
}

// An include line: its bracket ('<' or '"') and the path; nothing for other lines.
std::optional<std::pair<char, std::string>> include_of(const std::string& line) {
    // Each line is judged alone, so an include in a disabled #if branch counts too, while one
    // behind // does not, as its first non-blank character is no '#'. Spaces before and after the
    // '#' are accepted.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return std::nullopt;
    const char open = line[at];
    const std::size_t close = line.find(open == '<' ? '>' : '"', at + 1);
    if (close == std::string::npos) return std::nullopt;
    return std::make_pair(open, line.substr(at + 1, close - at - 1));
}

// The table whose header row starts with "| layer | folders |": its first
// column names the layer, the second its folders, the last what it may include.
std::optional<std::vector<Layer>> read_table(const fs::path& doc) {
    // An unreadable document, a malformed row and a missing or empty table all give nullopt, which
    // main reports with one message.
    std::ifstream in(doc);
    if (!in) return std::nullopt;
    std::vector<Layer> layers;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line.rfind("| layer | folders |", 0) == 0;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        const std::vector<std::string> cells = cells_of(line);
        // Name, folders and permissions are the least a row can have; columns between the second
        // and the last are ignored. A bad row fails the whole table, since skipping it would lose
        // a layer.
        if (cells.size() < 3) return std::nullopt;
        const std::vector<std::string> name = quoted(cells.front());
        if (name.size() != 1) return std::nullopt;
        // SDL2 counts anywhere in the last cell and belongs there without backticks: quoted, it
        // would also enter `may_include`, where main refuses names that are no layer.
        Layer layer{name[0], {}, {}, cells.back().find("SDL2") != std::string::npos};
        // "src/core/" becomes "core", the form layer_of compares with. Since that is a single path
        // component, a nested folder such as "src/a/b" would match nothing.
        for (std::string folder : quoted(cells[1])) {
            if (folder.rfind("src/", 0) == 0) folder.erase(0, 4);
            while (!folder.empty() && folder.back() == '/') folder.pop_back();
            layer.folders.push_back(folder);
        }
        for (const std::string& below : quoted(cells.back())) layer.may_include.insert(below);
        layers.push_back(layer);
    }
    if (layers.empty()) return std::nullopt;
    return layers;
}

// The layer of a path relative to src/ (a file or an include), by its first folder.
const Layer* layer_of(const std::vector<Layer>& layers, const std::string& path) {
    // Without a slash, find gives npos and the whole name is compared, so a file directly under
    // src/ has a layer if the table lists it by name. The pointer returned points into `layers`.
    const std::string first = path.substr(0, path.find('/'));
    for (const Layer& layer : layers)
        if (std::find(layer.folders.begin(), layer.folders.end(), first) != layer.folders.end()) return &layer;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layer_includes <architecture.md> <src folder>\n";
        return 2;
    }
    const fs::path doc = argv[1], src = argv[2];
    const auto layers = read_table(doc);
    if (!layers) {
        std::cerr << doc.string() << ": no layer table (a row \"| layer | folders | ... | may include |\")\n";
        return 1;
    }
    // A misspelt name in the table stops the run here; otherwise it would surface later as refused
    // includes that look like faults of the source files.
    for (const Layer& layer : *layers)
        for (const std::string& below : layer.may_include)
            if (std::none_of(layers->begin(), layers->end(), [&](const Layer& l) { return l.name == below; })) {
                std::cerr << doc.string() << ": layer " << layer.name << " may include " << below
                          << ", which is no layer of the table\n";
                return 1;
            }

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());

    int wrong = 0;
    for (const fs::path& file : files) {
        // The generic form has forward slashes on every platform, which layer_of needs to split
        // off the first folder.
        const std::string relative = fs::relative(file, src).generic_string();
        const Layer* own = layer_of(*layers, relative);
        if (!own) {
            std::cout << "src/" << relative << ": in no layer of " << doc.filename().string() << "'s table\n";
            ++wrong;
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const auto include = include_of(line);
            if (!include) continue;
            const std::string& target = include->second;
            const auto where = [&] {
                const char close = include->first == '<' ? '>' : '"';
                return "src/" + relative + ":" + std::to_string(number) + ": #include " + include->first + target + close;
            };
            // Angle includes are checked for SDL alone; the prefix covers both "SDL.h" and
            // "SDL2/SDL.h".
            if (include->first == '<') {
                if (target.rfind("SDL", 0) == 0 && !own->sdl) {
                    std::cout << where() << ": layer " << own->name << " may not include SDL\n";
                    ++wrong;
                }
                continue;
            }
            // This must come before the layer lookup: "../core/x.h" has ".." as its first folder,
            // matches no layer, and would then pass as an existing file beside the includer.
            if (target.find("..") != std::string::npos) {
                std::cout << where() << ": an include climbs out of its folder; name the layer's folder\n";
                ++wrong;
                continue;
            }
            // Both pointers come from the same vector, so comparing them tells whether the include
            // stays within its own layer, which needs no entry in the row.
            const Layer* to = layer_of(*layers, target);
            if (!to) {
                // A file beside the includer, named without its folder.
                if (fs::exists(file.parent_path() / target)) continue;
                std::cout << where() << ": includes a file of no layer\n";
                ++wrong;
            } else if (to != own && !own->may_include.count(to->name)) {
                std::cout << where() << ": layer " << own->name << " may not include layer " << to->name << "\n";
                ++wrong;
            }
        }
    }
    if (wrong) {
        std::cout << wrong << " include(s) break the layer table of " << doc.string() << "\n";
        return 1;
    }
    std::cout << files.size() << " files, every include as the layer table allows\n";
    return 0;
}
