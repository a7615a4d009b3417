#include "Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace
{

// Whether a repaint within a frame of the last waits for the frame's end. A browser hands
// the page its moves in step with its frames already, at a frame's start, where a wait
// would only push the painting past the frame it was meant for.
#ifdef Q_OS_WASM
constexpr bool paceToFrames = false;
#else
constexpr bool paceToFrames = true;
#endif

int figureButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return Canvas::LeftButton;
    case Qt::RightButton:
        return Canvas::RightButton;
    case Qt::MiddleButton:
        return Canvas::MiddleButton;
    default:
        return Canvas::NoButton;
    }
}

int figureButtons(Qt::MouseButtons buttons)
{
    int result = 0;
    if (buttons & Qt::LeftButton)
        result |= Canvas::LeftButton;
    if (buttons & Qt::RightButton)
        result |= Canvas::RightButton;
    if (buttons & Qt::MiddleButton)
        result |= Canvas::MiddleButton;
    return result;
}

} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setFixedSize(Raster::width, Raster::height);
    setAttribute(Qt::WA_OpaquePaintEvent); // the image covers every pixel
    setMouseTracking(true);                // moves arrive with no button held too
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("gamen"));
    raster_.setChangeListener([this] { scheduleRepaint(); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &Canvas::requestRepaint);
}

Canvas::~Canvas() = default;

FigureObject* Canvas::insert(std::unique_ptr<FigureObject> object, size_t index)
{
    FigureObject* raw = object.get();
    objects_.insert(objects_.begin() +
                        static_cast<std::ptrdiff_t>(std::min(index, objects_.size())),
                    std::move(object));
    raw->setChangeListener(&Canvas::objectChanged, this, rect());
    return raw;
}

size_t Canvas::indexOf(const FigureObject* object) const
{
    const auto it = std::find_if(objects_.begin(), objects_.end(),
                                 [object](const auto& held) { return held.get() == object; });
    return static_cast<size_t>(it - objects_.begin());
}

void Canvas::objectChanged(void* canvas, FigureObject* object)
{
    auto* self = static_cast<Canvas*>(canvas);
    self->changed_.push_back(object);
    self->scheduleRepaint();
}

void Canvas::scheduleRepaint()
{
    // A handler changes many things; the widget is asked to repaint once, after it. A
    // pointer reports several moves in one frame of the screen, which shows one of them:
    // within a frame of the last request the next waits for the frame's end.
    if (repaintScheduled_)
        return;
    repaintScheduled_ = true;
    const qint64 wait = paceToFrames && sinceRequest_.isValid()
                            ? frameNanoseconds() - sinceRequest_.nsecsElapsed()
                            : 0;
    if (wait > 0)
        frameTimer_.start(int((wait + 999'999) / 1'000'000));
    else if (paceToFrames)
        QMetaObject::invokeMethod(this, &Canvas::requestRepaint, Qt::QueuedConnection);
    else
        frameTimer_.start(0); // which a move's repaint at once stops
}

qint64 Canvas::frameNanoseconds() const
{
    const QScreen* shown = screen();
    double rate = shown ? shown->refreshRate() : 0;
    if (!(rate >= 24 && rate <= 500))
        rate = 60;
    return qint64(1e9 / rate);
}

void Canvas::requestRepaint()
{
    repaintScheduled_ = false;
    frameTimer_.stop();
    if (paceToFrames)
        sinceRequest_.start();
    QRegion area = raster_.takeChanged() + paintedAhead_;
    paintedAhead_ = QRegion();
    for (FigureObject* object : changed_)
        area += object->takeRepaintArea();
    changed_.clear();
    // At once: a change made between this request and a later repaint would be shown
    // there before it is reported.
    if (!area.isEmpty())
        repaint(area);
}

void Canvas::render(QPainter& painter, const QRect& area, const LabelObject* legible)
{
    render(painter, QRegion(area), legible);
}

void Canvas::render(QPainter& painter, const QRegion& area, const LabelObject* legible)
{
    if (area.isEmpty())
        return;
    painter.save();
    if (area.rectCount() == 1)
        painter.setClipRect(area.boundingRect());
    else
        painter.setClipRegion(area);
    paintArea(painter, area, legible);
    painter.restore();
}

void Canvas::paintEvent(QPaintEvent* event)
{
    // Qt clips the painter to the event's region.
    QPainter painter(this);
    paintArea(painter, event->region(), nullptr);
    // An exposure between repaint requests shows changes not yet reported; if they are
    // undone before the next request, that request finds nothing to repaint there.
    if (raster_.changedSinceTaken() || !changed_.empty()) {
        paintedAhead_ += event->region();
        scheduleRepaint();
    }
}

void Canvas::paintArea(QPainter& painter, const QRegion& area, const LabelObject* legible)
{
    // Order matters: the persistent image lies under every figure object, and the
    // objects are painted back to front so the handle ends up over everything.
    // One blit per rectangle: a single blit under a clip of many rectangles is handed to
    // worker threads, and costs more than the whole canvas.
    const QImage& image = raster_.image();
    for (const QRect& r : area)
        painter.drawImage(r.topLeft(), image, r);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect bounds = area.boundingRect();
    for (const auto& object : objects_) {
        if (!object->visible())
            continue;
        // Within the bounding rectangle first: an object may lie anywhere at all.
        const QRectF within = object->paintedBounds().intersected(QRectF(bounds));
        if (within.isEmpty() || !area.intersects(within.toAlignedRect()))
            continue;
        if (object.get() == legible)
            legible->paintWith(painter, Qt::black, Qt::white);
        else
            object->paint(painter);
    }
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit pointerDown(figureButton(event->button()), static_cast<float>(p.x()),
                     static_cast<float>(p.y()));
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit pointerMove(figureButtons(event->buttons()), static_cast<float>(p.x()),
                     static_cast<float>(p.y()));
    // Where moves arrive in step with the frames, at a frame's start, the move is painted
    // within its own event, in time for that frame; asked for later, it would show a frame
    // later.
    if (!paceToFrames && repaintScheduled_)
        requestRepaint();
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit pointerUp(figureButton(event->button()), static_cast<float>(p.x()),
                   static_cast<float>(p.y()));
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), event->modifiers().testFlag(Qt::ShiftModifier));
}

void Canvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    emit focusLost();
}
