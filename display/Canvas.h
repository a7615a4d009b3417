#pragma once

#include "FigureObjects.h"
#include "PointerTool.h"
#include "Raster.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

// The canvas gamen: a widget showing the persistent image with the figure objects above
// it, and the one place where pointer events enter the program.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    using enum PointerButton;

    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    Raster& raster() { return raster_; }

    // Takes ownership and puts the object in front of every object held so far.
    template <class T> T* addObject(T object)
    {
        return static_cast<T*>(insert(std::make_unique<T>(std::move(object)), objects_.size()));
    }
    // Takes ownership and puts the object directly in front of below.
    template <class T> T* addObjectAbove(const FigureObject* below, T object)
    {
        return static_cast<T*>(insert(std::make_unique<T>(std::move(object)), indexOf(below) + 1));
    }
    // Back to front.
    const std::vector<std::unique_ptr<FigureObject>>& objects() const { return objects_; }

    // Renders the image and the figure objects of area into painter, clipped to area, as on
    // screen. A label given as legible is painted black on white in its place in the
    // stacking, for a page that must show what the screen hides.
    void render(QPainter& painter, const QRect& area, const LabelObject* legible = nullptr);
    void render(QPainter& painter, const QRegion& area, const LabelObject* legible = nullptr);

    // A repaint request waits for the end of the screen's frame.
    bool repaintPending() const { return repaintScheduled_; }

signals:
    void pointerDown(int button, float x, float y);
    void pointerMove(int buttons, float x, float y);
    void pointerUp(int button, float x, float y);
    // The keyboard, while the canvas has the focus; Tab and Backtab still move the focus.
    void keyDown(int key, bool shift);
    void focusLost();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FigureObject* insert(std::unique_ptr<FigureObject> object, size_t index);
    size_t indexOf(const FigureObject* object) const;
    static void objectChanged(void* canvas, FigureObject* object);
    void scheduleRepaint();
    void requestRepaint();
    qint64 frameNanoseconds() const;
    // The image, then the objects, within area; painter is clipped to it already.
    void paintArea(QPainter& painter, const QRegion& area, const LabelObject* legible);

    Raster raster_;
    std::vector<std::unique_ptr<FigureObject>> objects_;
    std::vector<FigureObject*> changed_; // since the last repaint request
    // Painted, between requests, with changes no request has reported yet.
    QRegion paintedAhead_;
    bool repaintScheduled_ = false;
    QElapsedTimer sinceRequest_; // since the last repaint request
    QTimer frameTimer_;          // the next request, when the last was within this frame
};
