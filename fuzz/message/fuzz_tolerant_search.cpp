// Decryption with the tolerant search, on real messages damaged at random the
// way mail programs damage them and wrapped in random mail text, and on
// arbitrary text. A success must give exactly the text that was sent; the
// candidates must stay within their bounds, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QStringList>

#include "BlockFinder.h"
#include "BuiltEnginePipeline.h"
#include "MessagePipeline.h"
#include "CoreStrings.h"
#include "core/message/TolerantSearch.h"

namespace {

const QString kKey = QStringLiteral("correct horse battery staple");
const QString kOtherKey = QStringLiteral("not the key of this mail at all");
const QString kTexts[] = {
    QStringLiteral("Meet me at the old harbour at six.\r\n\tBring the charts."),
    QStringLiteral("The crate arrives on Tuesday; the papers are in the blue folder, "
                   "second drawer from the top. Burn this note after reading it."),
};
const QString kCrLf = QStringLiteral("\r\n");

QString encrypt(const QString &text, const QString &key) {
    const tessaline::EncryptOutcome outcome = BuiltEnginePipeline().EncryptMessage(text, key);
    if (!outcome.succeeded) std::abort();
    return QString::fromLatin1(outcome.messageText);
}

const QStringList &messages() {
    static const QStringList m = {encrypt(kTexts[0], kKey), encrypt(kTexts[1], kKey)};
    return m;
}

const QString &foreignMessage() {
    static const QString m = encrypt(kTexts[0], kOtherKey);
    return m;
}

// Reads the fuzz input as a stream of choices; zeros once it is used up.
class Choices {
public:
    Choices(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    unsigned next() { return m_at < m_size ? m_data[m_at++] : 0; }
    unsigned below(unsigned n) { return next() % n; }
    qsizetype index(qsizetype n) { return n <= 0 ? 0 : static_cast<qsizetype>((next() << 8 | next()) % n); }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

const QString kProse[] = {
    QStringLiteral("On Monday, 3 March 2025, Ann <ann@example.org> wrote:"),
    QStringLiteral("Regards"), QStringLiteral("Tom"), QStringLiteral("Talk to you soon."),
    QStringLiteral("Hi Tom,"), QString(), QStringLiteral("-- "), QStringLiteral("Best wishes"),
    QStringLiteral("> > earlier words, quoted twice"), QStringLiteral("Sent from my phone"),
};
const QString kPrefixes[] = {QStringLiteral("> "), QStringLiteral(">"), QStringLiteral("> > "),
                             QStringLiteral("\t"), QStringLiteral("    "), QStringLiteral("\u00A0\u00A0")};
const QString kLineEnds[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                             QStringLiteral("\n\r"), QStringLiteral("\r\r\n"), QStringLiteral(" "),
                             QString(), QStringLiteral("\r\n\r\n")};
const QString kInvisibles[] = {QStringLiteral("\u00AD"), QStringLiteral("\u200B"), QStringLiteral("\uFEFF"),
                               QStringLiteral("\u00A0"), QStringLiteral("  ")};

QString proseLines(Choices &c) {
    QString out;
    for (unsigned n = c.below(4); n > 0; --n) {
        const unsigned pick = c.below(12);
        if (pick < std::size(kProse)) {
            out += kProse[pick] + kCrLf;
        } else {
            // A few bytes of the input as a line of its own.
            QString line;
            for (unsigned k = c.below(24); k > 0; --k) line += QChar(32 + c.below(95));
            out += line + kCrLf;
        }
    }
    return out;
}

QString quotedPrintable(const QString &text) {
    QString out;
    int column = 0;
    for (const char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        const QString piece = b >= 33 && b <= 126 && b != '='
                                  ? QString(QLatin1Char(byte))
                                  : QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        if (column + piece.size() > 75) {
            out += QStringLiteral("=\r\n");
            column = 0;
        }
        out += piece;
        column += static_cast<int>(piece.size());
    }
    return out;
}

// A mail source whose part may sit behind many multipart boundaries, as in
// an archive: each declared in a header of its own, the part opened by one of
// them and closed by another.
QString mailSource(const QString &encoding, const QString &body, Choices &c) {
    QString source = QStringLiteral("MIME-Version: 1.0\r\n");
    const unsigned boundaries = c.below(4) == 0 ? c.next() * 4 : 0;
    for (unsigned b = 0; b < boundaries; ++b)
        source += QStringLiteral("Content-Type: multipart/mixed; boundary=\"=_%1\"\r\n").arg(b);
    if (boundaries > 0) source += QStringLiteral("\r\n--=_%1\r\n").arg(c.below(boundaries));
    source += QStringLiteral("Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: ") + encoding +
              QStringLiteral("\r\n\r\n") + body;
    if (boundaries > 0) source += QStringLiteral("\r\n--=_%1--\r\n").arg(c.below(boundaries));
    return source;
}

// A real message with damages drawn from the input, inside random mail text.
QString damagedMail(const QString &message, Choices &c) {
    QStringList lines = message.chopped(2).split(kCrLf);
    QString prefix;
    QString lineEnd = kCrLf;
    bool dotStuffed = false;
    bool trailingBlanks = false;
    for (unsigned ops = c.below(6); ops > 0 && c.more(); --ops) {
        switch (c.below(7)) {
        case 0: prefix = kPrefixes[c.below(std::size(kPrefixes))] + prefix; break;
        case 1: lineEnd = kLineEnds[c.below(std::size(kLineEnds))]; break;
        case 2: {
            QString &line = lines[c.index(lines.size())];
            line.insert(c.index(line.size() + 1), kInvisibles[c.below(std::size(kInvisibles))]);
            break;
        }
        case 3: trailingBlanks = true; break;
        case 4: {
            // Real damage: the text must then fail or still come out whole.
            QString &line = lines[c.index(lines.size())];
            if (!line.isEmpty()) line[c.index(line.size())] = QChar(c.next());
            break;
        }
        case 5:
            if (lines.size() > 1) lines.removeAt(c.index(lines.size()));
            break;
        default: dotStuffed = true; break;
        }
    }
    QString body;
    for (QString line : lines) {
        if (dotStuffed && line.startsWith(u'.')) line.prepend(u'.');
        body += prefix + line + (trailingBlanks ? QStringLiteral(" \u00A0") : QString()) + lineEnd;
    }
    QString mail = proseLines(c);
    if (c.below(8) == 0) mail += foreignMessage() + kCrLf;
    mail += body + proseLines(c);
    switch (c.below(8)) {
    case 0: return mailSource(QStringLiteral("quoted-printable"), quotedPrintable(mail), c);
    case 1:
        return mailSource(QStringLiteral("base64"),
                          QString::fromLatin1(mail.toUtf8().toBase64(QByteArray::Base64Encoding)), c);
    default: return mail;
    }
}

// However the text looks, the candidates keep to their bounds and their shape.
void checkCandidates(const QString &clipboard) {
    int count = 0;
    qsizetype total = 0;
    tessaline::TolerantSearch(tessaline::CoreView(clipboard)).Propose([&](const std::string &block) {
        qsizetype symbols = 0;
        for (const char ch : block) {
            if (ch == '\r' || ch == '\n') continue;
            if (!tessaline::IsMessageSymbol(static_cast<unsigned char>(ch))) std::abort();
            ++symbols;
        }
        if (symbols % 4 != 0 || symbols < tessaline::kMinMessageSymbols || symbols > tessaline::kMaxCandidateSymbols)
            std::abort();
        total += symbols;
        ++count;
        return false;
    });
    if (count > tessaline::kMaxTolerantCandidates || total > tessaline::TolerantSymbolBudget(clipboard.size()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const bool arbitrary = (data[0] & 0x80) != 0;
    const int sample = data[0] & 1;
    Choices choices(data + 1, size - 1);
    const QString clipboard =
        arbitrary ? QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1))
                  : damagedMail(messages()[sample], choices);

    checkCandidates(clipboard);
    const tessaline::DecryptOutcome outcome = BuiltEnginePipeline().DecryptMessage(clipboard, kKey);
    if (outcome.succeeded) {
        // Only a message of this key decrypts, and only whole.
        if (arbitrary ? QStringView(outcome.text) != kTexts[0] && QStringView(outcome.text) != kTexts[1]
                      : QStringView(outcome.text) != kTexts[sample])
            std::abort();
        if (outcome.recoveredTolerantly == outcome.recoveryNotice.isEmpty()) std::abort();
    } else if (outcome.notice.isEmpty() || outcome.recoveredTolerantly) {
        std::abort();
    }
    return 0;
}
