// The archive writer checked by the system's unzip, and the safe base name.
#include "zip.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace quorix::core {
namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Little-endian, low byte first. There is no bounds check: at + 1 must be inside b.
std::uint32_t le16(const Bytes& b, std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// A temporary folder removed with its files at the end of the test.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the XXXXXX in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/quorix-zip-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    // Creates no subfolder, so name must be a plain file name.
    std::string write(const std::string& name, const Bytes& data) const {
        std::string p = path_ + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command gets its path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        return p;
    }

private:
    std::string path_;
};

struct CommandResult {
    // The raw value of pclose, or -1 when the command could not be started. Zero means success; an
    // exit code of 1 reads as 256 on Linux, so compare with 0 only.
    int status;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult r{-1, ""};
    // Standard error is merged into the output, so failure messages show up in the assertions that
    // print it.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}

// Walks the central directory and returns, per entry, its method and sizes; checks on the way
// every fixed field of the layout and that the local header agrees.
struct Listed {
    std::string name;
    std::uint32_t method, compressed, size, crc;
};

// The checks are EXPECT and not ASSERT because gtest's fatal assertions need a function returning
// void. A mismatch is recorded and the walk goes on.
std::vector<Listed> readBack(const Bytes& zip) {
    std::vector<Listed> entries;
    EXPECT_GE(zip.size(), 22u);
    // The writer adds no archive comment, so the end record is exactly the last 22 bytes and needs
    // no backward search.
    std::size_t end = zip.size() - 22;
    EXPECT_EQ(le32(zip, end), 0x06054B50u);
    EXPECT_EQ(le16(zip, end + 4), 0u);
    EXPECT_EQ(le16(zip, end + 6), 0u);
    std::uint32_t count = le16(zip, end + 10);
    EXPECT_EQ(le16(zip, end + 8), count);
    std::uint32_t dirSize = le32(zip, end + 12), dirOffset = le32(zip, end + 16);
    // The directory must stop right where the end record starts, with no gap or overlap.
    EXPECT_EQ(dirOffset + dirSize, end);
    EXPECT_EQ(le16(zip, end + 20), 0u);
    std::size_t at = dirOffset;
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(le32(zip, at), 0x02014B50u);
        EXPECT_EQ(le16(zip, at + 4), 20u);
        EXPECT_EQ(le16(zip, at + 6), 20u);
        EXPECT_EQ(le16(zip, at + 8), 0x0800u);
        EXPECT_EQ(le16(zip, at + 12), 0u) << "time: 00:00:00";
        // 0x0021 is year 0 (1980) << 9 | month 1 << 5 | day 1, that is 32 + 1.
        EXPECT_EQ(le16(zip, at + 14), 0x0021u) << "date: 1980-01-01, month and day from 1";
        EXPECT_EQ(le16(zip, at + 30), 0u);
        EXPECT_EQ(le16(zip, at + 32), 0u);
        EXPECT_EQ(le16(zip, at + 34), 0u);
        EXPECT_EQ(le16(zip, at + 36), 0u);
        EXPECT_EQ(le32(zip, at + 38), 0u);
        Listed e;
        e.method = le16(zip, at + 10);
        e.crc = le32(zip, at + 16);
        e.compressed = le32(zip, at + 20);
        e.size = le32(zip, at + 24);
        std::uint32_t nameLen = le16(zip, at + 28);
        std::uint32_t local = le32(zip, at + 42);
        // The name follows the 46 fixed bytes of the directory header.
        e.name.assign(zip.begin() + std::ptrdiff_t(at + 46), zip.begin() + std::ptrdiff_t(at + 46 + nameLen));
        // The local header repeats the same values.
        EXPECT_EQ(le32(zip, local), 0x04034B50u);
        EXPECT_EQ(le16(zip, local + 4), 20u);
        EXPECT_EQ(le16(zip, local + 6), 0x0800u);
        EXPECT_EQ(le16(zip, local + 8), e.method);
        EXPECT_EQ(le16(zip, local + 10), 0u) << "time: 00:00:00";
        EXPECT_EQ(le16(zip, local + 12), 0x0021u) << "date: 1980-01-01";
        EXPECT_EQ(le32(zip, local + 14), e.crc);
        EXPECT_EQ(le32(zip, local + 18), e.compressed);
        EXPECT_EQ(le32(zip, local + 22), e.size);
        EXPECT_EQ(le16(zip, local + 26), nameLen);
        EXPECT_EQ(le16(zip, local + 28), 0u);
        entries.push_back(e);
        // Extra field and comment were checked to be empty above, so only the name separates this
        // header from the next.
        at += 46 + nameLen;
    }
    // After the announced number of entries, the walk must land on the end record: a wrong count
    // or length shows here.
    EXPECT_EQ(at, end);
    return entries;
}

// Packs six entries into one archive, then checks it three ways: field by field with readBack,
// with unzip, and with Python's zipfile.
TEST(Zip, ArchivePassesUnzipWithTheExpectedMethods) {
    // Seeded, so the bytes are the same on each run. Random bytes do not shrink under deflate,
    // which drives the writer to its fallback of storing a long entry.
    std::mt19937 rng(1);
    Bytes random(1 << 20);
    for (auto& b : random) b = std::uint8_t(rng());
    std::string repetitive;
    for (int i = 0; i < 2000; ++i) repetitive += "<row r=\"" + std::to_string(i) + "\"><c t=\"s\"><v>0</v></c></row>\n";
    // One length on each side of the threshold: the writer deflates only above 64 bytes, so 64 is
    // stored and 65 is tried.
    std::string exactly64(64, 'a'), just65(65, 'a');

    // The method column holds the ZIP codes: 0 for stored, 8 for deflated. Adding a case also
    // means changing the counts of 6 expected from unzip's listing further down.
    struct Case {
        const char* about;
        ZipEntry entry;
        std::uint32_t method;
    } cases[] = {
        {"empty entry is stored", {"vide.txt", {}}, 0},
        {"64 bytes are stored even when compressible", {"a64.txt", bytesOf(exactly64)}, 0},
        {"65 compressible bytes are deflated", {"a65.txt", bytesOf(just65)}, 8},
        {"1 MB of random bytes is stored", {"bruit.bin", random}, 0},
        {"repetitive XML is deflated", {"xl/worksheets/sheet1.xml", bytesOf(repetitive)}, 8},
        {"UTF-8 name in a folder", {"données/été 2024.txt", bytesOf("Résumé de l'été.")}, 0},
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    Bytes zip = makeZip(entries);

    auto listed = readBack(zip);
    // Fatal on purpose: the loop below indexes cases with positions from listed. It also relies on
    // the archive keeping the order of the entries.
    ASSERT_EQ(listed.size(), std::size(cases));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(cases[i].about);
        EXPECT_EQ(listed[i].name, cases[i].entry.name);
        EXPECT_EQ(listed[i].method, cases[i].method);
        EXPECT_EQ(listed[i].size, cases[i].entry.data.size());
        EXPECT_EQ(listed[i].crc, crc32(cases[i].entry.data));
        // Deflate is kept only when strictly shorter, so equal sizes under method 8 would be an
        // error.
        if (listed[i].method == 8) EXPECT_LT(listed[i].compressed, listed[i].size);
        else EXPECT_EQ(listed[i].compressed, listed[i].size);
    }

    TempDir dir;
    std::string path = dir.write("archive.zip", zip);
    CommandResult test = run("unzip -t '" + path + "'");
    EXPECT_EQ(test.status, 0) << test.output;
    EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;

    // Debian's unzip reads names from an archive made on a FAT host (version 2.0, host 0) as
    // code page 437 whatever the UTF-8 flag says, so the names are checked with a reader that
    // honours the flag: Python's zipfile, which also verifies every CRC.
    CommandResult names = run("python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                              "assert z.testzip() is None; sys.stdout.buffer.write('\\n'.join(z.namelist()).encode())\" '" +
                              path + "'");
    EXPECT_EQ(names.status, 0) << names.output;
    // Joined with newlines and without a final one, exactly as the Python command writes them.
    std::string expectedNames;
    for (const auto& c : cases) expectedNames += (expectedNames.empty() ? "" : "\n") + c.entry.name;
    EXPECT_EQ(names.output, expectedNames);
    CommandResult list = run("unzip -l '" + path + "'");
    // The total line that closes unzip's listing.
    EXPECT_NE(list.output.find("6 files"), std::string::npos) << list.output;

    // Each entry's date is a valid one, 1980-01-01 00:00, as Python's zipfile and unzip read it
    // (a zero date would read as month 0, day 0).
    CommandResult dates = run("python3 -c \"import sys, zipfile; "
                              "print(sorted({i.date_time for i in zipfile.ZipFile(sys.argv[1]).infolist()}))\" '" +
                              path + "'");
    // The set collapses equal dates, so a single tuple proves that all six entries share it. The
    // newline comes from print.
    EXPECT_EQ(dates.output, "[(1980, 1, 1, 0, 0, 0)]\n") << dates.output;
    std::size_t lignesDatees = 0;
    // The increment steps past the start of the match just found; without it find would return the
    // same position forever.
    for (std::size_t at = 0; (at = list.output.find("1980-01-01 00:00", at)) != std::string::npos; ++at) ++lignesDatees;
    EXPECT_EQ(lignesDatees, 6u) << list.output;

    // Content extracted by unzip is the content given.
    for (const auto& c : cases) {
        // 0xC3 is the first byte of "é" in UTF-8, so this skips the accented name.
        if (c.entry.name.find('\xC3') != std::string::npos) continue;  // unzip cannot name it, see above
        // With -p, unzip writes only the contents. As run merges standard error, a warning would
        // also make the comparison fail.
        CommandResult extracted = run("unzip -p '" + path + "' '" + c.entry.name + "'");
        // Comparing inside EXPECT_TRUE avoids printing a megabyte of bytes on failure.
        EXPECT_TRUE(bytesOf(extracted.output) == c.entry.data) << c.about;
    }
}

TEST(Zip, EmptyArchiveIsJustTheEndRecord) {
    Bytes zip = makeZip({});
    // The signature 0x06054B50 in little-endian order, then 18 zero bytes: disk numbers, counts,
    // directory size and offset, and comment length.
    Bytes expected = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(zip == expected);
}

// Pins the whole layout against bytes written by hand, so a field moved or resized in the writer
// fails here even if readers would tolerate it.
TEST(Zip, OneStoredEntryByteForByte) {
    Bytes zip = makeZip({{"a.txt", bytesOf("hi")}});
    std::uint32_t crc = crc32(bytesOf("hi"));
    Bytes expected = {0x50, 0x4B, 0x03, 0x04, 20, 0, 0x00, 0x08, 0, 0, 0, 0, 0x21, 0};  // 00:00, 1980-01-01
    for (int s = 0; s < 32; s += 8) expected.push_back(std::uint8_t(crc >> s));
    // Compressed size 2, size 2, name length 5, extra length 0. The two bytes of "hi" are below
    // the threshold, so they are stored.
    for (std::uint8_t b : {2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}) expected.push_back(b);
    for (char c : std::string("a.txthi")) expected.push_back(std::uint8_t(c));
    // 30 header bytes + 5 of name + 2 of data put the directory at offset 37.
    std::size_t dir = expected.size();
    for (std::uint8_t b : {0x50, 0x4B, 0x01, 0x02, 20, 0, 20, 0, 0x00, 0x08, 0, 0, 0, 0, 0x21, 0}) expected.push_back(b);
    for (int s = 0; s < 32; s += 8) expected.push_back(std::uint8_t(crc >> s));
    // After the sizes and name length come zeros up to the local header offset, which is 0 because
    // this entry opens the archive.
    for (std::uint8_t b : {2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) expected.push_back(b);
    for (char c : std::string("a.txt")) expected.push_back(std::uint8_t(c));
    std::size_t dirSize = expected.size() - dir;
    for (std::uint8_t b : {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 1, 0, 1, 0}) expected.push_back(b);
    // The directory takes 46 + 5 = 51 bytes and starts at 37; both fit one byte, so the upper
    // three of each field are 0.
    expected.insert(expected.end(), {std::uint8_t(dirSize), 0, 0, 0, std::uint8_t(dir), 0, 0, 0, 0, 0});
    EXPECT_TRUE(zip == expected);
}

TEST(Zip, StoredZipNeverDeflates) {
    // Highly compressible: makeZip deflates it, storedZip keeps it as it is.
    const Bytes zeros(10000, 0);
    const std::vector<ZipEntry> entries = {{"z.bin", zeros}, {"a.txt", bytesOf("hi")}};
    const Bytes deflated = makeZip(entries);
    // Offset 8 is the method field of the first local header, which starts the archive.
    EXPECT_EQ(le16(deflated, 8), 8u);
    const Bytes stored = storedZip(entries);
    EXPECT_EQ(le16(stored, 8), 0u);                        // method
    EXPECT_EQ(le32(stored, 18), 10000u);                   // compressed size
    EXPECT_EQ(le32(stored, 22), 10000u);                   // uncompressed size
    // The data starts at 35: 30 header bytes plus the 5 of "z.bin".
    EXPECT_TRUE(Bytes(stored.begin() + 35, stored.begin() + 35 + 10000) == zeros);
    TempDir dir;
    const std::string path = dir.write("stored.zip", stored);
    EXPECT_EQ(run("unzip -tq '" + path + "'").status, 0);
    // storedZip shares the writer of makeZip, so the same entry limit applies.
    EXPECT_THROW(storedZip(std::vector<ZipEntry>(65536, ZipEntry{"x", {}})), std::length_error);
}

TEST(Zip, RefusesWhatItsFieldsCannotHold) {
    // 65536 is one more than a 16-bit count can hold. The next line does the same with the name
    // length.
    EXPECT_THROW(makeZip(std::vector<ZipEntry>(65536, ZipEntry{"x", {}})), std::length_error);
    EXPECT_THROW(makeZip({{std::string(65536, 'n'), {}}}), std::length_error);
    // The largest accepted count. Its total, 22 + 65535 × (30 + 46 + 2) = 5111752 bytes, stays far
    // below 4 GiB.
    EXPECT_NO_THROW(makeZip(std::vector<ZipEntry>(65535, ZipEntry{"x", {}})));
}

TEST(BaseName, Cases) {
    std::string eAcute = "\xC3\xA9";  // é, two bytes
    std::string longAccents;
    // 100 characters in 200 bytes; keeping 80 of them leaves 160 bytes, the length expected below.
    for (int i = 0; i < 100; ++i) longAccents += eAcute;
    struct Case {
        const char* about;
        std::string in, out;
    } cases[] = {
        {"extension dropped", "facture.pdf", "facture"},
        {"only the last extension", "archive.tar.gz", "archive.tar"},
        {"no extension", "README", "README"},
        {"each forbidden character", "a\\b/c:d*e?f\"g<h>i|j.txt", "a_b_c_d_e_f_g_h_i_j"},
        {"a run of them becomes one underscore", "rapport<<:**>>final.docx", "rapport_final"},
        {"leading and trailing runs", "//x//.pdf", "_x_"},
        {"cut to 80 characters", std::string(100, 'x') + ".pdf", std::string(80, 'x')},
        {"cut counts characters, not bytes", longAccents + ".pdf", longAccents.substr(0, 160)},
        {"cut never splits a sequence", std::string(79, 'x') + eAcute + "zz.pdf", std::string(79, 'x') + eAcute},
        {"empty name", "", "document"},
        {"nothing but an extension", ".pdf", "document"},
        {"forbidden characters only", "???.pdf", "_"},
    };
    for (const auto& c : cases) EXPECT_EQ(baseName(c.in), c.out) << c.about;
}

}  // namespace
}  // namespace quorix::core
