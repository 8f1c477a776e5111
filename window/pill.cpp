/*
 * Builds the badge's span; `text` is appended after the substitution, so "%1" in it stays literal.
 */
#include "pill.h"

QString pill(const QString& text, const QString& bg, const QString& fg)
{
    return QStringLiteral("<span style=\"padding:6px 10px;border-radius:999px;background:%1;"
                          "color:%2;font-weight:800;\">")
               .arg(bg, fg) +
           text + QStringLiteral("</span>");
}
