#pragma once

#include <QString>

#include "record.h"

// A record's database on a test server as a workshop sets one up: made by the administrator
// for the owner, its tables made by the owner; the benches then log in with server.url().
// Returns its name, or an empty one with @p error set.
template <typename Server>
QString createRecordDatabase(Server& server, QString* error) {
    const QString name = server.createDatabase(error);
    if (name.isEmpty()) {
        return {};
    }
    try {
        (void)pelora::Record::open(pelora::RecordLocation::parse(server.ownerUrl(name)))
            ->requiredDetails();
    } catch (const pelora::RecordError& failure) {
        *error = QString::fromUtf8(failure.what());
        return {};
    }
    return name;
}
