#include "engine/platform/TextFile.h"

#include <fstream>

namespace tw {

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read through the stream rather than copying its buffer: only then does a failing read (a
    // folder, an I/O error) set badbit instead of passing for the end of the file.
    std::string text;
    char chunk[16 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) return false;
    out = std::move(text);
    return true;
}

}  // namespace tw
