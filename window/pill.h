#pragma once

#include <QString>

// Rich-text markup of a rounded badge holding `text` with background `bg` and colour `fg`.
QString pill(const QString& text, const QString& bg, const QString& fg);
