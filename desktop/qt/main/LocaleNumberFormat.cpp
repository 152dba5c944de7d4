#include "desktop/qt/main/LocaleNumberFormat.h"

#include <QLocale>

namespace tessaline {

namespace {

// How the default locale writes an integer, so that the grouping follows the
// user's settings (and tests can fix it). QLocale tells its separator, sign
// and digits but not its group sizes, so these are read off numbers it
// writes: the separators of an 18-digit number give the sizes, and the
// shortest number written with a separator tells how many digits must stand
// in front of one.
NumberFormat numberFormatOf(const QLocale &locale) {
    NumberFormat format;
    format.language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1).toStdU16String();
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    format.zeroDigit = zero.isEmpty() ? U'0' : zero.front();
    format.minusSign = locale.negativeSign().toStdU16String();
    const QString separator = locale.groupSeparator();
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator) || separator.isEmpty()) {
        format.groupSeparator.clear();
        return format;
    }
    format.groupSeparator = separator.toStdU16String();

    // Digits between separators, from the units leftwards.
    const auto groupsOf = [&](qint64 n) {
        QList<qsizetype> groups;
        const QStringList parts = locale.toString(n).split(separator);
        for (auto part = parts.crbegin(); part != parts.crend(); ++part) groups.append(part->toUcs4().size());
        return groups;
    };
    constexpr qint64 kProbe = 100000000000000000;  // 18 digits
    const QList<qsizetype> groups = groupsOf(kProbe);
    if (groups.size() < 2) {
        format.groupSeparator.clear();
        return format;
    }
    format.firstGroup = static_cast<int>(groups[0]);
    format.higherGroups = groups.size() > 2 ? static_cast<int>(groups[1]) : format.firstGroup;
    qint64 n = 1;
    for (int digits = 1; digits <= format.firstGroup; ++digits) n *= 10;
    for (int least = 1; n <= kProbe; ++least, n *= 10) {
        if (groupsOf(n).size() > 1) {
            format.leastDigits = least;
            break;
        }
    }
    return format;
}

}  // namespace

NumberFormat DefaultNumberFormat() {
    // Read each time: a few dozen conversions cost microseconds, and the
    // default locale may change (tests fix it) or be read from any thread.
    return numberFormatOf(QLocale());
}

}  // namespace tessaline
