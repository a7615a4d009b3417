#include "PageFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <emscripten.h>

#include <vector>

namespace
{

const char* const wholeGothicUrl = "fonts/ipagp-jisx0208.ttf";

struct GothicState {
    int cutFace = -1;
    bool fetching = false;
    bool whole = false;
    std::vector<std::function<void()>> waiting;
};

GothicState& gothic()
{
    static GothicState state;
    return state;
}

void gothicSettled()
{
    GothicState& g = gothic();
    g.fetching = false;
    std::vector<std::function<void()>> waiting;
    waiting.swap(g.waiting);
    for (const auto& ready : waiting)
        ready();
}

void wholeGothicArrived(void*, void* data, int size)
{
    GothicState& g = gothic();
    const int face =
        QFontDatabase::addApplicationFontFromData(QByteArray(static_cast<const char*>(data), size));
    if (face >= 0) {
        // The same family, with every glyph of the cut face and more: the cut one goes
        // so that no text can still be drawn from it.
        if (g.cutFace >= 0)
            QFontDatabase::removeApplicationFont(g.cutFace);
        g.whole = true;
    }
    gothicSettled();
}

void wholeGothicFailed(void*)
{
    gothicSettled();
}

} // namespace

void installPageFonts()
{
    const QDir folder(QStringLiteral("/fonts"));
    const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    for (const QString& file : files) {
        const int face = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (file.startsWith(QLatin1String("ipagp")))
            gothic().cutFace = face;
    }
    // Qt's own texts (a message box, a tool tip) in the Gothic face as well.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic")));
}

void needWholeGothic(std::function<void()> ready)
{
    GothicState& g = gothic();
    if (g.whole) {
        ready();
        return;
    }
    g.waiting.push_back(std::move(ready));
    if (g.fetching)
        return;
    g.fetching = true;
    emscripten_async_wget_data(wholeGothicUrl, nullptr, wholeGothicArrived, wholeGothicFailed);
}
