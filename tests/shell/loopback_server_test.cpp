/*
 * Feeds raw request heads to httpResponse, with no socket, and checks the status line, the end of
 * the reply and the keep-alive decision. All the cases share one packed table of two assets, one
 * origin setting and one random source. The decision comes back through the last argument, which
 * the function writes by reference.
 */
#include "loopback_server.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace quorix::shell {
namespace {

TEST(LoopbackServer, Exchanges) {
    test::TableFixture fx({test::file("/index.html", "<!doctype html><p>accueil</p>"),
                           test::file("/tools/_ui", "export {};", true)});
    // The first value is the origin that the absolute-form case matches and the example.org case
    // does not.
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
        // Starts at the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check below.
        bool keepAlive = !c.keepAlive;
        const std::string reply = httpResponse(c.head, fx.table, settings, random, keepAlive);
        EXPECT_EQ(reply.substr(0, reply.find("\r\n")), c.statusLine) << c.about;
        EXPECT_EQ(keepAlive, c.keepAlive) << c.about;
        EXPECT_TRUE(reply.ends_with(c.bodyEnd)) << c.about << "\n" << reply;
    }
    bool keepAlive = true;
    const std::string head = httpResponse("HEAD / HTTP/1.1\r\n\r\n", fx.table, settings, random, keepAlive);
    // The index page is 29 bytes long: 15 for the doctype, 3 for the opening tag, 7 for the word
    // and 4 for the closing tag.
    EXPECT_NE(head.find("Content-Length: 29\r\n"), std::string::npos) << "HEAD announces the GET body's length";
}

}  // namespace
}  // namespace quorix::shell
