// The toolkit's message boxes as the program shows them, on the offscreen
// platform: a title is never cut, also over a short text.
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "desktop/qt/support/QtDialogs.h"

using namespace tessaline;

class MessageBoxesTest : public QObject {
    Q_OBJECT

    // The width of the box that is up and of its title, read while it is up;
    // then the box is answered.
    int m_width = 0;
    int m_titleWidth = 0;

    void readAndClose() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, this, &MessageBoxesTest::readAndClose);
            return;
        }
        m_width = box->width();
        QFont font = box->font();
        font.setBold(true);
        const QString title =
            box->windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box->windowTitle();
        m_titleWidth = QFontMetrics(font).horizontalAdvance(title);
        box->accept();
    }

private slots:
    void aTitleWiderThanItsTextFits_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("a long title") << QStringLiteral("Verschlüsselungsbibliothek unbrauchbar, ein langer Titel");
        // An empty title shows the program's name.
        QTest::newRow("no title") << QString();
    }
    void aTitleWiderThanItsTextFits() {
        QFETCH(QString, title);
        QtDialogs dialogs;
        m_width = m_titleWidth = 0;
        QTimer::singleShot(0, this, &MessageBoxesTest::readAndClose);
        dialogs.messageBox(nullptr, QStringLiteral("x"), title, DialogIcon::Critical, DialogButtons::Ok);
        QVERIFY(m_titleWidth > 0);
        QVERIFY2(m_width > m_titleWidth, qPrintable(QStringLiteral("%1 for a title of %2").arg(m_width).arg(m_titleWidth)));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "gui_message_boxes.moc"
