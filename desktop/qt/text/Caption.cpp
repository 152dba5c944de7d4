#include "Caption.h"

#include "ProgramText.h"

namespace tessaline {

QString PlainCaption(const QString &caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar ch = caption[i];
        if (ch == u'&' && i + 1 < caption.size()) {
            const QChar next = caption[i + 1];
            if (next == u'&') {
                plain += ch;
                ++i;
                continue;
            }
            if (next.isLetterOrNumber())
                continue;
        }
        plain += ch;
    }
    return plain;
}

QString GetPlainText(int number) { return PlainCaption(GetText(number)); }

}  // namespace tessaline
