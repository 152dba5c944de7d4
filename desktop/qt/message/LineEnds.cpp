/*
 * Qt wrappers over the core's line-end functions: text goes in through CoreView, and sizes are
 * cast between qsizetype and std::size_t.
 */
#include "LineEnds.h"

#include "CoreStrings.h"

namespace tessaline {

RecordCharacter RecordCharacterAt(QStringView text, qsizetype i, LineEnds ends) {
    return RecordCharacterAt(CoreView(text), static_cast<std::size_t>(i), ends);
}

QString RecordLineEnds(const QString &text, LineEnds ends) {
    if (ends == LineEnds::AsGiven)
        return text;
    const std::u16string_view view = CoreView(text);
    // The output is sized exactly by RecordLineEndsSize and then filled in place, so it is
    // allocated once and never zero-filled.
    QString out(static_cast<qsizetype>(RecordLineEndsSize(view)), Qt::Uninitialized);
    RecordLineEndsInto(view, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

qsizetype RecordLength(QStringView text, LineEnds ends) {
    return static_cast<qsizetype>(RecordLength(CoreView(text), ends));
}

}  // namespace tessaline
