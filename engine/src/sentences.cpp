/*
 * Builds three lines of nonsense text from fixed word tables, each word chosen by crand once the
 * seed is set. writeTestSentences draws all 21 words first, then hands them to TextWriter.
 * TextWriter copies each word into the caller's buffer with single spaces between, an optional
 * ending and CR LF, and keeps a running length. finish closes the text with a NUL and returns that
 * length.
 */
#include "sentences.h"

#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "state.h"

namespace tsn {

namespace {

using Table = std::span<const std::string_view>;

// pick indexes each table modulo its size, so adding, removing or reordering entries in any table
// changes the text every seed gives.
constexpr std::string_view kOpener[] = {
    "By the way,", "It's common knowledge that", "Did you know that",
    "The stars say", "Everyone knows", "I hear that",
    "The chairman said that", "My astrologer says", "George believes that"};

constexpr std::string_view kTrait[] = {
    "conniving", "spendthrift", "old", "witty", "confused", "reckless",
    "incompetent", "zealous", "reprobate", "dim-witted", "happy", "former",
    "tipsy", "desperate", "greedy", "hungry", "ambitious", "upwardly mobile"};

constexpr std::string_view kGroup[] = {
    "clerics", "drinkers", "soldiers", "generals", "stock brokers", "landlords",
    "lawyers and politicians", "politicians", "bankers", "doctors",
    "government workers", "actors", "spooks", "used-car salesmen", "lawyers",
    "spies", "revenue agents", "insurance salesmen", "con artists"};

constexpr std::string_view kFrequency[] = {
    "always", "sometimes", "never", "occasionally", "frequently", "often",
    "rarely", "usually", "hardly ever", "once in a while", "seldom"};

constexpr std::string_view kAction[] = {
    "cheat", "admire", "wonder at", "imitate", "chase", "envy", "upstage", "outthink",
    "amuse", "lie to", "drink with", "disbelieve", "ridicule", "hoodwink", "bamboozle",
    "spy on"};

constexpr std::string_view kPastime[] = {
    "repent", "rave", "gamble", "argue", "scheme", "conspire", "frolic",
    "eat", "drink", "party", "play poker", "travel", "dance", "go crazy"};

constexpr std::string_view kManner[] = {
    "together", "gleefully", "sadly", "like lunatics", "shamelessly", "recklessly",
    "without their wives", "with no thought for the future", "with abandon",
    "without a care in the world", "with female company", "carelessly"};

constexpr std::string_view kConnective[] = {
    "and", "but", "since", "yet", "although", "even though", "because"};

// The repeated endings weight the plain full stop and the exclamation marks.
constexpr std::string_view kEnding[] = {
    " - can you believe?", ".", "!", "!!", ".", "!", "!!",
    " - you can take my word for it!", " - at least, that's what I believe.",
    " - would I be less than frank with you?", ".", ".", ".", ".",
    " - which is why the politicians are useless.", " - which is why there is no hope.",
    " - Bob told me.", " - which is why things are as they are.",
    " - which explains everything."};

// crand yields 0..32767, reduced modulo the table size. For example, a draw of 100 against
// kOpener's nine entries gives 100 % 9 = 1, which is "It's common knowledge that".
std::string_view pick(Table table) { return table[static_cast<std::size_t>(crand()) % table.size()]; }

class TextWriter {
public:
    explicit TextWriter(char *destination) : m_out(destination) {}

    // Words are joined by one space, with none before the first, and the ending follows the last
    // word directly. So "and", "old", "spies" with ending "." gives "and old spies." then CR LF.
    // An empty ending adds nothing, because put skips it.
    void line(std::initializer_list<std::string_view> words, std::string_view ending = {}) {
        bool first = true;
        for (std::string_view w : words) {
            if (!first) put(" ");
            put(w);
            first = false;
        }
        put(ending);
        put("\r\n");
    }

    // The NUL goes after the text but is not counted, so the return equals the length of the
    // NUL-terminated string.
    int32_t finish() {
        *m_out = '\0';
        return m_length;
    }

private:
    // Copies with no limit, so the caller's buffer must hold the longest text the tables can give
    // plus the NUL.
    void put(std::string_view s) {
        if (s.empty()) return;  // an empty view may carry no address at all
        std::memcpy(m_out, s.data(), s.size());
        m_out += s.size();
        m_length += static_cast<int32_t>(s.size());
    }

    // Always points one past the last byte written, where the next put or the final NUL lands.
    char *m_out;
    int32_t m_length = 0;
};

}  // namespace

int32_t writeTestSentences(uint32_t seed, char *destination) {
    // Seeding first makes the text depend on the seed alone, whatever state crand was in before.
    crand_seed(seed);

    // The words are drawn from the end of the text backwards; this order is
    // what ties a seed to its text.
    const std::string_view ending = pick(kEnding);
    const std::string_view group3b = pick(kGroup);
    const std::string_view trait3b = pick(kTrait);
    const std::string_view action3 = pick(kAction);
    const std::string_view frequency3 = pick(kFrequency);
    const std::string_view group3a = pick(kGroup);
    const std::string_view trait3a = pick(kTrait);
    const std::string_view connective3 = pick(kConnective);

    const std::string_view manner2 = pick(kManner);
    const std::string_view pastime2 = pick(kPastime);
    const std::string_view frequency2 = pick(kFrequency);
    const std::string_view group2 = pick(kGroup);
    const std::string_view trait2 = pick(kTrait);
    const std::string_view connective2 = pick(kConnective);

    const std::string_view group1b = pick(kGroup);
    const std::string_view trait1b = pick(kTrait);
    const std::string_view action1 = pick(kAction);
    const std::string_view frequency1 = pick(kFrequency);
    const std::string_view group1a = pick(kGroup);
    const std::string_view trait1a = pick(kTrait);
    const std::string_view opener1 = pick(kOpener);

    // Writing starts only after all 21 draws, so the words reach the buffer in reading order even
    // though they were drawn back to front.
    TextWriter text(destination);
    text.line({opener1, trait1a, group1a, frequency1, action1, trait1b, group1b});
    text.line({connective2, trait2, group2, frequency2, pastime2, manner2});
    // Only the third line carries the ending, and the first two lines end with CR LF alone.
    text.line({connective3, trait3a, group3a, frequency3, action3, trait3b, group3b}, ending);
    return text.finish();
}

}  // namespace tsn
