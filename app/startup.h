#pragma once

#include <QString>

#include <memory>

class QApplication;

// `rel_path` joined to the folder that holds the program's data files: the installed data
// folder (`<prefix>/share/corvane-tcp-monitor`, found relative to the executable) when the
// program runs from an installed build, else the current working directory, made absolute.
// Does not test whether the file exists. Needs the application object.
QString resource_path(const QString& rel_path);

// Gives the application its name, the theme and, when the icon file is found, its icon,
// which every window then shows.
void apply_application_look(QApplication& app);

// The program's start, up to its window: the taskbar identity, the application object made
// from the command line (which must outlive it), and its look.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);
