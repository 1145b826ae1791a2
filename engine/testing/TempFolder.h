#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// A folder of a test's own: made fresh under the system's temp folder (unique name, mode 0700) and
// removed with everything in it when this goes away, so two users or two checkouts testing at the
// same time never meet and nothing is left behind.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "tw-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder (the file or folder is not made).
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tw
