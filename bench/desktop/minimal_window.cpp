// The smallest Qt Widgets program with a visible window: what any desktop
// start-up on this toolkit costs, to compare the application's start-up with.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("minimal"));
    window.show();
    return QApplication::exec();
}
