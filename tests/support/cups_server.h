#pragma once

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "child_process.h"

// A throwaway CUPS server for a test: a cupsd of its own with its configuration, spool and
// state in a temporary folder, listening only on a socket there, and run as whoever runs the
// test. start() points CUPS_SERVER at it, so that the test and the programs it starts print
// there and nowhere else, until the server ends. Its queues keep each job as a file: a small backend of the server's
// own writes the document it is given to jobFile(queue, job), as a printer would take it (the
// raw PDF the program sends). The server is a child of the test's process and ends with it.
class CupsServer {
public:
    CupsServer() = default;
    ~CupsServer() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(10000);
        }
        if (m_previousServer) {
            qputenv("CUPS_SERVER", *m_previousServer);
        } else {
            qunsetenv("CUPS_SERVER");
        }
    }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Writes the configuration, starts cupsd and waits until it answers. False with @p error
    // set when something failed.
    bool start(QString* error) {
        if (!m_folder.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        for (const char* folder : {"spool", "cache", "state", "tmp", "bin/backend", "jobs"}) {
            QDir(m_folder.path()).mkpath(QLatin1String(folder));
        }
        // cupsd runs backends and filters through its own helper in ServerBin/daemon.
        for (const char* linked : {"daemon", "filter"}) {
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(linked),
                        path(QStringLiteral("bin/") + QLatin1String(linked)));
        }
        // Mode 0700: cupsd runs such a backend as its own user, not as the unprivileged "lp".
        if (!writeFile(QStringLiteral("bin/backend/keep"), kKeepBackend,
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
            !writeFile(QStringLiteral("cupsd.conf"), cupsdConf()) ||
            !writeFile(QStringLiteral("cups-files.conf"), cupsFilesConf())) {
            *error = QStringLiteral("the configuration could not be written in ") + m_folder.path();
            return false;
        }
        if (qEnvironmentVariableIsSet("CUPS_SERVER")) {
            m_previousServer = qgetenv("CUPS_SERVER");
        }
        qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
        endWithThisTest(m_server);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("cupsd"),
                       {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                        QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
        if (!m_server.waitForStarted(10000)) {
            *error = QStringLiteral("cupsd did not start: ") + m_server.errorString();
            return false;
        }
        const QDeadlineTimer deadline(30000);
        while (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")})) {
            if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
                *error = QStringLiteral("cupsd did not answer: ") +
                         QString::fromLocal8Bit(m_server.readAll());
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    [[nodiscard]] QString socketPath() const { return path(QStringLiteral("cups.sock")); }

    // Adds the queue @p name, taking jobs and printing at once; the system's default printer
    // when @p isDefault.
    bool addQueue(const QString& name, bool isDefault = false) {
        QDir(path(QStringLiteral("jobs"))).mkpath(name);
        // A raw queue: the job reaches the backend as the program sent it.
        return run(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("keep:") + path(QStringLiteral("jobs/") + name),
                    QStringLiteral("-m"), QStringLiteral("raw")}) &&
               (!isDefault || run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}));
    }

    // The printers the printing tests share: "labels", the system's default, and "stopped", a
    // queue that holds its jobs.
    bool addLabelsAndStoppedQueues() {
        return addQueue(QStringLiteral("labels"), true) && addQueue(QStringLiteral("stopped")) &&
               stopQueue(QStringLiteral("stopped"));
    }

    // Stops (pauses) the queue @p name, as cupsdisable does: it holds the jobs it takes.
    bool stopQueue(const QString& name) { return run(QStringLiteral("cupsdisable"), {name}); }
    // Makes the queue @p name refuse new jobs, as cupsreject does.
    bool rejectJobs(const QString& name) { return run(QStringLiteral("cupsreject"), {name}); }

    // Where the job @p job of @p queue lands once printed.
    [[nodiscard]] QString jobFile(const QString& queue, int job) const {
        return path(QStringLiteral("jobs/%1/%2").arg(queue).arg(job));
    }
    // Waits until the job @p job of @p queue is printed; its file, or empty at the deadline.
    [[nodiscard]] QString waitForJob(const QString& queue, int job, int timeoutMs = 30000) const {
        const QString file = jobFile(queue, job);
        const QDeadlineTimer deadline(timeoutMs);
        // The backend writes the file whole before the job completes; lpstat says when it has.
        while (!deadline.hasExpired()) {
            if (QFileInfo::exists(file) && !isPending(queue, job)) {
                return file;
            }
            QThread::msleep(50);
        }
        return {};
    }
    // The files of every job @p queue has printed.
    [[nodiscard]] QStringList printedJobs(const QString& queue) const {
        return QDir(path(QStringLiteral("jobs/") + queue)).entryList(QDir::Files);
    }

private:
    // A CUPS backend: without arguments it says what it is; with a job it copies the document
    // (its sixth argument, or standard input) into the folder its device URI names.
    static constexpr const char* kKeepBackend =
        "#!/bin/sh\n"
        "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Keeps each job as a file\"'; exit 0; }\n"
        "folder=${DEVICE_URI#keep:}\n"
        "if [ -n \"$6\" ]; then cp \"$6\" \"$folder/$1.part\"; else cat > \"$folder/$1.part\"; fi\n"
        "mv \"$folder/$1.part\" \"$folder/$1\"\n";

    [[nodiscard]] QString path(const QString& relative) const {
        return m_folder.filePath(relative);
    }

    QString cupsdConf() const {
        // Anyone on the socket may do anything: the server is the test's alone.
        return QStringLiteral(
                   "Listen %1\n"
                   "LogLevel warn\n"
                   "Browsing No\n"
                   "WebInterface No\n"
                   "DefaultAuthType None\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                   "</Policy>\n")
            .arg(socketPath());
    }

    QString cupsFilesConf() const {
        return QStringLiteral(
                   "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                   "TempDir %1/tmp\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                   "Printcap %1/printcap\nErrorLog stderr\nAccessLog /dev/null\n"
                   "PageLog /dev/null\n")
            .arg(m_folder.path());
    }

    bool writeFile(const QString& relative, const QString& text,
                   QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther) const {
        QFile file(path(relative));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 &&
               file.setPermissions(permissions);
    }

    // Whether lpstat still lists the job among those not completed.
    [[nodiscard]] bool isPending(const QString& queue, int job) const {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        lpstat.waitForFinished(10000);
        const QString id = QStringLiteral("%1-%2 ").arg(queue).arg(job);
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).contains(id);
    }

    // Runs a CUPS command against this server; whether it succeeded. A server that answers
    // lpstat may still drop a new connection now and then when many run at once ("Unable to
    // connect to server: Bad file descriptor"): the command is tried again, the others are
    // all safe to repeat.
    static bool run(const QString& program, const QStringList& arguments) {
        const QDeadlineTimer deadline(30000);
        for (;;) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(program, arguments);
            if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0) {
                return true;
            }
            const QString output = QString::fromLocal8Bit(process.readAll());
            if (!output.contains(QLatin1String("Unable to connect to server")) ||
                deadline.hasExpired()) {
                qWarning().noquote() << program << arguments.join(u' ') << "failed:" << output;
                return false;
            }
            QThread::msleep(100);
        }
    }

    QTemporaryDir m_folder;
    QProcess m_server;
    std::optional<QByteArray> m_previousServer;  // CUPS_SERVER before, given back when the server ends
};
