// Runs the engine's vector files through tsn.dll the way a Windows caller
// does: the library loaded by name, each export bound by its decorated name.
// Known-answer vectors must encrypt and decrypt exactly; failure vectors must
// fail with exactly the recorded results of dcob and db. Both are read by the
// same strict reader as on the host. Before them, the calls outside the
// sequences (no key, NULL buffers) must fail as the host's do. Prints one line per
// vector and per failed call, and exits 0 only when everything passed.
//   run_vectors FILE.vec...
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/CallingRules.h"
#include "tests/engine/VectorFile.h"
#include "tsn.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Engine {
    decltype(&::alb) alb = nullptr;
    decltype(&::dalb) dalb = nullptr;
    decltype(&::oi) oi = nullptr;
    decltype(&::eb) eb = nullptr;
    decltype(&::db) db = nullptr;
    decltype(&::cob) cob = nullptr;
    decltype(&::dcob) dcob = nullptr;
    decltype(&::cci) cci = nullptr;
    decltype(&::mt) mt = nullptr;
};

template <typename F>
bool bind(HMODULE library, const char *name, F &function) {
    // GetProcAddress hands back a generic pointer; the decorated name is the
    // promise that the function behind it has this stdcall signature.
    function = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(library, name)));
    if (function == nullptr) std::printf("missing export %s\n", name);
    return function != nullptr;
}

// The application's sequences: oi, eb, cob to write; oi, dcob, oi, db to read.
std::string runKnownAnswer(const Engine &e, const vector_file::KnownAnswer &v) {
    Bytes key = v.key;
    e.oi(key.data(), 1, v.salt);
    Bytes source = v.plaintext;
    Bytes cipher(std::max<std::size_t>(source.size() * 3 / 2, 9000) + TSN_CODEC_SOURCE_RESERVE);
    const int32_t n = e.eb(source.data(), static_cast<uint32_t>(source.size()), cipher.data(),
                            static_cast<uint32_t>(cipher.size()));
    if (n != static_cast<int32_t>(v.ciphertext.size()) ||
        !std::equal(v.ciphertext.begin(), v.ciphertext.end(), cipher.begin())) {
        return "eb gave " + std::to_string(n) + " bytes, not the recorded ciphertext";
    }
    if (v.printable) {
        const Bytes &printable = *v.printable;
        Bytes lines(cipher.size() * 2 + 64);
        const int32_t c = e.cob(cipher.data(), static_cast<uint32_t>(n), lines.data(),
                                 static_cast<uint32_t>(lines.size()));
        if (c != static_cast<int32_t>(printable.size()) ||
            !std::equal(printable.begin(), printable.end(), lines.begin())) {
            return "cob did not write the recorded lines";
        }
        Bytes text = printable;
        Bytes decoded(text.size());
        e.oi(key.data(), 0, 0);
        const int32_t d = e.dcob(text.data(), static_cast<uint32_t>(text.size()), decoded.data(),
                                  static_cast<uint32_t>(decoded.size()));
        if (d != n || !std::equal(v.ciphertext.begin(), v.ciphertext.end(), decoded.begin())) {
            return "dcob did not give the ciphertext back";
        }
        if (e.cci(static_cast<int32_t>(printable[0])) < 0) return "cci does not know the first symbol";
    }
    Bytes stored = v.ciphertext;
    Bytes plain(v.plaintext.size() + 1);
    e.oi(key.data(), 1, n);
    const int32_t p = e.db(stored.data(), static_cast<uint32_t>(stored.size()), plain.data(),
                            static_cast<uint32_t>(plain.size()));
    if (p != static_cast<int32_t>(v.plaintext.size()) ||
        !std::equal(v.plaintext.begin(), v.plaintext.end(), plain.begin())) {
        return "db gave " + std::to_string(p) + ", not the plaintext";
    }
    return "";
}

// The reading order with the recorded lines; db is given what dcob decoded,
// nothing when dcob found nothing.
std::string runFailure(const Engine &e, const vector_file::Failure &v) {
    Bytes key = v.key;
    Bytes text = v.printable;
    Bytes decoded(text.size());
    e.oi(key.data(), 0, 0);
    const int32_t d = e.dcob(text.data(), static_cast<uint32_t>(text.size()), decoded.data(),
                              static_cast<uint32_t>(decoded.size()));
    if (d != v.dcobResult) {
        return "dcob gave " + std::to_string(d) + ", not " + std::to_string(v.dcobResult);
    }
    const uint32_t n = d > 0 ? static_cast<uint32_t>(d) : 0;
    Bytes plain(n * vector_file::kDbDestinationPerByte + 1);
    e.oi(key.data(), 1, static_cast<int32_t>(n));
    const int32_t p = e.db(decoded.data(), n, plain.data(), static_cast<uint32_t>(n * vector_file::kDbDestinationPerByte));
    if (p != v.dbResult) return "db gave " + std::to_string(p) + ", not " + std::to_string(v.dbResult);
    return "";
}

std::string runVector(const Engine &e, const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open the file";
    const std::string name = std::filesystem::path(path).filename().string();
    std::string error;
    const auto v = vector_file::ReadEngineVector(in, name, error);
    if (!v) return "unreadable vector: " + error;
    return v->knownAnswer ? runKnownAnswer(e, *v->knownAnswer) : runFailure(e, *v->failure);
}

}  // namespace

int main(int argc, char **argv) {
    // By name, as callers do: the search finds the DLL beside this program.
    HMODULE library = LoadLibraryA("tsn.dll");
    if (library == nullptr) {
        std::printf("LoadLibrary(\"tsn.dll\") failed: error %lu\n", GetLastError());
        return 1;
    }
    Engine e;
    bool bound = bind(library, "_alb@0", e.alb);
    bound &= bind(library, "_dalb@0", e.dalb);
    bound &= bind(library, "_oi@12", e.oi);
    bound &= bind(library, "_eb@16", e.eb);
    bound &= bind(library, "_db@16", e.db);
    bound &= bind(library, "_cob@16", e.cob);
    bound &= bind(library, "_dcob@16", e.dcob);
    bound &= bind(library, "_cci@4", e.cci);
    bound &= bind(library, "_mt@8", e.mt);
    if (!bound) return 1;
    std::printf("tsn.dll loaded, nine exports bound\n");

    if (e.alb() != 1) {
        std::printf("alb failed\n");
        return 1;
    }
    // First, while no oi has been made.
    const std::vector<std::string> ruleFailures = calling_rules::Check(e);
    for (const std::string &failure : ruleFailures) std::printf("FAIL %s\n", failure.c_str());
    std::printf("%s calls without a key or with NULL buffers\n", ruleFailures.empty() ? "ok  " : "FAIL");
    int passed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string problem = runVector(e, argv[i]);
        std::printf("%s %s%s%s\n", problem.empty() ? "ok  " : "FAIL", argv[i],
                    problem.empty() ? "" : ": ", problem.c_str());
        passed += problem.empty() ? 1 : 0;
    }
    // mt is the one export that writes a NUL-terminated text.
    char sentences[1024];
    const int32_t length = e.mt(1, sentences);
    const bool sentencesOk = length >= 112 && length <= 410 && sentences[length] == '\0';
    std::printf("%s mt: %d characters\n", sentencesOk ? "ok  " : "FAIL", static_cast<int>(length));
    e.dalb();
    FreeLibrary(library);
    std::printf("%d of %d vectors passed\n", passed, argc - 1);
    return argc > 1 && passed == argc - 1 && sentencesOk && ruleFailures.empty() ? 0 : 1;
}
