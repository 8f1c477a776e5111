/*
 * Builds the Target column's sort key and orders rows by the keys of any column. target_sort_key()
 * keeps a dotted address as a number and a name as lower-case text. sorts_before() settles missing
 * values and ties itself and leaves the rest to compare(), which goes by group, number, text and
 * port in turn.
 */
#include "table_order/row_order.h"

#include <QStringList>

namespace {

// A dotted IPv4 address of four parts as one number; none for anything else.
std::optional<double> ipv4_number(const std::string& host)
{
    const QStringList parts = QString::fromStdString(host).split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    double number = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10); // leading zeros are decimal, as everywhere
        if (!ok || value > 255 || part.isEmpty())
            return std::nullopt;
        // Taking the parts as base-256 digits sorts 2 before 10 in any part, unlike text; the
        // parts 0, 0, 1, 4 give 260.
        number = number * 256 + value;
    }
    return number;
}

int three_way(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compare(const SortKey& a, const SortKey& b)
{
    if (a.group != b.group)
        return a.group < b.group ? -1 : 1;
    if (const int by_number = three_way(a.number, b.number))
        return by_number;
    // Most keys have no text; two empty ones are equal without asking.
    if (!a.text.isEmpty() || !b.text.isEmpty())
        if (const int by_text = a.text.compare(b.text))
            return by_text < 0 ? -1 : 1;
    return a.port == b.port ? 0 : (a.port < b.port ? -1 : 1);
}

} // namespace

SortKey target_sort_key(const TargetStats& target)
{
    SortKey key;
    key.missing = false;
    key.port = target.port;
    if (const std::optional<double> address = ipv4_number(target.host)) {
        key.number = *address;
    } else {
        // Names keep the number at 0, so within their group the text decides, then the port.
        key.group = 1;
        key.text = QString::fromStdString(target.host).toLower();
    }
    return key;
}

bool sorts_before(const SortKey& a, int a_position, const SortKey& b, int b_position,
                  Qt::SortOrder order)
{
    // Decided before the direction is looked at, so that descending order does not bring missing
    // values to the top.
    if (a.missing != b.missing)
        return !a.missing;
    const int by_value = compare(a, b);
    if (by_value != 0)
        return order == Qt::AscendingOrder ? by_value < 0 : by_value > 0;
    return a_position < b_position;
}
