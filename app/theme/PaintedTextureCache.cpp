#include "theme/PaintedTextureCache.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGTexture>

#include <algorithm>
#include <vector>

namespace PaintedTextureCache {

namespace {

// Enough for every bubble and symbol of a screen, and for a bubble's colour fade
// without painting every step twice.
constexpr std::size_t recentCount = 64;

// One window's textures; used only by the thread that renders the window.
struct WindowTextures {
    QHash<QByteArray, std::weak_ptr<QSGTexture>> live;
    std::vector<std::shared_ptr<QSGTexture>> recent; // the most recent last
    qsizetype sweepAt = 2 * qsizetype(recentCount);

    void touch(const std::shared_ptr<QSGTexture> &texture)
    {
        const auto found = std::find(recent.begin(), recent.end(), texture);
        if (found != recent.end()) {
            std::rotate(found, found + 1, recent.end());
            return;
        }
        if (recent.size() == recentCount)
            recent.erase(recent.begin());
        recent.push_back(texture);
    }

    // Keys of textures gone, left by pictures not asked for again, such as the steps of
    // a fade; swept when they have doubled, so a sweep costs little per texture.
    void sweep()
    {
        if (live.size() < sweepAt)
            return;
        live.removeIf([](const auto &entry) { return entry.value().expired(); });
        sweepAt = std::max(2 * live.size(), 2 * qsizetype(recentCount));
    }

    void clear()
    {
        // Moved out first: a texture deleted while the containers change is not missed.
        const auto dropped = std::move(recent);
        recent.clear();
        live.clear();
    }
};

QMutex windowsMutex;
QHash<const QQuickWindow *, std::shared_ptr<WindowTextures>> windows;

std::shared_ptr<WindowTextures> texturesOf(QQuickWindow *window, bool make)
{
    QMutexLocker lock(&windowsMutex);
    if (!make)
        return windows.value(window);
    std::shared_ptr<WindowTextures> &textures = windows[window];
    if (textures)
        return textures;
    textures = std::make_shared<WindowTextures>();
    // On the render thread, so the textures go where they were made.
    QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window,
                     [weak = std::weak_ptr(textures)] {
                         if (const auto textures = weak.lock())
                             textures->clear();
                     },
                     Qt::DirectConnection);
    QObject::connect(window, &QObject::destroyed, [window] {
        QMutexLocker lock(&windowsMutex);
        windows.remove(window);
    });
    return textures;
}

} // namespace

std::shared_ptr<QSGTexture> texture(QQuickWindow *window, const QByteArray &key, QSize pixelSize,
                                    qreal devicePixelRatio, const Painter &paint)
{
    const std::shared_ptr<WindowTextures> textures = texturesOf(window, true);
    std::weak_ptr<QSGTexture> &entry = textures->live[key];
    std::shared_ptr<QSGTexture> texture = entry.lock();
    if (!texture) {
        QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter);
        }
        texture.reset(window->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        if (!texture)
            return texture;
        entry = texture;
    }
    textures->touch(texture);
    textures->sweep();
    return texture;
}

qsizetype size(QQuickWindow *window)
{
    const std::shared_ptr<WindowTextures> textures = texturesOf(window, false);
    if (!textures)
        return 0;
    return std::count_if(textures->live.cbegin(), textures->live.cend(),
                         [](const std::weak_ptr<QSGTexture> &texture) { return !texture.expired(); });
}

} // namespace PaintedTextureCache
