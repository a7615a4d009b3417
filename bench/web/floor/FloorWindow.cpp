// The browser benchmark's floor: a bare window of the program's size whose canvas, the size
// of the program's, repaints a 60 x 60 square around the pointer on every move. What it
// costs per move is what Qt's WebAssembly platform spends on a small change of the
// picture (the input, the timer that paints, the upload, the frame), with nothing of the
// figure.
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace
{

class SquareCanvas : public QWidget
{
public:
    explicit SquareCanvas(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(878, 630);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The square moves with the pointer, so that every move changes the picture. It is
        // painted within the move, as the program's canvas is in the browser: Qt 6.8 paints
        // an update() at the next animation frame, after the move that the browser handed
        // over at this frame's start, and so every other frame.
        pointer_ = event->position().toPoint();
        repaint(QRect(pointer_ - QPoint(30, 30), QSize(60, 60)));
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.fillRect(QRect(pointer_ - QPoint(4, 4), QSize(8, 8)), Qt::black);
    }

private:
    QPoint pointer_{-100, -100};
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    // The platform shows a top-level window full screen: it fills the page's 1014 x 700
    // container, as the program's window does.
    window.resize(1014, 700);
    window.setPalette(QPalette(QColor(0xc0, 0xff, 0xc0)));
    window.setAutoFillBackground(true);
    auto* canvas = new SquareCanvas(&window);
    canvas->move(16, 56);
    window.show();
    return app.exec();
}
