#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "record/record.h"

// A record's database on a test server as a workshop sets one up: made by the administrator
// for the owner, its tables made by the owner, who names the benches' group role; the benches
// then log in with server.url().
// Returns its name, or an empty one with @p error set.
template <typename Server>
QString createRecordDatabase(Server& server, QString* error) {
    const QString name = server.createDatabase(error);
    if (name.isEmpty()) {
        return {};
    }
    try {
        const auto owner =
            pelora::Record::open(pelora::RecordLocation::parse(server.ownerUrl(name)));
        (void)owner->requiredDetails();
        if (const QString group = server.benchGroup(); !group.isEmpty()) {
            owner->setBenchRole(group);
        }
    } catch (const pelora::RecordError& failure) {
        *error = QString::fromUtf8(failure.what());
        return {};
    }
    return name;
}

// Runs @p statement on the SQLite record @p file through a connection of its own, as another
// program would; the programs' own connections are left alone.
inline bool runOnRecord(const QString& file, const QString& statement, QString* error) {
    const QString connection = QStringLiteral("run on the record");
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(file);
        QSqlQuery query(database);
        done = database.open() && query.exec(statement);
        if (!done) {
            *error = database.isOpen() ? query.lastError().text() : database.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}

// Makes the SQLite record @p file refuse, as a bench's own rule might, every outcome written
// into a row from now on, with @p text.
inline bool refuseOutcomesIn(const QString& file, const QString& text, QString* error) {
    return runOnRecord(file,
                       QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON events BEGIN "
                                      "SELECT RAISE(ABORT, '%1'); END")
                           .arg(text),
                       error);
}
