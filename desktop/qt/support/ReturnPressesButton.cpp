#include "desktop/qt/support/ReturnPressesButton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tessaline {

namespace {

constexpr auto kFilterName = "ReturnPressesFocusedButton";

// A push button outside a dialog lets Return pass on to its parents, so the
// key arrives here, at the area, once no control inside it has used it: a
// text box's new line and a dialog button that presses itself never do.
class ReturnFilter final : public QObject {
public:
    explicit ReturnFilter(QWidget *area) : QObject(area), m_area(area) { setObjectName(QLatin1String(kFilterName)); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_area || event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto *button = qobject_cast<QPushButton *>(m_area->window()->focusWidget());
        if (button == nullptr || !m_area->isAncestorOf(button) || !button->isEnabled() || !button->isVisible())
            return false;
        // Held down, the key would press the button again behind every
        // message the button brings up.
        if (!key->isAutoRepeat()) button->click();
        return true;
    }

private:
    QWidget *m_area;
};

}  // namespace

void ReturnPressesFocusedButton(QWidget *area) {
    if (area->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly) != nullptr) return;
    area->installEventFilter(new ReturnFilter(area));
}

}  // namespace tessaline
