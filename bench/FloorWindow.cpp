// The real-path benchmark's floor: a bare window of the program's size whose canvas, the
// size of the program's, repaints its whole area on every pointer move. Its CPU per move is
// one full repaint through the window system, with nothing of the figure.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace
{

class FullRepaintCanvas : public QWidget
{
public:
    explicit FullRepaintCanvas(QWidget* parent)
        : QWidget(parent), image_(878, 630, QImage::Format_RGB32)
    {
        setFixedSize(image_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        image_.fill(Qt::white);
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("full repaint floor"));
    window.setFixedSize(1014, 700);
    auto* canvas = new FullRepaintCanvas(&window);
    canvas->move(16, 56);
    window.show();
    return app.exec();
}
