/*
 * Turns a choice into its stored text and back. Reading compares the text with what writing gives
 * for each choice, so the texts are spelled in one place only.
 */
#include "theme/AppTheme.h"

using namespace Qt::Literals::StringLiterals;

namespace AppTheme {

QString rawValue(Choice choice)
{
    switch (choice) {
    case Light:
        return u"light"_s;
    case Dark:
        return u"dark"_s;
    case System:
        break;
    }
    return u"system"_s;
}

std::optional<Choice> fromRawValue(const QString &raw)
{
    for (const Choice choice : {System, Light, Dark}) {
        if (raw == rawValue(choice))
            return choice;
    }
    return std::nullopt;
}

} // namespace AppTheme
