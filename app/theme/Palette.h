#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The program's colours, each with a light and a dark value; the properties follow
// the theme's current appearance. The desktop's system colours of the other platform
// are here too (window, text, separator…), so both appearances are ours alone.
//
// QML knows it as "Colors": Qt Quick has a type of its own named Palette.
class Palette : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Colors)
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    Q_PROPERTY(QColor link READ link NOTIFY changed)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY changed)
    Q_PROPERTY(QColor myBubble READ myBubble NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor mySecondary READ mySecondary NOTIFY changed)
    Q_PROPERTY(QColor backdrop READ backdrop NOTIFY changed)
    Q_PROPERTY(QColor readTick READ readTick NOTIFY changed)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY changed)
    Q_PROPERTY(QColor online READ online NOTIFY changed)
    Q_PROPERTY(QColor banner READ banner NOTIFY changed)
    Q_PROPERTY(QColor window READ window NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY changed)
    Q_PROPERTY(QColor textBackground READ textBackground NOTIFY changed)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY changed)
    Q_PROPERTY(QColor orange READ orange NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor gray READ gray NOTIFY changed)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed)
    Q_PROPERTY(QColor orangeText READ orangeText NOTIFY changed)
    Q_PROPERTY(QColor redText READ redText NOTIFY changed)
    Q_PROPERTY(QColor onlineText READ onlineText NOTIFY changed)
    Q_PROPERTY(QColor bannerLink READ bannerLink NOTIFY changed)
    Q_PROPERTY(QColor redFill READ redFill NOTIFY changed)
    Q_PROPERTY(QColor highlightEdge READ highlightEdge NOTIFY changed)
    Q_PROPERTY(QColor switchOff READ switchOff NOTIFY changed)
    Q_PROPERTY(QColor disabled READ disabled NOTIFY changed)
    Q_PROPERTY(QList<QColor> avatarColors READ avatarColors CONSTANT)

public:
    enum Role {
        Accent,
        AccentText,
        Link,
        AccentSoft,
        MyBubble,
        Surface,
        MySecondary,
        Backdrop,
        ReadTick,
        Highlight,
        Online,
        Banner,
        Window,
        Text,
        SecondaryText,
        Separator,
        ControlBackground,
        TextBackground,
        Sidebar,
        Orange,
        Red,
        Gray,
        // Text variants of the tones above, dark or light enough to read (4.5:1) on
        // every background they are written on; the tones stay for fills and symbols.
        TertiaryText,
        OrangeText,
        RedText,
        OnlineText,
        BannerLink,
        // Behind white text: the bright red of the dark appearance is too light for it.
        RedFill,
        // The outline of the active search match: an edge that stands out (3:1) from the
        // backdrop and the bubbles, where the mark's own yellow does not.
        HighlightEdge,
        // The track of a switch that is off: it stands out (3:1) from the card and from
        // the white knob on it, where the separator's grey did not.
        SwitchOff,
        // The symbol of a control that cannot be used now: seen, yet under the 3:1 that
        // every control that can be used meets, so that it plainly reads as off.
        Disabled,
    };
    Q_ENUM(Role)

    explicit Palette(QObject *parent = nullptr);
    static Palette *create(QQmlEngine *, QJSEngine *);

    static QColor color(Role role, bool dark);
    static const QList<QColor> &avatarPalette();

    QColor accent() const { return current(Accent); }
    QColor accentText() const { return current(AccentText); }
    QColor link() const { return current(Link); }
    QColor accentSoft() const { return current(AccentSoft); }
    QColor myBubble() const { return current(MyBubble); }
    QColor surface() const { return current(Surface); }
    QColor mySecondary() const { return current(MySecondary); }
    QColor backdrop() const { return current(Backdrop); }
    QColor readTick() const { return current(ReadTick); }
    QColor highlight() const { return current(Highlight); }
    QColor online() const { return current(Online); }
    QColor banner() const { return current(Banner); }
    QColor window() const { return current(Window); }
    QColor text() const { return current(Text); }
    QColor secondaryText() const { return current(SecondaryText); }
    QColor separator() const { return current(Separator); }
    QColor controlBackground() const { return current(ControlBackground); }
    QColor textBackground() const { return current(TextBackground); }
    QColor sidebar() const { return current(Sidebar); }
    QColor orange() const { return current(Orange); }
    QColor red() const { return current(Red); }
    QColor gray() const { return current(Gray); }
    QColor tertiaryText() const { return current(TertiaryText); }
    QColor orangeText() const { return current(OrangeText); }
    QColor redText() const { return current(RedText); }
    QColor onlineText() const { return current(OnlineText); }
    QColor bannerLink() const { return current(BannerLink); }
    QColor redFill() const { return current(RedFill); }
    QColor highlightEdge() const { return current(HighlightEdge); }
    QColor switchOff() const { return current(SwitchOff); }
    QColor disabled() const { return current(Disabled); }
    QList<QColor> avatarColors() const { return avatarPalette(); }

Q_SIGNALS:
    void changed();

private:
    QColor current(Role role) const;
};
