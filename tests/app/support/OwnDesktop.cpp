#include "OwnDesktop.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <csignal>
#include <fcntl.h>
#include <utility>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int startLimitMilliseconds = 10000;

// Starts `arguments`, which write a line to the descriptor whose number replaces "%1"
// once they are ready, and hands back that line; empty when they never write it.
QByteArray startReporting(std::initializer_list<QByteArray> arguments, pid_t *pid)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    QList<QByteArray> words;
    for (const QByteArray &argument : arguments)
        words.append(QByteArray(argument).replace("%1", QByteArray::number(ends[1])));
    *pid = fork();
    if (*pid == 0) {
        // They end with the test, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ends[0]);
        // What they have to say goes through the descriptor; the rest is noise.
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDERR_FILENO);
        QList<char *> argv;
        for (QByteArray &word : words)
            argv.append(word.data());
        argv.append(nullptr);
        execvp(argv.first(), argv.data());
        _exit(127);
    }
    close(ends[1]);
    QByteArray line;
    pollfd readable{ends[0], POLLIN, 0};
    while (*pid > 0 && !line.endsWith('\n') && poll(&readable, 1, startLimitMilliseconds) > 0) {
        char chunk[256];
        const ssize_t got = read(ends[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        line.append(chunk, got);
    }
    close(ends[0]);
    return line.trimmed();
}

void end(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

OwnDesktop::OwnDesktop()
{
    pid_t display = -1;
    const QByteArray number =
        startReporting({"Xvfb", "-displayfd", "%1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"}, &display);
    m_display = display;
    pid_t bus = -1;
    const QByteArray address =
        startReporting({"dbus-daemon", "--session", "--nofork", "--print-address=%1"}, &bus);
    m_bus = bus;
    if (number.isEmpty() || address.isEmpty()) {
        end(std::exchange(m_display, -1));
        end(std::exchange(m_bus, -1));
        return;
    }
    qputenv("DISPLAY", ':' + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

OwnDesktop::~OwnDesktop()
{
    end(m_bus);
    end(m_display);
}
