#pragma once

#include <QString>

// The word a target's status is shown by, in the Status cell, its tooltip, the notices and the
// results CSV.
inline QString status_word(bool online)
{
    return online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
}
