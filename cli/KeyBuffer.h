// A key on its way in, from a file or the terminal: its room is taken once,
// so that no growing string leaves a copy of what was read behind in memory
// it gave up, and all of it is overwritten when the buffer goes, whichever
// way the reading ended.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/keys/KeyRules.h"

namespace tessaline::cli {

template <class Unit>
class KeyBuffer {
public:
    explicit KeyBuffer(std::size_t capacity) : m_units(new Unit[capacity]), m_capacity(capacity) {}
    // Only the units ever written are overwritten, unless a reader had the
    // whole room: a key file's line is read into room for the longest line
    // that may be one, most of which a key never reaches, and overwriting
    // all of it would first have the system supply those pages.
    ~KeyBuffer() { EraseKeyCopy(m_units.get(), (m_roomGiven ? m_capacity : m_written) * sizeof(Unit)); }
    KeyBuffer(const KeyBuffer &) = delete;
    KeyBuffer &operator=(const KeyBuffer &) = delete;

    // What does not fit is dropped: a key is far shorter than the room.
    void append(const Unit *units, std::size_t count) {
        count = std::min(count, m_capacity - m_size);
        std::copy(units, units + count, m_units.get() + m_size);
        m_size += count;
        m_written = std::max(m_written, m_size);
    }
    void append(Unit unit) { append(&unit, 1); }
    bool full() const { return m_size == m_capacity; }

    // Shortens what it holds; the units behind stay until the buffer goes.
    void truncate(std::size_t size) { m_size = std::min(size, m_size); }

    // The whole room, for a reader to fill, such as a stream's buffer.
    Unit *room() {
        m_roomGiven = true;
        return m_units.get();
    }
    std::size_t capacity() const { return m_capacity; }

    std::basic_string_view<Unit> view() const { return {m_units.get(), m_size}; }

private:
    std::unique_ptr<Unit[]> m_units;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    std::size_t m_written = 0;
    bool m_roomGiven = false;
};

// The first line of text, without its line end (LF or CR LF): the rest,
// which may hold more of a key file's secrets, is overwritten before the
// text is shortened.
inline void KeepFirstLine(std::u16string &text) {
    std::size_t end = std::min(text.find(u'\n'), text.size());
    if (end > 0 && text[end - 1] == u'\r') --end;
    EraseKeyCopy(text.data() + end, (text.size() - end) * sizeof(char16_t));
    text.resize(end);
}

}  // namespace tessaline::cli
