// The engine binding when the library, an export or memory is missing: every
// such case must come back as an outcome with its message, never a crash.
#include "CoreStringComparisons.h"
#include "CoreStrings.h"
#include "EngineLibrary.h"
#include "MessagePipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

const QString kKey = QStringLiteral("binding test key 0123456789");
const QString kText = QStringLiteral("A short letter that has to get through.");

// The installed engine's exports, to build tables with one of them missing.
EngineExports InstalledExports() {
    // A function-local static keeps one loaded library alive for the whole run, so the function
    // pointers copied out of its exports stay valid after this function returns and while later
    // cases call them.
    static EngineLibrary library;
    return library.exports();
}

// A message made with the installed engine, wrapped in some mail text.
QString PastedMessage() {
    // Built once, on the first call, by an immediately invoked lambda; every later call returns
    // the same text. Its EXPECTs report into whichever test calls first, and storage must be
    // allocated (returning 1) before EncryptMessage can produce a message.
    static const QString pasted = [] {
        MessagePipeline pipeline;
        EXPECT_EQ(pipeline.AllocateEngineStorage(), 1);
        const EncryptOutcome outcome = pipeline.EncryptMessage(kText, kKey);
        EXPECT_TRUE(outcome.succeeded);
        // The block sits between a greeting and a sign-off with CR LF breaks, so each decryption
        // that uses it must first find the block inside ordinary mail text.
        return QStringLiteral("Hello,\r\n\r\n") + QString::fromLatin1(outcome.messageText) +
               QStringLiteral("\r\nBye\r\n");
    }();
    return pasted;
}

// Shared check for an encrypt that reaches the missing engine. The result code is
// kEngineUnavailable, the reason is EngineMissing, and no message text is produced. The notice is
// the plain, exclaimed engine-not-loaded entry under the error title.
void ExpectEncryptUnavailable(MessagePipeline &pipeline) {
    const EncryptOutcome outcome = pipeline.EncryptMessage(kText, kKey);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.reason, OutcomeReason::EngineMissing);
    EXPECT_EQ(outcome.result, kEngineUnavailable);
    EXPECT_TRUE(outcome.messageText.empty());
    EXPECT_EQ(outcome.notice.textEntry, entries::kEngineNotLoaded);
    EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
    EXPECT_EQ(outcome.notice.icon, NoticeIcon::Exclamation);
    EXPECT_EQ(outcome.notice.form, NoticeForm::Plain);
}

// The decrypt counterpart: nothing is read and the engine code is kEngineUnavailable. The notice
// uses the decode-failed entry, not the engine-not-loaded entry that encryption shows.
void ExpectDecryptUnavailable(MessagePipeline &pipeline) {
    const DecryptOutcome outcome = pipeline.DecryptMessage(PastedMessage(), kKey);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_FALSE(outcome.textRead);
    EXPECT_EQ(outcome.reason, OutcomeReason::EngineMissing);
    EXPECT_EQ(outcome.engineCode, kEngineUnavailable);
    EXPECT_EQ(outcome.notice.textEntry, entries::kDecodeFailed);
    EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
}

// A default-constructed library must load, and all seven exports that messages use must resolve.
// The streamed failure reason is printed only when the load check fails.
TEST(EngineLibraryTest, InstalledLibraryIsFoundBesideTheApplication) {
    EngineLibrary library;
    const EngineExports &exports = library.exports();
    EXPECT_TRUE(library.isLoaded()) << qPrintable(ToQString(library.failure().reason));
    EXPECT_TRUE(library.failure().isEmpty());
    // Each pointer is cast to const void * so that exports with different signatures fit into one
    // initializer list.
    for (const void *address : {reinterpret_cast<const void *>(exports.alb),
                                reinterpret_cast<const void *>(exports.dalb),
                                reinterpret_cast<const void *>(exports.oi),
                                reinterpret_cast<const void *>(exports.eb),
                                reinterpret_cast<const void *>(exports.db),
                                reinterpret_cast<const void *>(exports.cob),
                                reinterpret_cast<const void *>(exports.dcob)})
        EXPECT_NE(address, nullptr);
}

// A file that is not there, and files the loader refuses: each names the
// file and gives the loader's reason, without the file's name twice.
TEST(EngineLibraryTest, LibraryThatCannotBeLoadedFailsEveryCallWithoutCrashing) {
    // Three unloadable paths: one in a directory that does not exist, a zero-byte file, and a text
    // file. The two files are written before any pipeline tries them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath(QStringLiteral("libtsn.so"));
    const QString text = dir.filePath(QStringLiteral("text.so"));
    for (const auto &[path, contents] : {std::pair{empty, QByteArray()}, std::pair{text, QByteArray("not a library\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    for (const QString &path : {dir.filePath(QStringLiteral("no-such-dir/tsn")), empty, text}) {
        SCOPED_TRACE(qPrintable(path));
        MessagePipeline pipeline(path);
        // Allocation is the first engine step. It gives kEngineUnavailable instead of crashing
        // when the library did not load.
        EXPECT_EQ(pipeline.AllocateEngineStorage(), kEngineUnavailable);
        const EngineLoadFailure &failure = pipeline.engineLibrary().failure();
        EXPECT_FALSE(pipeline.engineLibrary().isLoaded());
        EXPECT_EQ(failure.fileName, path);
        EXPECT_FALSE(failure.reason.empty());
        // The file name is already carried in fileName, so the loader's reason must not begin with
        // the path again.
        EXPECT_FALSE(ToQString(failure.reason).startsWith(path)) << qPrintable(ToQString(failure.reason));
        // No exports are looked up when the library itself fails to load. Compare the Qt Core
        // case, where the list names all seven.
        EXPECT_TRUE(failure.missing.empty());

        ExpectEncryptUnavailable(pipeline);
        ExpectDecryptUnavailable(pipeline);

        // The output is pre-filled so that the check below proves a failed run empties it.
        QByteArray output("left over");
        // A well-formed record (length 4, the text, closing TAB) and a 64-byte key leave the
        // missing engine as the only reason to fail.
        EXPECT_EQ(pipeline.RunEngine("4\tabcd\t", output, QByteArray(64, 'K'), true), kEngineUnavailable);
        EXPECT_TRUE(output.isEmpty());
        // Releasing after a failed allocation must also return quietly.
        pipeline.ReleaseEngineStorage();
    }
}

TEST(EngineLibraryTest, LibraryWithoutTheExportsIsNamedInTheError) {
    // A real shared library that exports none of the engine's names.
    const QString qtCore =
        QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
    // Qt Core loads as a real library but lacks every engine name. This separates "loaded but
    // incomplete" from "not loaded".
    MessagePipeline pipeline(qtCore);
    EXPECT_EQ(pipeline.AllocateEngineStorage(), kEngineUnavailable);
    const EngineLoadFailure &failure = pipeline.engineLibrary().failure();
    // ASSERT, since the export checks below mean nothing if the load itself failed.
    ASSERT_TRUE(pipeline.engineLibrary().isLoaded()) << qPrintable(ToQString(failure.reason));
    EXPECT_EQ(failure.fileName, qtCore);
    // The load succeeded, so there is no loader reason; the missing names come in the order of the
    // EngineExports fields.
    EXPECT_TRUE(failure.reason.empty());
    // mt is not needed for messages and not counted.
    EXPECT_EQ(failure.missing, (std::vector<std::u16string>{u"alb", u"dalb", u"oi", u"eb", u"db", u"cob", u"dcob"}));
    ExpectEncryptUnavailable(pipeline);
    ExpectDecryptUnavailable(pipeline);
}

TEST(EngineLibraryTest, EachMissingExportFailsTheStepThatNeedsIt) {
    struct Case {
        const char *name;
        void (*drop)(EngineExports &);
        bool encryptFails;
        bool decryptFails;
    };
    // oi serves both directions; eb and cob only encryption; dcob and db only decryption. alb and
    // dalb are tested together below, because allocation itself needs them.
    const Case cases[] = {
        {"oi", [](EngineExports &e) { e.oi = nullptr; }, true, true},
        {"eb", [](EngineExports &e) { e.eb = nullptr; }, true, false},
        {"cob", [](EngineExports &e) { e.cob = nullptr; }, true, false},
        {"dcob", [](EngineExports &e) { e.dcob = nullptr; }, false, true},
        {"db", [](EngineExports &e) { e.db = nullptr; }, false, true},
    };
    const QString pasted = PastedMessage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the installed table for each case, so exactly one export is absent at a
        // time.
        EngineExports exports = InstalledExports();
        c.drop(exports);
        MessagePipeline pipeline(exports);
        // Allocation still succeeds because alb and dalb are present. The missing export shows
        // only when the step that calls it runs.
        ASSERT_EQ(pipeline.AllocateEngineStorage(), 1);
        if (c.encryptFails)
            ExpectEncryptUnavailable(pipeline);
        else
            EXPECT_TRUE(pipeline.EncryptMessage(kText, kKey).succeeded);
        if (c.decryptFails)
            ExpectDecryptUnavailable(pipeline);
        else
            EXPECT_EQ(pipeline.DecryptMessage(pasted, kKey).text, kText);
    }

    // Without alb and dalb, allocation itself reports kEngineUnavailable, and the release that
    // follows must not crash.
    EngineExports withoutAlb = InstalledExports();
    withoutAlb.alb = nullptr;
    withoutAlb.dalb = nullptr;
    MessagePipeline pipeline(withoutAlb);
    EXPECT_EQ(pipeline.AllocateEngineStorage(), kEngineUnavailable);
    pipeline.ReleaseEngineStorage();
}

TEST(EngineLibraryTest, BuffersThatCannotBeObtainedReportOutOfMemory) {
    MessagePipeline pipeline;
    ASSERT_EQ(pipeline.AllocateEngineStorage(), 1);
    const QString pasted = PastedMessage();

    // eb's destination is at least 9,000 bytes.
    pipeline.setBufferLimit(8999);
    // The limit caps each buffer the pipeline obtains; one byte below eb's destination, the
    // outcome carries kEngineOutOfMemory rather than a crash.
    const EncryptOutcome encrypted = pipeline.EncryptMessage(kText, kKey);
    EXPECT_EQ(encrypted.result, kEngineOutOfMemory);
    EXPECT_EQ(encrypted.reason, OutcomeReason::OutOfMemory);
    EXPECT_EQ(encrypted.notice.textEntry, entries::kEncryptOutOfMemory);
    EXPECT_EQ(encrypted.notice.titleEntry, entries::kErrorTitle);

    // dcob's destination is one and a half times the block; db's at least
    // 12,000 bytes. Both failures are reported as out of memory.
    for (const qint64 limit : {qint64{100}, qint64{11999}}) {
        // 100 bytes is below dcob's destination for any block of over 300 symbols. 11999 is one
        // byte short of db's 12,000, so the two limits stop decryption at different steps.
        pipeline.setBufferLimit(limit);
        const DecryptOutcome decrypted = pipeline.DecryptMessage(pasted, kKey);
        EXPECT_FALSE(decrypted.succeeded);
        EXPECT_EQ(decrypted.engineCode, kEngineOutOfMemory) << limit;
        EXPECT_EQ(decrypted.reason, OutcomeReason::OutOfMemory);
        EXPECT_EQ(decrypted.notice.textEntry, entries::kDecryptOutOfMemory);
    }

    // Exactly 12,000 satisfies db's minimum, and the short text's encryption also fits under it.
    // This shows the limit, not leftover state, caused the failures above.
    pipeline.setBufferLimit(12000);
    EXPECT_TRUE(pipeline.DecryptMessage(pasted, kKey).succeeded);
    EXPECT_TRUE(pipeline.EncryptMessage(kText, kKey).succeeded);
}

}  // namespace
