// The block search runs on whatever the user copied, which can be a whole
// mail thread of many megabytes; it has to stay well under a second there.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/message/BlockFinder.h"
#include "core/text/Unicode.h"

namespace {

constexpr std::size_t kThreadSize = 10 * 1024 * 1024;

std::u16string symbolLines(int lineCount, std::uint32_t seed) {
    static constexpr int kLineLengths[] = {44, 48, 52, 56};
    std::u16string block;
    std::uint32_t state = seed;
    for (int line = 0; line < lineCount; ++line) {
        const int length = line + 1 == lineCount ? 28 : kLineLengths[line % 4];
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            block += static_cast<char16_t>(tessaline::strSymbols[(state >> 24) % tessaline::strSymbols.size()]);
        }
        block += u"\r\n";
    }
    return block;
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

std::u16string replaced(std::u16string s, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// A thread of about kThreadSize characters with one message in the middle.
std::u16string mailThread(const std::u16string &middle, std::u16string_view lineEnd) {
    std::u16string thread;
    thread.reserve(kThreadSize + middle.size() + 4096);
    int n = 0;
    while (thread.size() < kThreadSize / 2) thread += reply(n++);
    thread += u"Here is the encrypted text:\r\n\r\n" + middle + u"\r\n";
    while (thread.size() < kThreadSize) thread += reply(n++);
    return lineEnd == u"\r\n" ? thread : replaced(std::move(thread), u"\r\n", lineEnd);
}

void run(benchmark::State &state, const std::u16string &clipboard, bool expectFound) {
    for (auto _ : state) {
        std::u16string block = tessaline::FindMessageBlock(clipboard);
        if (block.empty() == expectFound) state.SkipWithError("unexpected search result");
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(clipboard.size()));
    state.counters["chars"] = static_cast<double>(clipboard.size());
}

void BM_ThreadWithMessageInTheMiddle(benchmark::State &state) {
    static const std::u16string clipboard = mailThread(symbolLines(1000, 1), u"\r\n");
    run(state, clipboard, true);
}

void BM_ThreadWithMessageLineFeedsOnly(benchmark::State &state) {
    static const std::u16string clipboard = mailThread(symbolLines(1000, 2), u"\n");
    run(state, clipboard, true);
}

void BM_ThreadWithoutMessage(benchmark::State &state) {
    static const std::u16string clipboard = mailThread(u"", u"\r\n");
    run(state, clipboard, false);
}

// Short runs of symbol lines kept apart by empty lines: every one is scanned
// and rejected before the search goes on.
void BM_ManyShortBlocks(benchmark::State &state) {
    static const std::u16string clipboard = [] {
        const std::u16string chunk = symbolLines(4, 3) + u"\r\n";
        std::u16string text;
        for (std::size_t i = 0; i < kThreadSize / chunk.size(); ++i) text += chunk;
        return text;
    }();
    run(state, clipboard, false);
}

// A clipboard of nothing but symbols: the whole text is the block.
void BM_AllSymbols(benchmark::State &state) {
    static const std::u16string clipboard = symbolLines(kThreadSize / 54, 4);
    run(state, clipboard, true);
}

// 50 MB texts as the command line reads them from a file: random bytes read
// as Windows-1252, and symbol lines with line feeds only, so that every line
// end is mended while the search reads it.
constexpr std::size_t kHugeSize = 50 * 1024 * 1024;

void BM_HugeRandomText(benchmark::State &state) {
    static const std::u16string clipboard = [] {
        std::u16string text(kHugeSize, u'\0');
        std::uint32_t s = 5;
        for (char16_t &c : text) {
            s = s * 1664525u + 1013904223u;
            c = static_cast<char16_t>((s >> 24) & 0xFF);
        }
        return text;
    }();
    run(state, clipboard, false);
}

void BM_HugeSymbolLinesLineFeedsOnly(benchmark::State &state) {
    static const std::u16string clipboard = replaced(symbolLines(kHugeSize / 51, 6), u"\r\n", u"\n");
    run(state, clipboard, true);
}

void BM_HugeSymbolLinesAsBytes(benchmark::State &state) {
    static const std::u16string clipboard = symbolLines(kHugeSize / 52, 7);
    for (auto _ : state) {
        std::string block = tessaline::FindMessageBlockLatin1(clipboard);
        if (block.empty()) state.SkipWithError("unexpected search result");
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(clipboard.size()));
}

// The hint search after a failed one: the whole thread cleaned of quote marks.
void BM_QuotedSearchInThreadWithoutMessage(benchmark::State &state) {
    static const std::u16string clipboard = mailThread(u"", u"\r\n");
    for (auto _ : state) {
        const bool found = tessaline::ContainsQuotedMessageBlock(clipboard);
        if (found) state.SkipWithError("unexpected search result");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(clipboard.size()));
}

}  // namespace

BENCHMARK(BM_HugeRandomText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeSymbolLinesLineFeedsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeSymbolLinesAsBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedSearchInThreadWithoutMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadWithMessageInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadWithMessageLineFeedsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadWithoutMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyShortBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSymbols)->Unit(benchmark::kMillisecond);
