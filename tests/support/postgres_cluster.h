#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

// A throwaway PostgreSQL server for a test: a cluster made with initdb in a temporary folder,
// listening on a free port of 127.0.0.1 and on a socket in that folder. TCP logins need the
// password kPassword; logins on the socket are trusted, for setting up. The server refuses to
// run as root, so under root its programs run as the user nobody. It takes TLS, as the
// programs require unless told otherwise, with a self-signed certificate for 127.0.0.1 made
// for it (certificateFile()); with Tls::Off it takes plain text only. The
// server is a child of the test's process and ends with it, even when the test is killed.
//
// Its roles are a workshop's, as the README sets one up: kOwner owns each database and makes and
// migrates the record's tables in it (ownerUrl); kBench is what a bench logs in as (url), a
// member of the group role kBenches, which may only connect; what it may do with the tables,
// the owner grants (createRecordDatabase names the group). kUser is the administrator.
class PostgresCluster {
public:
    static constexpr const char* kUser = "pelora";
    static constexpr const char* kOwner = "pelora_owner";
    static constexpr const char* kBench = "pelora_bench";
    static constexpr const char* kBenches = "pelora_benches";
    static constexpr const char* kPassword = "throwaway-test-password";
    enum class Tls { Off, On };

    explicit PostgresCluster(Tls tls = Tls::On) : m_tls(tls) {}
    ~PostgresCluster() {
        if (m_running) {
            runAsServerUser(
                QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("-w"), QStringLiteral("stop")});
            m_server.waitForFinished(60000);
        }
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Makes the cluster on the first call, then starts the server. False with @p error set
    // when something failed.
    bool start(QString* error) {
        if (!m_folder.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        const bool firstStart = m_binDir.isEmpty();
        if (firstStart && !initialise(error)) {
            return false;
        }
        // Between freePort() and the server's bind another test may take the port: the first
        // start then tries another one. A restart keeps its port, which addresses name.
        for (int attempt = 1;; ++attempt) {
            bool portTaken = false;
            if (runServer(&portTaken, error)) {
                m_running = true;
                return m_rolesMade || makeRoles(error);
            }
            if (!portTaken || !firstStart || attempt == kPortAttempts) {
                return false;
            }
            m_port = freePort();
        }
    }

    // Stops the server as an administrator would: sessions are ended, the port closed.
    bool stop(QString* error) {
        m_running =
            !runAsServerUser(QStringLiteral("pg_ctl"),
                             {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                              QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
                             error);
        if (!m_running) {
            m_server.waitForFinished(60000);
        }
        return !m_running;
    }

    // Pauses every process of the server (SIGSTOP), as a machine that froze: its connections
    // stay open and its system still acknowledges what is sent, but nothing answers.
    bool pause(QString* error) { return signalServer(SIGSTOP, error); }
    bool resume(QString* error) { return signalServer(SIGCONT, error); }

    // Creates a new empty database of the owner, which the benches may connect to and nobody
    // else, where only the owner may create in the schema public, and returns its name.
    QString createDatabase(QString* error) {
        const QString name = QStringLiteral("record_%1").arg(++m_databases);
        const bool created =
            run(program(QStringLiteral("createdb")),
                {QStringLiteral("-h"), m_folder.path(), QStringLiteral("-p"),
                 QString::number(m_port), QStringLiteral("-U"), kUser, QStringLiteral("-O"), kOwner,
                 name},
                error) &&
            runSql(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC; "
                                  "GRANT CONNECT ON DATABASE %1 TO %2")
                       .arg(name, QLatin1String(kBenches)),
                   error) &&
            runAsAdministrator(name, QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
                               error);
        return created ? name : QString();
    }

    // The address of @p database for a bench's TCP login, without the password.
    [[nodiscard]] QString url(const QString& database) const { return urlAs(kBench, database); }
    // The same for the owner's, which makes and migrates the tables.
    [[nodiscard]] QString ownerUrl(const QString& database) const {
        return urlAs(kOwner, database);
    }
    // The group role whose members are the benches.
    [[nodiscard]] static QString benchGroup() { return QLatin1String(kBenches); }

    // Runs @p sql in @p database as the administrator, on the socket.
    bool runAsAdministrator(const QString& database, const QString& sql, QString* error) {
        return run(
            program(QStringLiteral("psql")),
            {QStringLiteral("-h"), m_folder.path(), QStringLiteral("-p"), QString::number(m_port),
             QStringLiteral("-U"), kUser, QStringLiteral("-d"), database, QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-q"), QStringLiteral("-c"), sql},
            error);
    }
    [[nodiscard]] int port() const { return m_port; }
    // The server's certificate, which is its own authority: a client's PGSSLROOTCERT.
    [[nodiscard]] QString certificateFile() const {
        return m_folder.filePath(QStringLiteral("server.crt"));
    }
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    [[nodiscard]] QString urlAs(const char* role, const QString& database) const {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
            .arg(QLatin1String(role))
            .arg(m_port)
            .arg(database);
    }

    // The owner may create databases here, for the tests under Wine, which make their own.
    bool makeRoles(QString* error) {
        m_rolesMade = runSql(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%3'; "
                                            "CREATE ROLE %4 NOLOGIN; "
                                            "CREATE ROLE %2 LOGIN PASSWORD '%3' IN ROLE %4")
                                 .arg(QLatin1String(kOwner), QLatin1String(kBench),
                                      QLatin1String(kPassword), QLatin1String(kBenches)),
                             error);
        return m_rolesMade;
    }

    bool runSql(const QString& sql, QString* error) {
        return runAsAdministrator(QStringLiteral("postgres"), sql, error);
    }

    [[nodiscard]] QString dataDir() const { return m_folder.filePath(QStringLiteral("data")); }
    [[nodiscard]] QString keyFile() const {
        return m_folder.filePath(QStringLiteral("server.key"));
    }
    [[nodiscard]] QString program(const QString& name) const { return m_binDir + u'/' + name; }
    [[nodiscard]] static bool isRoot() { return geteuid() == 0; }

    bool initialise(QString* error) {
        // The newest server Debian's packages installed.
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        if (versions.isEmpty()) {
            *error = QStringLiteral(
                "no PostgreSQL server in /usr/lib/postgresql (./test.sh "
                "installs it)");
            return false;
        }
        m_binDir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());

        const QString passwordFile = m_folder.filePath(QStringLiteral("password"));
        QFile password(passwordFile);
        if (!password.open(QIODevice::WriteOnly) || password.write(kPassword) < 0) {
            *error = password.errorString();
            return false;
        }
        password.close();
        if (isRoot() && (chown(m_folder.path().toLocal8Bit().constData(), kNobody, kNobody) != 0 ||
                         chown(passwordFile.toLocal8Bit().constData(), kNobody, kNobody) != 0)) {
            *error = QStringLiteral("cannot hand the cluster's folder to nobody");
            return false;
        }
        if (m_tls == Tls::On && !makeCertificate(error)) {
            return false;
        }
        m_port = freePort();
        return runAsServerUser(
            QStringLiteral("initdb"),
            {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), kUser,
             QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth-local=trust"),
             QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"),
             QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync"),
             QStringLiteral("--no-instructions")},
            error);
    }

    // A self-signed certificate that names 127.0.0.1, so that a client can check the host
    // (sslmode=verify-full); its key readable by the server alone, as the server demands.
    bool makeCertificate(QString* error) {
        if (!run(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                  QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                  QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                  QStringLiteral("-keyout"), keyFile(), QStringLiteral("-out"), certificateFile()},
                 error)) {
            return false;
        }
        const QByteArray key = keyFile().toLocal8Bit();
        if (chmod(key.constData(), 0600) != 0 ||
            (isRoot() && chown(key.constData(), kNobody, kNobody) != 0)) {
            *error = QStringLiteral("cannot hand the server its key");
            return false;
        }
        return true;
    }

    // The server itself, a child of this process (not left to pg_ctl, which detaches it), so
    // that it ends with the test: --pdeathsig is set after setpriv's change of user, which
    // would clear it. Returns once it takes connections; @p portTaken says when it could not
    // listen because another program holds its port.
    bool runServer(bool* portTaken, QString* error) {
        QStringList options{QStringLiteral("-D"), dataDir(), QStringLiteral("-p"),
                            QString::number(m_port), QStringLiteral("-k"), m_folder.path(),
                            QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                            QStringLiteral("-c"), QStringLiteral("fsync=off")};
        if (m_tls == Tls::On) {
            options += {QStringLiteral("-c"), QStringLiteral("ssl=on"), QStringLiteral("-c"),
                        QStringLiteral("ssl_cert_file=") + certificateFile(), QStringLiteral("-c"),
                        QStringLiteral("ssl_key_file=") + keyFile()};
        }
        const QString log = m_folder.filePath(QStringLiteral("server.log"));
        QFile::remove(log);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(log);
        m_server.setWorkingDirectory(QDir::tempPath());
        m_server.start(QStringLiteral("setpriv"),
                       serverUserOptions() + QStringList{QStringLiteral("--pdeathsig"),
                                                         QStringLiteral("KILL"),
                                                         QStringLiteral("--"),
                                                         program(QStringLiteral("postgres"))} +
                           options);
        const QDeadlineTimer deadline(60000);
        while (!isReady()) {
            if (m_server.state() == QProcess::NotRunning || deadline.hasExpired()) {
                m_server.kill();
                m_server.waitForFinished();
                QFile file(log);
                const QString logText =
                    file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
                *portTaken = logText.contains(QLatin1String("Address already in use"));
                *error = QStringLiteral("the PostgreSQL server did not start:\n") + logText +
                         m_server.errorString();
                return false;
            }
            m_server.waitForFinished(50);
        }
        return true;
    }

    // The postmaster first, so that it forks no new process meanwhile, then its children.
    bool signalServer(int signal, QString* error) {
        QFile pidFile(dataDir() + QStringLiteral("/postmaster.pid"));
        const pid_t postmaster =
            pidFile.open(QIODevice::ReadOnly) ? pidFile.readLine().trimmed().toInt() : 0;
        if (postmaster <= 0 || ::kill(postmaster, signal) != 0) {
            *error = QStringLiteral("cannot signal the server's postmaster");
            return false;
        }
        for (const pid_t child : childrenOf(postmaster)) {
            ::kill(child, signal);
        }
        return true;
    }

    // Whether the server has written, as pg_ctl reads it, that it takes connections.
    [[nodiscard]] bool isReady() const {
        QFile pidFile(QDir(dataDir()).filePath(QStringLiteral("postmaster.pid")));
        if (!pidFile.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QList<QByteArray> lines = pidFile.readAll().split('\n');
        return lines.size() > 7 && lines.at(0).toLongLong() == m_server.processId() &&
               lines.at(7).trimmed() == "ready";
    }

    // What setpriv needs to run a program as the server's user: under root, the user nobody.
    [[nodiscard]] static QStringList serverUserOptions() {
        if (!isRoot()) {
            return {};
        }
        const QString nobody = QString::number(kNobody);
        return {QStringLiteral("--reuid=") + nobody, QStringLiteral("--regid=") + nobody,
                QStringLiteral("--clear-groups")};
    }

    static QList<pid_t> childrenOf(pid_t parent) {
        QList<pid_t> children;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            // "PID (NAME) STATE PPID ...": the name may hold spaces and brackets.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.value(1).toInt() == parent) {
                children.append(entry.toInt());
            }
        }
        return children;
    }

    bool runAsServerUser(const QString& name, const QStringList& arguments,
                         QString* error = nullptr) {
        if (!isRoot()) {
            return run(program(name), arguments, error);
        }
        return run(QStringLiteral("setpriv"),
                   serverUserOptions() + QStringList{QStringLiteral("--"), program(name)} +
                       arguments,
                   error);
    }

    static bool run(const QString& program, const QStringList& arguments, QString* error) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(QDir::tempPath());
        process.start(program, arguments);
        const bool ok = process.waitForFinished(120000) &&
                        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!ok && error) {
            *error = program + u' ' + arguments.join(u' ') + QStringLiteral(":\n") +
                     QString::fromLocal8Bit(process.readAll()) + process.errorString();
        }
        return ok;
    }

    // A port that nothing listens on now.
    static int freePort() {
        const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
        close(socketFd);
        return ntohs(address.sin_port);
    }

    static constexpr uid_t kNobody = 65534;
    static constexpr int kPortAttempts = 5;

    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_binDir;
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
    bool m_rolesMade = false;
    Tls m_tls;
};
