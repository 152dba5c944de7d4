// Decrypting a whole mail thread of 10 MB whose message was quoted in the last
// reply: the block search finds nothing, and the tolerant search has to find
// the message and decipher it well under a second. Also the same thread when
// no candidate decrypts, which tries every candidate there is.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "BuiltEnginePipeline.h"
#include "MessagePipeline.h"
#include "CoreStrings.h"
#include "core/message/TolerantSearch.h"

namespace {

constexpr qsizetype kThreadSize = 10 * 1024 * 1024;
const QString kKey = QStringLiteral("correct horse battery staple");
const QString kText = QStringLiteral("The figures for March are attached below; compare them with page four.");

QString quotedMessage() {
    const tessaline::EncryptOutcome outcome = BuiltEnginePipeline().EncryptMessage(kText, kKey);
    if (!outcome.succeeded) std::abort();
    QString quoted;
    for (const QString &line : QString::fromLatin1(outcome.messageText).chopped(2).split(QStringLiteral("\r\n")))
        quoted += QStringLiteral("> ") + line + QStringLiteral("\r\n");
    return quoted;
}

// One reply of a thread: header line, quoted and fresh prose, a signature.
QString reply(int n) {
    QString r = QStringLiteral("On Mon, 3 Mar 2025 at 09:%1, Anna Berger <anna@example.org> wrote:\r\n")
                    .arg(n % 60, 2, 10, QLatin1Char('0'));
    for (int q = 0; q < 6; ++q) {
        r += QStringLiteral("> > Thank you for the documents. I have read them twice, and I think the second part\r\n"
                            "> > still needs work before we send it to the board, figure %1 in particular.\r\n")
                 .arg(q);
    }
    r += QStringLiteral("\r\nThe totals on page four do not match the summary on the first page, and the board\r\n"
                        "will notice that at once. Let us talk on Thursday after the meeting.\r\n\r\nRegards\r\nTom\r\n\r\n");
    return r;
}

// A thread of about kThreadSize characters, the message quoted in its last
// reply.
const QString &thread() {
    static const QString t = [] {
        QString s;
        const QString last = QStringLiteral("Ann wrote:\r\n> Here it is:\r\n>\r\n") + quotedMessage() +
                             QStringLiteral(">\r\n> Regards\r\n> Ann\r\n");
        s.reserve(kThreadSize + last.size());
        int n = 0;
        while (s.size() < kThreadSize - last.size()) s += reply(n++);
        return s + last;
    }();
    return t;
}

void BM_QuotedAtTheEndRecovered(benchmark::State &state) {
    const QString &clipboard = thread();
    for (auto _ : state) {
        const tessaline::DecryptOutcome outcome = BuiltEnginePipeline().DecryptMessage(clipboard, kKey);
        if (!outcome.succeeded || !outcome.recoveredTolerantly || QStringView(outcome.text) != kText)
            state.SkipWithError("the quoted message was not recovered");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * clipboard.size());
}

void BM_QuotedAtTheEndWrongKey(benchmark::State &state) {
    const QString &clipboard = thread();
    for (auto _ : state) {
        const tessaline::DecryptOutcome outcome =
            BuiltEnginePipeline().DecryptMessage(clipboard, QStringLiteral("a key that was never used here"));
        if (outcome.succeeded) state.SkipWithError("decrypted with the wrong key");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * clipboard.size());
}

// The candidates alone, without deciphering.
void BM_CandidatesOfTheThread(benchmark::State &state) {
    const QString &clipboard = thread();
    for (auto _ : state) {
        int count = 0;
        tessaline::TolerantSearch(tessaline::CoreView(clipboard)).Propose([&](const std::string &) {
            ++count;
            return false;
        });
        state.counters["candidates"] = count;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * clipboard.size());
}

}  // namespace

BENCHMARK(BM_QuotedAtTheEndRecovered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedAtTheEndWrongKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandidatesOfTheThread)->Unit(benchmark::kMillisecond);
