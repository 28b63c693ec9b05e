/*
 * Tests how a text of digits is sorted into a kind of MMSI, how its MID and country are found, and
 * whether the built-in country table matches its source file. The first two tests are driven by
 * rows: a slot ending in _data fills them, and its namesake runs once per row. Rows write an
 * absent MID as 0 and an absent country as an empty text, and the slots convert absent results to
 * the same values before comparing.
 */
#include <QFile>
#include <QTest>

#include "radio/mid_table.h"
#include "radio/mmsi_kind.h"

using namespace pelora;

class TestMmsiKind : public QObject {
    Q_OBJECT

private slots:
    void classify_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<MmsiKind>("kind");
        QTest::addColumn<int>("mid");          // 0: none
        QTest::addColumn<QString>("country");  // alpha-2 code; empty: no country holds the MID
        const auto ship = MmsiKind::ShipStation;
        const auto none = MmsiKind::NotAnMmsi;
        // A ship's MID is its first three digits, so 431234560 gives 431 and JP.
        QTest::newRow("Japan 431") << "431234560" << ship << 431 << "JP";
        QTest::newRow("Japan 432") << "432000001" << ship << 432 << "JP";
        QTest::newRow("USA 338") << "338123456" << ship << 338 << "US";
        for (int mid : {366, 367, 368, 369}) {
            QTest::addRow("USA %d", mid) << QString::number(mid) + "123456" << ship << mid << "US";
        }
        for (int mid : {232, 233, 234, 235}) {
            QTest::addRow("UK %d", mid) << QString::number(mid) + "123456" << ship << mid << "GB";
        }
        QTest::newRow("Canada 316") << "316001234" << ship << 316 << "CA";
        QTest::newRow("Panama 374") << "374123456" << ship << 374 << "PA";
        QTest::newRow("UAE 471") << "471123456" << ship << 471 << "AE";
        QTest::newRow("South Sudan 638") << "638123456" << ship << 638 << "SS";
        QTest::newRow("first allocated MID 201") << "201000000" << ship << 201 << "AL";
        QTest::newRow("last allocated MID 775") << "775999999" << ship << 775 << "VE";

        // Inside 200000000..799999999 but no country's.
        for (int mid : {200, 217, 776, 799}) {
            // A MID that no country holds does not change the kind: 217000001 is still a ship
            // station with MID 217, only without a country.
            QTest::addRow("%d unallocated", mid)
                << QString::number(mid) + "000001" << ship << mid << "";
        }

        // What precedes the MID depends on the kind: 0 for a group, 00 for a coast station, 111
        // for an aircraft, 8 for a handheld, 98 for a craft, 99 for an aid. 984311234 therefore
        // splits into 98, 431 and 1234.
        QTest::newRow("group") << "043112345" << MmsiKind::GroupOfShips << 431 << "JP";
        QTest::newRow("group, unallocated MID")
            << "021712345" << MmsiKind::GroupOfShips << 217 << "";
        QTest::newRow("coast station") << "004310001" << MmsiKind::CoastStation << 431 << "JP";
        QTest::newRow("SAR aircraft") << "111431123" << MmsiKind::SarAircraft << 431 << "JP";
        QTest::newRow("handheld") << "843112345" << MmsiKind::Handheld << 431 << "JP";
        QTest::newRow("craft of a parent ship")
            << "984311234" << MmsiKind::ParentShipCraft << 431 << "JP";
        QTest::newRow("aid to navigation")
            << "993661234" << MmsiKind::AidToNavigation << 366 << "US";
        QTest::newRow("AIS-SART") << "970123456" << MmsiKind::AisSart << 0 << "";
        QTest::newRow("MOB") << "972123456" << MmsiKind::ManOverboard << 0 << "";
        QTest::newRow("EPIRB-AIS") << "974123456" << MmsiKind::EpirbAis << 0 << "";
        QTest::newRow("autonomous device") << "979123456" << MmsiKind::AutonomousDevice << 0 << "";

        QTest::newRow("empty") << "" << none << 0 << "";
        QTest::newRow("8 digits") << "43123456" << none << 0 << "";
        QTest::newRow("10 digits") << "4312345601" << none << 0 << "";
        // This row and the next two are nine characters long, so a length check alone would accept
        // them. QChar::isDigit would also accept the full-width digits.
        QTest::newRow("letter") << "43123456a" << none << 0 << "";
        QTest::newRow("leading blank") << " 43123456" << none << 0 << "";
        QTest::newRow("full-width digits")
            << QString::fromUtf8("４３１２３４５６０") << none << 0 << "";
        QTest::newRow("all zeros") << "000000000" << none << 0 << "";
        // Behind a prefix, a MID outside 200 to 799 makes the whole number invalid, unlike an
        // unallocated one inside that range: 008001234 would give 800 and 019912345 would give
        // 199.
        QTest::newRow("coast, MID 800") << "008001234" << none << 0 << "";
        QTest::newRow("group, MID 199") << "019912345" << none << 0 << "";
        QTest::newRow("1 but not 111") << "112345678" << none << 0 << "";
        QTest::newRow("SAR, MID 000") << "111000000" << none << 0 << "";
        QTest::newRow("handheld, MID 000") << "800000000" << none << 0 << "";
        QTest::newRow("unused 971") << "971123456" << none << 0 << "";
        QTest::newRow("9 but no form") << "912345678" << none << 0 << "";
    }
    void classify() {
        QFETCH(QString, digits);
        QFETCH(MmsiKind, kind);
        QFETCH(int, mid);
        QFETCH(QString, country);
        const MmsiClass result = classifyMmsi(digits);
        QCOMPARE(result.kind, kind);
        QCOMPARE(result.mid.value_or(0), mid);
        QCOMPARE(result.country ? result.country->alpha2.toString() : QString(), country);
        // Several MIDs share one alpha-2 code, so the code alone proves too little: a lookup that
        // returned the row of 432 for 431 would still say JP.
        if (result.country) {
            QCOMPARE(result.country->mid, mid);
        }
    }

    void leadingMidOfEachNumber_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("mid");  // 0: none
        // leadingMid accepts three to nine digits, so a partial number is enough, and gives the
        // first three if they lie in 200 to 799. 0431 gives none because 043 is below that range,
        // 8431 because 843 is above it.
        QTest::newRow("three digits") << "431" << 431;
        QTest::newRow("five digits") << "43123" << 431;
        QTest::newRow("nine digits") << "431234560" << 431;
        QTest::newRow("200, no country's") << "2001" << 200;
        QTest::newRow("799, no country's") << "7991" << 799;
        QTest::newRow("two digits") << "43" << 0;
        QTest::newRow("ten digits") << "4312345601" << 0;
        QTest::newRow("group call") << "0431" << 0;
        QTest::newRow("handheld") << "8431" << 0;
        QTest::newRow("SART") << "970" << 0;
        QTest::newRow("letter") << "43a" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void leadingMidOfEachNumber() {
        QFETCH(QString, entry);
        QFETCH(int, mid);
        QCOMPARE(leadingMid(entry).value_or(0), mid);
    }

    void countryNames() {
        const MidCountry* japan = findMid(431);
        QVERIFY(japan);
        QCOMPARE(japan->englishName.toString(), QStringLiteral("Japan"));
        QCOMPARE(japan->japaneseName.toString(), QStringLiteral("日本"));
        QCOMPARE(findMid(638)->japaneseName.toString(), QStringLiteral("南スーダン"));
        // Null is expected both beyond the ends of the table, as for 200 and 776, and in its gaps,
        // as for 217 and 260.
        for (int unheld : {0, 200, 217, 260, 776, 1000}) {
            QVERIFY2(!findMid(unheld), qPrintable(QString::number(unheld)));
        }
    }

    // The build stops on a row it cannot read; this checks that every row of the file made
    // it into the program, once, and whole.
    void tableHoldsEveryRowOfTheFile() {
        QFile file(QStringLiteral(PELORA_MID_TABLE_TSV));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        int rowsInFile = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith('#')) {
                ++rowsInFile;
            }
        }
        const auto table = midTable();
        QCOMPARE(qsizetype(table.size()), qsizetype(rowsInFile));
        // Without this floor, an empty file and an empty table would agree at 0 rows and pass.
        QVERIFY(table.size() > 250);

        int previousMid = 0;
        // Each row is taken by reference because the last check compares addresses: findMid must
        // point into this same table, and a copy would never match.
        for (const MidCountry& row : table) {
            const QString where = QString::number(row.mid);
            // Strictly rising numbers rule out repeats and disorder in one check: after 431, both
            // another 431 and a 430 fail.
            QVERIFY2(row.mid > previousMid, qPrintable(where + " repeated or out of order"));
            previousMid = row.mid;
            QVERIFY2(row.mid >= 201 && row.mid <= 775, qPrintable(where));
            const QString alpha2 = row.alpha2.toString();
            QVERIFY2(alpha2.size() == 2 && alpha2 == alpha2.toUpper(), qPrintable(where));
            QVERIFY2(!row.englishName.isEmpty() && !row.japaneseName.isEmpty(), qPrintable(where));
            QCOMPARE(findMid(row.mid), &row);
        }
    }
};

QTEST_APPLESS_MAIN(TestMmsiKind)
#include "tst_mmsi_kind.moc"
