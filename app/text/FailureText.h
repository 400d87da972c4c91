#pragma once

#include <QString>

// A failure told as a lead and its cause joined by a colon, as Italian writes it: the
// program's own cause goes on in lower case ("Note non salvate: non sei collegato al
// server."); a message the server wrote keeps its letters ("Non inviato: Orvel ha
// chiuso la conversazione."), whose first word may be a name. Without a cause the lead
// stands alone as a sentence.
QString joinedFailure(const QString &lead, const QString &cause);

// The line under a message the server refused: "Non inviato", why, and not the cause's
// own closing "Riprova.", which the row's "Riprova" beside it offers.
QString failedSendLine(const QString &reason);
