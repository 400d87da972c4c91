#include "controllers/StateController.h"

StateController::StateController(QObject *parent)
    : QObject(parent)
    , m_follower([this] { refresh(); })
{
}

void StateController::setModel(AppModel *model)
{
    if (m_follower.setModel(model))
        Q_EMIT modelChanged();
}
