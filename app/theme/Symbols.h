#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The program's own symbols, so no icon theme is needed: SVG path data on a 24 × 24
// grid, one resource file per symbol, named like the symbol ("chevron.down.path").
// A file starts with "fill" or "stroke <width>" on its first line.
class Symbols : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double gridSize READ gridSizeValue CONSTANT)

public:
    static constexpr double gridSize = 24.0;

    struct Symbol {
        QString path;
        double strokeWidth = 0.0; // 0 for a filled symbol
    };

    using QObject::QObject;

    // An unknown name draws nothing.
    static Symbol symbol(const QString &name);

    double gridSizeValue() const { return gridSize; }

    Q_INVOKABLE QString path(const QString &name) const { return symbol(name).path; }
    Q_INVOKABLE double strokeWidth(const QString &name) const { return symbol(name).strokeWidth; }
};
