/*
 * Checks which command-line arguments are passed on as files to open, and how a later launch's
 * arguments are made absolute first. The tests work on real files and links in a scratch folder
 * that is also the current one, because relative names are looked up from there. For a later
 * launch the order matters: resolveHandedOver runs first, then forwardLaunchFiles filters the
 * result and hands one JSON array to its callback.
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
    // The process id keeps test processes running at the same time out of each other's folder.
    // "-tiret.pdf" and "\xFF.pdf" really exist, so when they are dropped it is for their name, not
    // for a missing file.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quorix-launch-" + std::to_string(::getpid()));
        fs::create_directories(dir / "dossier");
        for (const char* name : {"a.pdf", "b.pdf", "-tiret.pdf", "guillemet\"et\\barre.pdf", "\xFF.pdf", "ligne\n.txt"})
            std::ofstream(dir / name) << "x";
        // A relative link target is resolved from the link's own folder, so the first link works
        // and the second leads nowhere.
        fs::create_symlink("a.pdf", dir / "lien.pdf");
        fs::create_symlink("absent.pdf", dir / "lien-mort.pdf");
        previous = fs::current_path();
        fs::current_path(dir);
    }
    // Steps out of the folder before deleting it, so the process is not left in a directory that
    // no longer exists.
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    fs::path dir, previous;
};

// With nothing to open there is no payload and the callback is not called, instead of an empty
// array being sent.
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
        // One call carries all the files of a launch, so two files still count 1.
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

// A later launch names files in its own folder: they are tested there and forwarded as
// absolute paths, whatever the running instance's folder holds.
TEST_F(LaunchFiles, HandedOverPathsResolveAgainstTheLaterLaunchsFolder) {
    const fs::path other = dir / "dossier";
    std::ofstream(other / "seulement-la.pdf") << "x";
    const std::string autre = other.string();
    struct Case {
        const char* about;
        std::vector<std::string> argv;
        std::string cwd;
        std::vector<std::string> resolved;
    } cases[] = {
        {"relative paths join the later launch's folder; options and the program path stay",
         {"quorix-desktop", "seulement-la.pdf", "-x", "../a.pdf"}, autre,
         {"quorix-desktop", autre + "/seulement-la.pdf", "-x", autre + "/../a.pdf"}},
        {"an absolute path stays as given", {"q", "/etc/hosts"}, autre, {"q", "/etc/hosts"}},
        {"a folder given with its slash", {"q", "b.pdf"}, dir.string() + "/", {"q", dir.string() + "/b.pdf"}},
        {"no usable folder: the arguments stay as they are", {"q", "a.pdf"}, "", {"q", "a.pdf"}},
        {"a relative folder is no usable folder either", {"q", "a.pdf"}, "dossier", {"q", "a.pdf"}},
    };
    // Paths are joined as text: "../a.pdf" keeps its dots, and a folder ending in a slash does not
    // get a second one.
    for (const auto& c : cases) EXPECT_EQ(resolveHandedOver(c.argv, c.cwd), c.resolved) << c.about;

    // Working in dir (the running instance), a later launch from dossier/ names two files:
    // the one that exists only there is forwarded; a.pdf, which exists only here, is not.
    const auto payload = forwardLaunchFiles(resolveHandedOver({"q", "seulement-la.pdf", "a.pdf"}, autre),
                                            [](std::string_view, const std::string&) {});
    // Unresolved, the same two names would give the opposite result, since they would be tested in
    // dir.
    EXPECT_EQ(payload, "[\"" + autre + "/seulement-la.pdf\"]");
}

}  // namespace
}  // namespace quorix::shell
