/*
 * Runs forwardLaunchFiles over a table of command lines and checks the JSON it returns against the
 * JSON it hands to its callback, then tests jsonStringArray alone. The fixture creates real files,
 * links and a folder in a scratch directory and makes that the current directory, because the
 * cases name files by relative path. A case whose payload is std::nullopt expects nothing to be
 * forwarded.
 */
#include "launch_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quorix::shell {
namespace {

namespace fs = std::filesystem;

// A scratch directory that the test process works in, left as it was found.
class LaunchFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("quorix-launch-" + std::to_string(::getpid()));
        fs::create_directories(dir / "dossier");
        for (const char* name : {"a.pdf", "b.pdf", "-tiret.pdf", "guillemet\"et\\barre.pdf", "\xFF.pdf", "ligne\n.txt"})
            std::ofstream(dir / name) << "x";
        fs::create_symlink("a.pdf", dir / "lien.pdf");
        fs::create_symlink("absent.pdf", dir / "lien-mort.pdf");
        // Saved before the move, so that TearDown can go back.
        previous = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // Leave the directory before deleting it, or the process would be left in a current
        // directory that no longer exists.
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    fs::path dir, previous;
};

TEST_F(LaunchFiles, FilterAndPayload) {
    const std::string abs = (dir / "b.pdf").string();
    struct Case {
        const char* about;
        std::vector<std::string> argv;
        std::optional<std::string> payload;
    } cases[] = {
        {"no arguments", {"quorix-desktop"}, std::nullopt},
        {"only options", {"quorix-desktop", "-x", "--serve"}, std::nullopt},
        {"kept in order, misses and options dropped", {"q", "a.pdf", "missing.pdf", "-x", "b.pdf"}, R"(["a.pdf","b.pdf"])"},
        {"the program path is never a file to open", {"a.pdf"}, std::nullopt},
        {"directories are dropped", {"q", "dossier", "."}, std::nullopt},
        {"a link is forwarded as typed", {"q", "lien.pdf"}, R"(["lien.pdf"])"},
        {"a dangling link is dropped", {"q", "lien-mort.pdf"}, std::nullopt},
        {"duplicates are kept", {"q", "a.pdf", "./a.pdf", "a.pdf"}, R"(["a.pdf","./a.pdf","a.pdf"])"},
        {"absolute paths as given", {"q", abs}, "[\"" + abs + "\"]"},
        {"a file whose name starts with a dash is an option", {"q", "-tiret.pdf"}, std::nullopt},
        {"JSON escaping", {"q", "guillemet\"et\\barre.pdf", "ligne\n.txt"}, R"(["guillemet\"et\\barre.pdf","ligne\n.txt"])"},
        {"not UTF-8: dropped", {"q", "\xFF.pdf", "a.pdf"}, R"(["a.pdf"])"},
        {"empty argument", {"q", ""}, std::nullopt},
    };
    for (const auto& c : cases) {
        int calls = 0;
        std::string name, got;
        const auto payload = forwardLaunchFiles(c.argv, [&](std::string_view n, const std::string& p) {
            ++calls;
            name = n;
            got = p;
        });
        EXPECT_EQ(payload, c.payload) << c.about;
        // One call per launch whatever the number of files, and none when there is no payload.
        EXPECT_EQ(calls, c.payload ? 1 : 0) << c.about;
        if (c.payload) {
            EXPECT_EQ(name, "quorix://fichiers-ouverts");
            EXPECT_EQ(got, *c.payload) << c.about;
        }
    }
}

TEST(JsonStringArray, ControlCharactersAreEscaped) {
    EXPECT_EQ(jsonStringArray({std::string("a\x01\x1f\tb", 5), "é"}), "[\"a\\u0001\\u001f\\tb\",\"é\"]");
    EXPECT_EQ(jsonStringArray({}), "[]");
}

}  // namespace
}  // namespace quorix::shell
