// How soon a decryption stops once it is cancelled, on the clipboard texts
// that bench_big_inputs writes:
//
//   bench_cancel_latency KEY FILE...
//
// Each file is read as the command line reads a clipboard text and decrypted
// with KEY once to its end; then again, cancelled after each tenth of that
// time from one tenth to nine. Prints, per file, the whole decryption's time
// and the longest and the middle wait from the cancel to the decryption's
// return, in milliseconds of wall-clock time. A cancel that came after the
// end counts as no wait.
#include "core/files/TextFile.h"
#include "core/message/CancelFlag.h"
#include "tests/support/BuiltEngineRoutines.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tessaline;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fputs("usage: bench_cancel_latency KEY FILE...\n", stderr);
        return 2;
    }
    MessageRoutines &routines = BuiltEngineRoutines();
    const std::u16string key = FromUtf8(argv[1]);
    std::printf("%-28s %10s %12s %12s\n", "input", "whole ms", "longest ms", "middle ms");
    for (int i = 2; i < argc; ++i) {
        std::u16string error;
        const std::u16string text = ReadTextFile(std::filesystem::path(argv[i]), &error);
        if (!error.empty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const Clock::time_point started = Clock::now();
        (void)routines.DecryptMessage(text, key);
        const Clock::duration whole = Clock::now() - started;

        std::vector<double> waits;
        for (int tenth = 1; tenth <= 9; ++tenth) {
            CancelFlag cancel;
            Clock::time_point ended;
            std::thread decryption([&] {
                (void)routines.DecryptMessage(text, key, &cancel);
                ended = Clock::now();
            });
            std::this_thread::sleep_for(whole * tenth / 10);
            const Clock::time_point cancelled = Clock::now();
            cancel.cancel();
            decryption.join();
            waits.push_back(std::max(0.0, Milliseconds(ended - cancelled)));
        }
        std::sort(waits.begin(), waits.end());
        std::printf("%-28s %10.0f %12.0f %12.0f\n", std::filesystem::path(argv[i]).filename().c_str(),
                    Milliseconds(whole), waits.back(), waits[waits.size() / 2]);
    }
    return 0;
}
