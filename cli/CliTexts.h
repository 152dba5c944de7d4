// Text-table entries of the command line's own messages; everything it shares
// with the windows uses the windows' entries.
#pragma once

namespace tessaline::cli::entries {

inline constexpr int kNoKey = 500;
inline constexpr int kKeyTooShort = 501;           // %1 significant characters
inline constexpr int kKeyTooLong = 502;
inline constexpr int kKeyUnmappable = 503;         // %1 the characters
inline constexpr int kRepeatKey = 504;
inline constexpr int kKeysDiffer = 505;
inline constexpr int kCannotRead = 506;            // %1 file, %2 reason
inline constexpr int kCannotWrite = 507;           // %1 file, %2 reason
inline constexpr int kUnmappableText = 508;        // %1 count, %2 the characters named
inline constexpr int kStrictRefused = 509;
inline constexpr int kNoDisplay = 510;
inline constexpr int kClipboardFailed = 511;       // %1 reason
inline constexpr int kAttachedFile = 512;          // %1 name, %2 size
inline constexpr int kSavedAs = 513;               // %1 path
inline constexpr int kQuotedHint = 514;
inline constexpr int kEmptyKeyFile = 515;          // %1 file
inline constexpr int kUnknownCommand = 516;        // %1
inline constexpr int kUnknownOption = 517;         // %1
inline constexpr int kMissingValue = 518;          // %1 option
inline constexpr int kTooManyArguments = 519;      // %1 the first extra one
inline constexpr int kUnknownLanguage = 520;       // %1
inline constexpr int kBadSeed = 521;               // %1
inline constexpr int kOptionNotHere = 522;         // %1 option, %2 command
inline constexpr int kConflictingOptions = 523;    // %1, %2
inline constexpr int kSeeHelp = 524;
inline constexpr int kKeyAdmissible = 525;         // "admissible" after a checksum
inline constexpr int kKeyNotAdmissible = 526;
inline constexpr int kShortKeyHint = 527;
inline constexpr int kTextRecoveredHint = 528;
inline constexpr int kStandardInput = 530;
inline constexpr int kStandardOutput = 531;
inline constexpr int kNotPlainText = 700;          // %1 file
inline constexpr int kFolderCreated = 701;         // %1 folder
inline constexpr int kKeyAndTextFromStdin = 702;
inline constexpr int kNoKeyEntered = 703;
inline constexpr int kNothingToEncrypt = 704;
inline constexpr int kTextTooLong = 705;           // %1 length, %2 limit (characters)
inline constexpr int kNothingToDecrypt = 706;
inline constexpr int kInputTooShort = 707;
inline constexpr int kNoMessageFound = 708;        // %1 input
inline constexpr int kNotDecrypted = 709;          // %1 engine code
inline constexpr int kDidYouMean = 710;            // %1 option

// --help, in the order shown. An option's entry is its synopsis line, then
// its description lines.
inline constexpr int kHelpUsage = 711;
inline constexpr int kHelpSynopsis = 712;
inline constexpr int kHelpEncrypt = 713;
inline constexpr int kHelpDecrypt = 714;
inline constexpr int kHelpOtherCommands = 715;
inline constexpr int kHelpOptions = 716;
inline constexpr int kHelpKeyFile = 717;
inline constexpr int kHelpOutput = 718;
inline constexpr int kHelpClipboard = 719;
inline constexpr int kHelpStrict = 720;
inline constexpr int kHelpSaveAttachments = 721;
inline constexpr int kHelpLanguage = 722;
inline constexpr int kHelpHelp = 723;
inline constexpr int kHelpVersion = 724;
inline constexpr int kHelpKeysAndStatus = 725;
inline constexpr int kHelpExamples = 726;
inline constexpr int kHelpExampleLines = 727;
inline constexpr int kHelpNoTolerant = 728;
inline constexpr int kHelpAttach = 908;          // %1 most files, %2 their size
inline constexpr int kHelpKeepLineEnds = 4303;

}  // namespace tessaline::cli::entries
