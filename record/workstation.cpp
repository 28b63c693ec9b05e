/*
 * Describes the running program by its host, user, version, process id and a random key, and
 * derives the run's public id from that key.
 */
#include "record/workstation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSysInfo>

#include "record/this_machine.h"
#include "version.h"

namespace pelora {

namespace {

constexpr qsizetype kRunKeyBytes = 32;

}  // namespace

// Hashes the key's hex text as it stands, not the bytes behind it.
QString Workstation::runId() const {
    return QString::fromLatin1(
        QCryptographicHash::hash(runKey, QCryptographicHash::Sha256).toHex());
}

// 32 random bytes become 64 hex digits.
QByteArray Workstation::newRunKey() {
    QByteArray key(kRunKeyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    return key.toHex();
}

Workstation Workstation::current() {
    // Made once, at the first call: a fresh key each time would give one run several ids.
    static const QByteArray thisRun = newRunKey();
    return {QSysInfo::machineHostName(), operatingSystemUser(), QStringLiteral(PELORA_VERSION),
            QCoreApplication::applicationPid(), thisRun};
}

}  // namespace pelora
