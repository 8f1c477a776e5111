#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

// Cell texts laid out once and drawn many times. A live table paints the same few hundred
// texts (status words, latencies, counts) over and over; laying each out again at every paint
// is most of what a cell costs to draw. What is kept is bounded: the whole set starts again
// when it is full or the font changes.
class LaidOutTexts {
public:
    // `text` laid out on one line in `font`, ready to draw with that font.
    const QStaticText& line(const QString& text, const QFont& font);
    // The height the toolkit gives one laid-out line in `font`.
    int line_height(const QFont& font);

private:
    void use_font(const QFont& font);

    QFont font_;
    int line_height_ = -1;
    QHash<QString, QStaticText> lines_;
};
