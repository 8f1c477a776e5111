#include "startup.h"

#include <QCoreApplication>
#include <QDir>

QString resource_path(const QString& rel_path)
{
    // An installed build keeps its data in a folder fixed relative to the executable, so a
    // package stays relocatable. A build run from its build tree has no such folder.
    const QDir installed(QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                         QStringLiteral(CORVANE_DATA_RELDIR));
    const QString base =
        installed.exists() ? installed.absolutePath() : QDir::current().absolutePath();
    return QDir(base).filePath(rel_path);
}
