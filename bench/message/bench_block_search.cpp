// The block search runs on whatever the user copied, which can be a whole
// mail thread of many megabytes; it has to stay well under a second there.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdint>

#include "BlockFinder.h"

namespace {

constexpr qsizetype kThreadSize = 10 * 1024 * 1024;

QString symbolLines(int lineCount, std::uint32_t seed) {
    static constexpr int kLineLengths[] = {44, 48, 52, 56};
    QString block;
    std::uint32_t state = seed;
    for (int line = 0; line < lineCount; ++line) {
        const int length = line + 1 == lineCount ? 28 : kLineLengths[line % 4];
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            block.append(QLatin1Char(tessaline::strSymbols[(state >> 24) % tessaline::strSymbols.size()]));
        }
        block.append(QStringLiteral("\r\n"));
    }
    return block;
}

// One reply of a thread: header line, quoted and fresh prose, a signature.
QString reply(int n) {
    QString r = QStringLiteral("On Mon, 3 Mar 2025 at 09:%1, Anna Berger <anna@example.org> wrote:\r\n").arg(n % 60, 2, 10, QLatin1Char('0'));
    for (int q = 0; q < 6; ++q) {
        r += QStringLiteral("> > Thank you for the documents. I have read them twice, and I think the second part\r\n"
                            "> > still needs work before we send it to the board, figure %1 in particular.\r\n").arg(q);
    }
    r += QStringLiteral("\r\nThe totals on page four do not match the summary on the first page, and the board\r\n"
                        "will notice that at once. Let us talk on Thursday after the meeting.\r\n\r\nRegards\r\nTom\r\n\r\n");
    return r;
}

// A thread of about kThreadSize characters with one message in the middle.
QString mailThread(const QString &middle, const QString &lineEnd) {
    QString thread;
    thread.reserve(kThreadSize + middle.size() + 4096);
    int n = 0;
    while (thread.size() < kThreadSize / 2) thread += reply(n++);
    thread += QStringLiteral("Here is the encrypted text:\r\n\r\n") + middle + QStringLiteral("\r\n");
    while (thread.size() < kThreadSize) thread += reply(n++);
    if (lineEnd != QStringLiteral("\r\n")) thread.replace(QStringLiteral("\r\n"), lineEnd);
    return thread;
}

void run(benchmark::State &state, const QString &clipboard, bool expectFound) {
    for (auto _ : state) {
        QString block = tessaline::FindMessageBlock(clipboard);
        if (block.isEmpty() == expectFound) state.SkipWithError("unexpected search result");
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * clipboard.size());
    state.counters["chars"] = static_cast<double>(clipboard.size());
}

void BM_ThreadWithMessageInTheMiddle(benchmark::State &state) {
    static const QString clipboard = mailThread(symbolLines(1000, 1), QStringLiteral("\r\n"));
    run(state, clipboard, true);
}

void BM_ThreadWithMessageLineFeedsOnly(benchmark::State &state) {
    static const QString clipboard = mailThread(symbolLines(1000, 2), QStringLiteral("\n"));
    run(state, clipboard, true);
}

void BM_ThreadWithoutMessage(benchmark::State &state) {
    static const QString clipboard = mailThread(QString(), QStringLiteral("\r\n"));
    run(state, clipboard, false);
}

// Short runs of symbol lines kept apart by empty lines: every one is scanned
// and rejected before the search goes on.
void BM_ManyShortBlocks(benchmark::State &state) {
    static const QString clipboard = [] {
        const QString chunk = symbolLines(4, 3) + QStringLiteral("\r\n");
        return chunk.repeated(kThreadSize / chunk.size());
    }();
    run(state, clipboard, false);
}

// A clipboard of nothing but symbols: the whole text is the block.
void BM_AllSymbols(benchmark::State &state) {
    static const QString clipboard = symbolLines(kThreadSize / 54, 4);
    run(state, clipboard, true);
}

// 50 MB texts as the command line reads them from a file: random bytes read
// as Windows-1252, and symbol lines with line feeds only, so that every line
// end is mended while the search reads it.
constexpr qsizetype kHugeSize = 50 * 1024 * 1024;

void BM_HugeRandomText(benchmark::State &state) {
    static const QString clipboard = [] {
        QString text(kHugeSize, Qt::Uninitialized);
        std::uint32_t s = 5;
        for (QChar &c : text) {
            s = s * 1664525u + 1013904223u;
            c = QChar(static_cast<char16_t>((s >> 24) & 0xFF));
        }
        return text;
    }();
    run(state, clipboard, false);
}

void BM_HugeSymbolLinesLineFeedsOnly(benchmark::State &state) {
    static const QString clipboard = symbolLines(kHugeSize / 51, 6).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    run(state, clipboard, true);
}

void BM_HugeSymbolLinesAsBytes(benchmark::State &state) {
    static const QString clipboard = symbolLines(kHugeSize / 52, 7);
    for (auto _ : state) {
        QByteArray block = tessaline::FindMessageBlockLatin1(clipboard);
        if (block.isEmpty()) state.SkipWithError("unexpected search result");
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * clipboard.size());
}

// The hint search after a failed one: the whole thread cleaned of quote marks.
void BM_QuotedSearchInThreadWithoutMessage(benchmark::State &state) {
    static const QString clipboard = mailThread(QString(), QStringLiteral("\r\n"));
    for (auto _ : state) {
        const bool found = tessaline::ContainsQuotedMessageBlock(clipboard);
        if (found) state.SkipWithError("unexpected search result");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * clipboard.size());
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
