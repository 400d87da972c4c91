#include "theme/Palette.h"

#include "theme/Theme.h"

#include <QQmlEngine>

#include <array>

namespace {

struct Pair {
    QRgb light;
    QRgb dark;
};

// In the order of Palette::Role. `link` is the very colour of `accentText`.
constexpr std::array<Pair, Palette::Disabled + 1> colors{{
    {0xC93A73, 0xC4457A}, // accent
    {0xB8306A, 0xF07AA4}, // accentText
    {0xB8306A, 0xF07AA4}, // link
    {0xFBE7EF, 0x3A1F2D}, // accentSoft
    {0xFCEBF2, 0x4A2236}, // myBubble
    {0xFFFFFF, 0x262326}, // surface
    {0x8A5A6E, 0xC9A3B4}, // mySecondary
    {0xF3F1F2, 0x121012}, // backdrop
    {0x1A7FD0, 0x5CC2FF}, // readTick
    {0xFFE08A, 0x7A5A00}, // highlight
    {0x2E9D4E, 0x3CC060}, // online
    {0xFFF4D6, 0x4A3B12}, // banner
    {0xF6F4F5, 0x1D1A1D}, // window
    {0x1F1B1E, 0xF1ECEF}, // text
    {0x6F686C, 0xA59DA2}, // secondaryText
    {0xDCD6D9, 0x3A3438}, // separator
    {0xFFFFFF, 0x2B272A}, // controlBackground
    {0xFFFFFF, 0x231F22}, // textBackground
    {0xEEEAEC, 0x181518}, // sidebar
    {0xE07B00, 0xFF9F0A}, // orange
    {0xD70015, 0xFF453A}, // red
    {0x8E898C, 0x98989D}, // gray
    // On the sidebar and the selected row the light grey cannot be lighter than the
    // secondary one and still be read.
    {0x6F686C, 0x948D91}, // tertiaryText
    {0xA35200, 0xFF9F0A}, // orangeText
    {0xD70015, 0xFF6961}, // redText
    {0x237A3C, 0x3CC060}, // onlineText
    {0xB8306A, 0xF598BA}, // bannerLink: the link on the dark banner needs a lighter pink
    {0xD70015, 0xD70015}, // redFill
    {0xA87000, 0xE0B020}, // highlightEdge
    {0x857F83, 0x7A7478}, // switchOff
    {0xB5B0B3, 0x5A5458}, // disabled
}};

} // namespace

Palette::Palette(QObject *parent)
    : QObject(parent)
{
    connect(Theme::instance(), &Theme::darkChanged, this, &Palette::changed);
}

Palette *Palette::create(QQmlEngine *, QJSEngine *)
{
    return new Palette();
}

QColor Palette::color(Role role, bool dark)
{
    const Pair &pair = colors.at(role);
    return QColor::fromRgb(dark ? pair.dark : pair.light);
}

const QList<QColor> &Palette::avatarPalette()
{
    // The same in both appearances.
    static const QList<QColor> palette{QColor(0x2F6FB0), QColor(0x2E7D5B), QColor(0x8E5A2B), QColor(0x7A4FA0),
                                       QColor(0xA23E48), QColor(0x2F7F86), QColor(0x8A6D1F), QColor(0x5A6470)};
    return palette;
}

QColor Palette::current(Role role) const
{
    return color(role, Theme::instance()->isDark());
}
