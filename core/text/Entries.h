// The names of the text table's entries (tsn_e.dat), each once: a number has
// one name and a name one number, whichever window, notice or command shows
// it. The entries that follow a placeholder convention say so; "%1", "%2" and
// "%3" are filled by FillPlaceholders (Placeholders.h).
//
// Engine result codes are not entries: they keep the names of the engine's
// header and of the engine wrapper, and no entry is named like one of them.
#pragma once

#include <cstddef>
#include <iterator>

namespace tessaline::entries {

// X(name, number), in ascending order of number: the list is the table of
// names, and kAll below is made from it, so that no entry can be named
// without being counted among those the application uses.
#define TSN_TEXT_ENTRIES(X)                                                           \
    /* Main window: modes, buttons, status lines. */                                  \
    X(kEncryptOption, 1)                                                              \
    X(kDecryptOption, 2)                                                              \
    X(kClearTextbox, 6)                                                               \
    X(kCopyFromClipboard, 7)                                                          \
    X(kLoadTextbox, 8)                                                                \
    X(kSaveTextbox, 9)                                                                \
    X(kEnlargeTextbox, 10)                                                            \
    X(kTextboxOneCharacter, 11)                                                       \
    X(kTextboxCharacters, 12)       /* the digit 2 stands for the count */            \
    X(kErrorTitle, 13)                                                                \
    X(kAttachFileCaption, 14)       /* the Attach button; also the refusals' title */ \
    X(kSaveFileCaption, 15)         /* a received file's Save button */               \
    X(kAddKeyToList, 16)                                                              \
    X(kRemoveKeyFromList, 17)                                                         \
    X(kUseSelectedKey, 20)                                                            \
    X(kKeyDetails, 21)                                                                \
    X(kChooseKeyFile, 22)                                                             \
    X(kSaveKeyList, 23)                                                               \
    X(kEncryptButton, 24)                                                             \
    X(kDecryptButton, 25)                                                             \
    X(kClipboardOneByte, 26)                                                          \
    X(kClipboardBytes, 27)          /* the digit 2 stands for the count */            \
    X(kHelpButton, 28)                                                                \
    X(kShowKeyList, 34)                                                               \
    X(kHideKeyList, 35)                                                               \
    X(kQuitButton, 36)                                                                \
    X(kConceal, 37)                                                                   \
    X(kClipboardNoMemory, 41)                                                         \
    /* Loading and saving the text box. */                                            \
    X(kOpenFileTitle, 42)                                                             \
    X(kTextboxEmpty, 44)                                                              \
    X(kSaveFileTitle, 45)                                                             \
    X(kFileReadError, 46)                                                             \
    X(kFileTooLarge, 49)                                                              \
    X(kFileEmpty, 50)                                                                 \
    /* Titles and results of the message pipelines. */                               \
    X(kMessageTitle, 51)            /* "Notice": refusals before anything runs */     \
    X(kDecryptTitle, 52)                                                              \
    X(kDecrypted, 53)                                                                 \
    X(kTooLargeTitle, 58)                                                             \
    X(kDecodeLengthMinusOne, 76)                                                      \
    X(kMessageSizeLead, 83)         /* "... (n bytes) ..." */                         \
    X(kMessageSizeOnClipboard, 84)                                                    \
    X(kMessageSizeHint, 85)                                                           \
    X(kMessageSizeTitle, 86)                                                          \
    X(kClipboardWriteTitle, 87)                                                       \
    X(kClipboardTooShort, 88)                                                         \
    X(kProductName, 94)             /* the same in both languages */                  \
    X(kYes, 97)                                                                       \
    X(kNo, 98)                                                                        \
    X(kHelpFor, 100)                                                                  \
    X(kClose, 101)                                                                    \
    X(kKey, 110)                                                                      \
    X(kEmptyText, 120)                                                                \
    X(kKeyRule, 124)                                                                  \
    X(kUseThisKey, 127)                                                               \
    X(kChecksum, 136)                                                                 \
    X(kEncrypted, 146)                                                                \
    X(kEncryptTitle, 147)                                                             \
    X(kNoMessageBlock, 152)                                                           \
    X(kMessageIncomplete, 153)                                                        \
    X(kDecodeFailed, 155)           /* also a missing engine library */               \
    X(kDecryptOutOfMemory, 156)                                                       \
    X(kDecipherNothing, 157)                                                          \
    X(kDecipherFailed, 158)                                                           \
    X(kRecordError, 160)                                                              \
    X(kCannotBeTyped, 161)                                                            \
    X(kStorageUnavailable, 173)                                                       \
    X(kStorageTitle, 174)                                                             \
    X(kCopyAll, 175)                                                                  \
    X(kCopySelection, 176)                                                            \
    X(kCancel, 184)                                                                   \
    X(kLanguageLabel, 187)                                                            \
    X(kLanguageNames, 200)          /* 200 + n: the name of the table's language n */ \
    X(kClipboardEmpty, 213)                                                           \
    X(kPublisherName, 310)          /* the same in both languages */                  \
    X(kRecordTooShort, 340)                                                           \
    X(kTextTooLarge, 342)                                                             \
    X(kEncryptOutOfMemory, 356)                                                       \
    X(kEngineNotLoaded, 357)                                                          \
    X(kEncryptFailed, 358)                                                            \
    X(kEncryptNoOutput, 359)                                                          \
    X(kEngineUnusableTitle, 360)                                                      \
    X(kEngineCannotLoad, 361)       /* %1 the file, %2 the system's reason */         \
    X(kEngineLacksExports, 362)     /* %1 the file, %2 the missing names */           \
    X(kApplicationWillClose, 363)                                                     \
    X(kClearThisKey, 372)                                                             \
    X(kTextboxTookLess, 375)                                                          \
    X(kClipboardWriteFailed, 376)                                                     \
    X(kEnterTheKey, 378)                                                              \
    X(kHide, 379)                                                                     \
    X(kShow, 380)                                                                     \
    X(kNoKey, 382)                                                                    \
    X(kVisitPublisher, 386)                                                           \
    X(kFileNotPlainText, 395)                                                         \
    X(kFileNothingReadable, 396)                                                      \
    X(kFileCannotOpen, 397)                                                           \
    X(kSizeLimit, 407)              /* followed by the maximum size */                \
    X(kNotSaved, 408)                                                                 \
    X(kClipboardTooLong, 409)                                                         \
    /* The command line's own messages. */                                           \
    X(kNoKeyGiven, 500)                                                               \
    X(kKeyTooShort, 501)            /* %1 significant characters */                   \
    X(kKeyTooLong, 502)                                                               \
    X(kKeyUnmappable, 503)          /* %1 the characters; also the key dialog's */    \
    X(kRepeatKey, 504)                                                                \
    X(kKeysDiffer, 505)                                                               \
    X(kCannotRead, 506)             /* %1 file, %2 reason */                          \
    X(kCannotWrite, 507)            /* %1 file, %2 reason */                          \
    X(kUnmappableText, 508)         /* %1 count, %2 the characters named */           \
    X(kStrictRefused, 509)                                                            \
    X(kNoDisplay, 510)                                                                \
    X(kClipboardFailed, 511)        /* %1 reason */                                   \
    X(kAttachedFile, 512)           /* %1 name, %2 size */                            \
    X(kSavedAs, 513)                /* %1 path */                                     \
    X(kQuotedHint, 514)                                                               \
    X(kEmptyKeyFile, 515)           /* %1 file */                                     \
    X(kUnknownCommand, 516)         /* %1 */                                          \
    X(kUnknownOption, 517)          /* %1 */                                          \
    X(kMissingValue, 518)           /* %1 option */                                   \
    X(kTooManyArguments, 519)       /* %1 the first extra one */                      \
    X(kUnknownLanguage, 520)        /* %1 the value, %2 the languages' codes */       \
    X(kBadSeed, 521)                /* %1 */                                          \
    X(kOptionNotHere, 522)          /* %1 option, %2 command */                       \
    X(kConflictingOptions, 523)     /* %1, %2 */                                      \
    X(kSeeHelp, 524)                                                                  \
    X(kKeyAdmissible, 525)          /* "admissible" after a checksum */               \
    X(kKeyNotAdmissible, 526)                                                         \
    X(kShortKeyHint, 527)                                                             \
    X(kTextRecoveredHint, 528)                                                        \
    X(kStandardInput, 530)                                                            \
    X(kStandardOutput, 531)                                                           \
    X(kRecoveredTolerantly, 560)    /* shown beside kDecrypted */                     \
    X(kFoundNotDecrypted, 561)                                                        \
    /* The main window's own. */                                                     \
    X(kClipboardUnavailable, 600)   /* when the platform gives no reason */           \
    X(kConfirmUnmappable, 601)      /* %1 the count, %2 the characters named */       \
    X(kFileSaved, 602)                                                                \
    X(kFileNotSaved, 603)           /* %1 the file, %2 the reason */                  \
    X(kCopyrightNotice, 604)                                                          \
    X(kFileLeftIncomplete, 605)     /* %1 the file */                                 \
    X(kDecrypting, 606)             /* the busy panel's text */                       \
    X(kCancelDecryption, 607)       /* and its button */                              \
    X(kCharacter, 650)              /* the key dialog's count */                      \
    X(kCharacters, 651)                                                               \
    /* The command line's terminal messages and --help. */                           \
    X(kNotPlainText, 700)           /* %1 file */                                     \
    X(kFolderCreated, 701)          /* %1 folder */                                   \
    X(kKeyAndTextFromStdin, 702)                                                      \
    X(kNoKeyEntered, 703)                                                             \
    X(kNothingToEncrypt, 704)                                                         \
    X(kTextTooLong, 705)            /* %1 length, %2 limit (characters) */            \
    X(kNothingToDecrypt, 706)                                                         \
    X(kInputTooShort, 707)                                                            \
    X(kNoMessageFound, 708)         /* %1 input */                                    \
    X(kNotDecrypted, 709)           /* %1 engine code */                              \
    X(kDidYouMean, 710)             /* %1 option */                                   \
    X(kHelpUsage, 711)                                                                \
    X(kHelpSynopsis, 712)                                                             \
    X(kHelpEncrypt, 713)                                                              \
    X(kHelpDecrypt, 714)                                                              \
    X(kHelpOtherCommands, 715)                                                        \
    X(kHelpOptions, 716)                                                              \
    X(kHelpKeyFile, 717)                                                              \
    X(kHelpOutput, 718)                                                               \
    X(kHelpClipboard, 719)                                                            \
    X(kHelpStrict, 720)                                                               \
    X(kHelpSaveAttachments, 721)                                                      \
    X(kHelpLanguage, 722)                                                             \
    X(kHelpHelp, 723)                                                                 \
    X(kHelpVersion, 724)                                                              \
    X(kHelpKeysAndStatus, 725)                                                        \
    X(kHelpExamples, 726)                                                             \
    X(kHelpExampleLines, 727)                                                         \
    X(kHelpNoTolerant, 728)                                                           \
    X(kInputTooLarge, 740)          /* %1 input, %2 the most read */                 \
    X(kTextOverLimit, 741)          /* %1 limit (characters) */                       \
    X(kKeyFileReadable, 742)        /* %1 the key file */                             \
    X(kUndescribedError, 743)       /* %1 the system's error number */                \
    X(kErrorLine, 744)              /* the sort of a line on standard error */         \
    X(kHintLine, 745)                                                                 \
    X(kWarningLine, 746)                                                              \
    X(kRemarkLine, 747)                                                               \
    /* The help window's paragraphs, in order. */                                    \
    X(kHelpParagraph1, 801)                                                           \
    X(kHelpParagraph2, 802)                                                           \
    X(kHelpParagraph3, 803)                                                           \
    X(kHelpParagraph4, 804)                                                           \
    X(kHelpParagraph5, 805)                                                           \
    X(kHelpParagraph6, 806)                                                           \
    X(kHelpParagraph7, 807)                                                           \
    X(kHelpParagraph8, 808)                                                           \
    X(kHelpParagraph9, 809)                                                           \
    X(kHelpParagraph10, 810)                                                          \
    X(kHelpParagraph11, 811)                                                          \
    X(kHelpParagraph12, 812)                                                          \
    X(kHelpParagraph13, 813)                                                          \
    X(kHelpParagraph14, 814)                                                          \
    X(kHelpParagraph15, 815)                                                          \
    X(kHelpParagraph16, 816)                                                          \
    X(kHelpParagraph17, 817)                                                          \
    /* The key's own Clear, and the names of fields without a caption. */            \
    X(kClear, 850)                  /* the word of entry 6, its own access key */     \
    X(kTextBoxName, 851)                                                              \
    X(kReceivedFileName, 852)                                                         \
    X(kLargeTextboxTitle, 853)      /* the enlarged text box's window */              \
    /* Files sent with a message. */                                                 \
    X(kRemoveFileCaption, 900)                                                        \
    X(kAttachedTotal, 901)          /* %1 total, %2 limit, %3 most files */           \
    X(kTooManyFiles, 902)           /* %1 most files */                               \
    X(kAttachOverLimit, 903)        /* %1 file, %2 the new total, %3 limit */         \
    X(kAttachNotAFile, 904)         /* %1 file */                                     \
    X(kAttachUnreadable, 905)       /* %1 file, %2 the system's reason */             \
    X(kAttachNameTaken, 906)        /* %1 the name */                                 \
    X(kAttachedFilesName, 907)      /* the list's accessible name */                  \
    X(kHelpAttach, 908)             /* %1 most files, %2 their size */                \
    X(kNumberedFileName, 909)       /* %1 the file's number: a received name with nothing usable */ \
    /* Characters that become "?", named; the command line's line ends. */          \
    X(kUnmappableCharacter, 4301)   /* %1 the character (empty when invisible), %2 its code */ \
    X(kUnmappableMore, 4302)        /* %1 how many more */                            \
    X(kHelpKeepLineEnds, 4303)                                                        \
    X(kHelpDecryptLineEnds, 4304)   /* %1 the system's line end: LF or CR LF */       \
    /* How each language writes itself, its numbers and sizes. */                    \
    X(kLanguageCode, 4400)          /* the settings' value, the ISO 639 code upper-cased */ \
    X(kDigitGroupSeparator, 4401)   /* between groups of three digits */              \
    X(kBytesUnit, 4402)             /* after a byte count */                          \
    X(kKilobytesUnit, 4403)         /* after a count of kilobytes */                  \
    X(kTextBoxLimit, 4404)          /* %1 the maximum size; titled kTooLargeTitle */  \
    X(kMegabytesUnit, 4405)         /* after a count of megabytes */                  \
    /* The command line's clipboard helper when it fails without a word. */          \
    X(kClipboardHelperTimedOut, 6100) /* %1 seconds */                                \
    X(kClipboardHelperEnded, 6101)                                                    \
    /* A web address that no program could be opened for. */                         \
    X(kWebLinkFailed, 6400)                                                           \
    X(kWebLinkFailedWithCode, 6401) /* %1 the shell's code, a space before it unless negative */ \
    X(kWebLinkNoAssociation, 6402)  /* %1 the address's extension */                  \
    X(kWebLinkOutOfMemory, 6403)                                                      \
    X(kWebLinkTryAgain, 6404)                                                         \
    X(kWebLinkFailedTitle, 6405)                                                      \
    /* The Windows uninstaller's question; the installer carries it. */              \
    X(kUninstallRemoveSettings, 6500)

#define TSN_ENTRY_CONSTANT(name, number) inline constexpr int name = number;
TSN_TEXT_ENTRIES(TSN_ENTRY_CONSTANT)
#undef TSN_ENTRY_CONSTANT

// Every entry the application uses, ascending: the shipped table holds these
// and no others.
#define TSN_ENTRY_NUMBER(name, number) number,
inline constexpr int kAll[] = {TSN_TEXT_ENTRIES(TSN_ENTRY_NUMBER)};
#undef TSN_ENTRY_NUMBER
#undef TSN_TEXT_ENTRIES

namespace detail {
constexpr bool strictlyAscending() {
    for (std::size_t i = 1; i < std::size(kAll); ++i)
        if (kAll[i - 1] >= kAll[i]) return false;
    return kAll[0] >= 1;
}
}  // namespace detail
// Two names for one number would also be two places to change it.
static_assert(detail::strictlyAscending(), "text-table entries must be listed once each, in ascending order");

}  // namespace tessaline::entries
