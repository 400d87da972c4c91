#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class TimelineModel;

// What a screen reader is told of the messages others write in the conversation on
// screen: the first after a quiet spell at once, as its row reads; those that follow
// within the spell, as one summary once it is over, so a burst is not read out message
// by message.
class ArrivalAnnouncer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("controllers/TimelineModel.h")
    Q_PROPERTY(TimelineModel *timeline READ timeline WRITE setTimeline NOTIFY timelineChanged)

public:
    static constexpr std::chrono::milliseconds quietSpell{2000};

    explicit ArrivalAnnouncer(QObject *parent = nullptr);

    TimelineModel *timeline() const { return m_timeline; }
    void setTimeline(TimelineModel *timeline);

    // "3 nuovi messaggi. " before what is said of the newest; the newest alone for one.
    static QString summary(int count, const QString &newestSpoken);

Q_SIGNALS:
    void timelineChanged();
    void announced(const QString &sentence);

private:
    void arrive(int count, const QString &newestSpoken);
    void spellOver();

    QPointer<TimelineModel> m_timeline;
    // Runs from each announcement for a quiet spell.
    QTimer m_spell;
    int m_held = 0;
    QString m_newestHeld;
};
