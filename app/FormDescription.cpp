/*
 * Holds the window's design as constant data: one table of controls, one of canvas objects and one
 * of spoken names, handed out as read-only views, plus the fonts those tables refer to. The table
 * rows carry a font key instead of a font, and designFont turns the key into a pixel-sized QFont
 * whose family is a Japanese face name. installFontSubstitutions registers replacements under
 * those same family names, so both functions must spell them alike. A control is identified by its
 * name and index together, and the spoken names refer to the control table by that pair.
 */
#include "FormDescription.h"

#include <string_view>

// Builds a new font for each call and names only the designed family. Whether that face exists is
// left to Qt, which turns to the registered substitutions when it does not.
QFont designFont(FontKey key)
{
    // These two strings are also the keys in installFontSubstitutions. Changed in one place only,
    // a missing face would no longer find its listed replacements.
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    const QString mincho = QStringLiteral("ＭＳ Ｐ明朝");
    // The window is laid out in pixels, so its text is sized in pixels too: a point is
    // 96/72 pixel, as on the screen it was designed for. Sized in points, text would grow
    // with the screen's DPI where the scale factor stays whole (1.5 times at 150 %) and
    // overflow its fixed place.
    const auto make = [](const QString& face, double points, bool bold) {
        QFont f(face);
        // setPixelSize takes whole pixels, hence the rounding. The sizes below all come out whole
        // already: 9 points give 12 pixels, 8.25 give 11 and 20.25 give 27.
        f.setPixelSize(qRound(points * 96 / 72));
        f.setBold(bold);
        return f;
    };
    // There is no default label, so a compiler that checks enum switches can warn when a new key
    // has no case here.
    switch (key) {
    case FontKey::Default:
        return make(gothic, 9, false);
    case FontKey::G12:
        return make(gothic, 12, false);
    case FontKey::G12b:
        return make(gothic, 12, true);
    case FontKey::G8:
        return make(gothic, 8.25, false);
    case FontKey::G20b:
        return make(gothic, 20.25, true);
    // The key's number leaves out the fraction, which matters: 27.75 points give 37 pixels, while
    // 27 would give 36. The same goes for M21b (29 pixels, not 28) and M9b (13, not 12).
    case FontKey::G27:
        return make(gothic, 27.75, false);
    case FontKey::G24b:
        return make(gothic, 24, true);
    case FontKey::M21b:
        return make(mincho, 21.75, true);
    case FontKey::M9b:
        return make(mincho, 9.75, true);
    }
    // Reached only by a value that is no named key; it then gets the same font as Default. It also
    // keeps the function from ending without a result.
    return make(gothic, 9, false);
}

// Qt tries the replacements in list order, so the preferred face comes first. A family that
// already has a list gets these names added at its end, so names registered earlier keep
// precedence.
void installFontSubstitutions()
{
    // A machine with the designed faces uses them. A Windows without them (or one that
    // names them only in English) has Yu Gothic, Meiryo and Yu Mincho from Windows 10 on;
    // elsewhere Debian's IPA faces stand in.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("MS PGothic"), QStringLiteral("Yu Gothic"),
                                QStringLiteral("Meiryo"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("IPAGothic")});
    // Substitutions are looked up per family, so the Mincho face needs a list of its own; M21b and
    // M9b are the keys that depend on it.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"),
                               {QStringLiteral("MS PMincho"), QStringLiteral("Yu Mincho"),
                                QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")});
}

namespace
{

using K = ControlSpec::Kind;
using F = FontKey;
// qRgb sets the alpha to 255, so these colours are opaque.
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb red = qRgb(255, 0, 0);

// Rows are filled by position, so a late field can be set only by writing out those before it: the
// Label4 rows repeat the default colours and alignment just to reach autoSize. Places are
// multiples of 15 twips, because toPixels cuts off any remainder; Label1 at 480, 120 with size
// 1485 by 495 becomes 32, 8 and 99 by 33 pixels. Table order is not index order: Option1 lists 4
// to 7, the upper row, before 0 to 3.
const ControlSpec controls[] = {
    {"Label1", -1, K::Label, "円周角", 480, 120, 1485, 495, F::G24b, qRgb(0, 255, 0),
     qRgb(0, 128, 0), Qt::AlignLeft, true, false, true},
    {"Command5", -1, K::PushButton, "直線", 3840, 120, 855, 495, F::G12},
    {"Option2", 0, K::OptionButton, "赤", 4800, 120, 495, 255, F::Default},
    {"Option2", 1, K::OptionButton, "緑", 5400, 120, 495, 255, F::Default},
    {"Option2", 2, K::OptionButton, "青", 6000, 120, 495, 255, F::Default},
    {"Option2", 3, K::OptionButton, "白", 6600, 120, 495, 255, F::Default},
    {"Check1", 0, K::CheckBox, "1", 4800, 360, 375, 255, F::Default},
    {"Check1", 1, K::CheckBox, "2", 5280, 360, 375, 255, F::Default},
    {"Check1", 2, K::CheckBox, "3", 5760, 360, 375, 255, F::Default},
    {"Check1", 3, K::CheckBox, "4", 6240, 360, 375, 255, F::Default},
    {"Check1", 4, K::CheckBox, "5", 6720, 360, 375, 255, F::Default},
    {"Command3", -1, K::PushButton, "メモ", 8160, 120, 855, 495, F::G12},
    {"Label4", 0, K::Label, "太字", 9120, 150, 360, 180, F::Default, black, paleGreen,
     Qt::AlignLeft, true},
    {"Label4", 1, K::Label, "細字", 9120, 405, 360, 180, F::Default, black, paleGreen,
     Qt::AlignLeft, true},
    {"Option1", 4, K::OptionButton, "赤", 9600, 120, 855, 255, F::Default},
    {"Option1", 5, K::OptionButton, "緑", 10200, 120, 855, 255, F::Default},
    {"Option1", 6, K::OptionButton, "青", 10800, 120, 855, 255, F::Default},
    {"Option1", 7, K::OptionButton, "消しゴム", 11400, 120, 1215, 255, F::Default},
    {"Option1", 0, K::OptionButton, "赤", 9600, 360, 855, 255, F::Default, black, paleGreen,
     Qt::AlignLeft, false, true},
    {"Option1", 1, K::OptionButton, "緑", 10200, 360, 855, 255, F::Default},
    {"Option1", 2, K::OptionButton, "青", 10800, 360, 855, 255, F::Default},
    {"Option1", 3, K::OptionButton, "消しゴム", 11400, 360, 1215, 255, F::Default},
    {"Command1", -1, K::PushButton, "初期画面", 13680, 120, 1215, 495, F::G12},
    {"Command4", -1, K::PushButton, "方眼", 13920, 960, 975, 495, F::G12},
    {"Check2", 1, K::CheckBox, "円周角", 13800, 1800, 1095, 375, F::G12b},
    {"Label5", 1, K::Label, "33", 14160, 2160, 570, 555, F::G27, black, paleGreen, Qt::AlignRight,
     true},
    {"Label6", 1, K::Label, "°", 14760, 2160, 255, 255, F::G20b},
    {"Check2", 0, K::CheckBox, "中心角", 13800, 2880, 1095, 375, F::G12b},
    {"Label5", 0, K::Label, "33", 14160, 3240, 570, 555, F::G27, black, paleGreen, Qt::AlignRight,
     true},
    {"Label6", 0, K::Label, "°", 14760, 3240, 135, 255, F::G20b},
    {"Check5", -1, K::CheckBox, "円周角に対する弧", 13800, 3960, 1095, 735, F::G12b},
    {"Label10", -1, K::Label, "メモは消去される", 13800, 4770, 1215, 255, F::G8, red, paleGreen,
     Qt::AlignHCenter},
    {"Label8", -1, K::Label, "５カ所まで", 13680, 5220, 1215, 255, F::G8, black, paleGreen,
     Qt::AlignHCenter},
    {"Command7", 0, K::PushButton, "跡を残す", 13680, 5400, 1215, 495, F::G12},
    {"Label9", -1, K::Label, "新しい跡から順に", 13680, 6180, 1215, 255, F::G8},
    {"Command7", 1, K::PushButton, "跡を消す", 13680, 6360, 1215, 495, F::G12},
    {"Check4", -1, K::CheckBox, "補助線", 13800, 7320, 1095, 375, F::G12b},
    {"Check3", -1, K::CheckBox, "nonClear", 13800, 8040, 1095, 375, F::Default},
    {"Command6", -1, K::PushButton, "印刷", 13920, 8760, 975, 495, F::G12},
    {"Command2", -1, K::PushButton, "終了", 13680, 9600, 1215, 495, F::G12},
    {"gamen", -1, K::Canvas, "", 240, 840, 13170, 9450, F::Default},
};

// Each name and index here matches a row of the control table, so renaming or renumbering a
// control means changing both. With the designed caption "33" put in for %1, Label5 with index 0
// reads "中心角 33 度".
const SpokenNameSpec spoken[] = {
    {"Option1", 0, "細字 赤"},     {"Option1", 1, "細字 緑"},
    {"Option1", 2, "細字 青"},     {"Option1", 3, "細字 消しゴム"},
    {"Option1", 4, "太字 赤"},     {"Option1", 5, "太字 緑"},
    {"Option1", 6, "太字 青"},     {"Option1", 7, "太字 消しゴム"},
    {"Option2", 0, "直線の色 赤"}, {"Option2", 1, "直線の色 緑"},
    {"Option2", 2, "直線の色 青"}, {"Option2", 3, "直線の色 白"},
    {"Check1", 0, "直線 1"},       {"Check1", 1, "直線 2"},
    {"Check1", 2, "直線 3"},       {"Check1", 3, "直線 4"},
    {"Check1", 4, "直線 5"},       {"Label5", 0, "中心角 %1 度"},
    {"Label5", 1, "円周角 %1 度"}, {"Label6", 0, "度"},
    {"Label6", 1, "度"},
};

using O = CanvasObjectSpec::Kind;
// The control table above manages with black and red; the canvas objects use those two and these
// four.
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb lightGrey = qRgb(192, 192, 192);
constexpr QRgb darkGreen = qRgb(0, 128, 0);

// Back to front. The handle lies over everything and the circle under everything; the
// opaque "O" label covers the radii, the auxiliary line and the straight lines, while
// the chords pass over it.
const CanvasObjectSpec objects[] = {
    {"Shape2", -1, O::CircleShape, "", 4440, 6120, 1335, 1335, black, 4, F::Default},
    {"Label2", 2, O::Label, "Ｂ", 10680, 3120, 330, 435, black, 0, F::M21b},
    {"Label2", 1, O::Label, "Ａ", 9960, 3120, 360, 435, black, 0, F::M21b},
    {"Label2", 0, O::Label, "Ｐ", 9240, 3120, 315, 435, black, 0, F::M21b},
    {"Line1", 0, O::Line, "", 8880, 5280, 8880, 6360, blue, 3, F::Default},
    {"Line1", 1, O::Line, "", 9120, 5280, 9120, 6360, blue, 3, F::Default},
    {"Line1", 2, O::Line, "", 9360, 5280, 9360, 6360, red, 3, F::Default},
    {"Line4", 0, O::Line, "", 8880, 7200, 8880, 8280, red, 4, F::Default},
    {"Line4", 1, O::Line, "", 9120, 7200, 9120, 8280, red, 4, F::Default},
    {"Line4", 2, O::Line, "", 9360, 7200, 9360, 8280, red, 4, F::Default},
    {"Line4", 3, O::Line, "", 9600, 7200, 9600, 8280, red, 4, F::Default},
    {"Line4", 4, O::Line, "", 9840, 7200, 9840, 8280, red, 4, F::Default},
    {"Label2", 3, O::Label, "O", 11400, 3120, 345, 435, black, 0, F::M21b},
    {"Line2", 0, O::Line, "", 10320, 5280, 11160, 5280, lightGrey, 1, F::Default},
    {"Line3", 0, O::Line, "", 10680, 5640, 10680, 6360, lightGrey, 1, F::Default},
    {"Label7", -1, O::Label, "", 120, 120, 75, 240, white, 0, F::G12},
    {"Shape1", -1, O::CircleShape, "", 6960, 5040, 855, 615, black, 1, F::Default},
    {"Line1", 3, O::Line, "", 9600, 5880, 9600, 6960, black, 4, F::Default},
    {"Line1", 4, O::Line, "", 9840, 5880, 9840, 6960, black, 4, F::Default},
    {"Label2", 4, O::Label, "Ｃ", 10680, 3720, 345, 435, black, 0, F::M21b},
    {"Line5", 0, O::Line, "", 10320, 7560, 10320, 9000, darkGreen, 3, F::Default},
    {"Line5", 1, O::Line, "", 10440, 7560, 10440, 9000, darkGreen, 3, F::Default},
    {"Line5", 2, O::Line, "", 10560, 7560, 10560, 9000, darkGreen, 3, F::Default},
    {"Line5", 3, O::Line, "", 10680, 7560, 10680, 9000, darkGreen, 3, F::Default},
    {"Line5", 4, O::Line, "", 10800, 7560, 10800, 9000, darkGreen, 3, F::Default},
    {"Line5", 5, O::Line, "", 10920, 7560, 10920, 9000, darkGreen, 3, F::Default},
    {"Line5", 6, O::Line, "", 11040, 7560, 11040, 9000, darkGreen, 3, F::Default},
    {"Line5", 7, O::Line, "", 11160, 7560, 11160, 9000, darkGreen, 3, F::Default},
    {"Line5", 8, O::Line, "", 11280, 7560, 11280, 9000, darkGreen, 3, F::Default},
    {"Line5", 9, O::Line, "", 11400, 7560, 11400, 9000, darkGreen, 3, F::Default},
    {"Label3", 0, O::Label, "Ｐ", 8760, 2040, 315, 435, black, 0, F::M21b},
    {"Label3", 1, O::Label, "Ｐ", 9240, 2040, 315, 435, black, 0, F::M21b},
    {"Label3", 2, O::Label, "Ｐ", 9840, 2040, 315, 435, black, 0, F::M21b},
    {"Label3", 3, O::Label, "Ｐ", 10320, 2040, 315, 435, black, 0, F::M21b},
    {"Label3", 4, O::Label, "Ｐ", 10920, 2040, 315, 435, black, 0, F::M21b},
    {"Label3", 5, O::Label, "1", 9000, 2280, 120, 195, black, 0, F::M9b},
    {"Label3", 6, O::Label, "2", 9480, 2280, 120, 195, black, 0, F::M9b},
    {"Label3", 7, O::Label, "3", 10080, 2280, 120, 195, black, 0, F::M9b},
    {"Label3", 8, O::Label, "4", 10560, 2280, 120, 195, black, 0, F::M9b},
    {"Label3", 9, O::Label, "5", 11160, 2280, 120, 195, black, 0, F::M9b},
    {"Shape3", -1, O::RectangleShape, "", 9480, 1080, 120, 120, blue, 1, F::Default, true},
};

} // namespace

// The view points into a constant array that lives as long as the program, so it may be kept and
// nobody frees it. Its length comes from the array, so a new row needs no count changed.
std::span<const ControlSpec> windowControls()
{
    return controls;
}

// Covers only some of the controls, so a name and index may have no entry here.
std::span<const SpokenNameSpec> spokenNames()
{
    return spoken;
}

// Needs a valid, zero-terminated name: building a string_view from a null pointer is undefined.
bool isModeButton(const char* name)
{
    // メモ, 方眼 and 直線.
    const std::string_view n = name;
    // Comparing through string_view compares the characters; == on two const char pointers would
    // compare addresses. The match is exact and takes no index, as these three buttons belong to
    // no control array. InitialScreenReset::resetFigure takes the bold off the same three, so a
    // further mode button has to be added there too.
    return n == "Command3" || n == "Command4" || n == "Command5";
}

std::span<const CanvasObjectSpec> canvasObjects()
{
    return objects;
}
