#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "record/this_machine.h"

namespace pelora {

namespace {

// The login name and the full name (the first field of the GECOS field, empty when unset).
struct Account {
    QString login;
    QString fullName;
};

Account thisAccount() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        const QString gecos = QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : "");
        return {QString::fromLocal8Bit(found->pw_name), gecos.section(u',', 0, 0).trimmed()};
    }
    return {qEnvironmentVariable("USER"), {}};
}

}  // namespace

QString operatingSystemUser() {
    return thisAccount().login;
}

QString technicianName() {
    const Account account = thisAccount();
    return account.fullName.isEmpty() ? account.login : account.fullName;
}

bool isProcessRunning(qint64 processId) {
    if (processId <= 0) {
        return false;
    }
    // Signal 0 only asks; EPERM means the process is there but belongs to someone else.
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

}  // namespace pelora
