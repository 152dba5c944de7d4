#include "WebLink.h"

namespace tessaline {

QString ProjectWebAddress() { return QStringLiteral(TSN_WEB_ADDRESS); }

QString FileExtension(const QString &path, bool lowerCase) {
    // Either separator ends a component, so that the same address or path
    // gives the same answer on every platform.
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString last = path.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot < 0) return {};
    const QString extension = last.mid(dot + 1);
    return lowerCase ? extension.toLower() : extension;
}

QString WebLinkFailureText() { return QStringLiteral("Error launching web browser."); }

QString WebLinkFailureTitle() { return QStringLiteral("Cannot launch web browser"); }

}  // namespace tessaline
