#include "target_entry/lookup_progress.h"

#include "target_entry/input_block.h"

#include <QEventLoop>
#include <QProgressDialog>

// Carries each looked-up address from the lookup thread to the GUI thread: the address, or a
// null text when there is none.
class LookupAnswers : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered(int index, const QString& ip);
};

std::size_t LookupProgress::append_looked_up(const std::vector<HostPort>& targets,
                                             const QString& action, const Append& append) const
{
    if (targets.empty())
        return 0;
    const int total = static_cast<int>(targets.size());
    const auto done_text = [total](int done) {
        return QStringLiteral("Looking up addresses: %1 of %2").arg(done).arg(total);
    };

    // The window keeps painting meanwhile but is not to be used, as while any modal dialog
    // is up; the progress dialog appears only once the lookups have taken a while.
    const InputBlock block(window_);
    QProgressDialog progress(done_text(0), QStringLiteral("Cancel"), 0, total, window_);
    progress.setWindowTitle(action);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0); // starts the clock that shows the dialog

    QEventLoop loop;
    std::size_t added = 0;
    bool cancelled = false;
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    std::vector<std::string> hosts;
    hosts.reserve(targets.size());
    for (const HostPort& target : targets)
        hosts.push_back(target.host);
    // Answers arrive in list order as queued signals, which Qt copies across to this thread,
    // and are handed over as they come. The lookups are declared last, so that they are
    // cancelled before anything their answers reach is gone.
    LookupAnswers answers;
    QObject::connect(
        &answers, &LookupAnswers::answered, &loop,
        [&](int index, const QString& ip) {
            if (cancelled) // an answer that was already on its way
                return;
            append(targets[static_cast<std::size_t>(index)],
                   ip.isNull() ? std::nullopt : std::optional<std::string>(ip.toStdString()));
            added = static_cast<std::size_t>(index) + 1;
            progress.setLabelText(done_text(static_cast<int>(added)));
            if (added == targets.size())
                loop.quit();
            // Last: once the dialog is up, this lets further answers in.
            progress.setValue(static_cast<int>(added));
        },
        Qt::QueuedConnection);
    const AddressLookups lookups(
        std::move(hosts), resolve_, [&answers](std::size_t index, std::optional<std::string> ip) {
            Q_EMIT answers.answered(static_cast<int>(index),
                                    ip ? QString::fromStdString(*ip) : QString());
        });
    loop.exec();
    return added;
}

#include "lookup_progress.moc"
