#include "PageControls.h"

#include "Canvas.h"
#include "Form1.h"
#include "FormDescription.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <map>
#include <vector>

namespace
{

EM_JS(void, pageMirrorControls, (const char* rows),
      { Module.inscribedPage.mirrorControls(JSON.parse(UTF8ToString(rows))); });
EM_JS(void, pageUpdateControl, (int index, const char* row),
      { Module.inscribedPage.updateControl(index, JSON.parse(UTF8ToString(row))); });
EM_JS(void, pageFocusControl, (int index), { Module.inscribedPage.focusControl(index); });

// The mirrored widgets, by their place on the page.
std::vector<QWidget*>& mirrored()
{
    static std::vector<QWidget*> widgets;
    return widgets;
}

int indexOf(const QObject* object)
{
    const auto& widgets = mirrored();
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i] == object)
            return int(i);
    }
    return -1;
}

QString roleOf(const QWidget* widget)
{
    if (qobject_cast<const QCheckBox*>(widget))
        return QStringLiteral("checkbox");
    if (qobject_cast<const QRadioButton*>(widget))
        return QStringLiteral("radio");
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return button->isCheckable() ? QStringLiteral("mode") : QStringLiteral("button");
    if (qobject_cast<const QLabel*>(widget))
        return QStringLiteral("text");
    return QStringLiteral("figure");
}

// What changes: read as the desktop's bridge reads it, from the accessible interface.
QJsonObject stateOf(QWidget* widget)
{
    QJsonObject row;
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    row[QStringLiteral("name")] = spoken ? spoken->text(QAccessible::Name) : QString();
    row[QStringLiteral("description")] = widget->accessibleDescription();
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    row[QStringLiteral("checked")] = button && button->isChecked();
    row[QStringLiteral("hidden")] = widget->isHidden();
    row[QStringLiteral("disabled")] = !widget->isEnabled();
    return row;
}

QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

void sendState(QWidget* widget)
{
    const int index = indexOf(widget);
    if (index >= 0)
        pageUpdateControl(index, json(stateOf(widget)).constData());
}

// The page's own elements stand in for the platform's: every name and description change
// of the window goes to them (Qt sends these whether or not a screen reader asked).
void accessibilityUpdate(QAccessibleEvent* event)
{
    const auto type = event->type();
    if (type != QAccessible::NameChanged && type != QAccessible::DescriptionChanged)
        return;
    if (auto* widget = qobject_cast<QWidget*>(event->object()))
        sendState(widget);
}

// Shown, hidden, enabled or disabled: a hidden read-out is not read, a disabled pen is no
// Tab stop.
class StateWatch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange)
            sendState(static_cast<QWidget*>(watched));
        return false;
    }
};

// A control whose caption already says it is left to that caption: the degree sign
// follows a read-out that says 度.
bool isMirrored(const ControlSpec& row)
{
    return std::string_view(row.name) != "Label6";
}

QString designName(const ControlSpec& row)
{
    const QString base = QString::fromUtf8(row.name);
    return row.index < 0 ? base : QStringLiteral("%1(%2)").arg(base).arg(row.index);
}

// The Tab stops in the desktop's Tab order, each label after the Tab stop it follows in
// the design, so that a read-out is read after its box.
std::vector<QWidget*> pageOrder(Form1& window)
{
    std::vector<QWidget*> stops;
    QWidget* first = window.controls().gamen;
    QWidget* w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            stops.push_back(w);
        w = w->nextInFocusChain();
    } while (w && w != first);

    std::map<QWidget*, std::vector<QWidget*>> after;
    std::vector<QWidget*> leading;
    QWidget* previous = nullptr;
    for (const ControlSpec& row : windowControls()) {
        auto* widget = window.findChild<QWidget*>(designName(row), Qt::FindDirectChildrenOnly);
        if (!widget || !isMirrored(row))
            continue;
        if (qobject_cast<QLabel*>(widget))
            (previous ? after[previous] : leading).push_back(widget);
        else if (widget->focusPolicy() & Qt::TabFocus)
            previous = widget;
    }
    std::vector<QWidget*> order = leading;
    for (QWidget* stop : stops) {
        order.push_back(stop);
        const auto labels = after.find(stop);
        if (labels != after.end())
            order.insert(order.end(), labels->second.begin(), labels->second.end());
    }
    return order;
}

void controlPressed(int index)
{
    const auto& widgets = mirrored();
    if (index < 0 || size_t(index) >= widgets.size())
        return;
    // As the desktop's press action: a click, which a mode button's handler answers.
    if (auto* button = qobject_cast<QAbstractButton*>(widgets[size_t(index)]);
        button && button->isEnabled() && button->isVisible())
        button->click();
}

void controlFocused(int index, bool byTab)
{
    const auto& widgets = mirrored();
    if (index < 0 || size_t(index) >= widgets.size())
        return;
    QWidget* widget = widgets[size_t(index)];
    // A Tab shows the focus frame, as on the desktop.
    if (!widget->hasFocus() && (widget->focusPolicy() & Qt::TabFocus))
        widget->setFocus(byTab ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

} // namespace

EMSCRIPTEN_BINDINGS(page_controls)
{
    emscripten::function("pageControlPressed", &controlPressed);
    emscripten::function("pageControlFocused", &controlFocused);
}

void mirrorControlsOnPage(Form1& window)
{
    auto& widgets = mirrored();
    widgets = pageOrder(window);
    QJsonArray rows;
    auto* watch = new StateWatch(&window);
    for (QWidget* widget : widgets) {
        QJsonObject row = stateOf(widget);
        row[QStringLiteral("role")] = roleOf(widget);
        const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        row[QStringLiteral("place")] =
            QJsonArray{place.x(), place.y(), place.width(), place.height()};
        rows.append(row);
        widget->installEventFilter(watch);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QObject::connect(button, &QAbstractButton::toggled, watch,
                             [button] { sendState(button); });
    }
    pageMirrorControls(json(rows).constData());
    QAccessible::installUpdateHandler(accessibilityUpdate);
    QObject::connect(qApp, &QApplication::focusChanged, watch, [](QWidget*, QWidget* now) {
        const int index = indexOf(now);
        if (index >= 0)
            pageFocusControl(index);
    });
    if (const int index = indexOf(QApplication::focusWidget()); index >= 0)
        pageFocusControl(index);
}
