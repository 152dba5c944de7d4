#include "desktop/qt/support/AltNeverTypes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

namespace tessaline {

namespace {

constexpr auto kFilterName = "AltNeverTypes";

// A key press reaches the application's filters only when no access key took
// it, so whatever arrives here with Alt and a character would be typed.
class AltFilter final : public QObject {
public:
    explicit AltFilter(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kFilterName)); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Alt is how some keyboards write AltGr, which types characters
        // such as "@" and "€" by design.
        if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != Qt::AltModifier) return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.front().isPrint()) return false;
        // An open menu chooses its entries by their letters, with or without Alt.
        return qobject_cast<QMenu *>(watched) == nullptr;
    }
};

}  // namespace

void AltNeverTypes() {
    QCoreApplication *application = QCoreApplication::instance();
    if (application == nullptr ||
        application->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    application->installEventFilter(new AltFilter(application));
}

}  // namespace tessaline
