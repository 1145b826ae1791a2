/*
 * Checks how the data folder is chosen from the app storage, the XDG folder and the home folder,
 * in that order, with a relative folder as the last resort. An empty string counts as not offered.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(DataFolderTest, TakesTheFirstPlaceThePlatformOffers) {
    struct Case {
        DataFolderSources sources;
        std::string folder;
    };
    const Case cases[] = {
        // A phone: the app's files folder as it is, whatever the environment says.
        {{"/data/user/0/com.velquin.Tumbleweld/files", "/xdg", "/home/p"},
         "/data/user/0/com.velquin.Tumbleweld/files"},
        {{"", "/xdg", "/home/p"}, "/xdg/tumbleweld"},
        {{"", "", "/home/p"}, "/home/p/.local/share/tumbleweld"},
        {{"", "", ""}, "tumbleweld-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(DataFolderFrom(c.sources, "tumbleweld"), std::filesystem::path(c.folder));
    }
}

TEST(DataFolderTest, OffTheDeviceTheEnvironmentDecides) {
    const DataFolderSources s = PlatformDataFolderSources();
    EXPECT_EQ(s.androidInternalStorage, "");
    // HOME may be unset, and a null pointer must not be compared with a string, so the empty
    // string stands in for it.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(s.home, home ? home : "");
}

}  // namespace
}  // namespace tw
