/*
 * Checks that ReadTextFile hands back a file's bytes as they are, reads an empty file as success,
 * and on failure returns false with the output emptied. The fixture gives a test its own temporary
 * folder, Write puts exact bytes into it, and TearDown deletes it.
 */
#include "engine/platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/TestApp.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_ = TestApp::MakeTempDir();
};

TEST_F(TextFileTest, ReadsEveryByteUnchanged) {
    std::string large;
    for (int i = 0; i < 100000; ++i)
        large += static_cast<char>(i % 251);
    // The length 7 keeps the bytes after the NUL, where the string would otherwise end.
    const std::string cases[] = {std::string("a\r\nb\0c\n", 7), large, "no newline at the end"};
    for (const std::string& bytes : cases) {
        // Starts filled, so a reader that appended or left old text would be noticed.
        std::string out = "left over";
        ASSERT_TRUE(ReadTextFile(Write("file.bin", bytes), out));
        EXPECT_EQ(out.size(), bytes.size());
        EXPECT_TRUE(out == bytes);
    }
}

TEST_F(TextFileTest, EmptyFileReadsAsEmptyText) {
    std::string out = "left over";
    EXPECT_TRUE(ReadTextFile(Write("empty.json", ""), out));
    EXPECT_EQ(out, "");
}

TEST_F(TextFileTest, MissingFileOrFolderCannotBeRead) {
    for (const fs::path& path : {dir_ / "missing.json", dir_}) {
        SCOPED_TRACE(path.string());
        std::string out = "left over";
        EXPECT_FALSE(ReadTextFile(path, out));
        EXPECT_EQ(out, "");
    }
}

}  // namespace
}  // namespace tw
