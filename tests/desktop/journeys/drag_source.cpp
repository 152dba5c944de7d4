// The other program of a journey that drops a file: a small window that
// starts dragging the file named on its command line as soon as the mouse
// is pressed in it, so that the journey's pointer, moved and released over
// the program under test, drops it there as a file manager would. It stays
// to answer the target, which asks for the file's name after the drop.
//
//   journey_drag_source FILE
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

class Source : public QLabel {
public:
    explicit Source(const QString &file) : QLabel(file), m_file(file) {
        setWindowTitle(QStringLiteral("journey drag source"));
        setMinimumSize(240, 80);
    }

protected:
    void mousePressEvent(QMouseEvent *) override {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_file)});
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    QString m_file;
};

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Source source(QString::fromLocal8Bit(argv[1]));
    source.move(900, 700);
    source.show();
    return app.exec();
}
