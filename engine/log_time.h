#pragma once

#include <QString>
#include <QTime>

// The local time of day now, to the second, for log time stamps. Safe on any thread; every
// time stamp of the program comes from here. Local time is looked up once per second of wall
// time and shared: each lookup makes the C library re-read the time zone, which is costly on
// the probe path and, from two threads at once, races under a lock ThreadSanitizer cannot see.
QTime local_time_of_day();

// `time` as every log line's stamp shows it: 24-hour "HH:mm:ss".
QString log_stamp(const QTime& time);
