/*
 * Turns a target's snapshot into one value for a column, and that value into the cell's text and
 * its sort key. result_value() picks the number or word and tags it with a kind; value_text() and
 * value_key() then work from that value alone. An absent status or latency becomes the kind none.
 */
#include "table_order/result_value.h"

#include "shown_values.h"
#include "status/status_word.h"

namespace {

// An absent latency gives a default ResultValue, whose kind is none, and not a 0 that would read
// as a measurement.
ResultValue number_value(ResultValue::Kind kind, std::optional<double> number)
{
    if (!number)
        return {};
    return {kind, *number, {}};
}

} // namespace

ResultValue result_value(Column column, const TargetStats::Snapshot& state,
                         std::optional<bool> online)
{
    if (!online)
        return {};
    using Kind = ResultValue::Kind;
    switch (column) {
    case Column::status:
        return {Kind::status, *online ? 1.0 : 0.0, {}};
    case Column::reason:
        // Blank while ONLINE; a newer success not drawn yet leaves it blank too.
        return {Kind::word, 0,
                *online || state.online() ? QString() : QString::fromStdString(state.last_reason)};
    case Column::last_ms:
        return number_value(Kind::milliseconds, state.last_ms);
    case Column::min:
        return number_value(Kind::milliseconds, state.min_avg_max.min);
    case Column::avg:
        return number_value(Kind::milliseconds, state.min_avg_max.avg);
    case Column::max:
        return number_value(Kind::milliseconds, state.min_avg_max.max);
    case Column::ok:
        return {Kind::count, static_cast<double>(state.ok), {}};
    case Column::fail:
        return {Kind::count, static_cast<double>(state.fail), {}};
    case Column::success_pct:
        return {Kind::percent, state.success_pct, {}};
    case Column::target:
    case Column::count:
        break;
    }
    return {};
}

QString value_text(const ResultValue& value)
{
    using Kind = ResultValue::Kind;
    switch (value.kind) {
    case Kind::none:
        break;
    case Kind::status:
        return status_word(value.number != 0);
    case Kind::word:
        return value.word;
    case Kind::milliseconds:
        return fmt_ms(value.number);
    case Kind::count:
        return QString::number(static_cast<qint64>(value.number));
    case Kind::percent:
        return fmt_fixed(value.number, 1);
    }
    return no_value();
}

SortKey value_key(const ResultValue& value)
{
    SortKey key;
    key.missing = value.kind == ResultValue::Kind::none;
    // Status goes into the group, 0 for OFFLINE and 1 for ONLINE, and leaves the number at 0; the
    // other kinds sort by number, then text. A blank Reason is of kind word and so not missing:
    // ascending order puts it before the words.
    if (value.kind == ResultValue::Kind::status)
        key.group = static_cast<int>(value.number);
    else
        key.number = value.number;
    key.text = value.word;
    return key;
}
