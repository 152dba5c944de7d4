// Typing into a widget as a keyboard would: one key press with its text per
// character, so that whatever filters key presses sees each of them. QTest's
// own keyClicks goes through Latin-1 and cannot type, say, Cyrillic.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace tessaline::test {

// '\b' presses Backspace.
inline void typeText(QWidget *widget, const QString &text) {
    for (QChar ch : text) {
        const bool backspace = ch == QLatin1Char('\b');
        const int key = backspace ? Qt::Key_Backspace : Qt::Key_unknown;
        const QString typed = backspace ? QString() : QString(ch);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace tessaline::test
