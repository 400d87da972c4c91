#pragma once

#include "theme/PaintedTextureItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// One symbol of the program's own set, painted in one colour and scaled to the item.
// Painted with antialiasing, so no multisampled window is needed for smooth edges.
class SymbolItem : public PaintedTextureItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SymbolItem(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void nameChanged();
    void colorChanged();

protected:
    Picture picture(qreal devicePixelRatio) const override;

private:
    QString m_name;
    QColor m_color = Qt::black;
};
