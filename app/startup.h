#pragma once

#include <QString>

#include <memory>

// `rel_path` joined to the folder that holds the program's data files: the installed data
// folder (`<prefix>/share/corvane-tcp-monitor`, found relative to the executable) when the
// program runs from an installed build, else the current working directory, made absolute.
// Does not test whether the file exists. Needs the application object.
QString resource_path(const QString& rel_path);

class QApplication;
class QIcon;

// The icon in the file at `path`. Decoding every size an .ico holds takes milliseconds, so
// when the application icon already came from that file, this shares it instead.
QIcon icon_from_file(const QString& path);

// Sets the application font, and the face that stands in for it where it is not installed.
void request_application_font();

// Gives the application its name, the Fusion style, the font, the dark style sheet and, when
// the icon file is found, its icon.
void apply_application_look(QApplication& app);

// The program's start, up to its window: the taskbar identity, the application object made
// from the command line (which must outlive it), and its look.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);
