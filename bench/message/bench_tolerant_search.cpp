// Decrypting a whole mail thread of 10 MB whose message was quoted in the last
// reply: the block search finds nothing, and the tolerant search has to find
// the message and decipher it well under a second. Also the same thread when
// no candidate decrypts, which tries every candidate there is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/BuiltEngineRoutines.h"
#include "core/message/TolerantSearch.h"
#include "core/text/Unicode.h"

namespace {

constexpr std::size_t kThreadSize = 10 * 1024 * 1024;
constexpr std::u16string_view kKey = u"correct horse battery staple";
constexpr std::u16string_view kText = u"The figures for March are attached below; compare them with page four.";

std::u16string quotedMessage() {
    const tessaline::EncryptOutcome outcome = BuiltEngineRoutines().EncryptMessage(kText, kKey);
    if (!outcome.succeeded) std::abort();
    std::u16string quoted;
    bool lineStart = true;
    for (const char c : outcome.messageText) {
        if (lineStart) quoted += u"> ";
        quoted += static_cast<char16_t>(c);
        lineStart = c == '\n';
    }
    return quoted;
}

std::u16string twoDigits(int n) { return {static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10)}; }

// One reply of a thread: header line, quoted and fresh prose, a signature.
std::u16string reply(int n) {
    std::u16string r = u"On Mon, 3 Mar 2025 at 09:" + twoDigits(n % 60) + u", Anna Berger <anna@example.org> wrote:\r\n";
    for (int q = 0; q < 6; ++q) {
        r += u"> > Thank you for the documents. I have read them twice, and I think the second part\r\n"
             u"> > still needs work before we send it to the board, figure ";
        r += tessaline::FromAscii(std::to_string(q));
        r += u" in particular.\r\n";
    }
    r += u"\r\nThe totals on page four do not match the summary on the first page, and the board\r\n"
         u"will notice that at once. Let us talk on Thursday after the meeting.\r\n\r\nRegards\r\nTom\r\n\r\n";
    return r;
}

// A thread of about kThreadSize characters, the message quoted in its last
// reply.
const std::u16string &thread() {
    static const std::u16string t = [] {
        std::u16string s;
        const std::u16string last = u"Ann wrote:\r\n> Here it is:\r\n>\r\n" + quotedMessage() + u">\r\n> Regards\r\n> Ann\r\n";
        s.reserve(kThreadSize + last.size());
        int n = 0;
        while (s.size() < kThreadSize - last.size()) s += reply(n++);
        return s + last;
    }();
    return t;
}

void BM_QuotedAtTheEndRecovered(benchmark::State &state) {
    const std::u16string &clipboard = thread();
    for (auto _ : state) {
        const tessaline::DecryptOutcome outcome = BuiltEngineRoutines().DecryptMessage(clipboard, kKey);
        if (!outcome.succeeded || !outcome.recoveredTolerantly || outcome.text != kText)
            state.SkipWithError("the quoted message was not recovered");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(clipboard.size()));
}

void BM_QuotedAtTheEndWrongKey(benchmark::State &state) {
    const std::u16string &clipboard = thread();
    for (auto _ : state) {
        const tessaline::DecryptOutcome outcome =
            BuiltEngineRoutines().DecryptMessage(clipboard, u"a key that was never used here");
        if (outcome.succeeded) state.SkipWithError("decrypted with the wrong key");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(clipboard.size()));
}

// The candidates alone, without deciphering.
void BM_CandidatesOfTheThread(benchmark::State &state) {
    const std::u16string &clipboard = thread();
    for (auto _ : state) {
        int count = 0;
        tessaline::TolerantSearch(clipboard).Propose([&](const std::string &) {
            ++count;
            return false;
        });
        state.counters["candidates"] = count;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(clipboard.size()));
}

}  // namespace

BENCHMARK(BM_QuotedAtTheEndRecovered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedAtTheEndWrongKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandidatesOfTheThread)->Unit(benchmark::kMillisecond);
