#include "desktop/qt/support/QtDialogs.h"

#include "desktop/qt/support/ProgramText.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

namespace tessaline {

namespace {

QMessageBox::Icon boxIcon(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Information: return QMessageBox::Information;
        case DialogIcon::Exclamation: return QMessageBox::Warning;
        case DialogIcon::Critical: return QMessageBox::Critical;
        case DialogIcon::Question: return QMessageBox::Question;
        case DialogIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(DialogButtons buttons) {
    switch (buttons) {
        case DialogButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case DialogButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case DialogButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case DialogButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Qt's own button texts are English whatever the application's language;
// the table has the answers, with their access keys, in both. Before the
// table is loaded (its own failure message) Qt's texts stay.
void nameAnswerButtons(QMessageBox &box) {
    const struct {
        QMessageBox::StandardButton button;
        int entry;
    } answers[] = {{QMessageBox::Yes, 97}, {QMessageBox::No, 98}, {QMessageBox::Cancel, 184}};
    for (const auto &answer : answers) {
        QAbstractButton *button = box.button(answer.button);
        const QString text = GetText(answer.entry);
        if (button != nullptr && !text.isEmpty()) button->setText(text);
    }
}

// A window manager cuts a title that is wider than its window, and a box of a
// short message is narrow: "Text not recovered." under the program's name,
// which stands for an empty title, came out as "te…ne". The box is made as
// wide as its title needs, with room for the title bar's buttons, whose size
// only the window manager knows; its title font is taken to be the box's,
// bold and a fifth larger.
void fitTitle(QMessageBox &box) {
    const QString shown = box.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box.windowTitle();
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics(font);
    constexpr int kTitleBarButtons = 8;  // in lines of the title font: three buttons, an icon and margins
    const int wanted = metrics.horizontalAdvance(shown) + kTitleBarButtons * metrics.height();
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

}  // namespace

DialogAnswer QtDialogs::messageBox(QWidget *parent, const QString &text, const QString &title, DialogIcon icon,
                                   DialogButtons buttons) {
    QMessageBox box(boxIcon(icon), title, text, boxButtons(buttons), parent);
    nameAnswerButtons(box);
    fitTitle(box);
    switch (box.exec()) {
        case QMessageBox::Yes: return DialogAnswer::Yes;
        case QMessageBox::No: return DialogAnswer::No;
        case QMessageBox::Ok: return DialogAnswer::Ok;
        default: break;
    }
    // The close box or Escape.
    if (buttons == DialogButtons::Ok) return DialogAnswer::Ok;
    return buttons == DialogButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
}

QString QtDialogs::openFileName(QWidget *parent, const QString &title, const QString &folder) {
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(parent, title, folder));
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &title, const QString &folder,
                                const QString &suggestedName) {
    const QString start = suggestedName.isEmpty() ? folder : QDir(folder).filePath(suggestedName);
    return QDir::toNativeSeparators(QFileDialog::getSaveFileName(parent, title, start));
}

}  // namespace tessaline
