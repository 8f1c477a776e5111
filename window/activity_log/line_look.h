#pragma once

#include <QString>
#include <QTextCharFormat>

// What a log line is, told by the tag the program writes right after its time stamp
// ("[HH:MM:SS] OK    …", "FAIL  …", "INFO  …"); a line without one (the greeting, a note of
// lines not shown) is plain.
enum class LogLineKind { plain, ok, fail, info };
LogLineKind log_line_kind(const QString& line);

// How a line of a kind is drawn: its pill's word and colours, and its text's colour.
struct LineLook {
    QString pill; // none for a plain line
    QTextCharFormat pill_format;
    QTextCharFormat text_format;
    // The same for a line of latin text (see is_latin_text), drawn without shaping, which it
    // does not need and which was most of its cost.
    QTextCharFormat latin_text_format;
};
LineLook line_look(LogLineKind kind);

// Whether `text` is latin letters, digits and punctuation alone, as nearly every line is.
bool is_latin_text(QStringView text);
