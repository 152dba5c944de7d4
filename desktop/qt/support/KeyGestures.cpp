#include "desktop/qt/support/KeyGestures.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace tessaline {

namespace {

constexpr auto kFilterName = "KeyGestures";

FocusedKind KindOf(QWidget *focused) {
    if (qobject_cast<QPushButton *>(focused) != nullptr)
        return FocusedKind::Button;
    if (qobject_cast<QLineEdit *>(focused) != nullptr || qobject_cast<QPlainTextEdit *>(focused) != nullptr)
        return FocusedKind::TextBox;
    return FocusedKind::Other;
}

// A push button outside a dialog and a text box that cannot be edited let
// the keys pass on to their parents, so they arrive here, at the area, once
// no control inside it has used them: an editable text box's new line and a
// dialog button that presses itself never do.
class GestureFilter final : public QObject {
public:
    GestureFilter(QWidget *area, KeyGestureHandlers handlers)
        : QObject(area), m_area(area), m_handlers(std::move(handlers)) {
        setObjectName(QLatin1String(kFilterName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        const bool pressed = event->type() == QEvent::KeyPress;
        if (watched != m_area || (!pressed && event->type() != QEvent::KeyRelease)) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QWidget *focused = m_area->window()->focusWidget();
        KeyGesture gesture = KeyGesture::ToControl;
        if (pressed && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            gesture = m_handlers.returnPressed(KindOf(focused));
        else if (pressed && key->key() == Qt::Key_Escape)
            gesture = m_handlers.escapePressed();
        else if (!pressed && key->key() == Qt::Key_F1 && m_handlers.f1Released)
            gesture = m_handlers.f1Released();
        else
            return false;
        // Held down, the key would act again behind every message it brings up.
        const bool act = !key->isAutoRepeat();
        switch (gesture) {
        case KeyGesture::PressFocusedButton: {
            auto *button = qobject_cast<QPushButton *>(focused);
            if (button == nullptr || !m_area->isAncestorOf(button) || !button->isEnabled() || !button->isVisible())
                return false;
            if (act) button->click();
            return true;
        }
        case KeyGesture::ToControl: return false;
        case KeyGesture::Accept:
            if (act && m_handlers.accept) m_handlers.accept();
            return true;
        case KeyGesture::Close:
            if (act && m_handlers.close) m_handlers.close();
            return true;
        case KeyGesture::Nothing: return true;
        }
        return false;
    }

private:
    QWidget *m_area;
    KeyGestureHandlers m_handlers;
};

}  // namespace

void WireKeyGestures(QWidget *area, KeyGestureHandlers handlers) {
    if (area->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly) != nullptr) return;
    area->installEventFilter(new GestureFilter(area, std::move(handlers)));
}

}  // namespace tessaline
