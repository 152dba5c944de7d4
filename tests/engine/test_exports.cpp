// Black-box tests of the built shared library: the names it exports, and the
// calling sequences of the public header run through those exports in a
// fresh copy of the library, whose module state nothing else has touched.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/CallingRules.h"
#include "tsn.h"

namespace {

// Every name the library exports, and nothing else may be exported.
const std::set<std::string> kExpectedExports = {
    "alb", "dalb", "oi", "eb", "db", "cob", "dcob", "cci", "mt",
};

// Runs nm on the library through a pipe and keeps the third field of each output line; if the pipe
// cannot be opened the set comes back empty, which the caller reports as nm being unable to read
// the file.
std::set<std::string> definedDynamicSymbols(const std::string &library) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
    // pclose is the deleter, so the pipe is closed on every return path, including the early one.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Lines that do not split into three fields are skipped rather than inserted.
        if (fields >> address >> type >> name) names.insert(name);
    }
    return names;
}

// Takes the export list from the built file, not from the header, so a stray global symbol or a
// name dropped by the linker both fail here.
TEST(Exports, TheLibraryExportsExactlyTheEngineFunctions) {
    const std::set<std::string> names = definedDynamicSymbols(TSN_LIBRARY_PATH);
    ASSERT_FALSE(names.empty()) << "nm could not read " << TSN_LIBRARY_PATH;
    // Set equality fails both for a missing engine function and for any extra exported name.
    EXPECT_EQ(names, kExpectedExports);
}

// A private copy of the library, loaded under its own name so that the
// dynamic loader gives it its own module state.
class FreshLibrary {
public:
    FreshLibrary() {
        // The counter rises with each construction, so two copies made in one process never share
        // a file name.
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("tsn-blackbox-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".so");
        std::filesystem::copy_file(TSN_LIBRARY_PATH, m_path,
                                   std::filesystem::copy_options::overwrite_existing);
        // RTLD_NOW resolves every symbol during dlopen, so an unresolvable dependency shows up as
        // loaded() being false, with dlerror explaining it, rather than as a failure at the first
        // call.
        m_handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~FreshLibrary() {
        // The handle is closed before the file is removed, and a removal error is swallowed so the
        // destructor never throws.
        if (m_handle != nullptr) dlclose(m_handle);
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    FreshLibrary(const FreshLibrary &) = delete;
    FreshLibrary &operator=(const FreshLibrary &) = delete;

    bool loaded() const { return m_handle != nullptr; }

    template <typename F>
    F *get(const char *name) const {
        // Yields a null pointer when the name is not exported; Engine::complete is where that is
        // caught.
        return reinterpret_cast<F *>(dlsym(m_handle, name));
    }

private:
    std::filesystem::path m_path;
    void *m_handle = nullptr;
};

// Holds raw function pointers into one FreshLibrary, typed from the declarations in tsn.h, so they
// are valid only while that library object is alive.
struct Engine {
    explicit Engine(const FreshLibrary &lib)
        : alb(lib.get<decltype(::alb)>("alb")),
          dalb(lib.get<decltype(::dalb)>("dalb")),
          oi(lib.get<decltype(::oi)>("oi")),
          eb(lib.get<decltype(::eb)>("eb")),
          db(lib.get<decltype(::db)>("db")),
          cob(lib.get<decltype(::cob)>("cob")),
          dcob(lib.get<decltype(::dcob)>("dcob")),
          cci(lib.get<decltype(::cci)>("cci")),
          mt(lib.get<decltype(::mt)>("mt")) {}

    // True only when all nine lookups succeeded; each test asserts this before making any call.
    bool complete() const { return alb && dalb && oi && eb && db && cob && dcob && cci && mt; }

    decltype(::alb) *alb;
    decltype(::dalb) *dalb;
    decltype(::oi) *oi;
    decltype(::eb) *eb;
    decltype(::db) *db;
    decltype(::cob) *cob;
    decltype(::dcob) *dcob;
    decltype(::cci) *cci;
    decltype(::mt) *mt;
};

// Points into the string's own storage, so the string must outlive the call that reads the key.
const unsigned char *keyBytes(const std::string &key) {
    return reinterpret_cast<const unsigned char *>(key.data());
}

TEST(Exports, CciReportsNoAlphabetUntilAKeyIsLoaded) {
    FreshLibrary lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    const Engine e(lib);
    ASSERT_TRUE(e.complete());
    // Before any oi, every character gives -2; after a key is loaded, 'A' is found and 0 gives -1.
    EXPECT_EQ(e.cci('A'), -2);
    EXPECT_EQ(e.cci(0), -2);
    const std::string key(64, 'k');
    e.oi(keyBytes(key), 0, 0);
    EXPECT_GE(e.cci('A'), 0);
    EXPECT_EQ(e.cci(0), -1);
}

TEST(Exports, EncryptAndDecryptSequencesRoundTrip) {
    FreshLibrary lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    const Engine e(lib);
    ASSERT_TRUE(e.complete());
    ASSERT_EQ(e.alb(), 1);

    const std::string key = "An extended reduced key of sixty-four single-byte characters ...";
    ASSERT_EQ(key.size(), 64u);
    std::string plain;
    for (int i = 0; plain.size() < 20000; ++i) plain += "Line " + std::to_string(i) + " of the message.\r\n";
    const uint32_t n = static_cast<uint32_t>(plain.size());

    // Encrypt: oi, eb, cob, with the buffer sizes the header promises.
    std::vector<unsigned char> source(plain.begin(), plain.end());
    // For the roughly 20,000-byte message, n + n / 2 is about 30,000, well above the 9000 floor.
    std::vector<unsigned char> cipher(std::max<std::size_t>(n + n / 2, 9000));
    e.oi(keyBytes(key), 1, static_cast<int32_t>(n));
    const int32_t c = e.eb(source.data(), n, cipher.data(), static_cast<uint32_t>(cipher.size()));
    ASSERT_GT(c, 0);
    cipher.resize(static_cast<std::size_t>(c) + 5);
    std::vector<unsigned char> text(static_cast<std::size_t>(c) + static_cast<std::size_t>(c) / 2);
    const int32_t t = e.cob(cipher.data(), static_cast<uint32_t>(c), text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_GT(t, 0);
    text.resize(static_cast<std::size_t>(t));

    // Decrypt: oi, dcob, oi, db.
    std::vector<unsigned char> work(text.size() * 3 / 4);
    // Decryption loads the key twice: once before dcob, and again before db with the recovered
    // ciphertext length as the third argument.
    e.oi(keyBytes(key), 0, 0);
    const int32_t r = e.dcob(text.data(), static_cast<uint32_t>(text.size()), work.data(),
                             static_cast<uint32_t>(work.size()));
    // dcob must restore exactly the c bytes that eb produced, and db must then return the original
    // n bytes.
    ASSERT_EQ(r, c);
    std::vector<unsigned char> out(static_cast<std::size_t>(n) + 1024);
    e.oi(keyBytes(key), 1, r);
    const int32_t p = e.db(work.data(), static_cast<uint32_t>(r), out.data(), static_cast<uint32_t>(out.size()));
    ASSERT_EQ(p, static_cast<int32_t>(n));
    EXPECT_EQ(std::string(out.begin(), out.begin() + p), plain);
    e.dalb();
}

// A fresh engine, so that "before any oi" means what it says.
TEST(Exports, KeylessCallsAndNullBuffersGiveErrorsNotCiphertextOrCrashes) {
    FreshLibrary lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    const Engine e(lib);
    ASSERT_TRUE(e.complete());
    ASSERT_EQ(e.alb(), TSN_STORAGE_READY);
    // Check returns one message per broken rule, and each becomes its own non-fatal failure, so
    // every broken rule is reported in one run.
    for (const std::string &failure : calling_rules::Check(e)) ADD_FAILURE() << failure;
    e.dalb();
}

TEST(Exports, MtWritesItsTextThroughTheExport) {
    FreshLibrary lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    const Engine e(lib);
    ASSERT_TRUE(e.complete());
    // Filling with 0x7F leaves no zero byte in the buffer, so strlen equal to r proves mt wrote
    // its own terminator at position r.
    std::vector<char> buffer(1024, '\x7F');
    const int32_t r = e.mt(1, buffer.data());
    ASSERT_GT(r, 0);
    EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(r));
    EXPECT_EQ(std::string(buffer.data(), 11), "By the way,");
}

}  // namespace
