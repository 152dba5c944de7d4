// The four jobs of tessaline-cli. Each returns the process exit status: 0 when
// the whole job succeeded, 1 when it failed (the reason has been printed and
// nothing was written to the output), 2 on wrong usage.
#pragma once

#include "cli/CliOptions.h"

namespace tessaline::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunEncrypt(const Options &options);
int RunDecrypt(const Options &options);
int RunChecksum(const Options &options);
int RunSentences(const Options &options);

}  // namespace tessaline::cli
