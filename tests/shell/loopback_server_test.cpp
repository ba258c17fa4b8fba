/*
 * Checks how a preview picks up a rebuilt image and how a request head becomes a reply. One test
 * writes an image to the temporary directory, rewrites it twice and watches what the reloading
 * table source hands out and reports, so the order of writes and lookups matters. The other passes
 * raw request heads to httpResponse with a table, the settings and a random source, then reads the
 * reply's text and the keep-alive flag the call sets.
 */
#include "loopback_server.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace quorix::shell {
namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the caller looks at it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns a copy, taken while the temporary table handle is still alive. The table must hold
// /index.html, since the lookup's result is dereferenced at once.
std::string home(const TableSource& tables) { return *assetLookup(*tables(), "/index.html"); }

// A served preview follows its image: a rebuilt image shows on the next look, a broken one
// leaves the last good table served and says so, and a table in use stays whole.
TEST(LoopbackServer, ImageIsReadAgainWhenItChanges) {
    const std::string path = testing::TempDir() + "quorix-reload-test.qxa";
    writeFile(path, test::TableFixture({test::file("/index.html", "premier")}).image);
    std::vector<std::string> reports;
    std::string error;
    TableSource tables = reloadingImage(path, [&](const std::string& problem) { reports.push_back(problem); }, error);
    ASSERT_TRUE(tables) << error;
    const auto held = tables();
    EXPECT_EQ(home(tables), "premier");

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writeFile(path, test::TableFixture({test::file("/index.html", "second, plus long")}).image);
    EXPECT_EQ(home(tables), "second, plus long");
    EXPECT_EQ(*assetLookup(*held, "/index.html"), "premier") << "a request in flight keeps its table";

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writeFile(path, "pas une table");
    EXPECT_EQ(home(tables), "second, plus long");
    // Two reports for two rewrites: the first load adds none, the good image reports an empty
    // string and the broken one its problem.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "");
    EXPECT_NE(reports[1].find("n'est pas une table de ressources lisible"), std::string::npos);

    writeFile(path + ".vide", "");
    // A failure on the first load has no earlier table to fall back on, so it yields an empty
    // source and fills error instead of calling the reporter.
    EXPECT_FALSE(reloadingImage(path + ".vide", nullptr, error));
    EXPECT_NE(error.find("n'est pas une table"), std::string::npos);
    std::remove(path.c_str());
    std::remove((path + ".vide").c_str());
}

TEST(LoopbackServer, Exchanges) {
    test::TableFixture fx({test::file("/index.html", "<!doctype html><p>accueil</p>"),
                           test::file("/tools/_ui", "export {};", true)});
    const SchemeSettings settings{"http://127.0.0.1:8123", "default-src 'self'"};
    SystemRandom random;
    struct Case {
        const char* about;
        std::string head;
        const char* statusLine;
        bool keepAlive;
        const char* bodyEnd;  // what the reply ends with
    } cases[] = {
        {"GET keeps the connection", "GET /tools/_ui?v=1 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK", true, "export {};"},
        {"HTTP/1.0 closes", "GET / HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK", false, "<p>accueil</p>"},
        {"Connection: close is honoured", "GET / HTTP/1.1\r\nconnection:  Close\r\n\r\n", "HTTP/1.1 200 OK", false, "<p>accueil</p>"},
        {"absolute-form target on our origin", "GET http://127.0.0.1:8123/tools/_ui HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", true, "export {};"},
        {"HEAD sends no body", "HEAD /tools/_ui HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", true, "\r\n\r\n"},
        {"other methods", "POST / HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed", true, "served.\n"},
        {"foreign absolute target", "GET http://example.org/ HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request", false, "target.\n"},
        {"malformed request line", "GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request", false, "line.\n"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check.
        bool keepAlive = !c.keepAlive;
        const std::string reply = httpResponse(c.head, fx.table, settings, random, keepAlive);
        EXPECT_EQ(reply.substr(0, reply.find("\r\n")), c.statusLine) << c.about;
        EXPECT_EQ(keepAlive, c.keepAlive) << c.about;
        EXPECT_TRUE(reply.ends_with(c.bodyEnd)) << c.about << "\n" << reply;
        // Refusals too: the browser sniffs no type and sends no referrer anywhere.
        const std::string head = reply.substr(0, reply.find("\r\n\r\n"));
        // The cut drops the line end before the blank line, so these two patterns match only when
        // another header follows each of them.
        EXPECT_NE(head.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos) << c.about;
        EXPECT_NE(head.find("\r\nReferrer-Policy: no-referrer\r\n"), std::string::npos) << c.about;
    }
    bool keepAlive = true;
    const std::string head = httpResponse("HEAD / HTTP/1.1\r\n\r\n", fx.table, settings, random, keepAlive);
    // The body is 15 characters of doctype, 3 for the opening tag, 7 for the word and 4 for the
    // closing tag: 29.
    EXPECT_NE(head.find("Content-Length: 29\r\n"), std::string::npos) << "HEAD announces the GET body's length";
}

}  // namespace
}  // namespace quorix::shell
