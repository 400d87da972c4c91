#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>
#include <memory>
#include <type_traits>

class QPainter;
class QQuickWindow;
class QSGTexture;

// Pictures painted once per window and shared by every item that shows the same one,
// so a list of alike items neither paints nor uploads each of its rows. A texture lives
// while a node shows it or while it is among the most recently asked for; all are
// dropped with the window's scene graph.
//
// Only for the scene graph's side of an item (updatePaintNode): textures are made and
// deleted on the thread that renders the window.
namespace PaintedTextureCache {

// Paints in the item's coordinates, on a transparent picture with antialiasing on.
using Painter = std::function<void(QPainter &)>;

// The picture known by `key` in `window`, painted by `paint` into `pixelSize` device
// pixels at `devicePixelRatio` if the window holds none.
std::shared_ptr<QSGTexture> texture(QQuickWindow *window, const QByteArray &key, QSize pixelSize,
                                    qreal devicePixelRatio, const Painter &paint);

// How many textures `window` holds: those shown and the recent ones. Asked where the
// window is rendered, or while its render thread waits.
qsizetype size(QQuickWindow *window);

// A key made of plain values, byte for byte; `kind` keeps the keys of different
// pictures apart.
template<typename... Fields>
QByteArray key(char kind, const Fields &...fields)
{
    static_assert((std::is_trivially_copyable_v<Fields> && ...));
    QByteArray key;
    key.reserve(qsizetype(1 + (sizeof(Fields) + ... + 0)));
    key.append(kind);
    (key.append(reinterpret_cast<const char *>(&fields), qsizetype(sizeof(Fields))), ...);
    return key;
}

} // namespace PaintedTextureCache
